// Where the layout puts the panel's widgets, worked out from records alone: no window, no
// card. The panel builds every widget at these rectangles.
#include "card/VirtualCard.h"
#include "device/MixerRecord.h"
#include "panel/PanelLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Both availability flags are set because a channel with neither level nor mute gets no room in
// the strip count. The fader count goes in unchecked, so negative counts can be tried too.
MixerChannel channelOf(int16_t faders) {
    MixerChannel c{};
    std::strcpy(c.name, "C");
    c.faderCount = faders;
    c.muteAvailable = 1;
    c.levelAvailable = 1;
    return c;
}

// The channel count is the length of the list, while at most eight channels are filled in. The
// rest stay zeroed.
MixerGroup groupOf(int32_t displayMode, const std::vector<int16_t>& faders) {
    MixerGroup g{};
    g.displayMode = displayMode;
    g.channelCount = static_cast<int32_t>(faders.size());
    for (size_t i = 0; i < faders.size() && i < 8; ++i)
        g.channels[i] = channelOf(faders[i]);
    return g;
}

// The sync fields stay zero, so `row` alone decides whether the selector row exists and the groups
// start at 67 instead of 47.
MixerState record(MixerGroup monitor, MixerGroup input, MixerGroup output, bool row = false) {
    MixerState s{};
    s.monitor = monitor;
    s.input = input;
    s.output = output;
    s.inputMonitorPresent = row;
    return s;
}

// An empty box means the group must have no display at all. A group that is shown but holds no
// strips still needs a rectangle here.
struct LayoutCase {
    const char* what;
    MixerState state;
    int stripWidth;
    int groupTop, groupHeight;
    std::optional<TRRect> boxes[3]; // Monitor, Input, Output
    int nextGroupX;
};

// The strip width is 414 divided by the strips counted over all groups, at most 50, or 40 when
// none are counted. In the mixed case Monitor counts 2 + 3, Input only its widest channel, 5, and
// Output 2 + 2 + 2: 16 strips, so 414 / 16 = 25. Each next box starts 5 after the last: 5 + 125 +
// 5 = 135, then 265, then 420.
const LayoutCase kLayoutCases[] = {
    {"the typical card",
     presetState(CardPreset::Typical),
     34,
     67,
     179,
     {TRRect(5, 67, 136, 179), TRRect(146, 67, 136, 179), TRRect(287, 67, 136, 179)},
     428},
    {"the largest record: 24 strips",
     presetState(CardPreset::Largest),
     17,
     67,
     179,
     {TRRect(5, 67, 136, 179), TRRect(146, 67, 136, 179), TRRect(287, 67, 136, 179)},
     428},
    {"one channel of one fader counts two strips",
     presetState(CardPreset::OneFader),
     50,
     47,
     199,
     {std::nullopt, std::nullopt, TRRect(5, 47, 75, 199)},
     85},
    {"no strips at all", presetState(CardPreset::SyncOnly), 40, 67, 179, {}, 5},
    {"three lone faders side by side",
     record({}, {}, groupOf(1, {1, 1, -1})),
     50,
     47,
     199,
     {std::nullopt, std::nullopt, TRRect(5, 47, 300, 199)},
     310},
    {"lone faders beside wider channels, with the selector row",
     record(groupOf(1, {1, 3}), groupOf(0, {2, 5}), groupOf(1, {1, 1, 1}), true),
     414 / 16,
     67,
     179,
     {TRRect(5, 67, 5 * 25, 179), TRRect(135, 67, 5 * 25, 179), TRRect(265, 67, 6 * 25, 179)},
     420},
    {"an unknown display mode: an empty box of the least width",
     record({}, {}, groupOf(4, {2, 2})),
     40,
     47,
     199,
     {std::nullopt, std::nullopt, TRRect(5, 47, 75, 199)},
     85},
};

// Side by side, every channel's strip starts where the room counted for the channels before
// it ends: a lone fader takes two strip widths, a channel of n faders n of them.
void expectStripsInTheirRoom(const MixerGroup& group, const GroupLayout& g, int stripWidth) {
    int x = g.box.x + 2;
    for (int c = 0; c < g.channels; ++c) {
        SCOPED_TRACE(c);
        // A channel without faders still has a label, so this holds for each channel. On failure
        // only this helper returns, before the label is dereferenced.
        ASSERT_TRUE(g.labels[c]);
        EXPECT_EQ(g.labels[c]->x, x);
        const int faders = mixerrecord::usedFaders(group.channels[c]);
        if (faders > 0) {
            EXPECT_EQ(g.strips[c].mute.x, x);
        }
        // A channel with no used faders adds nothing, so the next one starts at the same x.
        x += (faders == 1 ? 2 : faders) * stripWidth;
    }
}

TEST(PanelGeometry, TheLayoutOfEachRecord) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.what);
        const PanelLayout p = layoutPanel(c.state);
        EXPECT_EQ(p.clientHeight, 280);
        // The button keeps its top 24 above the client's bottom edge: 280 - 24 = 256 here, and 80
        // - 24 = 56 without a card.
        EXPECT_EQ(p.closeButton, TRRect(352, 256, 70, 20));
        EXPECT_EQ(p.header, TRRect(1, 1, 422, 41));
        EXPECT_EQ(p.top, 47);
        EXPECT_EQ(p.left, 5);
        EXPECT_EQ(p.usableWidth, 414);
        EXPECT_EQ(p.stripWidth, c.stripWidth);
        EXPECT_EQ(p.groupTop, c.groupTop);
        EXPECT_EQ(p.groupHeight, c.groupHeight);
        EXPECT_EQ(p.nextGroupX, c.nextGroupX);
        for (int i = 0; i < 3; ++i) {
            const PanelGroup which = kPanelGroups[i];
            const GroupLayout& g = p.group(which);
            SCOPED_TRACE(i);
            EXPECT_EQ(g.display != GroupDisplay::None, c.boxes[i].has_value());
            if (c.boxes[i]) {
                EXPECT_EQ(g.box, *c.boxes[i]);
            }
            if (g.display == GroupDisplay::SideBySide)
                expectStripsInTheirRoom(groupRecord(c.state, which), g, p.stripWidth);
            // Channels shown one at a time share the same place, so each mute must have the first
            // one's rectangle.
            if (g.display == GroupDisplay::OneAtATime) {
                for (int ch = 1; ch < g.channels; ++ch)
                    EXPECT_EQ(g.strips[ch].mute, g.strips[0].mute) << "stacked";
            }
        }
    }
}

TEST(PanelGeometry, WithoutACardOnlyTheHeaderAndTheCloseButton) {
    const PanelLayout p = layoutWithoutCard();
    EXPECT_EQ(p.clientHeight, 80);
    EXPECT_EQ(p.closeButton, TRRect(352, 56, 70, 20));
    EXPECT_EQ(p.header, TRRect(1, 1, 422, 41));
    EXPECT_FALSE(p.syncSelector || p.inputMonitorSelector);
    for (const GroupLayout& g : p.groups)
        EXPECT_EQ(g.display, GroupDisplay::None);
}

// The number of channels is decided before the mode: no channels give None and a single one gives
// OnlyChannel, even with the unknown mode 7. The mode matters from two channels on.
TEST(PanelGeometry, TheKindOfDisplayOfAGroup) {
    const struct {
        MixerGroup group;
        GroupDisplay display;
    } cases[] = {
        {groupOf(0, {}), GroupDisplay::None},
        {groupOf(7, {2}), GroupDisplay::OnlyChannel},
        {groupOf(0, {2, 2}), GroupDisplay::OneAtATime},
        {groupOf(1, {2, 2}), GroupDisplay::SideBySide},
        {groupOf(-1, {2, 2}), GroupDisplay::Empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayOf(c.group), c.display) << static_cast<int>(c.display);
}

} // namespace
