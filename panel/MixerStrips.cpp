// The channel groups and their strips: a framed box per group of the record, and in it a
// strip per channel with its Mute toggle, its faders and, for more than one fader, its
// Gang toggle. A one-at-a-time group stacks its strips under a channel selector; a
// side-by-side group lines them up under the channel names.
#include "panel/MixerPanel.h"

#include "device/MixerRecord.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRLabel.h"
#include "gui/TRToggleButton.h"

using namespace mixerrecord;

namespace {

constexpr int kBoxInsetX = 2;
constexpr int kBoxCaptionHeight = 14;
constexpr int kSingleStripReduction = 19;
constexpr int kStackedStripReduction = 39;
constexpr int kLabelWidth = 75;
constexpr int kLabelHeight = 18;
constexpr int kBelowLabel = 20;
constexpr int kSelectorHeight = 18;

constexpr int kMuteWidth = 50;
constexpr int kToggleHeight = 18;
constexpr int kGangFromBottom = 20;
constexpr int kGangModeWidth = 110;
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

} // namespace

void MixerPanel::buildGroup(const MixerGroup& group, GroupWidgets& widgets, const char* title) {
    const int channels = usedChannels(group);
    if (channels < 1)
        return;

    int width = stripsNeeded(group) * stripWidth_;
    if (width < minGroupWidth_)
        width = minGroupWidth_;
    auto* box = new TRGroupBox(0, TRRect(nextGroupX_, groupTop_, width, groupHeight_));
    box->setText(title);
    widgets.box = box;

    int x = nextGroupX_ + kBoxInsetX;
    int y = groupTop_ + kBoxCaptionHeight;
    if (channels == 1) {
        buildStrip(box, group.channels[0], widgets.strips[0], x, y,
                   groupHeight_ - kSingleStripReduction);
    } else if (group.displayMode == 0) {
        widgets.selector = new TRComboBox(TRRect(x, y, width - 2 * kBoxInsetX, kSelectorHeight));
        TRString spoken;
        widgets.selector->setAccessibleName(spoken.format("%s channel", title).text());
        box->addChild(widgets.selector);
        y += rowHeight_ + gap_;
        // The strips lie on top of each other; only the selected channel's is shown.
        for (int i = 0; i < channels; ++i) {
            const MixerChannel& channel = group.channels[i];
            widgets.selector->addItem(FieldText(channel.name).text());
            int stripX = x;
            buildStrip(box, channel, widgets.strips[i], stripX, y,
                       groupHeight_ - kStackedStripReduction);
        }
    } else if (group.displayMode == 1) {
        bool multi = false;
        for (int i = 0; i < channels; ++i)
            if (usedFaders(group.channels[i]) > 1)
                multi = true;
        for (int i = 0; i < channels; ++i) {
            const MixerChannel& channel = group.channels[i];
            auto* label = new TRLabel(0, TRRect(x, y, kLabelWidth, kLabelHeight));
            label->setText(FieldText(channel.name).text());
            label->setHorizontalAlign(1);
            box->addChild(label);
            widgets.labels[i] = label;
            buildStrip(box, channel, widgets.strips[i], x, y + kBelowLabel,
                       groupHeight_ - kStackedStripReduction);
            // Next to channels of several faders a single fader takes two strip widths, so
            // that its name has room.
            if (usedFaders(channel) == 1 && multi)
                x += stripWidth_;
        }
    }
    // Other display modes leave the box empty.

    addChild(box);
    nextGroupX_ += groupSpacing_ + width;
}

void MixerPanel::buildStrip(TRWidget* parent, const MixerChannel& channel, StripWidgets& strip,
                            int& x, int y, int height) {
    const int n = usedFaders(channel);
    if (n == 0)
        return;

    const int gangWidth = atLeastZero(n * stripWidth_ - 4);
    strip.mute = new TRToggleButton(0, TRRect(x, y, kMuteWidth, kToggleHeight));
    strip.mute->setText("Mute");
    // Names a listener understands without seeing where the widget sits.
    const FieldText name(channel.name);
    TRString spoken;
    strip.mute->setAccessibleName(spoken.format("%s Mute", name.text()).text());
    parent->addChild(strip.mute);
    strip.mute->setEnabled(channel.muteAvailable != 0);

    if (n > 1) {
        strip.gang = new TRToggleButton(
            0, TRRect(x, y + height - kGangFromBottom, gangWidth, kToggleHeight));
        strip.gang->setText(gangWidth >= kGangModeWidth ? "Gang mode" : "Gang");
        strip.gang->setAccessibleName(spoken.format("%s Gang", name.text()).text());
        strip.gang->setEnabled(true);
    }

    const int faderY = y + kFaderTop;
    const int faderHeight = atLeastZero(height - kFaderReduction);
    const int faderWidth = atLeastZero(stripWidth_ - kFaderGap);
    int faderX = x + 1;
    // A lone fader sits in the middle of the group's minimum width.
    if (n == 1)
        faderX += (minGroupWidth_ - stripWidth_) / 2;

    for (int k = 0; k < n; ++k) {
        const FaderLevel& level = channel.faders[k];
        const TRRect r(faderX, faderY, faderWidth, faderHeight);
        TRFader* fader;
        if (channel.levelAvailable != 0 && hasRange(level)) {
            fader = new TRFader(r, level.min, level.max, false, tickStepFor(level.min, level.max));
        } else {
            // The fader refuses the empty range and keeps its own default one.
            fader = new TRFader(r, 0, 0, false, 1);
            fader->setEnabled(false);
        }
        fader->setAccessibleName(spoken.format("%s fader %d", name.text(), k + 1).text());
        parent->addChild(fader);
        strip.faders[k] = fader;
        faderX += stripWidth_;
    }

    x += n * stripWidth_;
    if (strip.gang)
        parent->addChild(strip.gang);
}

uint16_t MixerPanel::tickStepFor(int32_t minimum, int32_t maximum) {
    const int32_t range = maximum - minimum;
    if (range <= kMaxTicks)
        return 1;
    int32_t step = 2;
    while (range / step > kMaxTicks)
        step *= 2;
    return static_cast<uint16_t>(step);
}
