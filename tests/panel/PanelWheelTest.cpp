// The mouse wheel on the panel: a notch moves the fader under the pointer by one tick step
// (or the focused fader, when the pointer is over nothing that takes the wheel) and is
// written to the card once; a fine wheel's small turns add up to notches; the ends of the
// range stop it; over a closed selector it steps the choice. With the keys, a fader reaches
// every tick position without the pointer leaving it. At 96 DPI and at 150 per cent.
#include "PanelFixture.h"

#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRImageView.h"
#include "gui/TRListPopup.h"

namespace paneltest {
namespace {

enum class Over { Fader, Header, SyncSelector };
enum class Start { AsTheCardSays, AtMaximum, AtMinimum };

struct WheelCase {
    const char* name;
    Over over;
    Start start;
    std::vector<int> deltas;
    int steps;  // tick steps of the fader (or choices of the selector) the turns move it by
    int writes; // records the card receives for the turns
};

const WheelCase kCases[] = {
    {"one notch up", Over::Fader, Start::AsTheCardSays, {120}, 1, 1},
    {"one notch down", Over::Fader, Start::AsTheCardSays, {-120}, -1, 1},
    {"two notches in one turn", Over::Fader, Start::AsTheCardSays, {240}, 2, 2},
    {"fine turns make a notch", Over::Fader, Start::AsTheCardSays, {40, 40, 40}, 1, 1},
    {"fine turns short of a notch", Over::Fader, Start::AsTheCardSays, {40, 40}, 0, 0},
    {"a turn back starts afresh", Over::Fader, Start::AsTheCardSays, {60, -60, 60}, 0, 0},
    {"fine turns past a notch keep the rest",
     Over::Fader,
     Start::AsTheCardSays,
     {90, 90, 60},
     2,
     2},
    {"up at the maximum", Over::Fader, Start::AtMaximum, {120, 120}, 0, 0},
    {"down at the minimum", Over::Fader, Start::AtMinimum, {-120}, 0, 0},
    {"down from the maximum", Over::Fader, Start::AtMaximum, {-120}, -1, 1},
    {"over nothing moves the focused fader", Over::Header, Start::AsTheCardSays, {120}, 1, 1},
    {"over the closed selector steps the choice",
     Over::SyncSelector,
     Start::AsTheCardSays,
     {-120},
     1,
     1},
    {"over the closed selector, back", Over::SyncSelector, Start::AsTheCardSays, {-120, 120}, 0, 2},
};

class PanelWheel : public PanelTest,
                   public ::testing::WithParamInterface<std::tuple<WheelCase, unsigned>> {
protected:
    // The pointer at units (x, y) of the layout, the wheel turned by delta.
    void wheelAt(int x, int y, int delta) { host::mouseWheel(window(), px(x), px(y), delta); }
};

TEST_P(PanelWheel, Turns) {
    const WheelCase& c = std::get<0>(GetParam());
    dpi = std::get<1>(GetParam());
    // The fader half way, with room for a few steps both ways.
    MixerState state = presetState(CardPreset::Typical);
    for (FaderLevel& level : state.output.channels[0].faders)
        level.value = int16_t((level.min + level.max) / 2);
    plug(state);
    open();
    TRFader* fader = widgets(PanelGroup::Output).strips[0].faders[0];
    TRComboBox* sync = driver().syncSelector();
    ASSERT_NE(sync, nullptr);
    int valueBefore = 0, choiceBefore = 0;
    size_t writesBefore = 0;

    Steps steps;
    // A click on the knob gives the fader the focus and writes nothing.
    steps.push_back([&] {
        const TRRect k = fader->knobRect();
        clickAt(k.centerX(), k.centerY());
    });
    if (c.start != Start::AsTheCardSays)
        steps.push_back([&] { host::pressKey(c.start == Start::AtMaximum ? VK_HOME : VK_END); });
    steps.push_back([&] {
        valueBefore = fader->value();
        choiceBefore = sync->selectedIndex();
        writesBefore = writes().size();
    });
    for (int delta : c.deltas)
        steps.push_back([&, delta] {
            const TRRect r = c.over == Over::Fader          ? fader->getRect()
                             : c.over == Over::SyncSelector ? sync->getRect()
                                                            : driver().header()->getRect();
            wheelAt(r.x + 3, r.centerY(), delta);
        });
    run(steps);

    EXPECT_EQ(writes().size() - writesBefore, size_t(c.writes));
    if (c.over == Over::SyncSelector) {
        EXPECT_EQ(sync->selectedIndex(), choiceBefore + c.steps);
        EXPECT_EQ(fader->value(), valueBefore);
    } else {
        EXPECT_EQ(fader->value(), valueBefore + c.steps * fader->tickStep());
        EXPECT_EQ(sync->selectedIndex(), choiceBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelWheel,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(96u, 144u)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + "_at" + std::to_string(std::get<1>(info.param));
                         });

class PanelWheelAndKeys : public PanelTest {};

// End, then k notches up, reaches the k-th tick from the bottom; Home, then k notches
// down, the k-th from the top: every tick position, the pointer resting on the fader.
TEST_F(PanelWheelAndKeys, ReachEveryTickPositionWithoutThePointerLeavingTheFader) {
    plug(CardPreset::Typical);
    open();
    TRFader* fader = widgets(PanelGroup::Output).strips[0].faders[0];
    const int step = fader->tickStep();
    ASSERT_GT(step, 0);
    const int ticks = (fader->maximum() - fader->minimum()) / step;
    std::vector<int> reached, wanted;
    Steps steps;
    steps.push_back([&] {
        const TRRect k = fader->knobRect();
        clickAt(k.centerX(), k.centerY());
    });
    for (int k = 0; k <= ticks; ++k) {
        wanted.push_back(fader->minimum() + k * step);
        steps.push_back([] { host::pressKey(VK_END); });
        steps.push_back([&, k] {
            for (int n = 0; n < k; ++n)
                host::mouseWheel(window(), px(fader->getRect().centerX()),
                                 px(fader->getRect().centerY()), 120);
        });
        steps.push_back([&] { reached.push_back(fader->value()); });
    }
    run(steps);
    EXPECT_EQ(reached, wanted);
}

// An open list takes the wheel wherever the pointer is: its rows scroll, the choice stays
// and nothing is written.
TEST_F(PanelWheelAndKeys, TheWheelOverAnOpenListLeavesTheChoice) {
    plug(CardPreset::Typical);
    open();
    TRComboBox* sync = driver().syncSelector();
    int choice = -1;
    size_t written = 0;
    run({[&] {
             choice = sync->selectedIndex();
             const TRRect& r = sync->arrowButton()->getRect();
             clickAt(r.centerX(), r.centerY());
         },
         [&] {
             written = writes().size();
             ASSERT_TRUE(sync->listPopup()->isOpen());
             host::mouseWheel(window(), px(sync->listPopup()->getRect().centerX()),
                              px(sync->listPopup()->getRect().centerY()), -120);
         },
         [&] {
             EXPECT_TRUE(sync->listPopup()->isOpen());
             host::pressKey(VK_ESCAPE);
         }});
    EXPECT_EQ(sync->selectedIndex(), choice);
    EXPECT_EQ(writes().size(), written);
}

} // namespace
} // namespace paneltest
