// What the accessibility tests of the panel share: a client's hook on the win events, each
// recorded with the name of its object as a screen reader reads it on arrival, and the
// panel fixture that holds the hook and finds objects by name.
#pragma once

#include "PanelFixture.h"

#include "tests/support/AccessibleWalk.h"

#include <ostream>
#include <string>
#include <vector>

namespace paneltest {

using accwalk::Found;
using accwalk::Node;

// The win events a client hooked out of context receives, each with the name of the
// object it is about, read when it arrives as a screen reader reads it.
struct Event {
    DWORD event;
    std::string name;
    bool operator==(const Event& o) const { return event == o.event && name == o.name; }
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    const char* kind = e.event == EVENT_OBJECT_FOCUS         ? "focus"
                       : e.event == EVENT_OBJECT_VALUECHANGE ? "value"
                       : e.event == EVENT_OBJECT_STATECHANGE ? "state"
                       : e.event == EVENT_OBJECT_NAMECHANGE  ? "name"
                       : e.event == EVENT_OBJECT_REORDER     ? "reorder"
                                                             : "other";
    return os << kind << " \"" << e.name << "\"";
}

// A win event procedure has no context argument: the one recording list lives here, and
// the fixture makes and clears it around each test.
inline std::vector<Event>* recording = nullptr;

inline void CALLBACK recordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                 DWORD, DWORD) {
    if (!recording || idObject != OBJID_CLIENT)
        return;
    IAccessible* acc = nullptr;
    VARIANT child;
    std::string name = "?";
    if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(idObject),
                                            static_cast<DWORD>(idChild), &acc, &child)) &&
        acc) {
        name = accwalk::nameOf(acc, child.vt == VT_I4 ? child.lVal : CHILDID_SELF);
        acc->Release();
    }
    recording->push_back({event, name});
}

class PanelAccessibility : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        recording = &events;
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, recordEvent, 0, 0,
                               WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
    }
    void TearDown() override {
        UnhookWinEvent(hook);
        recording = nullptr;
        PanelTest::TearDown();
    }

    IAccessible* root() {
        IAccessible* acc = accwalk::clientObject(window());
        EXPECT_NE(acc, nullptr);
        return acc;
    }

    std::vector<Node> walk() {
        IAccessible* acc = root();
        std::vector<Node> nodes = accwalk::walkTree(acc);
        if (acc)
            acc->Release();
        return nodes;
    }

    std::vector<std::string> printed() {
        std::vector<std::string> lines;
        const POINT origin = host::clientOrigin(window());
        for (const Node& n : walk())
            lines.push_back(accwalk::line(n, origin));
        return lines;
    }

    // The label "Input monitor" comes before the selector of that name: a role tells them
    // apart.
    Found find(const std::string& name, LONG role = 0) {
        IAccessible* acc = root();
        Found found = acc ? accwalk::find(acc, name, role) : Found{};
        if (acc)
            acc->Release();
        EXPECT_NE(found.object, nullptr) << name;
        return found;
    }

    // Runs the client's step inside the panel's loop, as another process's call arrives.
    Steps client(const std::function<void()>& step) { return at(step); }

    HWINEVENTHOOK hook = nullptr;
    std::vector<Event> events;
};

inline LONG stateOf(const Found& f) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(f.object->get_accState(accwalk::childVariant(f.child), &v)) || v.vt != VT_I4)
        return 0;
    return v.lVal;
}

inline HRESULT defaultAction(const Found& f) {
    return f.object->accDoDefaultAction(accwalk::childVariant(f.child));
}

inline HRESULT takeSelection(const Found& f) {
    return f.object->accSelect(SELFLAG_TAKESELECTION, accwalk::childVariant(f.child));
}

} // namespace paneltest
