// The whole program on the simulated desktop, started through WinMain as the loader starts
// it: how long it takes to sit in the tray, how often it wakes there, and what it holds of
// the heap, idle, with the panel open, and after the panel has been opened and closed a
// thousand times.
//
// A probe window, made before the program starts, has a message waiting in the queue ahead
// of the open request the program posts itself; the program's loop dispatches it first, the
// moment start-up is over. The probe takes the open request back out of the queue, so the
// program stays in the tray unless a benchmark opens the panel.
#include "HeapCounter.h"

#include "app/PanelApplication.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kProbeMessage = WM_USER + 100;
constexpr const char* kProbeClass = "VelmarBenchmarkProbe";

// What the probe saw when the program's loop reached it.
struct Probe {
    HWND window = nullptr;
    Clock::time_point reached;
    bool trayIconShown = false;
    bool openRequestTaken = false;
    std::function<void()> then; // run after the probe has done its part
};
Probe* gProbe = nullptr;

LRESULT CALLBACK probeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kProbeMessage || !gProbe)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    gProbe->reached = Clock::now();
    HWND tray = FindWindowA(PanelApplication::kTrayClassName, nullptr);
    gProbe->trayIconShown = host::findTrayIcon(tray, PanelApplication::kTrayIconId) != nullptr;
    MSG request;
    gProbe->openRequestTaken = PeekMessageA(&request, tray, PanelApplication::kOpenRequest,
                                            PanelApplication::kOpenRequest, PM_REMOVE) != FALSE;
    if (gProbe->then)
        gProbe->then();
    return 0;
}

// A fresh desktop with the probe's message waiting; optionally a card plugged.
void prepareDesktop(Probe& probe, bool withCard, CardPreset preset = CardPreset::Typical) {
    host::reset();
    if (withCard)
        host::plugCard(preset);
    WNDCLASSA wc{};
    wc.lpfnWndProc = probeProc;
    wc.lpszClassName = kProbeClass;
    RegisterClassA(&wc);
    probe.window =
        CreateWindowExA(0, kProbeClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    gProbe = &probe;
    PostMessageA(probe.window, kProbeMessage, 0, 0);
}

int startProgram() {
    static char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}

PanelApplication* application() {
    return dynamic_cast<PanelApplication*>(XApplication::instance());
}

// ---- start-up ----

// From WinMain to the loop's first message: window, tray icon, menu and the resources
// loaded from their compiled-in text. The program then ends (not counted).
void BM_StartUpToTray(benchmark::State& state) {
    bool ok = true;
    for (auto _ : state) {
        Probe probe;
        prepareDesktop(probe, false);
        probe.then = [] { PostQuitMessage(0); };
        const Clock::time_point start = Clock::now();
        startProgram();
        state.SetIterationTime(std::chrono::duration<double>(probe.reached - start).count());
        ok = ok && probe.trayIconShown && probe.openRequestTaken;
    }
    gProbe = nullptr;
    host::reset();
    if (!ok)
        state.SkipWithError("the program was not in the tray when its loop began");
}
BENCHMARK(BM_StartUpToTray)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- idle and memory ----

// Runs the program with the script given one step per wait; the script returns false when
// it is done, and the program is then ended through "Exit". beforeStart runs right before
// WinMain.
void runProgram(const std::function<bool()>& script,
                const std::function<void()>& beforeStart = nullptr) {
    bool exiting = false;
    host::setIdleHook([&] {
        if (exiting)
            return;
        if (!script()) {
            exiting = true;
            HWND tray = FindWindowA(PanelApplication::kTrayClassName, nullptr);
            PostMessageA(tray, WM_COMMAND, PanelApplication::kExitCommand, 0);
        }
    });
    if (beforeStart)
        beforeStart();
    startProgram();
    host::clearIdleHook();
    gProbe = nullptr;
}

// Counts every message the program's tray window is handed while it is subclassed.
WNDPROC gTrayProc = nullptr;
long gTrayMessages = 0;

LRESULT CALLBACK countingTrayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++gTrayMessages;
    return CallWindowProcA(gTrayProc, hwnd, message, wParam, lParam);
}

// A thousand seconds in the tray. Between two of the desktop's calls into the idle script
// the program could only have run if something had woken it: a message for its window, or
// a wait with Sleep (which moves the clock). Then ten seconds with the panel open, counted
// by the desktop's own tally of returns from waiting: a loop that polls with Sleep would
// wake at every Sleep, one that waits for messages sleeps through.
void BM_IdleWakeUps(benchmark::State& state) {
    for (auto _ : state) {
        Probe probe;
        prepareDesktop(probe, true);
        constexpr int kRounds = 1000;
        constexpr DWORD kSecond = 1000;
        int round = 0;
        long trayWakeUps = 0, panelWakeUps = 0;
        DWORD expected = 0;
        DWORD panelStart = 0, panelEnd = 0;
        HWND tray = nullptr;
        enum class Phase { Tray, OpenPanel, Panel } phase = Phase::Tray;
        runProgram([&] {
            switch (phase) {
            case Phase::Tray:
                if (round == 0) {
                    tray = FindWindowA(PanelApplication::kTrayClassName, nullptr);
                    gTrayProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(tray, GWLP_WNDPROC));
                    SetWindowLongPtrA(tray, GWLP_WNDPROC,
                                      reinterpret_cast<LONG_PTR>(countingTrayProc));
                    gTrayMessages = 0;
                } else if (host::clockMs() != expected || gTrayMessages != 0) {
                    ++trayWakeUps;
                    gTrayMessages = 0;
                }
                if (++round <= kRounds) {
                    host::advanceClock(kSecond);
                    expected = host::clockMs();
                    return true;
                }
                SetWindowLongPtrA(tray, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gTrayProc));
                phase = Phase::OpenPanel;
                PostMessageA(tray, PanelApplication::kOpenRequest, 0, 0);
                return true;
            case Phase::OpenPanel:
                phase = Phase::Panel;
                panelStart = host::clockMs();
                panelWakeUps = -host::wakeUps();
                host::advanceClock(kSecond);
                return true;
            case Phase::Panel:
                panelEnd = host::clockMs();
                if (panelEnd - panelStart < 10 * kSecond) {
                    // A Sleep moves the clock by itself; a wait for messages would not.
                    const char* in = host::waitingIn();
                    if (!in || std::strcmp(in, "Sleep") != 0)
                        host::advanceClock(kSecond);
                    return true;
                }
                panelWakeUps += host::wakeUps();
                return false;
            }
            return false;
        });
        state.counters["tray_wakeups_per_1000s"] = double(trayWakeUps);
        state.counters["panel_wakeups_per_s"] =
            panelEnd > panelStart ? panelWakeUps * 1000.0 / (panelEnd - panelStart) : 0;
    }
    host::reset();
}
BENCHMARK(BM_IdleWakeUps)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bytes of the virtual card's request log: the driver's side of the desktop, kept for
// tests, which grows with every read the panel makes.
long long requestLogBytes(DWORD devnode) {
    const VirtualCard* card = host::card(devnode);
    return card && card->requests().capacity() ? heap::blockSize(card->requests().data()) : 0;
}

// One run of the program that opens the panel once, so that what the simulated desktop
// makes once for good (its stock pens, brushes and fonts, its bitmap font) is there before
// anything is counted, whichever benchmarks ran before.
void openThePanelOnce() {
    Probe probe;
    prepareDesktop(probe, true, CardPreset::Largest);
    bool opened = false;
    runProgram([&] {
        PanelApplication* app = application();
        if (app && app->panel()) {
            host::clickCloseButton(app->panel()->getWindow());
            opened = true;
            return true;
        }
        if (opened)
            return false;
        PostMessageA(FindWindowA(PanelApplication::kTrayClassName, nullptr),
                     PanelApplication::kOpenRequest, 0, 0);
        return true;
    });
}

// The heap of the program (and of the simulated desktop's windows, menus and icons it made)
// as the difference to what the benchmark program held right before WinMain. The pixels of
// window surfaces are the window system's on Windows; they are given on their own.
void BM_HeapIdleOpenAndAfterAThousandPanels(benchmark::State& state) {
    if (!heap::counting()) {
        state.SkipWithError("this build's allocator is not counted");
        return;
    }
    openThePanelOnce();
    for (auto _ : state) {
        Probe probe;
        prepareDesktop(probe, true, CardPreset::Largest);
        const DWORD devnode = host::pluggedCards().front();
        constexpr int kCycles = 1000;
        long long base = 0;
        long long idle = 0, idlePeak = 0, open = 0, openPeak = 0, afterFirst = 0, after = 0,
                  cyclesPeak = 0, highestAfterClose = 0;
        int cycles = 0;
        enum class Phase { Idle, Open, Closed, Cycling } phase = Phase::Idle;
        // Left out: the card's log, and the desktop's window surfaces, whose total stays the
        // same from the run before on (the panel's surface is one the desktop kept).
        const auto outside = [&] {
            return requestLogBytes(devnode) + static_cast<long long>(host::surfaceBytes());
        };
        const auto inUse = [&] { return heap::inUse() - base - outside(); };
        const auto peak = [&] { return heap::peak() - base - outside(); };
        long long surfacesIdle = 0, surfacesOpen = 0;
        const auto openThePanel = [] {
            HWND tray = FindWindowA(PanelApplication::kTrayClassName, nullptr);
            PostMessageA(tray, PanelApplication::kOpenRequest, 0, 0);
        };
        const auto closeThePanel = [] {
            host::clickCloseButton(application()->panel()->getWindow());
        };
        runProgram(
            [&] {
                const bool panelOpen = application() && application()->panel();
                if (!panelOpen)
                    host::card(devnode)->clearRequests();
                switch (phase) {
                case Phase::Idle:
                    idle = inUse();
                    idlePeak = peak();
                    surfacesIdle = static_cast<long long>(host::surfaceBytes());
                    heap::markPeak();
                    phase = Phase::Open;
                    openThePanel();
                    return true;
                case Phase::Open:
                    if (!panelOpen)
                        return false;
                    open = inUse();
                    openPeak = peak();
                    surfacesOpen = static_cast<long long>(host::surfaceBytes());
                    phase = Phase::Closed;
                    closeThePanel();
                    return true;
                case Phase::Closed:
                    if (panelOpen)
                        return false;
                    afterFirst = inUse();
                    heap::markPeak();
                    phase = Phase::Cycling;
                    openThePanel();
                    return true;
                case Phase::Cycling:
                    if (panelOpen) {
                        closeThePanel();
                        return true;
                    }
                    if (inUse() > highestAfterClose)
                        highestAfterClose = inUse();
                    if (++cycles < kCycles) {
                        openThePanel();
                        return true;
                    }
                    after = inUse();
                    cyclesPeak = peak();
                    return false;
                }
                return false;
            },
            [&] {
                heap::markPeak();
                base = heap::inUse() - static_cast<long long>(host::surfaceBytes());
            });
        state.counters["idle_bytes"] = double(idle);
        state.counters["idle_peak_bytes"] = double(idlePeak);
        state.counters["open_largest_bytes"] = double(open);
        state.counters["open_largest_peak_bytes"] = double(openPeak);
        state.counters["after_first_close_bytes"] = double(afterFirst);
        state.counters["after_1000_bytes"] = double(after);
        state.counters["highest_after_a_close_bytes"] = double(highestAfterClose);
        state.counters["peak_over_1000_bytes"] = double(cyclesPeak);
        state.counters["cycles"] = double(cycles);
        state.counters["desktop_surfaces_idle_bytes"] = double(surfacesIdle);
        state.counters["desktop_surfaces_open_bytes"] = double(surfacesOpen);
    }
    host::reset();
}
BENCHMARK(BM_HeapIdleOpenAndAfterAThousandPanels)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
