// Activation and keyboard focus: what a window is told when it is shown, hidden, raised,
// disabled or made the foreground window, and who is active and focused afterwards.
#include "conformance.h"

using namespace conformance;

namespace {

// Drives one or two top-level windows through showing, raising, hiding, disabling, focusing,
// minimizing and destroying, and checks after a step what was sent and who is active and focused.
// The tables hold the expected rows; ok_sequence compares the recorder's log with one of them and
// then empties the log, so the next step starts a new recording. Rows refer to windows by the
// index given to createWindow, 1 or 2. Activation, focus and the recorder are shared by the whole
// thread, so a case destroys its windows and calls forget() before the next one starts.
const char kClass[] = "ConformanceActivation";

// ShowWindow (SW_SHOW) of the thread's only window, an overlapped one at (10, 10), 300 x 200
const Message showOnly[] = {
    {WM_SHOWWINDOW, sent | wparam, TRUE},
    {WM_WINDOWPOSCHANGING, sent},
    {WM_ACTIVATEAPP, sent | wparam, TRUE},
    {WM_NCACTIVATE, sent | wparam, TRUE},
    {WM_ACTIVATE, sent | wparam | lparamWindow, WA_ACTIVE, 0},
    {WM_SETFOCUS, sent | wparamWindow, 0},
    {WM_NCPAINT, sent | optional},
    {WM_ERASEBKGND, sent | optional},
    {WM_WINDOWPOSCHANGED, sent},
    {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELONG(294, 175)},
    {WM_MOVE, sent | lparam, 0, MAKELONG(13, 32)},
    {0},
};

// ShowWindow (SW_SHOW) of a second window while the first is active
const Message showSecond[] = {
    {WM_SHOWWINDOW, sent | second | wparam, TRUE},
    {WM_WINDOWPOSCHANGING, sent | second},
    {WM_NCACTIVATE, sent | wparam, FALSE},
    {WM_ACTIVATE, sent | wparam | lparamWindow, WA_INACTIVE, 2},
    {WM_NCACTIVATE, sent | second | wparam, TRUE},
    {WM_ACTIVATE, sent | second | wparam | lparamWindow, WA_ACTIVE, 1},
    {WM_KILLFOCUS, sent | wparamWindow, 2},
    {WM_SETFOCUS, sent | second | wparamWindow, 1},
    {WM_NCPAINT, sent | second | optional},
    {WM_ERASEBKGND, sent | second | optional},
    {WM_WINDOWPOSCHANGED, sent | second},
    {WM_SIZE, sent | second | wparam, SIZE_RESTORED},
    {WM_MOVE, sent | second},
    {0},
};

// SetWindowPos (HWND_TOP, SWP_NOMOVE | SWP_NOSIZE) of the first window, below the active
// second one, as the panel's restore does: raised and activated
const Message raiseInactive[] = {
    {WM_WINDOWPOSCHANGING, sent},
    {WM_NCACTIVATE, sent | second | wparam, FALSE},
    {WM_ACTIVATE, sent | second | wparam | lparamWindow, WA_INACTIVE, 1},
    {WM_NCACTIVATE, sent | wparam, TRUE},
    {WM_ACTIVATE, sent | wparam | lparamWindow, WA_ACTIVE, 2},
    {WM_KILLFOCUS, sent | second | wparamWindow, 1},
    {WM_SETFOCUS, sent | wparamWindow, 2},
    {WM_NCPAINT, sent | optional},
    {WM_ERASEBKGND, sent | optional},
    {WM_WINDOWPOSCHANGED, sent},
    {0},
};

// The second window taken over from the active first one, by SetFocus on it or by
// SetForegroundWindow (as the tray does before its menu, even of a hidden window): the
// activation moves first, then the focus
const Message activateSecond[] = {
    {WM_NCACTIVATE, sent | wparam, FALSE},
    {WM_ACTIVATE, sent | wparam | lparamWindow, WA_INACTIVE, 2},
    {WM_WINDOWPOSCHANGING, sent | second | optional},
    {WM_WINDOWPOSCHANGED, sent | second | optional},
    {WM_NCACTIVATE, sent | second | wparam, TRUE},
    {WM_ACTIVATE, sent | second | wparam | lparamWindow, WA_ACTIVE, 1},
    {WM_KILLFOCUS, sent | wparamWindow, 2},
    {WM_SETFOCUS, sent | second | wparamWindow, 1},
    {0},
};

// ShowWindow (SW_HIDE) of the active second window: the first one takes over
const Message hideActive[] = {
    {WM_SHOWWINDOW, sent | second | wparam, FALSE},
    {WM_WINDOWPOSCHANGING, sent | second},
    {WM_WINDOWPOSCHANGED, sent | second},
    {WM_NCACTIVATE, sent | second | wparam, FALSE},
    {WM_ACTIVATE, sent | second | wparam | lparamWindow, WA_INACTIVE, 1},
    {WM_WINDOWPOSCHANGING, sent | optional},
    {WM_WINDOWPOSCHANGED, sent | optional},
    {WM_NCACTIVATE, sent | wparam, TRUE},
    {WM_ACTIVATE, sent | wparam | lparamWindow, WA_ACTIVE, 2},
    {WM_KILLFOCUS, sent | second | wparamWindow, 1},
    {WM_SETFOCUS, sent | wparamWindow, 2},
    {0},
};

// ShowWindow (SW_HIDE) of the last visible window: the program loses the activation
const Message hideLast[] = {
    {WM_SHOWWINDOW, sent | wparam, FALSE},
    {WM_WINDOWPOSCHANGING, sent},
    {WM_WINDOWPOSCHANGED, sent},
    {WM_NCACTIVATE, sent | wparam, FALSE},
    {WM_ACTIVATE, sent | wparam | lparamWindow, WA_INACTIVE, 0},
    {WM_ACTIVATEAPP, sent | second | wparam | optional, FALSE},
    {WM_ACTIVATEAPP, sent | wparam, FALSE},
    {WM_ACTIVATEAPP, sent | second | wparam | optional, FALSE},
    {WM_KILLFOCUS, sent | wparamWindow, 0},
    {0},
};

// DestroyWindow of the active, focused and only visible window
const Message destroyActive[] = {
    {WM_WINDOWPOSCHANGING, sent},
    {WM_WINDOWPOSCHANGED, sent},
    {WM_NCACTIVATE, sent | wparam, FALSE},
    {WM_ACTIVATE, sent | wparam | lparamWindow, WA_INACTIVE, 0},
    {WM_ACTIVATEAPP, sent | wparam, FALSE},
    {WM_KILLFOCUS, sent | wparamWindow, 0},
    {WM_DESTROY, sent},
    {WM_NCDESTROY, sent},
    {0},
};

// Returns window 1 shown, active and focused, with an empty log. Call it only while no other
// window of the thread is active: showOnly expects WM_ACTIVATEAPP and a null window in WM_ACTIVATE
// and WM_SETFOCUS.
HWND showFirstWindow() {
    // Style 0 leaves out WS_VISIBLE, so the window starts hidden. The frame explains the numbers
    // in showOnly: the client origin (13, 32) is 3 right of and 22 below (10, 10), and 300 - 2 * 3
    // = 294, 200 - 22 - 3 = 175.
    HWND hwnd = createWindow(1, kClass, 0, 10, 10, 300, 200);
    // Drops the messages sent during creation, which would otherwise stand before WM_SHOWWINDOW
    // and fail row 0.
    recorder().clear();
    ShowWindow(hwnd, SW_SHOW);
    ok_sequence(showOnly, "ShowWindow of the only window");
    // The check has already emptied the log; this takes whatever showing left in the queue, such
    // as WM_PAINT, and the clear below keeps it out of the caller's first sequence.
    pumpMessages();
    recorder().clear();
    return hwnd;
}

// Checks activation and focus separately because they can differ: a disabled window stays active
// without the focus. Null means that this thread has no such window.
void checkState(const char* context, HWND active, HWND focus) {
    ok(GetActiveWindow() == active, "%s: active window %p, expected %p", context,
       (void*)GetActiveWindow(), (void*)active);
    ok(GetFocus() == focus, "%s: focus %p, expected %p", context, (void*)GetFocus(), (void*)focus);
}

// One chain in which each step starts from the state the last one left: the active window goes
// first, second, first, second, first, none. Moving or removing a step invalidates the tables
// after it.
void testShowRaiseAndHide() {
    HWND first = showFirstWindow();
    checkState("first shown", first, first);
    ok(GetForegroundWindow() == first, "the shown window is the foreground window");

    HWND second = createWindow(2, kClass, 0, 60, 60, 300, 200);
    recorder().clear();
    ShowWindow(second, SW_SHOW);
    ok_sequence(showSecond, "ShowWindow of a second window");
    pumpMessages();
    recorder().clear();
    checkState("second shown", second, second);

    // The two flags make the four zeros ignored. SWP_NOACTIVATE is absent, which is why raising
    // the window also activates it.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ok_sequence(raiseInactive, "SetWindowPos HWND_TOP of an inactive window");
    pumpMessages();
    recorder().clear();
    checkState("raised", first, first);

    // The second window is visible but inactive here, so SetFocus has to activate it before it can
    // give it the focus.
    SetFocus(second);
    ok_sequence(activateSecond, "SetFocus on an inactive window");
    checkState("focus moved", second, second);

    ShowWindow(second, SW_HIDE);
    ok_sequence(hideActive, "ShowWindow SW_HIDE of the active window");
    pumpMessages();
    recorder().clear();
    checkState("active one hidden", first, first);

    // The second window still exists, hidden, and may also hear WM_ACTIVATEAPP. hideLast has an
    // optional row for it on either side of the first window's row, so it may be told before,
    // after or not at all.
    ShowWindow(first, SW_HIDE);
    ok_sequence(hideLast, "ShowWindow SW_HIDE of the last window");
    checkState("all hidden", nullptr, nullptr);

    DestroyWindow(second);
    DestroyWindow(first);
    pumpMessages();
    // Forgets the handles as well as the log. A handle left in a slot could be reused by the
    // system, and indexOf would then give a new window the old index.
    recorder().forget();
}

struct ShowCase {
    const char* name;
    int command;
    // Serves twice: as the answer expected from ShowWindow and, compared with visibleAfter, to
    // tell whether the command changes anything.
    BOOL wasVisible;
    BOOL visibleAfter;
};

// ShowWindow answers whether the window was visible before; a command that changes nothing
// sends nothing.
const ShowCase showCases[] = {
    {"SW_SHOW of a hidden window", SW_SHOW, FALSE, TRUE},
    {"SW_SHOW of a visible window", SW_SHOW, TRUE, TRUE},
    {"SW_HIDE of a visible window", SW_HIDE, TRUE, FALSE},
    {"SW_HIDE of a hidden window", SW_HIDE, FALSE, FALSE},
};

// Uses one window for all rows, so each row's wasVisible must equal the visibleAfter of the row
// before, and the first must be FALSE because the window is created hidden.
void testShowWindowResult() {
    HWND hwnd = createWindow(1, kClass, 0, 10, 10, 300, 200);
    for (const ShowCase& c : showCases) {
        // On the first pass this discards the creation messages, later those of the previous
        // command, which go unchecked when the visibility changed.
        pumpMessages();
        recorder().clear();
        BOOL result = ShowWindow(hwnd, c.command);
        // Compares truth values, since a BOOL that means true may be any non-zero number.
        ok((result != 0) == (c.wasVisible != 0), "%s: ShowWindow returns %d", c.name, result);
        ok((IsWindowVisible(hwnd) != 0) == (c.visibleAfter != 0), "%s: visible afterwards", c.name);
        // SW_SHOW of a visible window has TRUE on both sides and must be silent; SW_SHOW of a
        // hidden one has FALSE and TRUE, and its messages are not compared here.
        if (c.wasVisible == c.visibleAfter)
            ok_sequence(noMessages, c.name);
    }
    DestroyWindow(hwnd);
    pumpMessages();
    recorder().forget();
}

// EnableWindow (FALSE) of the focused window: modes end, the focus goes, then WM_ENABLE
const Message disableFocused[] = {
    {WM_CANCELMODE, sent},
    {WM_KILLFOCUS, sent | wparamWindow, 0},
    {WM_ENABLE, sent | wparam, FALSE},
    {0},
};

// EnableWindow (FALSE) of a disabled window
const Message disableAgain[] = {
    {WM_CANCELMODE, sent | optional},
    {0},
};

// EnableWindow (TRUE) of a disabled window: the focus does not come back by itself
const Message enableDisabled[] = {
    {WM_ENABLE, sent | wparam, TRUE},
    {0},
};

struct EnableCase {
    const char* name;
    // Also the state expected from IsWindowEnabled after the call.
    BOOL enable;
    BOOL wasDisabled; // what EnableWindow answers
    const Message* expected;
};

// The order matters, as the rows act on one window in turn: enabled, disabled, disabled, enabled,
// enabled.
const EnableCase enableCases[] = {
    {"disable the focused window", FALSE, FALSE, disableFocused},
    {"disable it again", FALSE, TRUE, disableAgain},
    {"enable it", TRUE, TRUE, enableDisabled},
    {"enable it again", TRUE, FALSE, noMessages},
};

void testEnableWindow() {
    HWND hwnd = showFirstWindow();
    for (const EnableCase& c : enableCases) {
        BOOL result = EnableWindow(hwnd, c.enable);
        ok((result != 0) == (c.wasDisabled != 0), "%s: EnableWindow returns %d", c.name, result);
        ok((IsWindowEnabled(hwnd) != 0) == (c.enable != 0), "%s: enabled state", c.name);
        ok_sequence(c.expected, c.name);
        // The same state holds for every row: the first takes the focus away, the window stays
        // active throughout, and enabling it does not bring the focus back.
        checkState(c.name, hwnd, nullptr);
    }
    DestroyWindow(hwnd);
    pumpMessages();
    recorder().forget();
}

// SetFocus (null)
const Message focusNone[] = {
    {WM_KILLFOCUS, sent | wparamWindow, 0},
    {0},
};

// SetFocus on the active window that has no focus
const Message focusActive[] = {
    {WM_SETFOCUS, sent | wparamWindow, 0},
    {0},
};

void testSetFocus() {
    HWND hwnd = showFirstWindow();
    ok(SetFocus(hwnd) == hwnd, "SetFocus on the focused window returns it");
    ok_sequence(noMessages, "SetFocus on the focused window");

    ok(SetFocus(nullptr) == hwnd, "SetFocus (null) returns the window that had the focus");
    ok_sequence(focusNone, "SetFocus (null)");
    // Giving up the focus leaves the activation where it was, so the next SetFocus sends
    // WM_SETFOCUS alone.
    checkState("no focus", hwnd, nullptr);

    // SetFocus also returns null when it fails, so the two checks below are what show that the
    // focus really arrived.
    ok(SetFocus(hwnd) == nullptr, "SetFocus returns null when nothing had the focus");
    ok_sequence(focusActive, "SetFocus on the active window");
    checkState("focus back", hwnd, hwnd);

    DestroyWindow(hwnd);
    pumpMessages();
    recorder().forget();
}

void testForegroundOfHiddenWindow() {
    // Shown first because Windows lets the process that owns the foreground window hand the
    // foreground on, and because activateSecond expects window 1 to lose the activation.
    HWND shown = showFirstWindow();
    HWND hidden = createWindow(2, kClass, WS_POPUP, 0, 0, 0, 0);
    recorder().clear();
    ok(SetForegroundWindow(hidden), "SetForegroundWindow of a hidden window succeeds");
    ok_sequence(activateSecond, "SetForegroundWindow of a hidden window");
    checkState("hidden foreground", hidden, hidden);
    ok(GetForegroundWindow() == hidden, "the hidden window is the foreground window");
    ok(!IsWindowVisible(hidden), "and it stays hidden");
    DestroyWindow(hidden);
    DestroyWindow(shown);
    pumpMessages();
    recorder().forget();
}

// Checks states only, without a message table; the log is dropped at the end.
void testMinimizeAndRestore() {
    HWND hwnd = showFirstWindow();
    ShowWindow(hwnd, SW_MINIMIZE);
    pumpMessages();
    ok(IsIconic(hwnd) && IsWindowVisible(hwnd), "minimized and still visible");
    // WM_ACTIVATE handling in DefWindowProcA sets the focus only for a window that is not
    // minimized, so restoring has to bring it back.
    ok(GetFocus() == nullptr, "a minimized window has no focus");

    ShowWindow(hwnd, SW_RESTORE);
    pumpMessages();
    ok(!IsIconic(hwnd), "restored");
    checkState("restored", hwnd, hwnd);
    RECT window = {}, client = {};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // Right and bottom are position plus size: 10 + 300 = 310 and 10 + 200 = 210.
    ok(window.left == 10 && window.top == 10 && window.right == 310 && window.bottom == 210,
       "the window is back at %ld,%ld,%ld,%ld", window.left, window.top, window.right,
       window.bottom);
    // A client rectangle starts at (0, 0), so right and bottom are its size, the same 294 x 175
    // that showOnly expects in WM_SIZE.
    ok(client.right == 294 && client.bottom == 175, "the client area is back at %ldx%ld",
       client.right, client.bottom);
    DestroyWindow(hwnd);
    pumpMessages();
    recorder().forget();
}

void testDestroyActive() {
    HWND hwnd = showFirstWindow();
    DestroyWindow(hwnd);
    // Compared without pumping, as every row is sent inside DestroyWindow. The recorder still
    // knows the handle as window 1, which lets WM_DESTROY and WM_NCDESTROY match.
    ok_sequence(destroyActive, "DestroyWindow of the active window");
    checkState("destroyed", nullptr, nullptr);
    recorder().forget();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, recordingWndProc);
    testShowRaiseAndHide();
    testShowWindowResult();
    testEnableWindow();
    testSetFocus();
    testForegroundOfHiddenWindow();
    testMinimizeAndRestore();
    testDestroyActive();
    return finish("activation");
}
