// Between the copy of the record and the widgets, both ways. A notification from a control
// changes the matching field of the copy, the whole copy goes to the driver, and the
// widgets then show whatever the driver left in it. Showing uses only setters that never
// notify, so it never writes anything back.
#include "panel/MixerPanel.h"

#include "device/TRDevice.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRToggleButton.h"
#include "device/MixerRecord.h"

using namespace mixerrecord;

namespace {

enum InputMonitorMode { kOn = 0, kOff = 1, kAsio = 2 };

// A fader stands for its record entry only while it moves in the entry's range. One built
// for an empty range keeps its own default range, and one built before the driver changed
// a range would otherwise write values of the old scale into the new.
bool carriesLevel(const MixerChannel& channel, const TRFader& fader, const FaderLevel& level) {
    return channel.levelAvailable != 0 && hasRange(level) && fader.minimum() == level.min &&
           fader.maximum() == level.max;
}

} // namespace

void MixerPanel::applyChange(TRWidget* selector, TRWidget* toggle, int32_t spare, TRWidget* fader) {
    bool handled = selector && applySelectorChange(selector);
    if (!handled)
        handled =
            applyGroupChange(state_.monitor, monitorWidgets_, selector, toggle, spare, fader) ||
            applyGroupChange(state_.input, inputWidgets_, selector, toggle, spare, fader) ||
            applyGroupChange(state_.output, outputWidgets_, selector, toggle, spare, fader);
    if (handled)
        writeState();
}

bool MixerPanel::applySelectorChange(TRWidget* selector) {
    if (selector == syncSelector_) {
        const int i = syncSelector_->selectedIndex();
        const uint8_t mask = i >= 0 && i < kSlots ? maskOf(i) : 0;
        if (mask != state_.sync.selectedMask) {
            state_.sync.selectedMask = mask;
            return true;
        }
    }
    if (selector == inputMonitorSelector_) {
        const int i = inputMonitorSelector_->selectedIndex();
        if (i != inputMonitorIndex()) {
            switch (i) {
            case kOn:
                state_.inputMonitorOn = 1;
                state_.inputMonitorAsio = 0;
                return true;
            case kOff:
                state_.inputMonitorOn = 0;
                state_.inputMonitorAsio = 0;
                return true;
            case kAsio:
                // What monitoring was set to stays for when the application gives it back.
                state_.inputMonitorAsio = 1;
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

void MixerPanel::writeState() {
    if (!device_)
        return;
    state_.writeMark = 0;
    // A failed write is neither reported nor retried: the copy keeps the change and shows it.
    device_->writeState(state_);
    refresh();
}

bool MixerPanel::applyGroupChange(MixerGroup& group, GroupWidgets& widgets, TRWidget* selector,
                                  TRWidget* toggle, int32_t spare, TRWidget* fader) {
    const int channels = usedChannels(group);
    if (channels < 1)
        return false;
    if (channels == 1)
        return applyStripChange(group.channels[0], widgets.strips[0], selector, toggle, spare,
                                fader);
    switch (group.displayMode) {
    case 0: {
        if (widgets.selector && widgets.selector == selector) {
            int i = widgets.selector->selectedIndex();
            if (i > channels - 1)
                i = channels - 1;
            if (i < 0)
                return false;
            // Written even when the channel was shown already.
            group.selectedMask = maskOf(i);
            return true;
        }
        const int shown = maskIndex(group.selectedMask);
        if (shown < 0)
            return false;
        return applyStripChange(group.channels[shown], widgets.strips[shown], selector, toggle,
                                spare, fader);
    }
    case 1:
        for (int i = 0; i < channels; ++i)
            if (applyStripChange(group.channels[i], widgets.strips[i], selector, toggle, spare,
                                 fader))
                return true;
        return false;
    default:
        return false;
    }
}

bool MixerPanel::applyStripChange(MixerChannel& channel, StripWidgets& strip, TRWidget*,
                                  TRWidget* toggle, int32_t, TRWidget* fader) {
    const int n = usedFaders(channel);
    if (n == 0)
        return false;
    if (strip.mute && strip.mute == toggle && channel.muteAvailable != 0) {
        channel.muteOn = channel.muteOn == 0 ? 1 : 0;
        return true;
    }
    if (strip.gang && strip.gang == toggle) {
        channel.gangOff = channel.gangOff == 0 ? 1 : 0;
        return true;
    }
    for (int k = 0; k < n; ++k) {
        TRFader* moved = strip.faders[k];
        if (!moved || moved != fader || !carriesLevel(channel, *moved, channel.faders[k]))
            continue;
        const int16_t v = moved->value();
        channel.faders[k].value = v;
        // The other knobs of a ganged channel follow with the refresh after the write.
        if (strip.gang && strip.gang->getState())
            for (int j = 0; j < n; ++j)
                channel.faders[j].value = v;
        return true;
    }
    return false;
}

void MixerPanel::showGroup(const MixerGroup& group, GroupWidgets& widgets) {
    const int channels = usedChannels(group);
    if (channels < 1)
        return;
    if (channels == 1) {
        showStrip(group.channels[0], widgets.strips[0]);
        return;
    }
    switch (group.displayMode) {
    case 0: {
        int shown = -1;
        if (widgets.selector) {
            shown = maskIndex(group.selectedMask);
            widgets.selector->setSelectedIndex(shown);
        }
        // Without a valid selection every strip stays hidden.
        for (int i = 0; i < kSlots; ++i) {
            if (i == shown)
                showStrip(group.channels[i], widgets.strips[i]);
            else
                hideStrip(widgets.strips[i]);
        }
        break;
    }
    case 1:
        for (int i = 0; i < channels; ++i)
            showStrip(group.channels[i], widgets.strips[i]);
        break;
    default:
        break;
    }
}

void MixerPanel::showStrip(const MixerChannel& channel, StripWidgets& strip) {
    const int n = usedFaders(channel);
    if (n == 0)
        return;

    bool muted = false;
    if (strip.mute) {
        if (channel.muteAvailable != 0) {
            // Only 1 means muted; the toggle shows any other value released.
            strip.mute->setState(channel.muteOn == 1);
            strip.mute->setEnabled(true);
            strip.mute->setVisible(true);
            muted = strip.mute->getState();
        } else {
            strip.mute->setState(false);
            strip.mute->setEnabled(false);
            strip.mute->setVisible(true);
        }
    }
    if (strip.gang) {
        strip.gang->setState(channel.gangOff == 0);
        strip.gang->setEnabled(true);
        strip.gang->setVisible(true);
    }
    for (int k = 0; k < n; ++k) {
        TRFader* fader = strip.faders[k];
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

void MixerPanel::hideStrip(StripWidgets& strip) {
    if (strip.gang)
        strip.gang->setVisible(false);
    if (strip.mute)
        strip.mute->setVisible(false);
    for (TRFader* fader : strip.faders)
        if (fader)
            fader->setVisible(false);
}
