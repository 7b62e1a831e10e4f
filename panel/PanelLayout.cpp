#include "panel/PanelLayout.h"

#include "device/MixerRecord.h"

using namespace mixerrecord;

namespace {

constexpr int kPanelWidth = 424;
constexpr int kConnectedHeight = 280;
constexpr int kNotConnectedHeight = 80;
const TRRect kHeaderRect(1, 1, 422, 41);
constexpr int kCloseX = 352;
constexpr int kCloseWidth = 70;
constexpr int kCloseHeight = 20;
// From the bottom of the client area to the top of the close button.
constexpr int kCloseFromBottom = 24;

constexpr int kBelowHeader = 5;
constexpr int kMargin = 5;
constexpr int kRowHeight = 18;
constexpr int kGap = 2;
constexpr int kGroupSpacing = 5;
constexpr int kMaxStripWidth = 50;
constexpr int kMinGroupWidth = 75;
constexpr int kStripWidthWithoutStrips = 40;
constexpr int kGroupBoxReduction = 10;

constexpr int kLabelDrop = 2;
constexpr int kSyncLabelWidth = 40;
constexpr int kSyncSelectorOffset = 45;
constexpr int kSyncSelectorWidth = 100;
constexpr int kSyncAdvance = 160;
constexpr int kInputMonitorLabelWidth = 80;
constexpr int kInputMonitorSelectorOffset = 85;
constexpr int kInputMonitorSelectorWidth = 120;

constexpr int kBoxInsetX = 2;
constexpr int kBoxCaptionHeight = 14;
constexpr int kOnlyStripReduction = 19;
constexpr int kStackedStripReduction = 39;
constexpr int kNameWidth = 75;
constexpr int kBelowName = 20;

constexpr int kMuteWidth = 50;
constexpr int kToggleHeight = 18;
constexpr int kGangFromBottom = 20;
constexpr int kGangInset = 4;
// The room a strip keeps above its faders for the Mute row and below them for the Gang
// row, whether or not the strip has a Gang toggle.
constexpr int kFaderTop = 20;
constexpr int kFaderReduction = 40;
constexpr int kFaderGap = 5;
constexpr int kMaxTicks = 16;

// Narrow strips (many of them in all) must not give a widget a negative extent.
int atLeastZero(int extent) {
    return extent < 0 ? 0 : extent;
}

TRRect closeButtonRect(int clientHeight) {
    return TRRect(kCloseX, clientHeight - kCloseFromBottom, kCloseWidth, kCloseHeight);
}

// Lays out one strip at the running x and moves it past the strip's faders.
StripLayout layoutStrip(const MixerChannel& channel, int stripWidth, int& x, int y, int height) {
    StripLayout strip;
    const int n = usedFaders(channel);
    if (n == 0)
        return strip;
    strip.faders = n;
    strip.mute = TRRect(x, y, kMuteWidth, kToggleHeight);
    if (n > 1)
        strip.gang = TRRect(x, y + height - kGangFromBottom,
                            atLeastZero(n * stripWidth - kGangInset), kToggleHeight);
    int faderX = x + 1;
    // A lone fader sits in the middle of the group's minimum width.
    if (n == 1)
        faderX += (kMinGroupWidth - stripWidth) / 2;
    for (int k = 0; k < n; ++k) {
        strip.fader[k] = TRRect(faderX, y + kFaderTop, atLeastZero(stripWidth - kFaderGap),
                                atLeastZero(height - kFaderReduction));
        faderX += stripWidth;
    }
    x += n * stripWidth;
    return strip;
}

GroupLayout layoutGroup(const MixerGroup& group, const PanelLayout& panel, int left) {
    GroupLayout g;
    g.display = displayOf(group);
    g.channels = usedChannels(group);
    if (g.display == GroupDisplay::None)
        return g;
    int width = stripsNeeded(group) * panel.stripWidth;
    if (width < kMinGroupWidth)
        width = kMinGroupWidth;
    g.box = TRRect(left, panel.groupTop, width, panel.groupHeight);

    int x = left + kBoxInsetX;
    int y = panel.groupTop + kBoxCaptionHeight;
    const int stackedHeight = panel.groupHeight - kStackedStripReduction;
    switch (g.display) {
    case GroupDisplay::OnlyChannel:
        g.strips[0] = layoutStrip(group.channels[0], panel.stripWidth, x, y,
                                  panel.groupHeight - kOnlyStripReduction);
        break;
    case GroupDisplay::OneAtATime:
        g.selector = TRRect(x, y, width - 2 * kBoxInsetX, kRowHeight);
        y += kRowHeight + kGap;
        // The strips lie on top of each other; only the chosen channel's is shown.
        for (int i = 0; i < g.channels; ++i) {
            int stripX = x;
            g.strips[i] =
                layoutStrip(group.channels[i], panel.stripWidth, stripX, y, stackedHeight);
        }
        break;
    case GroupDisplay::SideBySide:
        for (int i = 0; i < g.channels; ++i) {
            const MixerChannel& channel = group.channels[i];
            g.labels[i] = TRRect(x, y, kNameWidth, kRowHeight);
            g.strips[i] = layoutStrip(channel, panel.stripWidth, x, y + kBelowName, stackedHeight);
            // Side by side a single fader takes the two strip widths the group counted for
            // it, so that its name and its Mute button have room.
            if (usedFaders(channel) == 1)
                x += panel.stripWidth;
        }
        break;
    case GroupDisplay::None:
    case GroupDisplay::Empty:
        break;
    }
    return g;
}

} // namespace

GroupDisplay displayOf(const MixerGroup& group) {
    const int channels = usedChannels(group);
    if (channels < 1)
        return GroupDisplay::None;
    if (channels == 1)
        return GroupDisplay::OnlyChannel;
    switch (group.displayMode) {
    case 0:
        return GroupDisplay::OneAtATime;
    case 1:
        return GroupDisplay::SideBySide;
    default:
        return GroupDisplay::Empty;
    }
}

// The panel's groups stand in the record's order of its groups.
static_assert(
    mixerrecord::kGroups[static_cast<int>(PanelGroup::Monitor)].member == &MixerState::monitor &&
        mixerrecord::kGroups[static_cast<int>(PanelGroup::Input)].member == &MixerState::input &&
        mixerrecord::kGroups[static_cast<int>(PanelGroup::Output)].member == &MixerState::output,
    "PanelGroup follows mixerrecord::kGroups");

const MixerGroup& groupRecord(const MixerState& state, PanelGroup which) {
    return state.*mixerrecord::kGroups[static_cast<int>(which)].member;
}

MixerGroup& groupRecord(MixerState& state, PanelGroup which) {
    return const_cast<MixerGroup&>(groupRecord(static_cast<const MixerState&>(state), which));
}

PanelLayout layoutWithoutCard() {
    PanelLayout p;
    p.clientHeight = kNotConnectedHeight;
    p.header = kHeaderRect;
    p.closeButton = closeButtonRect(kNotConnectedHeight);
    return p;
}

PanelLayout layoutPanel(const MixerState& state) {
    PanelLayout p;
    p.clientHeight = kConnectedHeight;
    p.header = kHeaderRect;
    p.closeButton = closeButtonRect(kConnectedHeight);
    p.top = kHeaderRect.y + kHeaderRect.height + kBelowHeader;
    p.left = kMargin;
    p.usableWidth = kPanelWidth - (kMargin + p.left);
    p.usableHeight = p.closeButton.y - p.top;

    // Without a selector row the groups take its place right below the header.
    p.rowY = p.top - kGap - kRowHeight;
    int x = p.left;
    if (usedSyncSources(state.sync) > 0) {
        p.rowY = p.top;
        p.syncLabel = TRRect(x, p.rowY + kLabelDrop, kSyncLabelWidth, kRowHeight);
        p.syncSelector = TRRect(x + kSyncSelectorOffset, p.rowY, kSyncSelectorWidth, kRowHeight);
        x += kSyncAdvance;
    }
    if (state.inputMonitorPresent != 0) {
        p.rowY = p.top;
        p.inputMonitorLabel = TRRect(x, p.rowY + kLabelDrop, kInputMonitorLabelWidth, kRowHeight);
        p.inputMonitorSelector =
            TRRect(x + kInputMonitorSelectorOffset, p.rowY, kInputMonitorSelectorWidth, kRowHeight);
    }
    if (p.syncSelector || p.inputMonitorSelector)
        p.usableHeight -= kGap + kRowHeight;
    p.groupTop = p.rowY + kGap + kRowHeight;
    p.groupHeight = p.usableHeight - kGroupBoxReduction;

    int total = 0;
    for (PanelGroup which : kPanelGroups) {
        const int strips = stripsNeeded(groupRecord(state, which));
        // A group of a single strip counts it twice: its Mute button alone is wider than
        // most strips.
        total += strips == 1 ? 2 : strips;
    }
    p.stripWidth = total != 0 ? p.usableWidth / total : kStripWidthWithoutStrips;
    if (p.stripWidth > kMaxStripWidth)
        p.stripWidth = kMaxStripWidth;

    p.nextGroupX = p.left;
    for (PanelGroup which : kPanelGroups) {
        GroupLayout& g = p.groups[static_cast<int>(which)];
        g = layoutGroup(groupRecord(state, which), p, p.nextGroupX);
        // Groups without channels take no space.
        if (g.display != GroupDisplay::None)
            p.nextGroupX += kGroupSpacing + g.box.width;
    }
    return p;
}

int stripsNeeded(const MixerGroup& group) {
    const int channels = usedChannels(group);
    int strips = 0;
    for (int i = 0; i < channels; ++i) {
        const MixerChannel& channel = group.channels[i];
        if (channel.levelAvailable == 0 && channel.muteAvailable == 0)
            continue;
        const int faders = usedFaders(channel);
        switch (group.displayMode) {
        case 0:
            if (faders > strips)
                strips = faders;
            break;
        case 1:
            strips += faders == 1 && channels > 1 ? 2 : faders;
            break;
        default:
            return 0;
        }
    }
    return strips;
}

uint16_t tickStepFor(int32_t minimum, int32_t maximum) {
    const int32_t range = maximum - minimum;
    if (range <= kMaxTicks)
        return 1;
    int32_t step = 2;
    while (range / step > kMaxTicks)
        step *= 2;
    return static_cast<uint16_t>(step);
}
