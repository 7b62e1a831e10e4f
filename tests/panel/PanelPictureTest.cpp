// The whole panel as the user sees it, compared with reviewed pictures: one per preset
// card, the panel without a card, and the panel after the changes a user makes most.
#include "PanelFixture.h"

#include "gui/TRComboBox.h"
#include "gui/TRToggleButton.h"

namespace paneltest {
namespace {

class PanelPicture : public PanelTest {};

TEST_F(PanelPicture, EveryPresetCard) {
    const struct {
        CardPreset preset;
        const char* golden;
    } cases[] = {
        {CardPreset::Typical, "typical"},      {CardPreset::Largest, "largest"},
        {CardPreset::SyncOnly, "sync-only"},   {CardPreset::InputMonitorOnly, "input-monitor-only"},
        {CardPreset::OneFader, "one-channel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        plug(c.preset);
        open();
        expectGolden(runAndPicture({}), c.golden);
        startOver();
    }
}

TEST_F(PanelPicture, NotConnected) {
    open();
    expectGolden(runAndPicture({}), "not-connected");
}

TEST_F(PanelPicture, AfterAMute) {
    plug(CardPreset::Typical);
    open();
    expectGolden(runAndPicture(click(widgets(PanelGroup::Output).strips[0].mute)),
                 "typical-output-muted");
}

TEST_F(PanelPicture, AfterAGangedMove) {
    plug(CardPreset::Typical);
    open();
    TRFader* fader = widgets(PanelGroup::Output).strips[1].faders[0];
    expectGolden(runAndPicture(drag(fader, trackTop(*fader) + 20)), "typical-ganged-move");
}

TEST_F(PanelPicture, AfterAChannelSelection) {
    plug(CardPreset::Typical);
    open();
    expectGolden(runAndPicture(choose(widgets(PanelGroup::Monitor).selector, 1)),
                 "typical-monitor-channel-2");
}

} // namespace
} // namespace paneltest
