// The windowing half of the simulated desktop from the inside: the state every USER32 file
// shares, and the few helpers the rest of the desktop (menus, message boxes, the shell)
// builds on. Not part of the program's view of Windows; only platform/host includes it.
#pragma once

#include "platform/host/kernel32.h"
#include "platform/host/user32.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace host::detail {

// ---- helpers for the rest of the desktop ----

// Reports a situation in which the program would hang or spin on a real desktop (a wait on
// a queue that can never fill), naming the waiting call, and aborts.
[[noreturn]] void failLoudly(const std::string& what);

// One step of waiting inside `caller` while the thread's queue is empty: runs the desktop's
// idle hook once. Without a hook, a wait that nothing could ever end fails loudly; a Sleep
// is only counted, and fails after very many fruitless rounds.
void idle(const char* caller, bool canEndOtherwise);

// Whether a message of any kind (posted, input, quit, paint) is waiting for the thread.
bool messageWaiting();

// Takes one waiting message of the thread, translates and dispatches it. WM_QUIT is left
// where it is (false is returned), so a nested loop does not eat the program's quit.
bool pumpOne();

// The cursor shape SetCursor last chose (null for none). Windows shows it; we remember it.
HCURSOR currentCursor();
HCURSOR setCurrentCursor(HCURSOR cursor);

// The virtual clock in milliseconds and the kernel's last-error slot.
DWORD now();
void advanceClock(DWORD milliseconds);
void resetKernel();
// Everything OutputDebugStringA wrote since the last reset or clear.
const std::string& debugText();
void clearDebugText();

// ---- the windowing state ----

// The metrics of the classic look at 96 DPI. Windows 2000 and XP report them with the
// "Windows Classic" theme, and Wine, which our conformance programs are checked against,
// reports them without a theme; where the two differ (the minimum tracking width, the
// tool-window caption and its buttons, the scroll bar) the desktop follows Wine.
namespace metrics {
constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;
constexpr int taskbarHeight = 30;            // the work area ends above the taskbar
constexpr int border = 1;                    // SM_CXBORDER: WS_BORDER
constexpr int fixedFrame = 3;                // SM_CXFIXEDFRAME: a dialog frame, WS_CAPTION included
constexpr int sizingFrame = 4;               // SM_CXSIZEFRAME: WS_THICKFRAME
constexpr int clientEdge = 2;                // SM_CXEDGE: WS_EX_CLIENTEDGE
constexpr int staticEdge = 1;                // WS_EX_STATICEDGE
constexpr int caption = 19;                  // SM_CYCAPTION: 18-pixel bar and its 1-pixel rule
constexpr int smallCaption = 16;             // SM_CYSMCAPTION: WS_EX_TOOLWINDOW
constexpr int captionButton = 18;            // SM_CXSIZE and SM_CYSIZE
constexpr int smallCaptionButtonWidth = 15;  // SM_CXSMSIZE
constexpr int smallCaptionButtonHeight = 15; // SM_CYSMSIZE
constexpr int scrollBar = 17;                // SM_CXVSCROLL and SM_CYHSCROLL
constexpr int minTrackWidth = 116;           // SM_CXMINTRACK
constexpr int minTrackHeight = 27;           // SM_CYMINTRACK
constexpr int minimizedWidth = 160;
constexpr int minimizedHeight = 24;
constexpr int minimizedPosition = -32000; // where Windows parks minimized top-level windows
constexpr int doubleClickSize = 4;
constexpr UINT doubleClickTime = 500;
} // namespace metrics

// The offsets of the client area inside the window rectangle for a style.
struct Frame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
Frame frameFor(DWORD style, DWORD exStyle);

// A region as a list of disjoint rectangles: enough for update regions, which are unions
// of invalidated rectangles minus validated ones.
class Region {
public:
    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    RECT bounds() const;
    void clear() { rects_.clear(); }
    void add(const RECT& r);
    void subtract(const RECT& r);
    void clip(const RECT& r);

private:
    std::vector<RECT> rects_;
};

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    int liveWindows = 0;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* windowClass = nullptr; // classes outlive their windows
    WNDPROC proc = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // WS_CHILD windows only
    HWND owner = nullptr;  // top-level windows only
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0; // the hMenu argument of a child window
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra;
    // Both rectangles are in the parent's client coordinates; screen coordinates for a
    // top-level window.
    RECT window{};
    RECT client{};
    RECT normal{};              // the window rectangle to restore while minimized or maximized
    std::vector<HWND> children; // topmost first
    Region update;              // client coordinates
    bool erase = false;         // the update region still wants WM_ERASEBKGND
    bool unerased = false;      // WM_ERASEBKGND was offered and refused: fErase will say so
    bool frameDirty = false;    // WM_NCPAINT is due
    bool needSize = false;      // first WM_SIZE and WM_MOVE are due at the first show
    bool destroying = false;
    bool created = false;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    int paintsWithoutValidation = 0;
    long long invalidatedArea = 0;      // pixels BeginPaint has handed over, for the accounting
    UINT dpi = USER_DEFAULT_SCREEN_DPI; // top-level windows: the DPI of the monitor they are on
};

// A key or mouse event as the hardware delivers it, turned into a window message only when
// the thread reaches it in its queue (where capture, focus and hit testing decide).
struct InputEvent {
    bool mouse = false;
    UINT message = 0; // WM_MOUSEMOVE / WM_xBUTTONDOWN / WM_xBUTTONUP or WM_KEYDOWN / WM_KEYUP
    POINT point{};    // screen coordinates
    UINT virtualKey = 0;
    DWORD time = 0;
    bool cooked = false;
    int wheelDelta = 0; // WM_MOUSEWHEEL
    MSG msg{};
};

// One monitor of the desktop: its rectangle in screen coordinates and its DPI.
struct Monitor {
    RECT rect{};
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
};

struct Desktop {
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Window>> graveyard; // destroyed while a procedure ran
    std::vector<HWND> topLevel;                     // topmost first
    uintptr_t nextHandle = 0x10010;
    int callDepth = 0;

    std::deque<MSG> posted;
    bool quitPending = false;
    int quitCode = 0;
    std::deque<InputEvent> input;
    DWORD messageTime = 0;
    POINT messagePos{};

    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    POINT cursor{metrics::screenWidth / 2, metrics::screenHeight / 2};
    BYTE keys[256] = {};
    HCURSOR cursorShape = nullptr;
    // The last button press, for double clicks.
    UINT lastClickMessage = 0;
    HWND lastClickWindow = nullptr;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{};
    // A press on a caption button, completed by the release over the same button.
    HWND captionPressWindow = nullptr;
    int captionPressHit = HTNOWHERE;

    std::function<void()> idleHook;
    bool inIdleHook = false;
    long fruitlessIdles = 0;
    const char* waitingIn = nullptr; // the call whose wait the idle hook is running in
    long wakeUps = 0;                // times the thread came back from waiting

    // The first is the primary monitor, at the screen's origin.
    std::vector<Monitor> monitors;
};

Desktop& desktop();
void resetWindowing();

// A point as the system packs it into lParam: two signed 16-bit halves, the whole
// sign-extended as a LONG, which is how 64-bit Windows and Wine deliver it.
inline LPARAM pointParam(int x, int y) {
    return static_cast<LPARAM>(static_cast<LONG>(MAKELONG(x, y)));
}

// Live window or null; destroyed windows are not found.
Window* findWindow(HWND hwnd);
// Like findWindow, and sets ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* checkWindow(HWND hwnd);
bool isTopLevel(const Window& w);
HWND rootOf(HWND hwnd);
bool isDescendant(HWND ancestor, HWND hwnd);
bool isMinimized(const Window& w);
// Every live window and its children, in z-order, parents before their children.
std::vector<HWND> windowsInZOrder();

// Calls the window's procedure (the message is sent); 0 for a window that is gone.
LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry in screen coordinates.
POINT clientOrigin(const Window& w);
RECT screenWindowRect(const Window& w);
RECT screenClientRect(const Window& w);
RECT workArea();

// Window positioning shared by ShowWindow, SetWindowPos and activation. Windows marks in
// WINDOWPOS.flags, besides the documented flags, whether the client area kept its size and
// its place; DefWindowProcA sends WM_SIZE and WM_MOVE by them.
constexpr UINT swpNoClientSize = 0x0800;
constexpr UINT swpNoClientMove = 0x1000;
BOOL setWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
void bringToTop(HWND hwnd);
int hitTest(const Window& w, POINT screen);
// WM_GETMINMAXINFO with the desktop's defaults filled in, and the clamp to its tracking
// sizes that windows with a sizing frame or a caption get (false when none applies).
MINMAXINFO queryMinMax(HWND hwnd);
bool clampToTracking(HWND hwnd, int& cx, int& cy);

// Activation and focus. how is WA_ACTIVE or WA_CLICKACTIVE; null deactivates the program.
void activate(HWND hwnd, int how);
// The window that becomes active when the active one hides, minimizes or goes away.
void activateOther(HWND leaving);
void setFocusWindow(HWND hwnd);

// Painting.
void invalidate(Window& w, const RECT* rect, bool erase);
// What Windows does at once when a window shows, grows or changes its frame: WM_NCPAINT,
// then WM_ERASEBKGND for the invalid part while it is still invalid.
void eraseNow(HWND hwnd, bool frame);
void validateAll(Window& w);
bool needsPaint(const Window& w);

// Destruction without any message: used by reset.
void dropAllWindows();

// Input. The hardware side queues raw events; the pointer stays on the screen.
void queueMouseEvent(UINT message, POINT screen);
void queueKeyEvent(bool down, UINT virtualKey);
// A turn of the wheel at the pointer's position.
void queueWheelEvent(int delta);
bool cookInput(InputEvent& e);
void setKeyDown(UINT virtualKey, bool down);
bool keyIsDown(UINT virtualKey);

// Monitors and DPI (user32_dpi.cpp).
void resetMonitors();
// The monitor a window rectangle lies on most (the nearest one when on none).
const Monitor& monitorFor(const RECT& rect);
// The bounding rectangle of all monitors.
RECT virtualScreen();
// After a top-level window moved or was sized: when it now lies on a monitor of another DPI,
// it takes that DPI and hears WM_DPICHANGED with the rectangle the system suggests.
void windowPlaced(HWND hwnd);
// The thread came back from a wait (Sleep, or a wait for messages that had to wait).
void countWakeUp();

} // namespace host::detail
