// The DPI the system draws a window at, and what it sizes at a DPI. Windows 10 (1607 and
// later) gives every window its monitor's DPI; earlier systems have one DPI for the whole
// session, which GetDeviceCaps reports. On Windows the newer functions are looked up when
// first needed, so the program still starts on a system that lacks them.
#pragma once

namespace platform {

#ifdef _WIN32

namespace detail {
template <typename Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    FARPROC found = user32 ? GetProcAddress(user32, name) : nullptr;
    // Through the generic function type, the one cast between function types GCC accepts
    // without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

inline UINT sessionDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}
} // namespace detail

inline UINT systemDpi() {
    using Function = UINT(WINAPI*)();
    static const Function forSystem = detail::user32Function<Function>("GetDpiForSystem");
    return forSystem ? forSystem() : detail::sessionDpi();
}

inline UINT windowDpi(HWND window) {
    using Function = UINT(WINAPI*)(HWND);
    static const Function forWindow = detail::user32Function<Function>("GetDpiForWindow");
    const UINT dpi = forWindow && window ? forWindow(window) : 0;
    return dpi ? dpi : systemDpi();
}

inline int systemMetricForDpi(int index, UINT dpi) {
    using Function = int(WINAPI*)(int, UINT);
    static const Function forDpi = detail::user32Function<Function>("GetSystemMetricsForDpi");
    if (forDpi)
        return forDpi(index, dpi);
    // Before Windows 10 the metrics are those of the session's DPI.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi),
                  static_cast<int>(detail::sessionDpi()));
}

#else

inline UINT systemDpi() {
    return GetDpiForSystem();
}

inline UINT windowDpi(HWND window) {
    const UINT dpi = window ? GetDpiForWindow(window) : 0;
    return dpi ? dpi : systemDpi();
}

inline int systemMetricForDpi(int index, UINT dpi) {
    return GetSystemMetricsForDpi(index, dpi);
}

#endif

} // namespace platform
