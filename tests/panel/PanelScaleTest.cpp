// The panel at the display scales laptops ship with: the typical panel's picture at each
// (sharp: whole-pixel lines, no blended text), its window sized to the layout's units, and
// the window re-scaled when it is moved to a monitor of another DPI or the monitor's
// scaling changes.
#include "PanelFixture.h"

#include "gui/TRFader.h"
#include "gui/TRToggleButton.h"

namespace paneltest {
namespace {

struct Scale {
    const char* name;
    unsigned dpi;
    int clientWidth;
    int clientHeight;
};

const Scale kScales[] = {
    {"125", 120, 530, 350},
    {"150", 144, 636, 420},
    {"200", 192, 848, 560},
};

class PanelScale : public PanelTest, public ::testing::WithParamInterface<Scale> {};

TEST_P(PanelScale, TheTypicalPanelIsDrawnAtTheScale) {
    dpi = GetParam().dpi;
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    const RECT client = host::clientRect(window());
    EXPECT_EQ(client.right, GetParam().clientWidth);
    EXPECT_EQ(client.bottom, GetParam().clientHeight);
    // The layout keeps its units.
    EXPECT_EQ(p.getRect().width, 424);
    EXPECT_EQ(p.getRect().height, 280);
    expectGolden(runAndPicture({}), std::string("typical-") + GetParam().name);
}

TEST_P(PanelScale, TheNotConnectedPanelIsDrawnAtTheScale) {
    dpi = GetParam().dpi;
    open();
    const RECT client = host::clientRect(window());
    EXPECT_EQ(client.right, GetParam().clientWidth);
    EXPECT_EQ(client.bottom, GetParam().clientHeight * 80 / 280);
    expectGolden(runAndPicture({}), std::string("not-connected-") + GetParam().name);
}

// A window dragged onto a monitor of the scale (and back) takes the scale's client size
// and draws the same picture as one opened there.
TEST_P(PanelScale, AMoveToAMonitorOfTheScaleReLaysThePanelOut) {
    host::setMonitors({{RECT{0, 0, 1024, 768}, 96}, {RECT{1024, 0, 2048, 768}, GetParam().dpi}});
    plug(CardPreset::Typical);
    open();
    host::Picture there;
    run({[&] { host::moveWindowTo(window(), 1100, 40); },
         [&] {
             EXPECT_EQ(host::windowDpi(window()), GetParam().dpi);
             const RECT client = host::clientRect(window());
             EXPECT_EQ(client.right, GetParam().clientWidth);
             EXPECT_EQ(client.bottom, GetParam().clientHeight);
             there = host::clientPicture(window());
         },
         [&] { host::moveWindowTo(window(), 60, 40); },
         [&] {
             EXPECT_EQ(host::windowDpi(window()), 96u);
             const RECT client = host::clientRect(window());
             EXPECT_EQ(client.right, 424);
             EXPECT_EQ(client.bottom, 280);
         }});
    expectGolden(there, std::string("typical-") + GetParam().name);
}

TEST_P(PanelScale, AChangeOfTheMonitorsScalingReLaysThePanelOut) {
    plug(CardPreset::Typical);
    open();
    host::Picture after;
    run({[&] { host::setMonitorDpi(0, GetParam().dpi); },
         [&] {
             const RECT client = host::clientRect(window());
             EXPECT_EQ(client.right, GetParam().clientWidth);
             EXPECT_EQ(client.bottom, GetParam().clientHeight);
             after = host::clientPicture(window());
         }});
    expectGolden(after, std::string("typical-") + GetParam().name);
}

// A drag and a click at the scale go through the scaled pointer positions to the same
// widgets and the same writes as at 96 DPI.
TEST_P(PanelScale, ADragAtTheScaleWritesWhatItWouldAt96) {
    auto dragOnce = [&](unsigned at) {
        dpi = at;
        plug(CardPreset::Typical);
        open();
        const GroupWidgets output = widgets(PanelGroup::Output);
        TRFader* fader = output.strips[0].faders[0];
        run(drag(fader, trackTop(*fader) + 30) + click(output.strips[0].mute));
        std::vector<MixerState> handed = writes();
        startOver();
        host::setMonitorDpi(0, 96);
        return handed;
    };
    const std::vector<MixerState> at96 = dragOnce(96);
    const std::vector<MixerState> scaled = dragOnce(GetParam().dpi);
    ASSERT_EQ(at96.size(), 2u);
    ASSERT_EQ(scaled.size(), at96.size());
    for (size_t i = 0; i < at96.size(); ++i)
        EXPECT_RECORD(scaled[i], at96[i]);
}

INSTANTIATE_TEST_SUITE_P(Scales, PanelScale, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                             return std::string("At") + info.param.name;
                         });

} // namespace
} // namespace paneltest
