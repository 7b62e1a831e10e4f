// What the panel costs while it waits, and what drawing at a higher DPI costs per input.
//
// Wake-ups: the panel is opened and left alone for a second of the desktop's virtual clock;
// every time the program's thread comes back from waiting counts (host::wakeUps). A loop
// that polls with Sleep wakes at each Sleep; one that waits in the system until a message
// arrives does not wake at all while nothing happens.
//
// Input to repaint: one input event on the typical panel (an arrow key on a focused fader,
// which writes the record and repaints, or one step of a fader drag, which only repaints),
// from the event entering the hardware queue to the window painted, at 96 DPI and at the
// scales laptops ship with (the argument is the DPI).
#include "base/TRByteBuffer.h"
#include "gui/TRFader.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"
#include "tools/paneldriver/PanelDriver.h"

#include "PanelSession.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

namespace {

// ---- wake-ups ----

void BM_IdlePanelWakeUpsPerSecond(benchmark::State& state) {
    constexpr DWORD kIdleMs = 1000;
    long woken = 0;
    for (auto _ : state) {
        PanelSession session(CardPreset::Typical, 96);
        bool started = false, ended = false;
        DWORD start = 0;
        long before = 0;
        MixerPanel* running = nullptr;
        host::setIdleHook([&] {
            if (ended)
                return;
            if (!started) {
                started = true;
                start = host::clockMs();
                before = host::wakeUps();
            }
            const DWORD idle = host::clockMs() - start;
            if (idle >= kIdleMs) {
                woken = host::wakeUps() - before;
                ended = true;
                running->endModal(0);
                return;
            }
            // A Sleep lets the time pass by itself; a wait that only a message can end
            // would sleep through the rest of the second.
            const char* in = host::waitingIn();
            if (!in || std::strcmp(in, "Sleep") != 0)
                host::advanceClock(kIdleMs - idle);
        });
        running = new MixerPanel(session.store(), TRModalDialog::kNoOwner);
        running->runModal();
        host::clearIdleHook();
        delete running;
    }
    state.counters["wakeups_per_s"] = double(woken) * 1000.0 / kIdleMs;
}
BENCHMARK(BM_IdlePanelWakeUpsPerSecond)->Iterations(1);

// ---- input to repaint ----

// An arrow key on the focused fader: the step, the write, the refresh and the repaint.
void BM_FaderKeyToRepaint(benchmark::State& state) {
    PanelSession session(CardPreset::Typical, UINT(state.range(0)));
    session.run([&] {
        const PanelDriver driver(*session.panel());
        TRFader* fader = driver.group(PanelGroup::Output).strips[0].faders[0];
        const TRRect knob = fader->knobRect();
        host::click(session.window(), driver.pixel(knob.centerX()), driver.pixel(knob.centerY()));
        host::pumpMessages();
        host::pressKey(VK_END);
        host::pumpMessages();
        bool up = true;
        int steps = 0;
        const int room =
            (fader->maximum() - fader->minimum()) / (fader->tickStep() ? fader->tickStep() : 1);
        for (auto _ : state) {
            host::pressKey(up ? VK_UP : VK_DOWN);
            host::pumpMessages();
            if (++steps == room) {
                steps = 0;
                up = !up;
            }
        }
    });
    state.counters["client_px"] = double(host::clientRect(session.window()).right) *
                                  double(host::clientRect(session.window()).bottom);
}
BENCHMARK(BM_FaderKeyToRepaint)->Arg(96)->Arg(120)->Arg(144)->Arg(192);

// One step of a fader drag: the pointer move to the repainted knob, nothing written.
void BM_FaderDragStepToRepaint(benchmark::State& state) {
    PanelSession session(CardPreset::Typical, UINT(state.range(0)));
    session.run([&] {
        const PanelDriver driver(*session.panel());
        TRFader* fader = driver.group(PanelGroup::Output).strips[0].faders[0];
        const TRRect knob = fader->knobRect();
        const int x = driver.pixel(knob.centerX());
        host::mouseDown(session.window(), x, driver.pixel(knob.centerY()));
        host::pumpMessages();
        const TRRect& r = fader->getRect();
        const int rows[2] = {driver.pixel(r.y + 10 + (r.height - 20) * 40 / 100),
                             driver.pixel(r.y + 10 + (r.height - 20) * 45 / 100)};
        int next = 0;
        for (auto _ : state) {
            host::mouseMove(session.window(), x, rows[next]);
            host::pumpMessages();
            next ^= 1;
        }
        host::mouseUp(session.window(), x, rows[next]);
        host::pumpMessages();
    });
}
BENCHMARK(BM_FaderDragStepToRepaint)->Arg(96)->Arg(120)->Arg(144)->Arg(192);

} // namespace
