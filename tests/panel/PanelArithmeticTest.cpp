// The two pure functions of the panel's layout: how many strip widths a group asks for,
// and the tick spacing of a fader's range.
#include "panel/PanelLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

namespace {

struct TickCase {
    int minimum, maximum;
    uint16_t step;
};

// At most 16 intervals over the range, with power-of-two steps.
const TickCase kTickCases[] = {
    {0, 0, 1},        {0, 16, 1},
    {5, -3, 1},       {0, 17, 2},
    {0, 33, 2},       {0, 34, 4},
    {-10, 57, 4},     {0, 68, 8},
    {0, 100, 8},      {0, 127, 8},
    {0, 135, 8},      {0, 136, 16},
    {-1440, 60, 128}, {INT16_MIN, INT16_MAX, 4096},
    {-1, 1, 1},
};

TEST(TickStep, AtMostSixteenIntervals) {
    for (const TickCase& c : kTickCases)
        EXPECT_EQ(tickStepFor(c.minimum, c.maximum), c.step)
            << "range " << c.minimum << " to " << c.maximum;
}

struct ChannelShape {
    int16_t faderCount;
    uint8_t levelAvailable = 1;
    uint8_t muteAvailable = 1;
};

MixerGroup groupOf(int32_t displayMode, const std::vector<ChannelShape>& channels,
                   std::optional<int32_t> channelCount = std::nullopt) {
    MixerGroup g{};
    g.displayMode = displayMode;
    g.channelCount = channelCount.value_or(int32_t(channels.size()));
    for (size_t i = 0; i < channels.size() && i < 8; ++i) {
        g.channels[i].faderCount = channels[i].faderCount;
        g.channels[i].levelAvailable = channels[i].levelAvailable;
        g.channels[i].muteAvailable = channels[i].muteAvailable;
    }
    return g;
}

struct StripsCase {
    const char* what;
    MixerGroup group;
    int strips;
};

TEST(StripsNeeded, CountsWhatTheGroupShows) {
    const StripsCase cases[] = {
        {"no channels", groupOf(1, {}), 0},
        {"one at a time: the widest channel", groupOf(0, {{2}, {4}, {3}}), 4},
        {"one at a time, -1 is one fader", groupOf(0, {{-1}}), 1},
        {"side by side: the sum", groupOf(1, {{2}, {4}}), 6},
        {"side by side: a lone fader beside others takes two", groupOf(1, {{1}, {2}, {-1}}), 6},
        {"side by side: a single channel of one fader", groupOf(1, {{1}}), 1},
        {"channels with neither level nor mute do not count",
         groupOf(1, {{4, 0, 0}, {2, 0, 1}, {3, 1, 0}}), 5},
        {"unknown display mode", groupOf(7, {{2}, {2}}), 0},
        {"a channel without faders", groupOf(1, {{0}, {2}}), 2},
        // The record has room for 8 channels of 8 faders; more is read as what fits.
        {"fader counts above 8", groupOf(1, {{9}, {INT16_MAX}}), 16},
        {"channel count above 8", groupOf(1, {{8}, {8}, {8}, {8}, {8}, {8}, {8}, {8}}, 1000), 64},
        // Below -1 means no strip, so nothing subtracts from the sum.
        {"fader counts below -1", groupOf(1, {{-2}, {INT16_MIN}, {3}}), 3},
        {"negative channel count", groupOf(0, {{4}}, -5), 0},
    };
    for (const StripsCase& c : cases)
        EXPECT_EQ(stripsNeeded(c.group), c.strips) << c.what;
}

} // namespace
