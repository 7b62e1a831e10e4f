// DPI, the mouse wheel and the wait for messages: what the panel's scaling, its wheel and
// its sleeping modal loop rest on. A new window's DPI is the system's (one monitor), the
// metrics grow with the DPI asked for, setting the awareness a second time is refused, a
// wheel turn reaches the focus window with the pointer's screen position and climbs from
// a child to its parent through DefWindowProcA, and MsgWaitForMultipleObjectsEx returns
// for queued messages (those already looked at too, with MWMO_INPUTAVAILABLE, where
// WaitMessage would sleep on) and times out on an empty queue. WM_DPICHANGED never arrives under
// Wine, so moving windows between monitors of different DPIs is tested on the simulated desktop
// alone.
#include "conformance.h"

using namespace conformance;

namespace {

const char kClass[] = "ConformanceDpi";

void testWindowsHaveTheSystemDpi() {
    HWND hwnd = createWindow(1, kClass, WS_OVERLAPPEDWINDOW, 40, 40, 200, 100);
    HWND child = CreateWindowExA(0, kClass, "child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, hwnd,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    const UINT system = GetDpiForSystem();
    ok(system >= 96, "the system DPI is %u", system);
    ok(GetDpiForWindow(hwnd) == system, "a new window has the system DPI: %u",
       GetDpiForWindow(hwnd));
    ok(GetDpiForWindow(child) == GetDpiForWindow(hwnd), "a child has its parent's DPI: %u",
       GetDpiForWindow(child));
    SetLastError(0);
    ok(GetDpiForWindow(nullptr) == 0, "no window has no DPI");
    ok(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL) != nullptr, "the window is on a monitor");
    DestroyWindow(hwnd);
    recorder().forget();
}

struct MetricCase {
    const char* name;
    int index;
    UINT dpi;
    int expected;
};

// Sizes grow with the DPI, rounded; counts and the screen do not.
const MetricCase metricCases[] = {
    {"small icon at 96", SM_CXSMICON, 96, 16},
    {"small icon at 120", SM_CXSMICON, 120, 20},
    {"small icon at 144", SM_CXSMICON, 144, 24},
    {"small icon at 192", SM_CXSMICON, 192, 32},
    {"icon at 144", SM_CXICON, 144, 48},
    {"mouse buttons at 144", SM_CMOUSEBUTTONS, 144, -1},
};

void testMetricsForDpi() {
    for (const MetricCase& c : metricCases) {
        const int expected = c.expected >= 0 ? c.expected : GetSystemMetrics(c.index);
        const int got = GetSystemMetricsForDpi(c.index, c.dpi);
        ok(got == expected, "%s: %d, expected %d", c.name, got, expected);
    }
}

void testAwarenessIsSetOnce() {
    SetLastError(0);
    const BOOL set = SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const DWORD error = GetLastError();
    ok(!set, "an awareness once set is not set again");
    todo_wine("Wine 8.0 answers ERROR_INVALID_PARAMETER: it does not know the v2 context") {
        ok(error == ERROR_ACCESS_DENIED, "the error is ERROR_ACCESS_DENIED: %lu",
           (unsigned long)error);
    }
}

LRESULT CALLBACK childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recorder().record(hwnd, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// DefWindowProcA hands an unhandled wheel turn to the parent, unchanged.
const Message wheelClimbs[] = {
    {WM_MOUSEWHEEL, sent | wparam | lparam32 | second, MAKEWPARAM(MK_SHIFT, 240),
     MAKELPARAM(300, 200)},
    {WM_MOUSEWHEEL, sent | wparam | lparam32, MAKEWPARAM(MK_SHIFT, 240), MAKELPARAM(300, 200)},
    {0}};

void testTheWheelClimbsToTheParent() {
    HWND parent = createWindow(1, kClass, WS_OVERLAPPEDWINDOW, 40, 40, 200, 100);
    recorder().watchNext(2);
    HWND child = CreateWindowExA(0, "ConformanceDpiChild", "child", WS_CHILD | WS_VISIBLE, 0, 0, 50,
                                 20, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    recorder().watch(child, 2);
    recorder().clear();
    SendMessageA(child, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, 240), MAKELPARAM(300, 200));
    ok_sequence(wheelClimbs, "WM_MOUSEWHEEL to a child that leaves it to DefWindowProcA");
    DestroyWindow(parent);
    recorder().forget();
}

// A turn of the wheel, as a person gives it, with the pointer at (x, y) of hwnd.
void turnWheel(HWND hwnd, int x, int y, int delta) {
#ifdef _WIN32
    POINT p = {x, y};
    ClientToScreen(hwnd, &p);
    SetCursorPos(p.x, p.y);
    INPUT in;
    std::memset(&in, 0, sizeof in);
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(delta);
    SendInput(1, &in, sizeof in);
#else
    host::mouseWheel(hwnd, x, y, delta);
#endif
}

void testTheWheelReachesTheFocusWindow() {
    HWND hwnd = createWindow(1, kClass, WS_POPUP | WS_VISIBLE, 50, 50, 200, 100);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    pumpInput();
    recorder().clear();
    const struct {
        const char* name;
        int delta;
    } turns[] = {
        {"a notch away", WHEEL_DELTA}, {"a notch back", -WHEEL_DELTA}, {"a fine turn", 30}};
    for (const auto& t : turns) {
        turnWheel(hwnd, 20, 30, t.delta);
        pumpInput(WM_MOUSEWHEEL);
        bool seen = false;
        for (const Recorded& r : recorder().log()) {
            if (r.message != WM_MOUSEWHEEL)
                continue;
            seen = true;
            POINT screen = {20, 30};
            ClientToScreen(hwnd, &screen);
            ok(GET_WHEEL_DELTA_WPARAM(r.wParam) == t.delta, "%s: the delta is %d", t.name,
               (int)GET_WHEEL_DELTA_WPARAM(r.wParam));
            ok((short)LOWORD(r.lParam) == screen.x && (short)HIWORD(r.lParam) == screen.y,
               "%s: the pointer in screen coordinates (%d, %d), expected (%ld, %ld)", t.name,
               (short)LOWORD(r.lParam), (short)HIWORD(r.lParam), (long)screen.x, (long)screen.y);
        }
        ok(seen, "%s: WM_MOUSEWHEEL arrives", t.name);
        recorder().clear();
    }
    DestroyWindow(hwnd);
    recorder().forget();
}

void testTheWaitForMessages() {
    HWND hwnd = createWindow(1, kClass, 0, 0, 0, 10, 10);
    pumpMessages();
    ok(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT,
       "an empty queue: no wait at all times out at once");
    ok(MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
           WAIT_TIMEOUT,
       "an empty queue times out");
    PostMessageA(hwnd, WM_USER + 7, 0, 0);
    ok(MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
           WAIT_OBJECT_0,
       "a posted message ends the wait");
    MSG msg;
    ok(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_USER + 7,
       "the message is still queued");
    // Looked at but left in the queue: without MWMO_INPUTAVAILABLE it would count as old.
    ok(MsgWaitForMultipleObjectsEx(0, nullptr, 1000, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
           WAIT_OBJECT_0,
       "a message already looked at still ends the wait");
    // (WaitMessage would not return here: it waits for a message newer than the last look.)
    pumpMessages();
    DestroyWindow(hwnd);
    recorder().forget();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, recordingWndProc);
    registerClass("ConformanceDpiChild", childProc);
    testWindowsHaveTheSystemDpi();
    testMetricsForDpi();
    testAwarenessIsSetOnce();
    testTheWheelClimbsToTheParent();
    testTheWheelReachesTheFocusWindow();
    testTheWaitForMessages();
    return finish("dpi");
}
