// What the user of the panel feels, measured the way the user acts: input goes into the
// simulated desktop's hardware queue while the panel runs its own modal loop, and an action
// counts as done when every message it caused has been dispatched and the window has
// painted. Opening the panel counts from its construction (which finds the cards and reads
// the record) to its first wait on an empty queue, the first full paint included.
//
// The actions also say what they repainted: the pixels BeginPaint handed over, divided by
// the area of the widgets whose pixels changed (repaint_ratio; 1.0 means only what changed
// was repainted).
#include "base/TRByteBuffer.h"
#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "gui/TRToggleButton.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"
#include "tools/paneldriver/PanelDriver.h"

#include "PanelSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The innermost visible widget under a point, or null over the dialog's own background.
TRWidget* widgetAt(TRWidget* parent, int x, int y) {
    for (int i = 0; i < parent->childCount(); ++i) {
        TRWidget* child = parent->childAt(i);
        if (child && child->isVisible() && child->getRect().contains(x, y)) {
            TRWidget* inner = widgetAt(child, x, y);
            return inner ? inner : child;
        }
    }
    return nullptr;
}

struct RepaintShare {
    long long repainted = 0; // pixels handed to BeginPaint
    long long changed = 0;   // pixels of the widgets that look different afterwards
    double ratio() const { return changed ? double(repainted) / double(changed) : 0.0; }
};

// Runs the action (input and pumping) and compares the window before and after: each pixel
// that changed marks the whole rectangle of the innermost widget it belongs to. The widgets
// that go away with the action (a list that closes) are not there afterwards to be found;
// their rectangles are given, and count as changed as a whole.
RepaintShare repaintShareOf(MixerPanel& panel, const std::function<void()>& action,
                            const std::vector<TRRect>& gone = {}) {
    HWND w = panel.getWindow();
    const host::Picture before = host::clientPicture(w);
    host::clearInvalidatedArea(w);
    action();
    RepaintShare share;
    share.repainted = host::invalidatedArea(w);
    const host::Picture after = host::clientPicture(w);
    if (after.width != before.width || after.height != before.height)
        return share;
    std::vector<bool> marked(size_t(after.width) * after.height, false);
    const auto mark = [&](const TRRect& r) {
        for (int y = r.y < 0 ? 0 : r.y; y < r.bottom() && y < after.height; ++y)
            for (int x = r.x < 0 ? 0 : r.x; x < r.right() && x < after.width; ++x)
                marked[size_t(y) * after.width + x] = true;
    };
    for (const TRRect& r : gone)
        mark(r);
    std::vector<TRWidget*> seen;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            if (before.at(x, y) == after.at(x, y) || marked[size_t(y) * after.width + x])
                continue;
            TRWidget* changed = widgetAt(&panel, x, y);
            if (!changed) {
                mark(TRRect(x, y, 1, 1));
            } else if (std::find(seen.begin(), seen.end(), changed) == seen.end()) {
                seen.push_back(changed);
                mark(changed->getRect());
            }
        }
    }
    for (bool m : marked)
        share.changed += m;
    return share;
}

void report(benchmark::State& state, const RepaintShare& share) {
    state.counters["repaint_ratio"] = share.ratio();
    state.counters["repainted_px"] = double(share.repainted);
    state.counters["changed_px"] = double(share.changed);
}

// ---- opening ----

void openPanel(benchmark::State& state, CardPreset preset) {
    PanelSession session(preset);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto* panel = new MixerPanel(session.store(), TRModalDialog::kNoOwner);
        double elapsed = 0;
        host::setIdleHook([&] {
            elapsed = secondsSince(start);
            panel->endModal(0);
        });
        panel->runModal();
        host::clearIdleHook();
        state.SetIterationTime(elapsed);
        delete panel;
        session.forgetRequests();
    }
}

void BM_OpenPanelTypical(benchmark::State& state) {
    openPanel(state, CardPreset::Typical);
}
BENCHMARK(BM_OpenPanelTypical)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OpenPanelLargest(benchmark::State& state) {
    openPanel(state, CardPreset::Largest);
}
BENCHMARK(BM_OpenPanelLargest)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- the fader ----

// The first fader of the first output channel; the row on its track a given share of the
// way down from the top.
TRFader* firstOutputFader(MixerPanel& panel) {
    return PanelDriver(panel).group(PanelGroup::Output).strips[0].faders[0];
}

int trackRow(const TRFader& fader, double share) {
    const TRRect& r = fader.getRect();
    return r.y + 10 + int(share * (r.height - 20));
}

void faderDragStep(benchmark::State& state, CardPreset preset) {
    PanelSession session(preset);
    session.run([&] {
        MixerPanel& panel = *session.panel();
        HWND w = session.window();
        TRFader* fader = firstOutputFader(panel);
        const POINT knob = PanelDriver::knobCentre(*fader);
        const int x = knob.x;
        host::mouseDown(w, x, knob.y);
        host::pumpMessages();
        // Two rows a few pixels apart, so that every step moves the knob.
        const int rows[2] = {trackRow(*fader, 0.40), trackRow(*fader, 0.45)};
        report(state, repaintShareOf(panel, [&] {
                   host::mouseMove(w, x, rows[0]);
                   host::pumpMessages();
               }));
        const int16_t first = fader->value();
        host::mouseMove(w, x, rows[1]);
        host::pumpMessages();
        if (fader->value() == first)
            state.SkipWithError("the knob did not move");
        int next = 0;
        for (auto _ : state) {
            host::mouseMove(w, x, rows[next]);
            host::pumpMessages();
            next ^= 1;
        }
        host::mouseUp(w, x, rows[next]);
        host::pumpMessages();
    });
}

void BM_FaderDragStepTypical(benchmark::State& state) {
    faderDragStep(state, CardPreset::Typical);
}
BENCHMARK(BM_FaderDragStepTypical);

void BM_FaderDragStepLargest(benchmark::State& state) {
    faderDragStep(state, CardPreset::Largest);
}
BENCHMARK(BM_FaderDragStepLargest);

// Press, ten steps down the track (or back up), release: the one write and the refresh
// that moves the ganged partner come with the release.
void BM_FaderWholeDrag(benchmark::State& state) {
    PanelSession session(CardPreset::Typical);
    session.run([&] {
        MixerPanel& panel = *session.panel();
        HWND w = session.window();
        TRFader* fader = firstOutputFader(panel);
        constexpr int kSteps = 10;
        bool down = true;
        const auto drag = [&] {
            const POINT knob = PanelDriver::knobCentre(*fader);
            const int x = knob.x;
            host::mouseDown(w, x, knob.y);
            host::pumpMessages();
            for (int i = 1; i <= kSteps; ++i) {
                const double share = 0.1 + 0.8 * i / kSteps;
                host::mouseMove(w, x, trackRow(*fader, down ? share : 1.0 - share));
                host::pumpMessages();
            }
            const int y = trackRow(*fader, down ? 0.9 : 0.1);
            host::mouseUp(w, x, y);
            host::pumpMessages();
            down = !down;
        };
        long drags = 0;
        session.forgetRequests();
        for (auto _ : state) {
            drag();
            ++drags;
        }
        state.counters["writes_per_drag"] = double(session.writes()) / double(drags);
        // The release alone: what the write and the refresh repaint.
        const POINT knob = PanelDriver::knobCentre(*fader);
        host::mouseDown(w, knob.x, knob.y);
        host::mouseMove(w, knob.x, trackRow(*fader, down ? 0.7 : 0.3));
        host::pumpMessages();
        report(state, repaintShareOf(panel, [&] {
                   host::mouseUp(w, knob.x, trackRow(*fader, down ? 0.7 : 0.3));
                   host::pumpMessages();
               }));
    });
}
BENCHMARK(BM_FaderWholeDrag)->Unit(benchmark::kMicrosecond);

// ---- Mute ----

void BM_MuteClick(benchmark::State& state) {
    PanelSession session(CardPreset::Typical);
    session.run([&] {
        MixerPanel& panel = *session.panel();
        const PanelDriver driver(panel);
        TRToggleButton* mute = driver.group(PanelGroup::Output).strips[0].mute;
        const auto click = [&] {
            driver.click(mute);
            host::pumpMessages();
        };
        // Once first, so the focus is already on the button and the figure is the toggle's.
        click();
        report(state, repaintShareOf(panel, click));
        session.forgetRequests();
        long clicks = 0;
        for (auto _ : state) {
            click();
            ++clicks;
            if (clicks % 4096 == 0)
                session.forgetRequests();
        }
        if (session.writes() != clicks % 4096)
            state.SkipWithError("a click did not write exactly once");
    });
}
BENCHMARK(BM_MuteClick)->Unit(benchmark::kMicrosecond);

// ---- selectors ----

// A selector that has the focus stepped with the arrow keys: each press picks the next (or
// previous) entry, which is written and shown.
void selectorByKeys(benchmark::State& state, TRComboBox* (*selector)(MixerPanel&)) {
    PanelSession session(CardPreset::Typical);
    session.run([&] {
        MixerPanel& panel = *session.panel();
        HWND w = session.window();
        TRComboBox* combo = selector(panel);
        const TRRect& r = combo->getRect();
        host::click(w, r.x + 4, r.centerY());
        host::pumpMessages();
        bool forward = true;
        const auto step = [&] {
            host::pressKey(forward ? VK_DOWN : VK_UP);
            host::pumpMessages();
            forward = !forward;
        };
        const int before = combo->selectedIndex();
        report(state, repaintShareOf(panel, step));
        if (combo->selectedIndex() == before)
            state.SkipWithError("the key did not change the selection");
        for (auto _ : state) {
            step();
            session.forgetRequests();
        }
    });
}

void BM_SyncSelectorByKey(benchmark::State& state) {
    selectorByKeys(state, [](MixerPanel& p) { return PanelDriver(p).syncSelector(); });
}
BENCHMARK(BM_SyncSelectorByKey)->Unit(benchmark::kMicrosecond);

// The Monitor group shows one channel at a time: the change swaps the strip shown.
void BM_ChannelSelectorByKey(benchmark::State& state) {
    selectorByKeys(
        state, [](MixerPanel& p) { return PanelDriver(p).group(PanelGroup::Monitor).selector; });
}
BENCHMARK(BM_ChannelSelectorByKey)->Unit(benchmark::kMicrosecond);

// Opening the list with the arrow and clicking an entry: the figure is the click on the
// entry, which closes the list (uncovering what lay under it) and changes the selection.
void BM_SyncSelectorFromList(benchmark::State& state) {
    PanelSession session(CardPreset::Typical);
    session.run([&] {
        MixerPanel& panel = *session.panel();
        const PanelDriver driver(panel);
        TRComboBox* combo = driver.syncSelector();
        int entry = 1;
        const auto openList = [&] {
            driver.openList(combo);
            host::pumpMessages();
        };
        const auto choose = [&] {
            driver.choose(combo, entry);
            host::pumpMessages();
            entry = 1 - entry;
        };
        openList();
        report(state, repaintShareOf(panel, choose, {combo->listPopup()->getRect()}));
        if (combo->selectedIndex() != 1)
            state.SkipWithError("the click did not choose the entry");
        for (auto _ : state) {
            openList();
            choose();
            session.forgetRequests();
        }
    });
}
BENCHMARK(BM_SyncSelectorFromList)->Unit(benchmark::kMicrosecond);

// ---- repainting ----

void fullRepaint(benchmark::State& state, CardPreset preset) {
    PanelSession session(preset);
    session.run([&] {
        HWND w = session.window();
        for (auto _ : state) {
            InvalidateRect(w, nullptr, TRUE);
            host::pumpMessages();
        }
    });
}

void BM_FullRepaintTypical(benchmark::State& state) {
    fullRepaint(state, CardPreset::Typical);
}
BENCHMARK(BM_FullRepaintTypical)->Unit(benchmark::kMicrosecond);

void BM_FullRepaintLargest(benchmark::State& state) {
    fullRepaint(state, CardPreset::Largest);
}
BENCHMARK(BM_FullRepaintLargest)->Unit(benchmark::kMicrosecond);

} // namespace
