// Keyboard and mouse: raw hardware events become window messages when the thread reaches
// them in its queue (capture, hit testing, click activation and the focus decide where they
// go), the key state GetKeyState reports, and TranslateMessage's characters for a US
// keyboard layout.
#include "platform/host/user32_internal.h"

#include <algorithm>
#include <cstdlib>

namespace host::detail {

namespace {

// Turns simulated hardware events into window messages in two stages. The queue functions only
// append raw events to desktop().input, though a mouse event also moves the cursor at once. Later
// cookInput is handed an event, updates the shared key table, picks the target window and fills
// e.msg, or returns false when no window gets a message. GetKeyState, GetAsyncKeyState and
// mouseKeys therefore reflect the events cooked so far, not those still queued. TranslateMessage
// reads the same table, so it has to run on a key message before later key events are cooked.
struct KeyCode {
    UINT virtualKey;
    BYTE scanCode;
    bool extended;
};

// Scan codes of set 1, as a PC keyboard reports them in lParam.
const KeyCode keyCodes[] = {
    {VK_ESCAPE, 0x01, false},     {'1', 0x02, false},        {'2', 0x03, false},
    {'3', 0x04, false},           {'4', 0x05, false},        {'5', 0x06, false},
    {'6', 0x07, false},           {'7', 0x08, false},        {'8', 0x09, false},
    {'9', 0x0A, false},           {'0', 0x0B, false},        {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false},   {VK_BACK, 0x0E, false},    {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},           {'W', 0x11, false},        {'E', 0x12, false},
    {'R', 0x13, false},           {'T', 0x14, false},        {'Y', 0x15, false},
    {'U', 0x16, false},           {'I', 0x17, false},        {'O', 0x18, false},
    {'P', 0x19, false},           {VK_OEM_4, 0x1A, false},   {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},     {VK_CONTROL, 0x1D, false}, {VK_LCONTROL, 0x1D, false},
    {VK_RCONTROL, 0x1D, true},    {'A', 0x1E, false},        {'S', 0x1F, false},
    {'D', 0x20, false},           {'F', 0x21, false},        {'G', 0x22, false},
    {'H', 0x23, false},           {'J', 0x24, false},        {'K', 0x25, false},
    {'L', 0x26, false},           {VK_OEM_1, 0x27, false},   {VK_OEM_7, 0x28, false},
    {VK_OEM_3, 0x29, false},      {VK_SHIFT, 0x2A, false},   {VK_LSHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},      {'Z', 0x2C, false},        {'X', 0x2D, false},
    {'C', 0x2E, false},           {'V', 0x2F, false},        {'B', 0x30, false},
    {'N', 0x31, false},           {'M', 0x32, false},        {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},   {VK_RSHIFT, 0x36, false},
    {VK_MULTIPLY, 0x37, false},   {VK_MENU, 0x38, false},    {VK_LMENU, 0x38, false},
    {VK_RMENU, 0x38, true},       {VK_SPACE, 0x39, false},   {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false},         {VK_F2, 0x3C, false},      {VK_F3, 0x3D, false},
    {VK_F4, 0x3E, false},         {VK_F5, 0x3F, false},      {VK_F6, 0x40, false},
    {VK_F7, 0x41, false},         {VK_F8, 0x42, false},      {VK_F9, 0x43, false},
    {VK_F10, 0x44, false},        {VK_NUMLOCK, 0x45, true},  {VK_SCROLL, 0x46, false},
    {VK_HOME, 0x47, true},        {VK_UP, 0x48, true},       {VK_PRIOR, 0x49, true},
    {VK_SUBTRACT, 0x4A, false},   {VK_LEFT, 0x4B, true},     {VK_NUMPAD5, 0x4C, false},
    {VK_RIGHT, 0x4D, true},       {VK_ADD, 0x4E, false},     {VK_END, 0x4F, true},
    {VK_DOWN, 0x50, true},        {VK_NEXT, 0x51, true},     {VK_INSERT, 0x52, true},
    {VK_DELETE, 0x53, true},      {VK_OEM_102, 0x56, false}, {VK_F11, 0x57, false},
    {VK_F12, 0x58, false},        {VK_NUMPAD7, 0x47, false}, {VK_NUMPAD8, 0x48, false},
    {VK_NUMPAD9, 0x49, false},    {VK_NUMPAD4, 0x4B, false}, {VK_NUMPAD6, 0x4D, false},
    {VK_NUMPAD1, 0x4F, false},    {VK_NUMPAD2, 0x50, false}, {VK_NUMPAD3, 0x51, false},
    {VK_NUMPAD0, 0x52, false},    {VK_DECIMAL, 0x53, false}, {VK_DIVIDE, 0x35, true},
    {VK_LWIN, 0x5B, true},        {VK_RWIN, 0x5C, true},     {VK_APPS, 0x5D, true},
};

// A linear search in which the first match wins. An unlisted key gets scan code 0, so cookKey can
// still build a message for it. Several keys share a scan code and differ only in the extended
// flag: VK_HOME and VK_NUMPAD7 are both 0x47.
KeyCode keyCodeOf(UINT vk) {
    for (const KeyCode& k : keyCodes)
        if (k.virtualKey == vk)
            return k;
    return {vk, 0, false};
}

// The generic modifier keys follow their left and right keys.
UINT genericKey(UINT vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    // Zero means the key has no generic partner; cookKey tests for it before touching the table.
    default:
        return 0;
    }
}

// One row per key. With Ctrl down the control value applies whether or not Shift is held.
struct Punctuation {
    UINT virtualKey;
    char plain;
    char shifted;
    int control; // -1: no character with Ctrl
};

// The US layout's punctuation keys.
const Punctuation punctuation[] = {
    {VK_OEM_1, ';', ':', -1},     {VK_OEM_PLUS, '=', '+', -1},   {VK_OEM_COMMA, ',', '<', -1},
    {VK_OEM_MINUS, '-', '_', -1}, {VK_OEM_PERIOD, '.', '>', -1}, {VK_OEM_2, '/', '?', -1},
    {VK_OEM_3, '`', '~', -1},     {VK_OEM_4, '[', '{', 0x1B},    {VK_OEM_5, '\\', '|', 0x1C},
    {VK_OEM_6, ']', '}', 0x1D},   {VK_OEM_7, '\'', '"', -1},     {VK_OEM_102, '\\', '|', 0x1C},
};

// The character a key makes, or -1, checked against Wine's US layout. Ctrl makes control
// characters where the layout has them (Ctrl+Tab and Ctrl+digit have none); Ctrl together
// with Alt is AltGr, which the US layout leaves without characters; Alt alone keeps the
// plain character, which becomes WM_SYSCHAR.
int characterFor(UINT vk) {
    // The modifiers come from the key table at the moment of the call; the message itself does not
    // carry them.
    bool shift = keyIsDown(VK_SHIFT);
    bool ctrl = keyIsDown(VK_CONTROL);
    bool alt = keyIsDown(VK_MENU);
    // Bit 0 is the toggle state, so this asks whether Caps Lock is on, not whether it is held.
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (ctrl && alt)
        return -1;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl+A gives 1 and Ctrl+Z gives 26, whatever Shift and Caps Lock say.
        if (ctrl)
            return static_cast<int>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other. For the A key, exactly one of them gives 65
        // ('A'); both or neither give 65 + 32 = 97 ('a').
        return static_cast<int>((shift != caps) ? vk : vk + ('a' - 'A'));
    }
    if (vk >= '0' && vk <= '9') {
        if (ctrl)
            return -1;
        // The string is indexed by the digit, so it starts with the character above 0: Shift+0
        // gives ')' and Shift+2 gives '@'.
        return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<int>(vk);
    }
    // Neither Shift nor Num Lock is consulted here; the virtual key alone says that a digit is
    // meant.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return ctrl ? -1 : static_cast<int>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return ctrl ? '\n' : '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return '\b'; // Ctrl too, as Wine's layout has it
    case VK_TAB:
        return ctrl ? -1 : '\t';
    case VK_CANCEL:
        return 0x03;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    for (const Punctuation& p : punctuation)
        if (p.virtualKey == vk)
            return ctrl ? p.control : (shift ? p.shifted : p.plain);
    return -1;
}

// Zero for a message that is no button press or release, such as a move; cookMouse then leaves the
// key table alone.
UINT buttonKey(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

bool isButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// Reads the table after cookMouse has updated it, so a button-down message includes its own
// button's flag and the matching button-up no longer does.
WPARAM mouseKeys() {
    WPARAM keys = 0;
    if (keyIsDown(VK_LBUTTON))
        keys |= MK_LBUTTON;
    if (keyIsDown(VK_RBUTTON))
        keys |= MK_RBUTTON;
    if (keyIsDown(VK_MBUTTON))
        keys |= MK_MBUTTON;
    if (keyIsDown(VK_SHIFT))
        keys |= MK_SHIFT;
    if (keyIsDown(VK_CONTROL))
        keys |= MK_CONTROL;
    return keys;
}

// A window counts as enabled only if no window on its parent chain is disabled. The walk ends at
// the first handle that finds no window; owners are not looked at.
bool enabledChain(HWND hwnd) {
    for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent))
        if (w->style & WS_DISABLED)
            return false;
    return true;
}

// A second press of the same button on the same window, soon enough and close enough,
// is a double click. Only classes with CS_DBLCLKS hear it as one in their client area;
// the non-client area always does.
UINT withDoubleClick(Desktop& d, const InputEvent& e, HWND target, int hit) {
    UINT message = e.message;
    // Half of 4 is 2, so the second press may lie up to 2 pixels away on each axis, in either
    // direction.
    int reach = metrics::doubleClickSize / 2;
    // The times are unsigned, so the difference stays right when the millisecond clock wraps. A
    // gap of exactly 500 still counts.
    bool isDouble = message == d.lastClickMessage && target == d.lastClickWindow &&
                    e.time - d.lastClickTime <= metrics::doubleClickTime &&
                    std::abs(e.point.x - d.lastClickPoint.x) <= reach &&
                    std::abs(e.point.y - d.lastClickPoint.y) <= reach;
    // A press that does not complete a pair becomes the first press of a possible new one.
    if (!isDouble) {
        d.lastClickMessage = message;
        d.lastClickWindow = target;
        d.lastClickTime = e.time;
        d.lastClickPoint = e.point;
        return message;
    }
    // Forgetting the press keeps a third quick click from pairing with the second; it starts over
    // as a first click. This happens even when the class does not want double clicks.
    d.lastClickMessage = 0;
    // The target must be a live window, since the pointer is used unchecked; cookMouse makes sure
    // of that before calling.
    Window* w = findWindow(target);
    // The distance is 2 for all three buttons: left goes from 0x201 to 0x203, right from 0x204 to
    // 0x206, middle from 0x207 to 0x209.
    if (hit != HTCLIENT || (w->windowClass->style & CS_DBLCLKS))
        return message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    return message;
}

bool cookMouse(InputEvent& e) {
    Desktop& d = desktop();
    // The button state changes before any early return, so a press that reaches no window still
    // shows in GetKeyState.
    if (UINT button = buttonKey(e.message))
        setKeyDown(button, isButtonDown(e.message));
    HWND target = nullptr;
    int hit = HTCLIENT;
    // Capture skips hit testing, click activation and WM_SETCURSOR. hit stays HTCLIENT, so the
    // message carries client coordinates even when the pointer is outside the window.
    if (findWindow(d.capture)) {
        target = d.capture;
    } else {
        target = WindowFromPoint(e.point);
        if (!target)
            return false;
        LPARAM where = pointParam(e.point.x, e.point.y);
        // A disabled window, or one inside a disabled parent, hears only WM_SETCURSOR with HTERROR
        // and the mouse message's number; the mouse message itself is dropped.
        if (!enabledChain(target)) {
            SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                         MAKELPARAM(static_cast<WORD>(HTERROR), e.message));
            return false;
        }
        hit = static_cast<int>(SendMessageA(target, WM_NCHITTEST, 0, where));
        // The window procedure may have destroyed the target while answering, so the handle is
        // looked up again after sent messages, before the target is used further.
        if (!findWindow(target) || hit == HTNOWHERE || hit == HTTRANSPARENT || hit == HTERROR)
            return false;
        HWND root = rootOf(target);
        // Only a press asks about activation, and only when the target's top-level window is not
        // already active.
        if (isButtonDown(e.message) && root != d.active) {
            LRESULT how = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                       MAKELPARAM(static_cast<WORD>(hit), e.message));
            // Activating and eating the click are separate decisions: MA_NOACTIVATE does neither,
            // so the press goes on to a window that stays inactive. An answer outside the four MA_
            // values is treated the same way.
            if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT)
                activate(root, WA_CLICKACTIVE);
            if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT || !findWindow(target))
                return false;
        }
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(static_cast<WORD>(hit), e.message));
        if (!findWindow(target))
            return false;
    }
    // Double clicks are judged last, so a press that was eaten or dropped above is not remembered
    // as a first click.
    UINT message = isButtonDown(e.message) ? withDoubleClick(d, e, target, hit) : e.message;
    Window* w = findWindow(target);
    if (hit == HTCLIENT) {
        // With a client origin of (100, 50) and the pointer at (90, 70) under capture, the window
        // gets (-10, 20); pointParam keeps the sign.
        POINT origin = clientOrigin(*w);
        e.msg = MSG{target,      message,
                    mouseKeys(), pointParam(e.point.x - origin.x, e.point.y - origin.y),
                    e.time,      e.point};
    } else {
        // Non-client messages lie 0x160 below their client counterparts: WM_LBUTTONDOWN, 0x201,
        // becomes WM_NCLBUTTONDOWN, 0xA1. They carry the hit code in wParam and screen coordinates
        // in lParam.
        e.msg = MSG{target,
                    message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE),
                    static_cast<WPARAM>(hit),
                    pointParam(e.point.x, e.point.y),
                    e.time,
                    e.point};
    }
    return true;
}

// Without a focus window the active window hears the keys, as system keys; Alt held
// (without Ctrl) and F10 make system keys too, so releasing Alt itself is a plain key-up.
// Bit 29 says whether Alt is down, whatever the message, as Wine reports it.
bool cookKey(InputEvent& e) {
    Desktop& d = desktop();
    bool down = e.message == WM_KEYDOWN;
    UINT vk = e.virtualKey;
    // Must be read before setKeyDown overwrites it; it tells an auto-repeat from a first press.
    bool wasDown = keyIsDown(vk);
    setKeyDown(vk, down);
    // A left or right modifier also sets its generic key, which is the one that characterFor and
    // mouseKeys ask about.
    if (UINT generic = genericKey(vk))
        setKeyDown(generic, down);
    // Read after the update, so pressing Alt already counts as Alt held and arrives as
    // WM_SYSKEYDOWN.
    bool alt = keyIsDown(VK_MENU);
    bool ctrl = keyIsDown(VK_CONTROL);
    HWND target = d.focus;
    bool system = (alt && !ctrl) || vk == VK_F10;
    // With neither a focus nor an active window the key makes no message, but the key table has
    // already changed.
    if (!findWindow(target)) {
        target = d.active;
        if (!findWindow(target))
            return false;
        system = true;
    }
    KeyCode code = keyCodeOf(vk);
    // The repeat count is fixed at 1 and the scan code sits in bits 16 to 23. Pressing A gives
    // 0x001E0001, pressing the right Ctrl 0x011D0001, and releasing A 0xC01E0001.
    DWORD lParam = 1u | (static_cast<DWORD>(code.scanCode) << 16);
    if (code.extended)
        lParam |= 1u << 24;
    if (alt)
        lParam |= 1u << 29;
    // Bit 30 is the previous key state: set on every release, and on a press only when the key was
    // already down.
    if (!down || wasDown)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    e.msg = MSG{target, message, vk, static_cast<LPARAM>(lParam), e.time, d.cursor};
    return true;
}

} // namespace

// Bit 7 is held, bit 0 the toggle. Starting from 0x00, a press gives 0x81, its release 0x01, the
// next press 0x80 and the next release 0x00. A repeated press while held leaves the toggle alone.
void setKeyDown(UINT virtualKey, bool down) {
    BYTE& k = desktop().keys[virtualKey & 0xFF];
    if (down && !(k & 0x80))
        k ^= 0x01; // each press flips the toggle state (Caps Lock and friends)
    k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
}

bool keyIsDown(UINT virtualKey) {
    return (desktop().keys[virtualKey & 0xFF] & 0x80) != 0;
}

void queueMouseEvent(UINT message, POINT screen) {
    Desktop& d = desktop();
    const RECT all = virtualScreen();
    // The right and bottom edges are exclusive: on a desktop spanning 0 to 1024, an x of 5000
    // becomes 1023.
    screen.x = std::clamp<LONG>(screen.x, all.left, all.right - 1);
    screen.y = std::clamp<LONG>(screen.y, all.top, all.bottom - 1);
    d.cursor = screen;
    // Like the hardware queue, a move that follows a move not yet read replaces it.
    if (message == WM_MOUSEMOVE && !d.input.empty()) {
        // Only the newest event is considered, so a press between two moves keeps them apart and
        // the order survives. A cooked move is left alone because its message is already built.
        InputEvent& last = d.input.back();
        if (last.mouse && last.message == WM_MOUSEMOVE && !last.cooked) {
            last.point = screen;
            last.time = now();
            return;
        }
    }
    InputEvent e;
    e.mouse = true;
    e.message = message;
    e.point = screen;
    e.time = now();
    d.input.push_back(e);
}

void queueWheelEvent(int delta) {
    InputEvent e;
    e.message = WM_MOUSEWHEEL;
    e.wheelDelta = delta;
    e.point = desktop().cursor;
    e.time = now();
    desktop().input.push_back(e);
}

void queueKeyEvent(bool down, UINT virtualKey) {
    InputEvent e;
    e.message = down ? WM_KEYDOWN : WM_KEYUP;
    // The key table has 256 entries, so only the low byte is kept.
    e.virtualKey = virtualKey & 0xFF;
    e.point = desktop().cursor;
    e.time = now();
    desktop().input.push_back(e);
}

// The wheel goes to the focus window, wherever the pointer is, with the pointer's screen
// position; without a focus window nobody hears it.
bool cookWheel(InputEvent& e) {
    Desktop& d = desktop();
    if (!findWindow(d.focus))
        return false;
    // The cast to WORD keeps the sign bits: a turn of -120 becomes 0xFF88 in the high word, which
    // reads back as -120 when taken as a signed short.
    e.msg = MSG{d.focus,
                WM_MOUSEWHEEL,
                MAKEWPARAM(static_cast<WORD>(mouseKeys()), static_cast<WORD>(e.wheelDelta)),
                pointParam(e.point.x, e.point.y),
                e.time,
                e.point};
    return true;
}

bool cookInput(InputEvent& e) {
    // Wheel events are queued with mouse left false, so the message must be tested before that
    // flag; otherwise they would be cooked as keys.
    if (e.message == WM_MOUSEWHEEL)
        return cookWheel(e);
    return e.mouse ? cookMouse(e) : cookKey(e);
}

} // namespace host::detail

using namespace host::detail;

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg)
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        int ch = characterFor(static_cast<UINT>(msg->wParam));
        // The character is posted, not sent, so it is handled when the message loop reaches it. It
        // keeps the key message's lParam.
        if (ch >= 0)
            PostMessageA(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                         static_cast<WPARAM>(ch), msg->lParam);
        // TRUE says that this was a key message, not that a character was posted; an arrow key
        // returns TRUE too.
        return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

// The held bit moves to 0x8000, the sign bit of a SHORT, so the result is negative while the key
// is down. A table byte of 0x81 gives 0x8001.
SHORT WINAPI GetKeyState(int virtualKey) {
    BYTE k = desktop().keys[virtualKey & 0xFF];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Answers from the same table as GetKeyState, so a key still waiting in the input queue is not
// seen yet. Only the top bit is ever set.
SHORT WINAPI GetAsyncKeyState(int virtualKey) {
    return static_cast<SHORT>(keyIsDown(static_cast<UINT>(virtualKey)) ? 0x8000 : 0);
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = desktop().cursor;
    return TRUE;
}

// Takes the path of a real mouse move: the position is clamped to the desktop, GetCursorPos sees
// it at once, and a move event is queued or merged into the last one.
BOOL WINAPI SetCursorPos(int x, int y) {
    queueMouseEvent(WM_MOUSEMOVE, POINT{x, y});
    return TRUE;
}

UINT WINAPI GetDoubleClickTime() {
    return metrics::doubleClickTime;
}
