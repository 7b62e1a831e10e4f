// A screen reader's stand-in, run as a program of its own against the running panel: it
// finds the panel's window, takes its client object from another process, prints the whole
// tree one object a line, compares it with the tree the run expects, and then uses it as a
// blind user would: hit testing, navigation, moving the focus (and hearing of it through an
// out-of-context win event), and default actions.
//
//   AccessibilityClient --expect TREE_FILE [--tab-walk] [--toggle NAME]...
//                       [--choose COMBO=ITEM]... [--press NAME]
//
// --tab-walk presses Tab once for every tab stop of the tree (from the close button, which
// the run has just focused, round to it again) and expects to hear each stop's focus event
// in reading order; --toggle NAME does the default action of the check box NAME and expects
// its checked state to flip and to be told of it; --choose COMBO=ITEM does the default action
// of the list item ITEM and expects to hear the combo box COMBO's value change to it;
// --press NAME does the default action of NAME last and expects the panel's window to go
// (the close button). They run in that order. Exits 0 when every check passed.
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

// Prints the events heard since index FROM, for a reader of the log to hold to the host's.
// Wine 8.0 hands the events of one action to an out-of-context hook last first, so the checks
// ask for each event and not for their order.
void printHeard(size_t from) {
    for (size_t i = from; i < heard.size(); ++i) {
        const DWORD e = heard[i].event;
        const char* kind = e == EVENT_OBJECT_FOCUS         ? "focus"
                           : e == EVENT_OBJECT_STATECHANGE ? "state change"
                           : e == EVENT_OBJECT_VALUECHANGE ? "value change"
                           : e == EVENT_OBJECT_NAMECHANGE  ? "name change"
                           : e == EVENT_OBJECT_REORDER     ? "reorder"
                                                           : "other";
        std::printf("  heard %s \"%s\"\n", kind, heard[i].name.c_str());
    }
}

// Pumps until an event of the kind for NAME has been heard since index FROM, or the time is up.
bool hearFrom(size_t from, DWORD event, const std::string& name, int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 20) {
        for (size_t i = from; i < heard.size(); ++i)
            if (heard[i].event == event && heard[i].name == name)
                return true;
        pump(20);
    }
    return false;
}

void pressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// The tab stops in reading order: what is focusable and neither hidden nor unavailable.
std::vector<std::string> tabStops(const std::vector<accwalk::Node>& tree) {
    const LONG skipped = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE;
    std::vector<std::string> stops;
    for (const accwalk::Node& n : tree)
        if ((n.state & STATE_SYSTEM_FOCUSABLE) && !(n.state & skipped))
            stops.push_back(n.name);
    return stops;
}

// Tab from the last stop (the close button, focused) through every stop and back to it; each
// key must be told of as the focus of the next stop, in reading order.
void tabWalk(HWND panel, const std::vector<std::string>& stops) {
    check(!stops.empty() && stops.back() == "Close", "the close button is the last tab stop");
    // Keys go to the foreground window; a screen reader's user is in the panel.
    SetForegroundWindow(panel);
    pump(200);
    size_t reached = 0;
    for (const std::string& stop : stops) {
        const size_t from = heard.size();
        pressKey(VK_TAB);
        if (!hearFrom(from, EVENT_OBJECT_FOCUS, stop, 3000))
            break;
        ++reached;
    }
    check(reached == stops.size(), "a Tab walk is heard stop by stop in reading order (" +
                                       std::to_string(reached) + " of " +
                                       std::to_string(stops.size()) + " stops)");
    if (reached < stops.size())
        std::printf("  no focus event for \"%s\"\n", stops[reached].c_str());
}

std::string valueOf(IAccessible* acc, LONG child) {
    BSTR b = nullptr;
    std::string value;
    if (SUCCEEDED(acc->get_accValue(accwalk::childVariant(child), &b)))
        value = accwalk::narrow(b);
    SysFreeString(b);
    return value;
}

// Chooses ITEM from COMBO's list through the tree; the combo box's value becomes ITEM and
// the change is heard.
void choose(IAccessible* root, const std::string& combo, const std::string& item) {
    accwalk::Found f = accwalk::find(root, item, ROLE_SYSTEM_LISTITEM);
    check(f.object != nullptr, "\"" + item + "\" is in the tree");
    if (!f.object)
        return;
    const size_t from = heard.size();
    check(f.object->accDoDefaultAction(accwalk::childVariant(f.child)) == S_OK,
          "the default action of \"" + item + "\"");
    f.object->Release();
    check(hearFrom(from, EVENT_OBJECT_VALUECHANGE, combo, 3000),
          "the value change of \"" + combo + "\" arrives");
    pump(200);
    printHeard(from);
    accwalk::Found c = accwalk::find(root, combo, ROLE_SYSTEM_COMBOBOX);
    check(c.object && valueOf(c.object, c.child) == item,
          "\"" + combo + "\" is \"" + item + "\" (" +
              (c.object ? valueOf(c.object, c.child) : std::string("not found")) + ")");
    if (c.object)
        c.object->Release();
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
    std::vector<std::string> toggles, choices;
    bool walkTabs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--tab-walk") {
            walkTabs = true;
            continue;
        }
        if (i + 1 >= argc)
            break;
        const std::string value = argv[++i];
        if (option == "--expect")
            expectFile = value;
        else if (option == "--toggle")
            toggles.push_back(value);
        else if (option == "--choose")
            choices.push_back(value);
        else if (option == "--press")
            press = value;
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
    const std::vector<accwalk::Node> tree = accwalk::walkTree(root);
    for (const accwalk::Node& n : tree) {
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
    for (const accwalk::Node& n : tree) {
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

    if (walkTabs)
        tabWalk(panel, tabStops(tree));

    for (const std::string& name : toggles) {
        accwalk::Found f = accwalk::find(root, name);
        check(f.object != nullptr, "\"" + name + "\" is in the tree");
        if (!f.object)
            continue;
        const LONG before = stateOf(f);
        const size_t from = heard.size();
        check(f.object->accDoDefaultAction(accwalk::childVariant(f.child)) == S_OK,
              "the default action of \"" + name + "\"");
        check(hearFrom(from, EVENT_OBJECT_STATECHANGE, name, 3000),
              "the state change of \"" + name + "\" arrives");
        pump(200);
        printHeard(from);
        const LONG after = stateOf(f);
        check(((before ^ after) & STATE_SYSTEM_CHECKED) != 0, "\"" + name + "\" flipped");
        f.object->Release();
    }

    for (const std::string& choice : choices) {
        const size_t at = choice.find('=');
        check(at != std::string::npos, "--choose " + choice + " names COMBO=ITEM");
        if (at != std::string::npos)
            choose(root, choice.substr(0, at), choice.substr(at + 1));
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
