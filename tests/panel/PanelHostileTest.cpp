// Records no well-behaved driver sends: counts beyond what the record holds or below
// anything meaningful, names without their NUL, empty and inverted ranges, unknown display
// modes. The panel builds, paints, refreshes and applies changes with every one of them,
// and whatever it writes back differs from what it read only in the fields its controls
// stand for.
#include "PanelFixture.h"

#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRLabel.h"
#include "gui/TRListPopup.h"
#include "gui/TRToggleButton.h"

#include <climits>
#include <cstring>

namespace paneltest {
namespace {

// The record with the fields the panel's controls stand for taken from another: levels,
// mutes, gangs, selections, the input-monitor bytes and the write mark. What is left must
// be exactly what the panel read.
MixerState withControlFieldsOf(MixerState base, const MixerState& from) {
    for (auto group : {&MixerState::output, &MixerState::input, &MixerState::monitor}) {
        MixerGroup& g = base.*group;
        const MixerGroup& f = from.*group;
        g.selectedMask = f.selectedMask;
        for (int c = 0; c < 8; ++c) {
            g.channels[c].muteOn = f.channels[c].muteOn;
            g.channels[c].gangOff = f.channels[c].gangOff;
            for (int k = 0; k < 8; ++k)
                g.channels[c].faders[k].value = f.channels[c].faders[k].value;
        }
    }
    base.sync.selectedMask = from.sync.selectedMask;
    base.inputMonitorAsio = from.inputMonitorAsio;
    base.inputMonitorOn = from.inputMonitorOn;
    base.writeMark = from.writeMark;
    return base;
}

class PanelHostile : public PanelTest {
protected:
    // Runs one step of an action; when it made a write, checks it against the copy the
    // panel held before.
    void checked(const Step& action) {
        const MixerState before = panel->state();
        const size_t writesBefore = writes().size();
        action();
        host::pumpMessages();
        const std::vector<MixerState> now = writes();
        ASSERT_LE(now.size(), writesBefore + 1) << "one action, at most one write";
        if (now.size() == writesBefore)
            return;
        const MixerState& handed = now.back();
        EXPECT_EQ(handed.writeMark, 0);
        EXPECT_RECORD(handed, withControlFieldsOf(before, handed));
    }

    void expectNoNegativeExtents() {
        for (TRWidget* w : subtree(panel)) {
            const TRRect& r = w->getRect();
            EXPECT_GE(r.width, 0) << "widget type " << w->typeId() << " at " << r.x << ", " << r.y;
            EXPECT_GE(r.height, 0) << "widget type " << w->typeId() << " at " << r.x << ", " << r.y;
        }
    }
};

struct FaultCase {
    const char* what;
    std::vector<CardFault> faults;
};

const FaultCase kFaultCases[] = {
    {"counts above the limits", {CardFault::CountsAboveLimit}},
    {"counts below the limits", {CardFault::CountsBelowLimit}},
    {"unterminated names", {CardFault::UnterminatedNames}},
    {"empty and inverted ranges", {CardFault::EmptyRanges}},
    {"unknown display mode", {CardFault::UnknownDisplayMode}},
    {"an invalid record", {CardFault::InvalidRecord}},
    {"failing reads", {CardFault::FailRead}},
    {"failing writes", {CardFault::FailWrite}},
    {"every hostile value at once",
     {CardFault::CountsAboveLimit, CardFault::UnterminatedNames, CardFault::EmptyRanges,
      CardFault::UnknownDisplayMode}},
    {"large counts with names and ranges",
     {CardFault::CountsAboveLimit, CardFault::UnterminatedNames, CardFault::EmptyRanges}},
};

TEST_F(PanelHostile, EveryHostileAnswerIsBuiltPaintedAndWrittenBackUntouched) {
    for (CardPreset preset : {CardPreset::Typical, CardPreset::Largest}) {
        for (const FaultCase& c : kFaultCases) {
            SCOPED_TRACE(::testing::Message() << cardPresetName(preset) << ", " << c.what);
            plug(fingerprinted(presetState(preset)));
            for (CardFault fault : c.faults)
                card().setFault(fault);
            open();
            expectNoNegativeExtents();
            const host::Picture picture = runAndPicture(
                useEveryControl([this](TRWidget*, const Step& step) { checked(step); }));
            EXPECT_EQ(picture.width, size(424));
            startOver();
        }
    }
}

TEST_F(PanelHostile, CountsAboveTheLimitsUseTheEightThatFit) {
    plug(CardPreset::Typical);
    card().setFault(CardFault::CountsAboveLimit);
    open();
    ASSERT_NE(driver().syncSelector(), nullptr);
    EXPECT_EQ(driver().syncSelector()->count(), 8);
    // Output: 9 channels side by side, of 9 and of 32767 faders alternately.
    const GroupWidgets output = widgets(PanelGroup::Output);
    for (int c = 0; c < 8; ++c) {
        EXPECT_NE(output.labels[c], nullptr) << c;
        for (int k = 0; k < 8; ++k)
            EXPECT_NE(output.strips[c].faders[k], nullptr) << c << ", " << k;
    }
    EXPECT_EQ(widgets(PanelGroup::Monitor).selector->count(), 8);
    EXPECT_NE(widgets(PanelGroup::Input).strips[7].mute, nullptr);
    // Only the two channels that have levels and mutes count: 8 faders each, side by side
    // in Output and Input, and 8 for Monitor's one at a time.
    EXPECT_EQ(layout().stripWidth, 414 / (16 + 16 + 8));
    run(click(output.strips[0].mute));
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].output.channelCount, 9) << "the counts go back as they came";
    EXPECT_EQ(writes()[0].monitor.channelCount, INT32_MAX);
    EXPECT_EQ(writes()[0].output.channels[1].faderCount, INT16_MAX);
}

TEST_F(PanelHostile, CountsBelowTheLimitsShowNothingForThem) {
    plug(CardPreset::Typical);
    card().setFault(CardFault::CountsBelowLimit);
    open();
    EXPECT_EQ(driver().syncSelector(), nullptr);
    EXPECT_EQ(widgets(PanelGroup::Monitor).box, nullptr);
    EXPECT_EQ(widgets(PanelGroup::Input).box, nullptr);
    EXPECT_EQ(widgets(PanelGroup::Output).box, nullptr);
    EXPECT_NE(driver().inputMonitorSelector(), nullptr);
    EXPECT_EQ(layout().stripWidth, 40);
}

TEST_F(PanelHostile, FaderCountsBelowMinusOneMeanNoStrip) {
    MixerState s{};
    s.output = group(1, {channel("A", 2), channel("Minus two", -2), channel("Lowest", INT16_MIN),
                         channel("B", 2)});
    plug(s);
    open();
    const GroupWidgets g = widgets(PanelGroup::Output);
    const int w = layout().stripWidth;
    EXPECT_EQ(w, 50);
    for (int c : {1, 2}) {
        EXPECT_NE(g.labels[c], nullptr) << c;
        EXPECT_EQ(g.strips[c].mute, nullptr) << c;
        EXPECT_EQ(g.strips[c].faders[0], nullptr) << c;
    }
    // No running x moved backwards: B follows A directly.
    EXPECT_EQ(g.strips[3].mute->getRect().x, g.strips[0].mute->getRect().x + 2 * w);
    EXPECT_EQ(g.box->getRect().width, 4 * w);
}

TEST_F(PanelHostile, NamesWithoutANulAreReadToTheEndOfTheirField) {
    plug(CardPreset::Typical);
    card().setFault(CardFault::UnterminatedNames);
    open();
    const char* sync = driver().syncSelector()->itemText(0);
    EXPECT_EQ(std::strlen(sync), 64u);
    EXPECT_EQ(std::strncmp(sync, "Internal ", 9), 0);
    const char* channel = widgets(PanelGroup::Monitor).selector->itemText(1);
    EXPECT_EQ(std::strlen(channel), 64u);
    EXPECT_EQ(std::strncmp(channel, "Mix to Out 3/4 ", 15), 0);
    EXPECT_EQ(std::strlen(widgets(PanelGroup::Input).labels[0]->getText()), 64u);
    run({});
}

TEST_F(PanelHostile, EmptyRangesGiveDisabledFadersOfTheirOwnRange) {
    plug(fingerprinted(presetState(CardPreset::Typical)));
    card().setFault(CardFault::EmptyRanges);
    MixerPanel& p = open();
    for (const GroupWidgets& g :
         {widgets(PanelGroup::Monitor), widgets(PanelGroup::Input), widgets(PanelGroup::Output)})
        for (const StripWidgets& strip : g.strips)
            for (TRFader* f : strip.faders) {
                if (!f)
                    continue;
                EXPECT_FALSE(f->isEnabled());
                EXPECT_EQ(f->minimum(), -1);
                EXPECT_EQ(f->maximum(), 1);
            }
    // Unmuting leaves them disabled, and their levels untouched in what is written.
    const StripWidgets muted = widgets(PanelGroup::Input).strips[1];
    MixerState before{};
    run(at([&] { before = p.state(); }) + click(muted.mute));
    ASSERT_EQ(writes().size(), 1u);
    MixerState expected = before;
    expected.input.channels[1].muteOn = 0;
    expected.writeMark = 0;
    EXPECT_RECORD(writes()[0], expected);
    EXPECT_FALSE(muted.faders[0]->isEnabled());
    // A notification from such a fader has no level to change.
    p.onValueChanged(muted.faders[0]);
    EXPECT_EQ(writes().size(), 1u);
}

TEST_F(PanelHostile, AnUnknownDisplayModeGivesEmptyGroups) {
    plug(CardPreset::Typical);
    card().setFault(CardFault::UnknownDisplayMode);
    open();
    for (const GroupWidgets& g :
         {widgets(PanelGroup::Monitor), widgets(PanelGroup::Input), widgets(PanelGroup::Output)}) {
        ASSERT_NE(g.box, nullptr);
        EXPECT_EQ(g.box->childCount(), 0);
        EXPECT_EQ(g.box->getRect().width, 75);
    }
    run({});
}

TEST_F(PanelHostile, VeryNarrowStripsMakeNoNegativeExtents) {
    MixerState s{};
    std::vector<MixerChannel> eight(8, channel("Eight faders", 8));
    s.output = group(1, eight);
    s.input = group(1, eight);
    s.monitor = group(1, eight);
    plug(s);
    open();
    ASSERT_EQ(layout().stripWidth, 414 / 192);
    expectNoNegativeExtents();
    const TRFader* f = widgets(PanelGroup::Output).strips[0].faders[0];
    EXPECT_EQ(f->getRect().width, 0);
    EXPECT_EQ(widgets(PanelGroup::Output).strips[0].gang->getRect().width, 8 * 2 - 4);
    runAndPicture({});
}

TEST_F(PanelHostile, AHostileAnswerToAWriteIsShownAndWrittenBackAsItCame) {
    plug(fingerprinted(presetState(CardPreset::Typical)));
    MixerPanel& p = open();
    const StripWidgets strip = widgets(PanelGroup::Output).strips[0];
    MixerState answered{};
    run(at([&] {
            for (CardFault fault : {CardFault::CountsAboveLimit, CardFault::EmptyRanges,
                                    CardFault::UnterminatedNames})
                card().setFault(fault);
        }) +
        click(strip.mute) + at([&] {
            // The widgets were built from the old record; the copy is now the answer.
            answered = p.state();
            EXPECT_EQ(answered.output.channelCount, 9);
            EXPECT_TRUE(strip.mute->getState());
            for (int k = 0; k < 2; ++k)
                EXPECT_FALSE(strip.faders[k]->isEnabled()) << k;
        }) +
        click(strip.mute) + at([&] {
            ASSERT_EQ(writes().size(), 2u);
            MixerState expected = answered;
            expected.output.channels[0].muteOn = 0;
            expected.writeMark = 0;
            EXPECT_RECORD(writes()[1], expected);
            // Built for -1440 to 60, the faders no longer move in what the record says.
            for (int k = 0; k < 2; ++k)
                EXPECT_FALSE(strip.faders[k]->isEnabled()) << k;
        }));
}

TEST_F(PanelHostile, RangesThatBecomeValidLaterDoNotEnableDefaultRangeFaders) {
    plug(CardPreset::Typical);
    card().setFault(CardFault::EmptyRanges);
    MixerPanel& p = open();
    const StripWidgets strip = widgets(PanelGroup::Output).strips[0];
    run(at([&] { card().setFault(CardFault::EmptyRanges, false); }) + click(strip.mute) +
        click(strip.mute) + at([&] {
            EXPECT_TRUE(p.state().output.channels[0].faders[0].min <
                        p.state().output.channels[0].faders[0].max);
            // Built with their own range of -1 to 1, they would write values of that scale.
            EXPECT_FALSE(strip.faders[0]->isEnabled());
            EXPECT_FALSE(strip.faders[1]->isEnabled());
        }));
    EXPECT_EQ(writes().size(), 2u);
}

} // namespace
} // namespace paneltest
