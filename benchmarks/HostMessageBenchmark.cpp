// The cost of one message through the simulated desktop's queue: PostMessageA, then
// GetMessageA and DispatchMessageA to a window procedure, as every program loop does it.
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

namespace {

LRESULT CALLBACK countingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        ++*reinterpret_cast<long*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void BM_PostGetDispatchRoundTrip(benchmark::State& state) {
    host::reset();
    WNDCLASSA wc{};
    wc.lpfnWndProc = countingProc;
    wc.lpszClassName = "Bench";
    RegisterClassA(&wc);
    // A shown panel-sized window and the hidden tray window, as the program has them.
    HWND tray = CreateWindowExA(0, "Bench", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND panel = CreateWindowExA(0, "Bench", "panel", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 91, 60,
                                 430, 305, nullptr, nullptr, nullptr, nullptr);
    host::pumpMessages();
    long handled = 0;
    SetWindowLongPtrA(tray, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&handled));
    MSG msg;
    for (auto _ : state) {
        PostMessageA(tray, WM_USER, 0, 0);
        GetMessageA(&msg, nullptr, 0, 0);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (handled != static_cast<long>(state.iterations()))
        state.SkipWithError("a message went missing");
    benchmark::DoNotOptimize(panel);
    host::reset();
}
BENCHMARK(BM_PostGetDispatchRoundTrip);

} // namespace
