// The control interface of the simulated desktop: what tests, tools and demo scripts use
// to act on it as a user and as the hardware would, and to read back what the program
// did. Reading state here sends no message to the program. Everything here is Linux-only
// and lives in namespace host.
#pragma once

#include "platform/host/wintypes.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace host {

// Back to a fresh desktop: every window and class gone without a message, queues emptied,
// input state, focus, capture, clock, last error, debug output and the idle hook cleared;
// then every registered reset hook runs.
void reset();

// Other parts of the desktop (GDI, the shell, the device stack) register here on first use
// so that reset() clears them too. Registering the same hook twice keeps one entry.
void registerResetHook(void (*hook)());

// The state of one part of the desktop, made on first use, which reset() returns to T's
// default from then on. T is the part's own type, used for nothing else.
template <class T>
T& resettableState() {
    static T state;
    static const bool registered = [] {
        registerResetHook([] { resettableState<T>() = T(); });
        return true;
    }();
    (void)registered;
    return state;
}

// Sends msg to every top-level window, topmost first, hidden ones included, and returns
// each window's answer in the same order. Device-change broadcasts go through here.
std::vector<LRESULT> sendToTopLevelWindows(UINT msg, WPARAM wParam, LPARAM lParam);

// ---- windows ----

// Top-level windows, topmost first, hidden ones included.
std::vector<HWND> topLevelWindows();
// The first top-level window of the class (any class when null) whose title matches
// exactly (any title when null); null when there is none.
HWND findWindow(const char* className, const char* title = nullptr);
// Live windows of every kind: what a leak check counts.
int liveWindowCount();

std::string windowTitle(HWND hwnd);
std::string windowClass(HWND hwnd);
DWORD windowStyle(HWND hwnd);
DWORD windowExStyle(HWND hwnd);
HWND windowOwner(HWND hwnd);
// Screen coordinates.
RECT windowRect(HWND hwnd);
// Client coordinates, as GetClientRect: (0, 0, width, height).
RECT clientRect(HWND hwnd);
// The screen position of the client area's top-left corner.
POINT clientOrigin(HWND hwnd);
bool isVisible(HWND hwnd);
bool isEnabled(HWND hwnd);
bool isMinimized(HWND hwnd);
// The icons WM_SETICON gave the window.
HICON windowIcon(HWND hwnd, bool big);
// The part of the client area waiting for WM_PAINT (empty when none).
RECT updateRect(HWND hwnd);
// The pixels BeginPaint has handed to the program for repainting since the window was made
// or the count was cleared: the area of the update region, added at every BeginPaint. What
// a repaint costs, for benchmarks and tests that hold the program to repainting only what
// changed.
long long invalidatedArea(HWND hwnd);
void clearInvalidatedArea(HWND hwnd);

HWND activeWindow();
HWND foregroundWindow();
HWND focusWindow();
HWND captureWindow();
// The cursor shape SetCursor last chose.
HCURSOR cursorShape();

// ---- input, as the user gives it ----
// Events go into the hardware queue and become messages when the program's loop reaches
// them, so capture, hit testing and activation decide their way as on Windows. Points are
// client coordinates of hwnd, which may lie outside it; the pointer stays on the screen.

enum class MouseButton { Left, Right, Middle };

void mouseMove(HWND hwnd, int x, int y);
void mouseDown(HWND hwnd, int x, int y, MouseButton button = MouseButton::Left);
void mouseUp(HWND hwnd, int x, int y, MouseButton button = MouseButton::Left);
// Down and up at the same point.
void click(HWND hwnd, int x, int y, MouseButton button = MouseButton::Left);
// Presses and releases the left button on the caption's close button; false (and nothing
// done) when the window shows none.
bool clickCloseButton(HWND hwnd);
POINT cursorPos();

// Keys by virtual-key code, to the focus window (or, without one, the active window).
void keyDown(UINT virtualKey);
void keyUp(UINT virtualKey);
// Down and up.
void pressKey(UINT virtualKey);
// A key pressed while the modifiers (VK_SHIFT, VK_CONTROL, VK_MENU) are held.
void pressKey(UINT virtualKey, std::initializer_list<UINT> modifiers);

// The user brings the window to the front (as from the taskbar), or turns to another
// program so that none of this program's windows is active.
void activate(HWND hwnd);
void deactivate();

// Dispatches everything the thread's queue holds (painting included) without waiting, and
// returns how many messages it dispatched. A WM_QUIT stays in the queue.
int pumpMessages();
// Whether the program's queue holds a message of any kind.
bool messageWaiting();
// PostQuitMessage was called or WM_QUIT posted, and nobody has taken it yet.
bool quitPending();

// The wheel turned by delta (WHEEL_DELTA a notch, less for a fine wheel; positive away
// from the user) with the pointer at (x, y) of hwnd. The focus window hears it.
void mouseWheel(HWND hwnd, int x, int y, int delta);

// ---- monitors and DPI ----
// A fresh desktop has one monitor, 1024 x 768 at 96 DPI. Programs run per-monitor aware.

struct MonitorSetup {
    RECT rect{}; // screen coordinates; the first monitor is the primary one, at (0, 0)
    UINT dpi = 96;
};
// Replaces the monitors; windows on a monitor of another DPI than before hear
// WM_DPICHANGED.
void setMonitors(const std::vector<MonitorSetup>& setup);
std::vector<MonitorSetup> monitors();
// The user changes a monitor's scaling: its windows hear WM_DPICHANGED.
void setMonitorDpi(int index, UINT dpi);
// The DPI a window (its top-level window) is drawn at; 0 for no window.
UINT windowDpi(HWND hwnd);
// The user drags the window by its caption to (x, y), screen coordinates of its top-left.
void moveWindowTo(HWND hwnd, int x, int y);

// ---- time, debug output, idling ----

// The virtual clock (GetTickCount) in milliseconds; Sleep advances it.
DWORD clockMs();
void advanceClock(DWORD milliseconds);

// What OutputDebugStringA wrote, one entry per line without its line feed; an unfinished
// last line is included as it stands.
std::vector<std::string> debugOutput();
void clearDebugOutput();

// A step that the desktop runs whenever the program waits on an empty queue (inside
// GetMessageA, WaitMessage or Sleep), so a test can drive the program's own loops: the step
// gives input, plugs cards, or posts the quit. Without a hook, a wait that nothing could
// end stops the program with a message naming the waiting call.
void setIdleHook(std::function<void()> step);
void clearIdleHook();
// While the idle hook runs: the call the program waits in ("Sleep", "WaitMessage",
// "GetMessageA", ...); null otherwise.
const char* waitingIn();
// How often the program's thread came back from waiting: every Sleep, and every wait for
// messages that had to wait. What an idle program costs in wake-ups.
long wakeUps();

} // namespace host

#if __has_include("platform/host/HostShell.h")
#include "platform/host/HostShell.h"
#endif
#if __has_include("platform/host/HostGdi.h")
#include "platform/host/HostGdi.h"
#endif
#if __has_include("platform/host/HostDevices.h")
#include "platform/host/HostDevices.h"
#endif
#if __has_include("platform/host/HostAccessibility.h")
#include "platform/host/HostAccessibility.h"
#endif
