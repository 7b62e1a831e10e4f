/*
 * Drives the simulated desktop as a user would and reads its state back, working on the windows
 * and queues that the detail functions keep. Most queries look the handle up first and answer an
 * empty value for an unknown window. Mouse and key functions only queue events; they take effect
 * once the program's own loop or pumpMessages() reaches them, so a test must pump before it checks
 * the result. reset() clears the windowing and kernel state and then runs the hooks that other
 * parts registered.
 */
#include "platform/host/HostDesktop.h"

#include "platform/host/user32_internal.h"

#include <algorithm>

namespace host {

namespace {

// The list is a function-local static, so it exists by the first registration even when that comes
// from another file's static initialisation.
std::vector<void (*)()>& resetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

detail::Window* window(HWND hwnd) {
    return detail::findWindow(hwnd);
}

// Hardware events carry screen positions, so the client origin is added: with the origin at (100,
// 80), the point (5, 6) is queued as (105, 86). For an unknown window the point is taken as screen
// coordinates unchanged.
void queueMouse(HWND hwnd, int x, int y, UINT message) {
    POINT p{x, y};
    if (detail::Window* w = window(hwnd)) {
        POINT o = detail::clientOrigin(*w);
        p.x += o.x;
        p.y += o.y;
    }
    detail::queueMouseEvent(message, p);
}

UINT downMessage(MouseButton b) {
    switch (b) {
    case MouseButton::Right:
        return WM_RBUTTONDOWN;
    case MouseButton::Middle:
        return WM_MBUTTONDOWN;
    case MouseButton::Left:
        break;
    }
    return WM_LBUTTONDOWN;
}

} // namespace

void registerResetHook(void (*hook)()) {
    auto& hooks = resetHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

void reset() {
    detail::resetWindowing();
    detail::resetKernel();
    // The hooks run but stay registered. resettableState() registers only once per type, so
    // emptying this list would leave that state out of every later reset.
    for (auto hook : resetHooks())
        hook();
}

std::vector<LRESULT> sendToTopLevelWindows(UINT msg, WPARAM wParam, LPARAM lParam) {
    std::vector<LRESULT> results;
    // The loop walks a copy of the window list, because a window procedure may create or destroy
    // windows while it handles the message. A window destroyed on the way is skipped and adds no
    // answer, so there can be fewer results than windows at the start.
    for (HWND h : topLevelWindows())
        if (window(h))
            results.push_back(SendMessageA(h, msg, wParam, lParam));
    return results;
}

std::vector<HWND> topLevelWindows() {
    return detail::desktop().topLevel;
}

HWND findWindow(const char* className, const char* title) {
    for (HWND h : detail::desktop().topLevel) {
        detail::Window* w = window(h);
        if (!w)
            continue;
        // Class names compare without regard to case, titles exactly.
        if (className && lstrcmpiA(w->windowClass->name.c_str(), className) != 0)
            continue;
        if (title && w->text != title)
            continue;
        return h;
    }
    return nullptr;
}

int liveWindowCount() {
    return static_cast<int>(detail::desktop().windows.size());
}

std::string windowTitle(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? w->text : std::string();
}

std::string windowClass(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? w->windowClass->name : std::string();
}

DWORD windowStyle(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? w->style : 0;
}

DWORD windowExStyle(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? w->exStyle : 0;
}

HWND windowOwner(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? w->owner : nullptr;
}

RECT windowRect(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? detail::screenWindowRect(*w) : RECT{};
}

RECT clientRect(HWND hwnd) {
    detail::Window* w = window(hwnd);
    if (!w)
        return {};
    return {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

POINT clientOrigin(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? detail::clientOrigin(*w) : POINT{};
}

bool isVisible(HWND hwnd) {
    return IsWindowVisible(hwnd) != FALSE;
}

bool isEnabled(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w && !(w->style & WS_DISABLED);
}

bool isMinimized(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w && detail::isMinimized(*w);
}

HICON windowIcon(HWND hwnd, bool big) {
    detail::Window* w = window(hwnd);
    if (!w)
        return nullptr;
    return big ? w->bigIcon : w->smallIcon;
}

RECT updateRect(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? w->update.bounds() : RECT{};
}

long long invalidatedArea(HWND hwnd) {
    detail::Window* w = window(hwnd);
    return w ? w->invalidatedArea : 0;
}

void clearInvalidatedArea(HWND hwnd) {
    if (detail::Window* w = window(hwnd))
        w->invalidatedArea = 0;
}

HWND activeWindow() {
    return detail::desktop().active;
}

// Reads the same field as activeWindow(), so the two cannot differ on this desktop.
HWND foregroundWindow() {
    return detail::desktop().active;
}

HWND focusWindow() {
    return detail::desktop().focus;
}

HWND captureWindow() {
    return detail::desktop().capture;
}

HCURSOR cursorShape() {
    return detail::currentCursor();
}

void mouseMove(HWND hwnd, int x, int y) {
    queueMouse(hwnd, x, y, WM_MOUSEMOVE);
}

void mouseDown(HWND hwnd, int x, int y, MouseButton button) {
    queueMouse(hwnd, x, y, downMessage(button));
}

void mouseUp(HWND hwnd, int x, int y, MouseButton button) {
    // Each button's up message follows its down message by the same distance: WM_LBUTTONDOWN 0x201
    // gives 0x202, and WM_RBUTTONDOWN 0x204 gives 0x205.
    queueMouse(hwnd, x, y, downMessage(button) + (WM_LBUTTONUP - WM_LBUTTONDOWN));
}

void mouseWheel(HWND hwnd, int x, int y, int delta) {
    // The pointer goes there first, as a hand on the mouse would take it.
    queueMouse(hwnd, x, y, WM_MOUSEMOVE);
    detail::queueWheelEvent(delta);
}

void click(HWND hwnd, int x, int y, MouseButton button) {
    mouseDown(hwnd, x, y, button);
    mouseUp(hwnd, x, y, button);
}

bool clickCloseButton(HWND hwnd) {
    detail::Window* w = window(hwnd);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. Testing for nonzero would accept
    // a window that has only a border.
    if (!w || !(w->style & WS_SYSMENU) || (w->style & WS_CAPTION) != WS_CAPTION)
        return false;
    // Scan the caption row for the close button, from the right where it sits.
    RECT wr = detail::screenWindowRect(*w);
    detail::Frame f = detail::frameFor(w->style, w->exStyle);
    // The middle of the caption row: f.left is the border's thickness and f.top the border plus
    // the caption. With f.left 4 and f.top 23, y is wr.top + 4 + 9.
    int y = wr.top + f.left + (f.top - f.left) / 2;
    for (int x = wr.right - 1; x > wr.left; --x) {
        if (detail::hitTest(*w, POINT{x - 4, y}) == HTCLOSE) {
            POINT o = detail::clientOrigin(*w);
            // The hit was found in screen coordinates while click() takes client ones, so the
            // origin is subtracted. The caption lies above the client area, which makes y negative
            // here.
            click(hwnd, x - 4 - o.x, y - o.y);
            return true;
        }
    }
    return false;
}

POINT cursorPos() {
    return detail::desktop().cursor;
}

void keyDown(UINT virtualKey) {
    detail::queueKeyEvent(true, virtualKey);
}

void keyUp(UINT virtualKey) {
    detail::queueKeyEvent(false, virtualKey);
}

void pressKey(UINT virtualKey) {
    keyDown(virtualKey);
    keyUp(virtualKey);
}

void pressKey(UINT virtualKey, std::initializer_list<UINT> modifiers) {
    for (UINT m : modifiers)
        keyDown(m);
    pressKey(virtualKey);
    // Modifiers come up in reverse order, as nested holds: for control and shift the sequence is
    // control down, shift down, key down, key up, shift up, control up.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        keyUp(*it);
}

void activate(HWND hwnd) {
    if (window(hwnd))
        detail::activate(hwnd, WA_ACTIVE);
}

void deactivate() {
    detail::activate(nullptr, WA_INACTIVE);
}

int pumpMessages() {
    int count = 0;
    while (detail::pumpOne())
        ++count;
    return count;
}

bool messageWaiting() {
    return detail::messageWaiting();
}

bool quitPending() {
    detail::Desktop& d = detail::desktop();
    // A quit can wait in two places: as the flag, or as a WM_QUIT message among the posted ones.
    if (d.quitPending)
        return true;
    return std::any_of(d.posted.begin(), d.posted.end(),
                       [](const MSG& m) { return m.message == WM_QUIT; });
}

DWORD clockMs() {
    return detail::now();
}

void advanceClock(DWORD milliseconds) {
    detail::advanceClock(milliseconds);
}

std::vector<std::string> debugOutput() {
    std::vector<std::string> lines;
    const std::string& text = detail::debugText();
    std::size_t start = 0;
    // A closing line feed adds no empty entry: "a\nb" gives "a" and "b", "a\n" gives only "a". An
    // empty line in the middle is kept as an empty string.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void clearDebugOutput() {
    detail::clearDebugText();
}

void setIdleHook(std::function<void()> step) {
    detail::desktop().idleHook = std::move(step);
    // The count starts again so that a new step is not charged with idles that passed under the
    // hook before it.
    detail::desktop().fruitlessIdles = 0;
}

void clearIdleHook() {
    detail::desktop().idleHook = nullptr;
}

} // namespace host
