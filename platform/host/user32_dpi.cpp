// Monitors, DPI and the wait for messages. The desktop has one or more monitors, each with a
// DPI that can change; every program runs per-monitor aware (version 2), as Wine runs them:
// a top-level window takes the DPI of the monitor it lies on most, and when a move or a
// change of the monitor's DPI gives it another one, it hears WM_DPICHANGED with the new DPI
// and a suggested window rectangle, the old one scaled about its top-left corner. What the
// window does with the suggestion is its own affair: DefWindowProcA does nothing with it.
//
// The window frame keeps its 96-DPI metrics at every DPI. Windows scales the frame of a
// per-monitor-v2 window, so there a suggested rectangle holds exactly the scaled client
// area; here a window that wants an exact client size fits itself after taking it.
#include "platform/host/HostDesktop.h"
#include "platform/host/user32_internal.h"

#include <algorithm>
#include <climits>

namespace host::detail {

namespace {

std::vector<Monitor>& monitorList() {
    std::vector<Monitor>& list = desktop().monitors;
    if (list.empty())
        list.push_back(Monitor{RECT{0, 0, metrics::screenWidth, metrics::screenHeight},
                               USER_DEFAULT_SCREEN_DPI});
    return list;
}

long long overlap(const RECT& a, const RECT& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

long long distanceToCentre(const RECT& monitor, const RECT& rect) {
    const long long cx = (rect.left + rect.right) / 2;
    const long long cy = (rect.top + rect.bottom) / 2;
    const long long dx = cx < monitor.left     ? monitor.left - cx
                         : cx >= monitor.right ? cx - monitor.right + 1
                                               : 0;
    const long long dy = cy < monitor.top       ? monitor.top - cy
                         : cy >= monitor.bottom ? cy - monitor.bottom + 1
                                                : 0;
    return dx * dx + dy * dy;
}

int monitorIndexFor(const RECT& rect) {
    const std::vector<Monitor>& list = monitorList();
    int best = 0;
    long long bestArea = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const long long area = overlap(list[i].rect, rect);
        if (area > bestArea) {
            bestArea = area;
            best = int(i);
        }
    }
    if (bestArea > 0)
        return best;
    long long nearest = LLONG_MAX;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const long long d = distanceToCentre(list[i].rect, rect);
        if (d < nearest) {
            nearest = d;
            best = int(i);
        }
    }
    return best;
}

// Monitor handles are their index plus one, so that none is null.
HMONITOR monitorHandle(int index) {
    return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(index + 1));
}

int scaled(int value, UINT dpi) {
    return static_cast<int>((static_cast<long long>(value) * dpi + USER_DEFAULT_SCREEN_DPI / 2) /
                            USER_DEFAULT_SCREEN_DPI);
}

// Tells the window of its new DPI: the suggestion keeps the top-left corner and scales
// the size by the change.
void sendDpiChanged(HWND hwnd, UINT oldDpi, UINT newDpi) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    RECT suggested = w->window;
    const long long width = suggested.right - suggested.left;
    const long long height = suggested.bottom - suggested.top;
    suggested.right = suggested.left + static_cast<LONG>((width * newDpi + oldDpi / 2) / oldDpi);
    suggested.bottom = suggested.top + static_cast<LONG>((height * newDpi + oldDpi / 2) / oldDpi);
    SendMessageA(hwnd, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi),
                 reinterpret_cast<LPARAM>(&suggested));
}

} // namespace

void resetMonitors() {
    desktop().monitors.clear();
    monitorList();
}

const Monitor& monitorFor(const RECT& rect) {
    return monitorList()[std::size_t(monitorIndexFor(rect))];
}

RECT virtualScreen() {
    RECT all = monitorList().front().rect;
    for (const Monitor& m : monitorList())
        UnionRect(&all, &all, &m.rect);
    return all;
}

void windowPlaced(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || !isTopLevel(*w) || isMinimized(*w))
        return;
    const UINT dpi = monitorFor(w->window).dpi;
    if (dpi == w->dpi)
        return;
    const UINT old = w->dpi;
    // Taken before the message: a handler that moves the window by the suggestion must
    // not hear the same change again.
    w->dpi = dpi;
    sendDpiChanged(hwnd, old, dpi);
}

void countWakeUp() {
    ++desktop().wakeUps;
}

} // namespace host::detail

namespace host {

void setMonitors(const std::vector<MonitorSetup>& setup) {
    std::vector<detail::Monitor>& list = detail::desktop().monitors;
    list.clear();
    for (const MonitorSetup& m : setup)
        list.push_back(detail::Monitor{m.rect, m.dpi ? m.dpi : USER_DEFAULT_SCREEN_DPI});
    detail::monitorList();
    for (HWND hwnd : topLevelWindows())
        detail::windowPlaced(hwnd);
}

std::vector<MonitorSetup> monitors() {
    std::vector<MonitorSetup> out;
    for (const detail::Monitor& m : detail::monitorList())
        out.push_back(MonitorSetup{m.rect, m.dpi});
    return out;
}

void setMonitorDpi(int index, UINT dpi) {
    std::vector<detail::Monitor>& list = detail::monitorList();
    if (index < 0 || std::size_t(index) >= list.size() || dpi == 0)
        return;
    list[std::size_t(index)].dpi = dpi;
    for (HWND hwnd : topLevelWindows())
        detail::windowPlaced(hwnd);
}

UINT windowDpi(HWND hwnd) {
    detail::Window* w = detail::findWindow(detail::rootOf(hwnd));
    return w ? w->dpi : 0;
}

void moveWindowTo(HWND hwnd, int x, int y) {
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

long wakeUps() {
    return detail::desktop().wakeUps;
}

const char* waitingIn() {
    return detail::desktop().waitingIn;
}

} // namespace host

using namespace host::detail;

UINT WINAPI GetDpiForWindow(HWND hwnd) {
    Window* w = findWindow(rootOf(hwnd));
    if (!w) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return w->dpi;
}

UINT WINAPI GetDpiForSystem() {
    return monitorList().front().dpi;
}

int WINAPI GetSystemMetricsForDpi(int index, UINT dpi) {
    if (dpi == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    switch (index) {
    // Counts, flags and the screen itself do not grow with the DPI.
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN:
    case SM_MOUSEPRESENT:
    case SM_SWAPBUTTON:
    case SM_CMOUSEBUTTONS:
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CMONITORS:
    case SM_CXMAXTRACK:
    case SM_CYMAXTRACK:
    case SM_CXMAXIMIZED:
    case SM_CYMAXIMIZED:
        return GetSystemMetrics(index);
    default:
        return scaled(GetSystemMetrics(index), dpi);
    }
}

BOOL WINAPI SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT) {
    // Every program here is per-monitor aware from its start, and an awareness once set
    // cannot be changed: the answer Windows gives then, and Wine always.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD flags) {
    Window* w = findWindow(rootOf(hwnd));
    if (!w)
        return flags == MONITOR_DEFAULTTONULL ? nullptr : monitorHandle(0);
    return monitorHandle(monitorIndexFor(w->window));
}

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                         DWORD, DWORD) {
    // The desktop has no kernel objects to wait on: only the message queue.
    if (count > 0 && !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    const DWORD ready = WAIT_OBJECT_0 + count;
    if (messageWaiting())
        return ready;
    if (milliseconds == 0)
        return WAIT_TIMEOUT;
    if (milliseconds == INFINITE) {
        while (!messageWaiting())
            idle("MsgWaitForMultipleObjectsEx", false);
        countWakeUp();
        return ready;
    }
    idle("MsgWaitForMultipleObjectsEx", true);
    countWakeUp();
    if (messageWaiting())
        return ready;
    advanceClock(milliseconds);
    return WAIT_TIMEOUT;
}
