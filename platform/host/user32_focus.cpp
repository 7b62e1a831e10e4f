// Who the user is talking to: the active (and foreground) window, the keyboard focus, the
// mouse capture and the enabled state, each change announced with the messages Windows
// sends, in Windows' order.
#include "platform/host/user32_internal.h"

namespace host::detail {

namespace {

void broadcastActivateApp(bool active) {
    std::vector<HWND> windows = desktop().topLevel;
    for (HWND h : windows)
        if (findWindow(h))
            SendMessageA(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

WPARAM activateParam(int how, HWND hwnd) {
    return MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0);
}

bool canTakeActivation(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
           !isMinimized(*w);
}

} // namespace

// The old window hears that it lost the activation first; the program as a whole hears
// WM_ACTIVATEAPP when the foreground comes from or goes to another program; the new window
// is told last, and its default handling gives it the focus.
void activate(HWND hwnd, int how) {
    Desktop& d = desktop();
    if (hwnd && !(hwnd = rootOf(hwnd)))
        return;
    HWND old = d.active;
    if (hwnd)
        bringToTop(hwnd);
    if (old == hwnd)
        return;
    d.active = hwnd;
    if (findWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        if (findWindow(old))
            SendMessageA(old, WM_ACTIVATE, activateParam(WA_INACTIVE, old),
                         reinterpret_cast<LPARAM>(hwnd));
    }
    if (!old != !hwnd)
        broadcastActivateApp(hwnd != nullptr);
    if (d.active != hwnd)
        return;
    if (hwnd && findWindow(hwnd)) {
        SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
        if (d.active == hwnd && findWindow(hwnd))
            SendMessageA(hwnd, WM_ACTIVATE, activateParam(how, hwnd),
                         reinterpret_cast<LPARAM>(findWindow(old) ? old : nullptr));
    }
    if (d.active != hwnd)
        return;
    // The focus does not stay behind in a window that is no longer active.
    if (d.focus && (!hwnd || rootOf(d.focus) != hwnd))
        setFocusWindow(nullptr);
    // Another program coming to the foreground takes the mouse capture with it.
    if (!hwnd && d.capture)
        ReleaseCapture();
}

void activateOther(HWND leaving) {
    Window* w = findWindow(leaving);
    HWND next = nullptr;
    if (w && canTakeActivation(w->owner))
        next = w->owner;
    for (HWND h : desktop().topLevel) {
        if (next)
            break;
        Window* candidate = findWindow(h);
        if (h != leaving && candidate && candidate->owner != leaving && canTakeActivation(h))
            next = h;
    }
    activate(next, WA_ACTIVE);
}

void setFocusWindow(HWND hwnd) {
    Desktop& d = desktop();
    HWND old = d.focus;
    if (old == hwnd)
        return;
    d.focus = hwnd;
    if (findWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && d.focus == hwnd && findWindow(hwnd))
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(findWindow(old) ? old : nullptr),
                     0);
}

} // namespace host::detail

using namespace host::detail;

HWND WINAPI SetFocus(HWND hwnd) {
    Desktop& d = desktop();
    HWND previous = d.focus;
    if (!hwnd) {
        setFocusWindow(nullptr);
        return previous;
    }
    Window* w = checkWindow(hwnd);
    if (!w)
        return nullptr;
    // A disabled or minimized window, or one inside such a window, cannot take the focus.
    for (Window* a = w; a; a = findWindow(a->parent))
        if (a->style & (WS_DISABLED | WS_MINIMIZE))
            return nullptr;
    if (hwnd == d.focus)
        return previous;
    HWND root = rootOf(hwnd);
    if (root != d.active) {
        activate(root, WA_ACTIVE);
        if (d.active != root || !findWindow(hwnd))
            return nullptr;
    }
    setFocusWindow(hwnd);
    return previous;
}

HWND WINAPI GetFocus() {
    return desktop().focus;
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
    HWND previous = desktop().active;
    if (hwnd && !checkWindow(hwnd))
        return nullptr;
    activate(hwnd, WA_ACTIVE);
    return previous;
}

HWND WINAPI GetActiveWindow() {
    return desktop().active;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    if (!hwnd || !checkWindow(hwnd))
        return FALSE;
    activate(hwnd, WA_ACTIVE);
    return TRUE;
}

HWND WINAPI GetForegroundWindow() {
    return desktop().active;
}

HWND WINAPI SetCapture(HWND hwnd) {
    Desktop& d = desktop();
    HWND previous = d.capture;
    if (!hwnd) {
        ReleaseCapture();
        return previous;
    }
    if (!checkWindow(hwnd))
        return nullptr;
    d.capture = hwnd;
    // The holder hears WM_CAPTURECHANGED even when it takes the capture again.
    if (previous && findWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL WINAPI ReleaseCapture() {
    Desktop& d = desktop();
    HWND previous = d.capture;
    d.capture = nullptr;
    if (previous && findWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture() {
    return desktop().capture;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = w->style & WS_DISABLED;
    if (enable && wasDisabled) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = findWindow(hwnd)))
            return FALSE;
        w->style |= WS_DISABLED;
        // The window itself loses the focus; a child of it keeps it, as on Wine.
        if (desktop().focus == hwnd)
            setFocusWindow(nullptr);
        if (findWindow(hwnd))
            SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
