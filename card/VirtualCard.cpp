#include "card/VirtualCard.h"

#include "device/MixerRecord.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr uint32_t kRecordSize = sizeof(MixerState);

uint32_t bit(CardFault fault) {
    return 1u << static_cast<unsigned>(fault);
}

// Counts just past the limit and far past it, so both an off-by-one and an unchecked loop
// run off the record: nine monitor channels already end beyond its last byte.
void putCountsAboveLimit(MixerState& s) {
    constexpr int kJustPast = mixerrecord::kSlots + 1;
    s.output.channelCount = kJustPast;
    s.input.channelCount = 1000;
    s.monitor.channelCount = INT32_MAX;
    s.sync.count = kJustPast;
    for (const mixerrecord::GroupField& group : mixerrecord::kGroups)
        for (int c = 0; c < mixerrecord::kSlots; ++c)
            (s.*group.member).channels[c].faderCount = c % 2 == 0 ? kJustPast : INT16_MAX;
}

void putCountsBelowLimit(MixerState& s) {
    s.output.channelCount = -2;
    s.input.channelCount = -100;
    s.monitor.channelCount = INT32_MIN;
    s.sync.count = -2;
    for (const mixerrecord::GroupField& group : mixerrecord::kGroups)
        for (int c = 0; c < mixerrecord::kSlots; ++c)
            (s.*group.member).channels[c].faderCount = c % 2 == 0 ? -2 : INT16_MIN;
}

// A driver that copies fixed-width, space-padded fields: the text is there, the NUL is not.
void fillName(char (&name)[64]) {
    size_t length = strnlen(name, sizeof name);
    std::memset(name + length, ' ', sizeof name - length);
}

void putUnterminatedNames(MixerState& s) {
    for (const mixerrecord::GroupField& group : mixerrecord::kGroups)
        for (auto& channel : (s.*group.member).channels)
            fillName(channel.name);
    for (auto& name : s.sync.names)
        fillName(name);
}

// Alternates an empty range (min == max) with an inverted one (min > max).
void putEmptyRanges(MixerState& s) {
    for (const mixerrecord::GroupField& group : mixerrecord::kGroups)
        for (auto& channel : (s.*group.member).channels)
            for (int f = 0; f < mixerrecord::kSlots; ++f) {
                FaderLevel& fader = channel.faders[f];
                if (f % 2 == 0) {
                    fader.min = fader.max = fader.value;
                    continue;
                }
                int16_t low = std::min(fader.min, fader.max);
                int16_t high = std::max(fader.min, fader.max);
                if (low == high) {
                    if (high < INT16_MAX)
                        ++high;
                    else
                        --low;
                }
                fader.min = high;
                fader.max = low;
            }
}

void putUnknownDisplayMode(MixerState& s) {
    for (const mixerrecord::GroupField& group : mixerrecord::kGroups)
        (s.*group.member).displayMode = 7;
}

// Nothing that makes a record valid survives; names, levels and ranges stay as they were,
// so a reader can still be caught using them.
void putInvalidRecord(MixerState& s) {
    for (const mixerrecord::GroupField& group : mixerrecord::kGroups)
        (s.*group.member).channelCount = std::min<int32_t>((s.*group.member).channelCount, 0);
    s.sync.count = std::min<int32_t>(s.sync.count, 0);
    s.inputMonitorPresent = 0;
}

} // namespace

VirtualCard::VirtualCard() : VirtualCard(CardPreset::Empty) {}

VirtualCard::VirtualCard(CardPreset preset) : state_(presetState(preset)) {}

VirtualCard::VirtualCard(const MixerState& state) : state_(state) {}

bool VirtualCard::open() const {
    return !hasFault(CardFault::RefuseOpen);
}

void VirtualCard::setFault(CardFault fault, bool on) {
    if (on)
        faults_ |= bit(fault);
    else
        faults_ &= ~bit(fault);
}

bool VirtualCard::hasFault(CardFault fault) const {
    return (faults_ & bit(fault)) != 0;
}

CardStatus VirtualCard::request(uint32_t code, const void* in, uint32_t inLength, void* out,
                                uint32_t outLength, uint32_t* bytesReturned) {
    CardRequest entry;
    entry.code = code;
    entry.bytesIn = inLength;
    entry.bytesOut = outLength;
    entry.status = serve(entry, in, out);
    if (bytesReturned)
        *bytesReturned = entry.bytesReturned;
    requests_.push_back(entry);
    return entry.status;
}

CardStatus VirtualCard::serve(CardRequest& entry, const void* in, void* out) {
    if (entry.code != kReadState && entry.code != kWriteState)
        return CardStatus::InvalidFunction;
    if (entry.bytesOut < kRecordSize)
        return CardStatus::BufferTooSmall;
    if (entry.bytesOut != kRecordSize || !out)
        return CardStatus::InvalidParameter;

    if (entry.code == kWriteState) {
        if (entry.bytesIn == kRecordSize && in)
            std::memcpy(&entry.handed, in, kRecordSize);
        else if (entry.bytesIn == 0)
            std::memcpy(&entry.handed, out, kRecordSize);
        else
            return CardStatus::InvalidParameter;
        if (hasFault(CardFault::FailWrite))
            return CardStatus::DeviceFailure;
        take(entry.handed);
    } else if (hasFault(CardFault::FailRead)) {
        return CardStatus::DeviceFailure;
    }

    MixerState reply = answer();
    std::memcpy(out, &reply, kRecordSize);
    entry.bytesReturned = kRecordSize;
    return CardStatus::Success;
}

// The program may change levels, mutes, gangs, selections and the input-monitor bytes;
// what describes the card (counts, names, ranges, display modes, what is available) stays
// the card's. A control the card does not have keeps its value, as hardware without it
// would.
void VirtualCard::take(const MixerState& handed) {
    for (const mixerrecord::GroupField& field : mixerrecord::kGroups) {
        MixerGroup& group = state_.*field.member;
        const MixerGroup& from = handed.*field.member;
        int channels = mixerrecord::usedChannels(group);
        if (channels == 0)
            continue;
        group.selectedMask = from.selectedMask;
        for (int c = 0; c < channels; ++c) {
            MixerChannel& channel = group.channels[c];
            const MixerChannel& fromChannel = from.channels[c];
            if (channel.muteAvailable)
                channel.muteOn = fromChannel.muteOn;
            channel.gangOff = fromChannel.gangOff;
            if (!channel.levelAvailable)
                continue;
            for (int f = 0; f < mixerrecord::usedFaders(channel); ++f) {
                FaderLevel& fader = channel.faders[f];
                if (fader.min <= fader.max)
                    fader.value = std::clamp(fromChannel.faders[f].value, fader.min, fader.max);
            }
        }
    }
    if (state_.sync.count > 0)
        state_.sync.selectedMask = handed.sync.selectedMask;
    if (state_.inputMonitorPresent) {
        state_.inputMonitorAsio = handed.inputMonitorAsio;
        state_.inputMonitorOn = handed.inputMonitorOn;
    }
}

MixerState VirtualCard::answer() const {
    MixerState reply = state_;
    if (hasFault(CardFault::CountsAboveLimit))
        putCountsAboveLimit(reply);
    if (hasFault(CardFault::CountsBelowLimit))
        putCountsBelowLimit(reply);
    if (hasFault(CardFault::UnterminatedNames))
        putUnterminatedNames(reply);
    if (hasFault(CardFault::EmptyRanges))
        putEmptyRanges(reply);
    if (hasFault(CardFault::UnknownDisplayMode))
        putUnknownDisplayMode(reply);
    // Last, so that it wins over counts above the limit when both are on.
    if (hasFault(CardFault::InvalidRecord))
        putInvalidRecord(reply);
    return reply;
}
