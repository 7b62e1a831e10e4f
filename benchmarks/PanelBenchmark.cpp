// What the user waits for on the panel: a full rebuild after a device change (a fresh
// read, every widget dropped and built again, then painted), and one change going to the
// card and back onto the widgets, with its repaint.
#include "base/TRByteBuffer.h"
#include "gui/TRToggleButton.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"
#include "tools/paneldriver/PanelDriver.h"

#include <benchmark/benchmark.h>

namespace {

struct OpenPanel {
    TRResourceStore store;
    DWORD devnode = 0;
    MixerPanel* panel = nullptr;

    explicit OpenPanel(CardPreset preset) {
        host::reset();
        TRByteBuffer text;
        mrc_buildResources(text);
        store.load(text);
        devnode = host::plugCard(preset);
        panel = new MixerPanel(&store, TRModalDialog::kNoOwner);
        ShowWindow(panel->getWindow(), SW_SHOW);
        host::pumpMessages();
    }
    ~OpenPanel() {
        delete panel;
        host::reset();
    }
    // The card logs every request; keep the log from growing through a long run.
    void forgetRequests() { host::card(devnode)->clearRequests(); }
};

void rebuildAndPaint(benchmark::State& state, CardPreset preset) {
    OpenPanel open(preset);
    for (auto _ : state) {
        open.panel->rebuild();
        host::pumpMessages();
        open.forgetRequests();
    }
}

void BM_PanelRebuildTypical(benchmark::State& state) {
    rebuildAndPaint(state, CardPreset::Typical);
}
BENCHMARK(BM_PanelRebuildTypical);

void BM_PanelRebuildLargest(benchmark::State& state) {
    rebuildAndPaint(state, CardPreset::Largest);
}
BENCHMARK(BM_PanelRebuildLargest);

// A Mute click as the panel receives it: the change, the write, the refresh, the repaint.
void BM_PanelMuteToCardAndBack(benchmark::State& state) {
    OpenPanel open(CardPreset::Typical);
    TRToggleButton* mute = PanelDriver(*open.panel).group(PanelGroup::Output).strips[0].mute;
    for (auto _ : state) {
        open.panel->onToggled(mute);
        host::pumpMessages();
        open.forgetRequests();
    }
}
BENCHMARK(BM_PanelMuteToCardAndBack);

} // namespace
