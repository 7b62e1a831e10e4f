// The channel groups and their strips: where the Mute toggles, faders, Gang toggles,
// channel selectors and name labels go, and what each shows once built.
#include "PanelFixture.h"

#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRLabel.h"
#include "gui/TRToggleButton.h"

namespace paneltest {
namespace {

// Checks where the panel puts the widgets of a channel group and what they show, by handing the
// fixture a card record and reading the built widgets back. A test plugs a preset or a MixerState
// of its own, opens the panel, then takes the groups from widgets() and compares rectangles,
// captions, ranges and visibility. Plugging comes before opening, and the tests that build a panel
// per case call startOver() before the next one. Many expected positions hang on the layout's
// strip width, so several tests assert it first: if it is off, the coordinates after it mean
// nothing.
class PanelStrips : public PanelTest {};

::testing::AssertionResult placedAt(const TRWidget* w, const TRRect& r) {
    // A missing widget comes back as a failed assertion with a message, so an EXPECT_TRUE around
    // the call reports it and the test goes on instead of dereferencing null.
    if (!w)
        return ::testing::AssertionFailure() << "no widget";
    const TRRect& a = w->getRect();
    if (a == r)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ")";
}

// Counts the slots that hold a fader; unused slots are null. With it a test shows that there are
// no faders beyond those it checked by index.
int faderCount(const StripWidgets& strip) {
    int n = 0;
    for (TRFader* f : strip.faders)
        n += f != nullptr;
    return n;
}

TEST_F(PanelStrips, TheTypicalCardWithItsSelectorRow) {
    plug(CardPreset::Typical);
    open();
    // A fader is 5 narrower than its strip (34 - 5 = 29), and a row across several strips is 4
    // narrower than they are together (4 * 34 - 4 = 132). The rectangles below follow from these
    // sums.
    ASSERT_EQ(layout().stripWidth, 34);

    // Monitor: one channel at a time behind a selector, four faders each.
    const GroupWidgets monitor = widgets(PanelGroup::Monitor);
    EXPECT_TRUE(placedAt(monitor.selector, TRRect(7, 81, 132, 18)));
    // Both channels are held to the same rectangles, as c enters none of them: the strips are
    // stacked and the selector decides which one shows.
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const StripWidgets& s = monitor.strips[c];
        EXPECT_TRUE(placedAt(s.mute, TRRect(7, 101, 50, 18)));
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(placedAt(s.faders[k], TRRect(8 + 34 * k, 121, 29, 100))) << "fader " << k;
        EXPECT_EQ(faderCount(s), 4);
        // Four strips of 34 less 4 is wide enough for the long caption.
        EXPECT_TRUE(placedAt(s.gang, TRRect(7, 221, 132, 18)));
        EXPECT_STREQ(s.gang->getText(), "Gang mode");
    }
    // The selector already names the channel, so no label stands above the strip.
    EXPECT_EQ(monitor.labels[0], nullptr);

    // Input: two channels side by side under their names.
    const GroupWidgets input = widgets(PanelGroup::Input);
    EXPECT_EQ(input.selector, nullptr);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        // The monitor strips start at 7 and take 4 * 34 = 136, and 5 more separate the groups: 7 +
        // 136 + 5 = 148. A channel of two faders then moves x on by 2 * 34 = 68.
        const int x = 148 + 68 * c;
        EXPECT_TRUE(placedAt(input.labels[c], TRRect(x, 81, 75, 18)));
        EXPECT_EQ(input.labels[c]->horizontalAlign(), TRHorizontalAlign::Center);
        const StripWidgets& s = input.strips[c];
        EXPECT_TRUE(placedAt(s.mute, TRRect(x, 101, 50, 18)));
        EXPECT_TRUE(placedAt(s.faders[0], TRRect(x + 1, 121, 29, 100)));
        EXPECT_TRUE(placedAt(s.faders[1], TRRect(x + 35, 121, 29, 100)));
        // Two strips less 4 make 64, too narrow for the long caption that the monitor group gets.
        EXPECT_TRUE(placedAt(s.gang, TRRect(x, 221, 64, 18)));
        EXPECT_STREQ(s.gang->getText(), "Gang");
        EXPECT_STREQ(s.mute->getText(), "Mute");
    }
    EXPECT_STREQ(input.labels[0]->getText(), "In 1/2");
    EXPECT_STREQ(input.labels[1]->getText(), "In 3/4");
    EXPECT_STREQ(widgets(PanelGroup::Output).labels[1]->getText(), "Out 3/4");
    // The same sums one group further: 148 + 136 + 5 = 289 for the output group, 289 + 68 = 357
    // for its second channel, and 357 + 1 + 34 = 392 for that channel's second fader.
    EXPECT_TRUE(
        placedAt(widgets(PanelGroup::Output).strips[1].faders[1], TRRect(392, 121, 29, 100)));

    // The box holds its widgets; each strip adds Mute, the faders, then Gang.
    EXPECT_EQ(monitor.box->childCount(), 1 + 2 * (1 + 4 + 1));
    // Here each channel brings a name label of its own, where the monitor group has one selector
    // for both: 2 * 5 = 10 children.
    EXPECT_EQ(input.box->childCount(), 2 * (1 + 1 + 2 + 1));
    // Within a channel the children run label 0, Mute 1, faders 2 and 3, Gang 4. Code that walks
    // the box by index depends on this order.
    EXPECT_EQ(input.box->childAt(0), input.labels[0]);
    EXPECT_EQ(input.box->childAt(1), input.strips[0].mute);
    EXPECT_EQ(input.box->childAt(4), input.strips[0].gang);
}

TEST_F(PanelStrips, ASingleChannelStartsRightUnderTheCaption) {
    struct Case {
        const char* what;
        bool selectorRow;
        int16_t faders;
        int stripY, faderY, faderHeight;
    };
    // The selector row pushes the strip down by 20 and the fader gives up the same 20: 81 + 140
    // and 101 + 120 both end at 221, so the Gang row below the faders stays where it is.
    const Case cases[] = {
        {"one fader, no selector row", false, 1, 61, 81, 140},
        {"one fader, selector row", true, 1, 81, 101, 120},
        {"two faders, no selector row", false, 2, 61, 81, 140},
        {"two faders, selector row", true, 2, 81, 101, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixerState s{};
        // Display mode 0 with a single channel still shows no selector.
        s.output = group(0, {channel("Master", c.faders)});
        // This flag alone makes room for the selector row. The output group gets no selector from
        // it, yet its strip moves down all the same.
        s.inputMonitorPresent = c.selectorRow;
        plug(s);
        open();
        ASSERT_EQ(layout().stripWidth, 50);
        const GroupWidgets g = widgets(PanelGroup::Output);
        EXPECT_EQ(g.selector, nullptr);
        EXPECT_EQ(g.labels[0], nullptr);
        const StripWidgets& strip = g.strips[0];
        EXPECT_TRUE(placedAt(strip.mute, TRRect(7, c.stripY, 50, 18)));
        if (c.faders == 1) {
            // Centred in the minimum group width: 12 = (75 - 50) / 2.
            EXPECT_TRUE(placedAt(strip.faders[0], TRRect(7 + 1 + 12, c.faderY, 45, c.faderHeight)));
            EXPECT_EQ(strip.gang, nullptr);
            // Top and height shift against each other, so the box ends at 246 either way: 47 + 199
            // without the row, 67 + 179 with it.
            EXPECT_TRUE(placedAt(g.box, TRRect(5, c.stripY - 14, 75, c.faderHeight + 59)));
        } else {
            EXPECT_TRUE(placedAt(strip.faders[0], TRRect(8, c.faderY, 45, c.faderHeight)));
            // One strip further on: 8 + 50 = 58, and 50 - 5 = 45 wide.
            EXPECT_TRUE(placedAt(strip.faders[1], TRRect(58, c.faderY, 45, c.faderHeight)));
            EXPECT_TRUE(placedAt(strip.gang, TRRect(7, 221, 96, 18)));
            EXPECT_STREQ(strip.gang->getText(), "Gang");
        }
        startOver();
    }
}

TEST_F(PanelStrips, SideBySideALoneFaderTakesTwoWidthsNextToWiderChannels) {
    MixerState s{};
    // A count of -1 still yields one fader: the last channel is expected to have it at the same
    // offset as "Solo", which asks for 1.
    s.output = group(1, {channel("L", 2), channel("Solo", 1), channel("R", 2), channel("-1", -1)});
    plug(s);
    open();
    // 2 + 2 + 2 + 2 strips.
    const int w = layout().stripWidth;
    ASSERT_EQ(w, 50);
    const GroupWidgets g = widgets(PanelGroup::Output);
    const int x0 = 7;
    // Two widths for each channel, the lone faders included, gives 7, 107, 207 and 307.
    const int starts[] = {x0, x0 + 2 * w, x0 + 4 * w, x0 + 6 * w};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(g.labels[c]->getRect().x, starts[c]);
        EXPECT_EQ(g.strips[c].mute->getRect().x, starts[c]);
    }
    // A lone fader is centred as in a group of its own.
    EXPECT_EQ(g.strips[1].faders[0]->getRect().x, starts[1] + 1 + 12);
    EXPECT_EQ(g.strips[3].faders[0]->getRect().x, starts[3] + 1 + 12);
    EXPECT_EQ(g.strips[1].gang, nullptr);
}

// The group counts two strip widths for each lone fader; each channel's strip lies in its
// own two, so that names, Mute buttons and faders of neighbours do not run together.
TEST_F(PanelStrips, SideBySideWithOnlyLoneFadersEachTakesTheTwoWidthsCountedForIt) {
    MixerState s{};
    s.output = group(1, {channel("A", 1), channel("B", 1), channel("C", -1)});
    plug(s);
    open();
    const int w = layout().stripWidth;
    ASSERT_EQ(w, 50);
    const GroupWidgets g = widgets(PanelGroup::Output);
    // Three lone faders at two widths each make 6 * 50 = 300.
    EXPECT_EQ(g.box->getRect(), TRRect(5, 47, 6 * w, 199));
    // Strips start at 7, 107 and 207, and their faders at 20, 120 and 220. A step of one width
    // would put the starts only 50 apart, the full width of a Mute button.
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(g.labels[c]->getRect().x, 7 + 2 * c * w);
        EXPECT_EQ(g.strips[c].mute->getRect().x, 7 + 2 * c * w);
        EXPECT_EQ(g.strips[c].faders[0]->getRect().x, 7 + 2 * c * w + 1 + 12);
    }
    const std::vector<TRWidget*> all = subtree(g.box);
    // Name, Mute and fader for three channels. The box itself is not in the list, otherwise the
    // pair check below would find it intersecting its own children.
    ASSERT_EQ(all.size(), 3u * 3u);
    for (size_t i = 0; i < all.size(); ++i) {
        const TRRect& a = all[i]->getRect();
        // right() and bottom() lie one past the last pixel, so the far corner to test is one less
        // in both directions.
        EXPECT_TRUE(g.box->getRect().contains(a.x, a.y) &&
                    g.box->getRect().contains(a.right() - 1, a.bottom() - 1))
            << "widget " << i << " leaves the box";
        // Starting at i + 1 takes each pair once and keeps a widget from being compared with
        // itself: 9 widgets make 36 pairs.
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(a.intersects(all[j]->getRect())) << "widgets " << i << " and " << j;
    }
}

TEST_F(PanelStrips, AChannelWithoutFadersKeepsItsNameButNoStrip) {
    MixerState s{};
    s.output = group(1, {channel("A", 2), channel("Nothing", 0), channel("B", 2)});
    plug(s);
    open();
    const GroupWidgets g = widgets(PanelGroup::Output);
    const int w = layout().stripWidth;
    ASSERT_NE(g.labels[1], nullptr);
    EXPECT_STREQ(g.labels[1]->getText(), "Nothing");
    // The name stands at the running x after A's two strips. That is also where B's strip starts,
    // since a channel without faders adds no width.
    EXPECT_EQ(g.labels[1]->getRect().x, 7 + 2 * w);
    const StripWidgets& empty = g.strips[1];
    EXPECT_EQ(empty.mute, nullptr);
    EXPECT_EQ(empty.gang, nullptr);
    EXPECT_EQ(faderCount(empty), 0);
    // The running x did not move for it.
    EXPECT_EQ(g.strips[2].mute->getRect().x, 7 + 2 * w);
}

// One row gives the tested channel's faders, the strips on the whole panel and what must follow
// from them. gangWidth is faders * stripWidth - 4: 6 * 19 - 4 = 110 just gets the long caption, 3
// * 37 - 4 = 107 does not.
struct GangCase {
    int16_t faders;
    int totalStrips;
    int stripWidth;
    int gangWidth;
    const char* caption;
};

// The long caption needs 110 pixels.
const GangCase kGangCases[] = {
    {4, 15, 27, 104, "Gang"}, {4, 14, 29, 112, "Gang mode"}, {6, 21, 19, 110, "Gang mode"},
    {6, 22, 18, 104, "Gang"}, {2, 2, 50, 96, "Gang"},        {3, 10, 41, 119, "Gang mode"},
    {3, 11, 37, 107, "Gang"}, {8, 8, 50, 396, "Gang mode"},
};

TEST_F(PanelStrips, TheGangCaptionDependsOnTheGangWidth) {
    for (const GangCase& c : kGangCases) {
        SCOPED_TRACE(::testing::Message() << c.faders << " faders, " << c.totalStrips << " strips");
        MixerState s{};
        s.output = group(0, {channel("Gang", c.faders)});
        // Side-by-side channels of several faders fill the rest of the strips.
        std::vector<MixerChannel> rest;
        // Fillers take at most 8 faders each: 15 strips with 4 in the tested channel leave 11,
        // made up of 8 and 3. A remainder of 1 would upset the total, because a lone fader counts
        // for two widths; no row of the table leaves one.
        for (int left = c.totalStrips - c.faders; left > 0; left -= 8)
            rest.push_back(channel("Filler", int16_t(left < 8 ? left : 8)));
        // In the rows 2 of 2 and 8 of 8 the tested channel is the whole panel, and the input group
        // stays zeroed.
        if (!rest.empty())
            s.input = group(1, rest);
        plug(s);
        open();
        EXPECT_EQ(layout().stripWidth, c.stripWidth);
        const TRToggleButton* gang = widgets(PanelGroup::Output).strips[0].gang;
        ASSERT_NE(gang, nullptr);
        EXPECT_EQ(gang->getRect().width, c.gangWidth);
        EXPECT_STREQ(const_cast<TRToggleButton*>(gang)->getText(), c.caption);
        startOver();
    }
}

TEST_F(PanelStrips, FadersTakeTheirRangeAndATickStepForIt) {
    plug(CardPreset::Typical);
    open();
    const TRFader* gain = widgets(PanelGroup::Input).strips[0].faders[0];
    EXPECT_EQ(gain->minimum(), 0);
    EXPECT_EQ(gain->maximum(), 127);
    // The step grows with the range: 8 fits 15 whole times into 127, and 128 fits 11 times into
    // the 1500 of the output level below.
    EXPECT_EQ(gain->tickStep(), 8);
    EXPECT_EQ(gain->value(), 100);
    EXPECT_FALSE(gain->isTracking()) << "one write per drag";
    const TRFader* level = widgets(PanelGroup::Output).strips[0].faders[1];
    EXPECT_EQ(level->minimum(), -1440);
    EXPECT_EQ(level->maximum(), 60);
    EXPECT_EQ(level->tickStep(), 128);
}

TEST_F(PanelStrips, WithoutLevelsTheFadersAreDisabledWithTheirOwnRange) {
    MixerState s{};
    // The -100 and -20 given here must not reach the faders as a range: without a level they fall
    // back to -1 to 1 with the value 0.
    s.output = group(1, {channel("No level", 2, {-100, -20, 0}), channel("No mute", 2)});
    s.output.channels[0].levelAvailable = 0;
    s.output.channels[1].muteAvailable = 0;
    plug(s);
    open();
    run({});
    const StripWidgets noLevel = widgets(PanelGroup::Output).strips[0];
    for (int k = 0; k < 2; ++k) {
        const TRFader* f = noLevel.faders[k];
        EXPECT_FALSE(f->isEnabled());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->minimum(), -1);
        EXPECT_EQ(f->maximum(), 1);
        EXPECT_EQ(f->value(), 0);
    }
    // The two flags act separately: a channel without levels keeps a working Mute, and one without
    // a mute keeps working faders.
    EXPECT_TRUE(noLevel.mute->isEnabled());
    const StripWidgets noMute = widgets(PanelGroup::Output).strips[1];
    EXPECT_FALSE(noMute.mute->isEnabled());
    EXPECT_TRUE(noMute.mute->isVisible());
    EXPECT_TRUE(noMute.faders[0]->isEnabled());
}

TEST_F(PanelStrips, OneAtATimeTheStripsLieOnTopOfEachOther) {
    MixerState s{};
    s.monitor = group(0, {channel("First", 3), channel("Second", 2), channel("Third", 3)});
    // The mask holds one bit per channel, so 2 is bit 1 and picks index 1, the second channel.
    s.monitor.selectedMask = 2;
    plug(s);
    open();
    const GroupWidgets g = widgets(PanelGroup::Monitor);
    ASSERT_EQ(g.selector->count(), 3);
    EXPECT_STREQ(g.selector->itemText(0), "First");
    EXPECT_STREQ(g.selector->itemText(1), "Second");
    EXPECT_STREQ(g.selector->itemText(2), "Third");
    EXPECT_EQ(g.selector->selectedIndex(), 1);
    // Fader 1 exists in all three channels and can be checked in the loop. The third fader of
    // "First" has no counterpart in "Second", so it is checked separately to be sure that it does
    // not stay visible.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g.strips[c].mute->getRect(), g.strips[0].mute->getRect()) << c;
        EXPECT_EQ(g.strips[c].faders[0]->getRect(), g.strips[0].faders[0]->getRect()) << c;
        EXPECT_EQ(g.strips[c].mute->isVisible(), c == 1) << c;
        EXPECT_EQ(g.strips[c].faders[1]->isVisible(), c == 1) << c;
        EXPECT_EQ(g.strips[c].gang->isVisible(), c == 1) << c;
    }
    EXPECT_FALSE(g.strips[0].faders[2]->isVisible());
}

TEST_F(PanelStrips, OneAtATimeWithoutAValidChoiceNothingShows) {
    // No bit, two bits at once, and a bit past the last channel: none of these names exactly one
    // existing channel.
    for (uint8_t mask : {0, 3, 8}) {
        SCOPED_TRACE(int(mask));
        MixerState s{};
        s.monitor = group(0, {channel("First", 2), channel("Second", 2), channel("Third", 2)});
        s.monitor.selectedMask = mask;
        plug(s);
        open();
        const GroupWidgets g = widgets(PanelGroup::Monitor);
        // Bit 3 names a fourth channel the group does not have.
        EXPECT_EQ(g.selector->selectedIndex(), mask == 8 ? 3 : -1);
        // Both -1 and 3 lie outside the three items, and itemText must answer such an index with
        // an empty string.
        EXPECT_STREQ(g.selector->itemText(g.selector->selectedIndex()), "");
        for (int c = 0; c < 3; ++c) {
            EXPECT_FALSE(g.strips[c].mute->isVisible()) << c;
            EXPECT_FALSE(g.strips[c].faders[0]->isVisible()) << c;
            EXPECT_FALSE(g.strips[c].gang->isVisible()) << c;
        }
        startOver();
    }
}

TEST_F(PanelStrips, AnUnknownDisplayModeLeavesTheBoxEmpty) {
    MixerState s{};
    // Mode 5 is neither one at a time (0) nor side by side (1). The box is still made, at the
    // minimum group width of 75, but gets no children even though two channels are given.
    s.output = group(5, {channel("A", 2), channel("B", 2)});
    plug(s);
    open();
    const GroupWidgets g = widgets(PanelGroup::Output);
    ASSERT_NE(g.box, nullptr);
    EXPECT_EQ(g.box->childCount(), 0);
    EXPECT_EQ(g.box->getRect().width, 75);
}

} // namespace
} // namespace paneltest
