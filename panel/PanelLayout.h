// Where every widget of the panel goes, worked out from the record alone. The panel builds
// its widgets at these rectangles and nothing else decides a position, so the geometry can
// be checked without a window, and a driver of the panel can find its widgets by it.
#pragma once

#include "base/TRRect.h"
#include "device/MixerState.h"

#include <cstdint>
#include <optional>

// The three channel groups, in the order they stand from left to right.
enum class PanelGroup { Monitor, Input, Output };
constexpr PanelGroup kPanelGroups[] = {PanelGroup::Monitor, PanelGroup::Input, PanelGroup::Output};

// How a group shows its channels, as its record says: not at all (no channels), its only
// channel, one channel at a time behind a selector (the strips stacked on each other), the
// channels side by side under their names, or an empty box for a display mode there is no
// way to show.
enum class GroupDisplay { None, OnlyChannel, OneAtATime, SideBySide, Empty };

GroupDisplay displayOf(const MixerGroup& group);
const MixerGroup& groupRecord(const MixerState& state, PanelGroup which);
MixerGroup& groupRecord(MixerState& state, PanelGroup which);

// One channel: nothing when it has no faders, else a Mute toggle, a fader per fader and,
// for more than one fader, a Gang toggle.
struct StripLayout {
    int faders = 0;
    TRRect mute;
    TRRect fader[8];
    std::optional<TRRect> gang;
};

struct GroupLayout {
    GroupDisplay display = GroupDisplay::None;
    int channels = 0;
    TRRect box;
    std::optional<TRRect> selector;  // a one-at-a-time group's channel selector
    std::optional<TRRect> labels[8]; // a side-by-side group's channel names
    StripLayout strips[8];
};

struct PanelLayout {
    int clientHeight = 0;
    TRRect header;
    TRRect closeButton;
    // Below the header; the groups start here when there is no selector row.
    int top = 0;
    int left = 0;
    int usableWidth = 0;
    int usableHeight = 0;
    int rowY = 0;
    std::optional<TRRect> syncLabel, syncSelector;
    std::optional<TRRect> inputMonitorLabel, inputMonitorSelector;
    int groupTop = 0;
    int groupHeight = 0;
    int stripWidth = 0;
    // Where a group after the last would go.
    int nextGroupX = 0;
    GroupLayout groups[3];

    const GroupLayout& group(PanelGroup which) const { return groups[static_cast<int>(which)]; }
};

// The panel showing a card with this record.
PanelLayout layoutPanel(const MixerState& state);
// The panel without a card: the header and the close button only.
PanelLayout layoutWithoutCard();

// The strip widths a group asks for.
int stripsNeeded(const MixerGroup& group);
// Tick spacing that draws at most 16 intervals over the range.
uint16_t tickStepFor(int32_t minimum, int32_t maximum);
