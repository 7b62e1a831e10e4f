// Reading the driver's mixer-state record defensively. The record comes from outside the
// program: its counts may exceed the fixed arrays they describe, its names may fill their
// fields without a terminating NUL, and its ranges may be empty. Every reader of the panel
// goes through these, at every use, since the record is replaced by whatever the driver
// answers after each write.
#pragma once

#include "device/MixerState.h"

#include <cstdint>
#include <cstring>

namespace mixerrecord {

// Channels per group, faders per channel and sync sources the record has room for.
constexpr int kSlots = 8;

// The record's three channel groups, left to right as the panel shows them, each with the
// title it goes by on the panel, on the command line and in snapshots.
struct GroupField {
    const char* title;
    MixerGroup MixerState::*member;
};
constexpr GroupField kGroups[3] = {
    {"Monitor", &MixerState::monitor},
    {"Input", &MixerState::input},
    {"Output", &MixerState::output},
};

inline int clampToSlots(int32_t count) {
    return count < 0 ? 0 : count > kSlots ? kSlots : count;
}

// A count of 0 or less hides the group.
inline int usedChannels(const MixerGroup& group) {
    return clampToSlots(group.channelCount);
}

// -1 stands for one fader; anything below it for none at all, so that no strip is built
// for it and no running position moves backwards.
inline int usedFaders(const MixerChannel& channel) {
    return channel.faderCount == -1 ? 1 : clampToSlots(channel.faderCount);
}

inline int usedSyncSources(const MixerSync& sync) {
    return clampToSlots(sync.count);
}

// The index a one-hot mask stands for; -1 for no bit or several.
inline int maskIndex(uint8_t mask) {
    for (int i = 0; i < kSlots; ++i)
        if (mask == (1u << i))
            return i;
    return -1;
}

inline uint8_t maskOf(int index) {
    return static_cast<uint8_t>(1u << index);
}

// A record describes something when it has a group with channels, a sync source or the
// input-monitor switch; one that does not is no card to show.
inline bool describesSomething(const MixerState& state) {
    return state.output.channelCount > 0 || state.input.channelCount > 0 ||
           state.monitor.channelCount > 0 || state.sync.count > 0 || state.inputMonitorPresent != 0;
}

// A range the fader accepts; the others leave it at its own default range.
inline bool hasRange(const FaderLevel& level) {
    return level.min < level.max;
}

// The Mute button shows pressed only for 1; the program itself writes 0 and 1.
inline bool isMuted(const MixerChannel& channel) {
    return channel.muteOn == 1;
}

// Only a channel of more than one fader has a Gang button; gangOff 0 moves its faders
// together.
inline bool hasGang(const MixerChannel& channel) {
    return usedFaders(channel) > 1;
}

inline bool isGanged(const MixerChannel& channel) {
    return hasGang(channel) && channel.gangOff == 0;
}

// The input-monitor selector's entries, in their order; the ASIO byte wins over the
// switch, which the card keeps while the audio application is in charge.
constexpr const char* kInputMonitorChoices[] = {"on", "off", "ASIO controlled"};
constexpr int kInputMonitorOn = 0;
constexpr int kInputMonitorOff = 1;
constexpr int kInputMonitorAsio = 2;

inline int inputMonitorMode(const MixerState& state) {
    if (state.inputMonitorAsio != 0)
        return kInputMonitorAsio;
    return state.inputMonitorOn != 0 ? kInputMonitorOn : kInputMonitorOff;
}

// What choosing a mode writes: on and off take the switch out of the audio application's
// hands; ASIO leaves the switch as it is.
inline void setInputMonitorMode(MixerState& state, int mode) {
    if (mode == kInputMonitorAsio) {
        state.inputMonitorAsio = 1;
        return;
    }
    state.inputMonitorAsio = 0;
    state.inputMonitorOn = mode == kInputMonitorOn ? 1 : 0;
}

// A name field as text: up to its NUL, or up to the end of its 64 bytes without one.
class FieldText {
public:
    explicit FieldText(const char (&field)[64]) {
        const size_t length = strnlen(field, sizeof field);
        std::memcpy(text_, field, length);
        text_[length] = '\0';
    }

    const char* text() const { return text_; }

private:
    char text_[64 + 1];
};

} // namespace mixerrecord
