// The whole panel as the user sees it, compared with reviewed pictures: one per preset
// card, the panel without a card, and the panel after the changes a user makes most.
#include "PanelFixture.h"

#include "gui/TRComboBox.h"
#include "gui/TRImageView.h"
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

// The theme is switched while the panel is open: it follows at once, and goes back to its
// own colours when the theme is turned off again.
TEST_F(PanelPicture, UnderAHighContrastTheme) {
    plug(CardPreset::Typical);
    open();
    host::Picture normal, contrast, back;
    run(at([&] { normal = host::clientPicture(window()); }) +
        Steps{[] { host::setHighContrast(true); }} +
        at([&] { contrast = host::clientPicture(window()); }) +
        Steps{[] { host::setHighContrast(false); }} +
        at([&] { back = host::clientPicture(window()); }));
    expectGolden(normal, "typical");
    expectGolden(contrast, "typical-high-contrast");
    EXPECT_EQ(back, normal);
    // The header image keeps its own colours.
    const TRRect& header = driver().header()->getRect();
    for (int y = header.y; y < header.bottom(); ++y)
        for (int x = header.x; x < header.right(); ++x)
            ASSERT_EQ(contrast.at(x, y), normal.at(x, y)) << x << "," << y;
}

} // namespace
} // namespace paneltest
