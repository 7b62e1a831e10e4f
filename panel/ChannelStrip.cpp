#include "panel/ChannelStrip.h"

#include "base/TRString.h"
#include "device/MixerRecord.h"
#include "gui/TRFader.h"
#include "gui/TRToggleButton.h"

using namespace mixerrecord;

namespace {

// The long caption needs this much room.
constexpr int kGangModeWidth = 110;

// A fader stands for its record entry only while it moves in the entry's range. One built
// for an empty range keeps its own default range, and one built before the driver changed
// a range would otherwise write values of the old scale into the new.
bool carriesLevel(const MixerChannel& channel, const TRFader& fader, const FaderLevel& level) {
    return channel.levelAvailable != 0 && hasRange(level) && fader.minimum() == level.min &&
           fader.maximum() == level.max;
}

} // namespace

void ChannelStrip::build(TRWidget* parent, const MixerChannel& channel, const StripLayout& layout) {
    widgets_ = StripWidgets();
    const int n = layout.faders;
    if (n == 0)
        return;

    widgets_.mute = new TRToggleButton(0, layout.mute);
    widgets_.mute->setText("Mute");
    // Names a listener understands without seeing where the widget sits.
    const FieldText name(channel.name);
    TRString spoken;
    widgets_.mute->setAccessibleName(spoken.format("%s Mute", name.text()).text());
    parent->addChild(widgets_.mute);
    widgets_.mute->setEnabled(channel.muteAvailable != 0);

    if (layout.gang) {
        widgets_.gang = new TRToggleButton(0, *layout.gang);
        widgets_.gang->setText(layout.gang->width >= kGangModeWidth ? "Gang mode" : "Gang");
        widgets_.gang->setAccessibleName(spoken.format("%s Gang", name.text()).text());
        widgets_.gang->setEnabled(true);
    }

    for (int k = 0; k < n; ++k) {
        const FaderLevel& level = channel.faders[k];
        TRFader* fader;
        if (channel.levelAvailable != 0 && hasRange(level)) {
            fader = new TRFader(layout.fader[k], level.min, level.max, false,
                                tickStepFor(level.min, level.max));
        } else {
            // The fader refuses the empty range and keeps its own default one.
            fader = new TRFader(layout.fader[k], 0, 0, false, 1);
            fader->setEnabled(false);
        }
        fader->setAccessibleName(spoken.format("%s fader %d", name.text(), k + 1).text());
        parent->addChild(fader);
        widgets_.faders[k] = fader;
    }
    // Last, so that Tab reaches it after the faders.
    if (widgets_.gang)
        parent->addChild(widgets_.gang);
}

void ChannelStrip::show(const MixerChannel& channel) {
    const int n = usedFaders(channel);
    if (n == 0)
        return;

    bool muted = false;
    if (TRToggleButton* mute = widgets_.mute) {
        if (channel.muteAvailable != 0) {
            // Only 1 means muted; the toggle shows any other value released.
            mute->setState(isMuted(channel));
            mute->setEnabled(true);
            mute->setVisible(true);
            muted = mute->getState();
        } else {
            mute->setState(false);
            mute->setEnabled(false);
            mute->setVisible(true);
        }
    }
    if (TRToggleButton* gang = widgets_.gang) {
        gang->setState(channel.gangOff == 0);
        gang->setEnabled(true);
        gang->setVisible(true);
    }
    for (int k = 0; k < n; ++k) {
        TRFader* fader = widgets_.faders[k];
        if (!fader)
            continue;
        const FaderLevel& level = channel.faders[k];
        if (carriesLevel(channel, *fader, level)) {
            // A muted channel shows its faders down and still, keeping the stored levels
            // for when it is unmuted.
            fader->setValue(muted ? level.min : level.value);
            fader->setEnabled(!muted);
        } else {
            fader->setValue(0);
            fader->setEnabled(false);
        }
        fader->setVisible(true);
    }
}

void ChannelStrip::hide() {
    if (widgets_.gang)
        widgets_.gang->setVisible(false);
    if (widgets_.mute)
        widgets_.mute->setVisible(false);
    for (TRFader* fader : widgets_.faders)
        if (fader)
            fader->setVisible(false);
}

bool ChannelStrip::apply(MixerChannel& channel, const TRWidget* sender) {
    const int n = usedFaders(channel);
    if (n == 0 || !sender)
        return false;
    if (widgets_.mute == sender && channel.muteAvailable != 0) {
        channel.muteOn = channel.muteOn == 0 ? 1 : 0;
        return true;
    }
    if (widgets_.gang == sender) {
        channel.gangOff = channel.gangOff == 0 ? 1 : 0;
        return true;
    }
    for (int k = 0; k < n; ++k) {
        TRFader* moved = widgets_.faders[k];
        if (!moved || moved != sender || !carriesLevel(channel, *moved, channel.faders[k]))
            continue;
        const int16_t v = moved->value();
        channel.faders[k].value = v;
        // The other knobs of a ganged channel follow with the refresh after the write.
        if (widgets_.gang && widgets_.gang->getState())
            for (int j = 0; j < n; ++j)
                channel.faders[j].value = v;
        return true;
    }
    return false;
}
