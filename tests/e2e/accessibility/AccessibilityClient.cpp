// A screen reader's stand-in, run as a program of its own against the running panel: it
// finds the panel's window, takes its client object from another process, prints the whole
// tree one object a line, compares it with the tree the run expects, and then uses it as a
// blind user would: hit testing, navigation, moving the focus (and hearing of it through an
// out-of-context win event), and default actions.
//
//   AccessibilityClient --expect TREE_FILE [--toggle NAME]... [--press NAME]
//
// --toggle NAME does the default action of the check box NAME and expects its checked state
// to flip; --press NAME does the default action of NAME last and expects the panel's window
// to go (the close button). Exits 0 when every check passed.
#include "tests/support/AccessibleWalk.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool passed, const std::string& what) {
    std::printf("%s: %s\n", passed ? "ok" : "FAILED", what.c_str());
    if (!passed)
        ++failures;
}

// Waits for messages as a client must while out-of-context events come in.
void pump(int milliseconds) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    MSG msg;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

HWND findPanel() {
    for (int i = 0; i < 300; ++i) {
        HWND hwnd = FindWindowA("TRModalDialog", nullptr);
        if (hwnd && IsWindowVisible(hwnd))
            return hwnd;
        Sleep(100);
    }
    return nullptr;
}

struct Heard {
    DWORD event;
    std::string name;
};
std::vector<Heard> heard;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
    if (object != OBJID_CLIENT)
        return;
    IAccessible* acc = nullptr;
    VARIANT v;
    std::string name = "?";
    if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), &acc, &v)) &&
        acc) {
        name = accwalk::nameOf(acc, v.vt == VT_I4 ? v.lVal : CHILDID_SELF);
        acc->Release();
    }
    heard.push_back({event, name});
}

LONG stateOf(const accwalk::Found& f) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(f.object->get_accState(accwalk::childVariant(f.child), &v)) || v.vt != VT_I4)
        return -1;
    return v.lVal;
}

// The focused state depends on whether the window is active, which the run does not
// decide: it is left out of the comparison.
std::string withoutFocused(std::string line) {
    for (const char* word : {"focused ", " focused", "focused"}) {
        const size_t at = line.find(word);
        if (at != std::string::npos) {
            line.erase(at, std::strlen(word));
            break;
        }
    }
    const size_t empty = line.find(" []");
    if (empty != std::string::npos)
        line.erase(empty, 3);
    return line;
}

} // namespace

int main(int argc, char** argv) {
    std::string expectFile, press;
    std::vector<std::string> toggles;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--expect")
            expectFile = argv[i + 1];
        else if (option == "--toggle")
            toggles.push_back(argv[i + 1]);
        else if (option == "--press")
            press = argv[i + 1];
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    HWND panel = findPanel();
    check(panel != nullptr, "the panel's window is there");
    if (!panel)
        return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(panel, &pid);
    check(pid != GetCurrentProcessId(), "it belongs to another process");
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_VALUECHANGE, nullptr,
                                         onEvent, pid, 0, WINEVENT_OUTOFCONTEXT);
    check(hook != nullptr, "an out-of-context hook on the panel's process");

    IAccessible* root = accwalk::clientObject(panel);
    check(root != nullptr, "AccessibleObjectFromWindow gives the client object");
    if (!root)
        return 1;

    POINT origin{0, 0};
    ClientToScreen(panel, &origin);
    std::vector<std::string> lines;
    std::printf("---- the tree\n");
    for (const accwalk::Node& n : accwalk::walkTree(root)) {
        lines.push_back(accwalk::line(n, origin));
        std::printf("%s\n", lines.back().c_str());
    }
    std::printf("----\n");
    if (!expectFile.empty()) {
        std::ifstream in(expectFile);
        std::vector<std::string> expected;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l.back() == '\r')
                l.pop_back(), expected.push_back(l);
            else if (!l.empty())
                expected.push_back(l);
        check(!expected.empty(), "the expected tree " + expectFile + " was read");
        check(lines.size() == expected.size(), "the tree has " + std::to_string(expected.size()) +
                                                   " objects (" + std::to_string(lines.size()) +
                                                   ")");
        for (size_t i = 0; i < lines.size() && i < expected.size(); ++i)
            check(withoutFocused(lines[i]) == withoutFocused(expected[i]),
                  "line " + std::to_string(i + 1) + ": " + expected[i]);
    }

    // Every shown object is found again by hit testing its centre, down from the client.
    for (const accwalk::Node& n : accwalk::walkTree(root)) {
        if (n.simple || n.depth == 0 || (n.state & STATE_SYSTEM_INVISIBLE))
            continue;
        IAccessible* at = root;
        at->AddRef();
        for (int depth = 0; depth < 8; ++depth) {
            VARIANT hit;
            VariantInit(&hit);
            if (at->accHitTest((n.location.left + n.location.right) / 2,
                               (n.location.top + n.location.bottom) / 2, &hit) != S_OK ||
                hit.vt != VT_DISPATCH)
                break;
            IAccessible* inner = nullptr;
            hit.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&inner));
            VariantClear(&hit);
            if (!inner)
                break;
            at->Release();
            at = inner;
        }
        check(accwalk::nameOf(at, CHILDID_SELF) == n.name, "hit test finds \"" + n.name + "\"");
        at->Release();
    }

    VARIANT last;
    VariantInit(&last);
    check(root->accNavigate(NAVDIR_LASTCHILD, accwalk::childVariant(CHILDID_SELF), &last) == S_OK &&
              last.vt == VT_DISPATCH && accwalk::nameOfDispatch(last.pdispVal) == "Close",
          "the close button is read last");
    VariantClear(&last);

    // Moving the focus is heard as an event from the other process.
    accwalk::Found close = accwalk::find(root, "Close");
    if (close.object) {
        heard.clear();
        const HRESULT hr =
            close.object->accSelect(SELFLAG_TAKEFOCUS, accwalk::childVariant(close.child));
        check(hr == S_OK, "accSelect takes the focus to the close button");
        pump(1000);
        bool focusHeard = false;
        for (const Heard& h : heard)
            focusHeard = focusHeard || (h.event == EVENT_OBJECT_FOCUS && h.name == "Close");
        std::printf("heard %u events\n", static_cast<unsigned>(heard.size()));
        check(focusHeard, "the focus event for \"Close\" arrives");
        close.object->Release();
    }

    for (const std::string& name : toggles) {
        accwalk::Found f = accwalk::find(root, name);
        check(f.object != nullptr, "\"" + name + "\" is in the tree");
        if (!f.object)
            continue;
        const LONG before = stateOf(f);
        check(f.object->accDoDefaultAction(accwalk::childVariant(f.child)) == S_OK,
              "the default action of \"" + name + "\"");
        pump(500);
        const LONG after = stateOf(f);
        check(((before ^ after) & STATE_SYSTEM_CHECKED) != 0, "\"" + name + "\" flipped");
        f.object->Release();
    }

    if (!press.empty()) {
        accwalk::Found f = accwalk::find(root, press);
        check(f.object != nullptr, "\"" + press + "\" is in the tree");
        if (f.object) {
            check(f.object->accDoDefaultAction(accwalk::childVariant(f.child)) == S_OK,
                  "the default action of \"" + press + "\"");
            bool gone = false;
            for (int i = 0; i < 100 && !gone; ++i) {
                pump(50);
                gone = !IsWindowVisible(panel);
            }
            check(gone, "the panel left the screen");
            f.object->Release();
        }
    }

    root->Release();
    UnhookWinEvent(hook);
    CoUninitialize();
    std::printf("accessibility client: %d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
