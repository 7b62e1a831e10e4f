// The snapshot reader with any text. A text it refuses gives a failure of the file kind
// with one line of message; a text it takes must come back the same when written out and
// read again, and applied to the largest card and to a card with hostile counts it may
// change only the fields a program owns, never a byte the card describes itself with.
#include "FuzzCheck.h"
#include "OwnedBytes.h"

#include "card/VirtualCard.h"
#include "ctl/Snapshot.h"
#include "ctl/SnapshotReader.h"
#include "device/MixerRecord.h"
#include "device/MixerState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using fuzzcheck::kRecordSize;
using fuzzcheck::own;
using Owned = fuzzcheck::OwnedBytes;

// Stated here apart from the code under test: what a program may change in a record.
Owned ownedBytes(const MixerState& s) {
    Owned owned{};
    if (s.sync.count > 0)
        own(owned, s, &s.sync.selectedMask, 1);
    if (s.inputMonitorPresent) {
        own(owned, s, &s.inputMonitorAsio, 1);
        own(owned, s, &s.inputMonitorOn, 1);
    }
    for (auto member : {&MixerState::output, &MixerState::input, &MixerState::monitor}) {
        const MixerGroup& group = s.*member;
        for (int c = 0; c < mixerrecord::usedChannels(group); ++c) {
            const MixerChannel& channel = group.channels[c];
            const int faders = mixerrecord::usedFaders(channel);
            if (faders > 0 && channel.muteAvailable)
                own(owned, s, &channel.muteOn, 1);
            if (faders > 1)
                own(owned, s, &channel.gangOff, 1);
            for (int f = 0; channel.levelAvailable && f < faders; ++f)
                own(owned, s, &channel.faders[f].value, sizeof channel.faders[f].value);
        }
    }
    return owned;
}

void checkApplied(const Snapshot& snapshot, const MixerState& card) {
    MixerState changed = card;
    snapshot.applyTo(changed);
    const Owned owned = ownedBytes(card);
    const auto* before = reinterpret_cast<const unsigned char*>(&card);
    const auto* after = reinterpret_cast<const unsigned char*>(&changed);
    for (size_t i = 0; i < kRecordSize; ++i)
        FUZZ_CHECK(owned[i] || before[i] == after[i]);
    // Every level written lies in its fader's range.
    for (auto member : {&MixerState::output, &MixerState::input, &MixerState::monitor}) {
        const MixerGroup& was = card.*member;
        const MixerGroup& is = changed.*member;
        for (int c = 0; c < mixerrecord::usedChannels(is); ++c)
            for (int f = 0; f < mixerrecord::usedFaders(is.channels[c]); ++f) {
                const FaderLevel& level = is.channels[c].faders[f];
                if (level.value != was.channels[c].faders[f].value)
                    FUZZ_CHECK(level.min <= level.value && level.value <= level.max);
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Snapshot snapshot;
    const CtlFailure failure = SnapshotReader::read(text, snapshot);
    if (failure) {
        FUZZ_CHECK(failure.code == CtlExit::BadFile);
        FUZZ_CHECK(!failure.message.empty());
        FUZZ_CHECK(failure.message.find('\n') == std::string::npos);
        return 0;
    }

    const std::string written = snapshot.toJson();
    Snapshot again;
    FUZZ_CHECK(!SnapshotReader::read(written, again));
    FUZZ_CHECK(again.toJson() == written);

    checkApplied(snapshot, presetState(CardPreset::Largest));
    checkApplied(snapshot, presetState(CardPreset::Typical));
    VirtualCard hostile(CardPreset::Typical);
    hostile.setFault(CardFault::CountsAboveLimit);
    checkApplied(snapshot, hostile.answer());
    hostile.setFault(CardFault::CountsAboveLimit, false);
    hostile.setFault(CardFault::EmptyRanges);
    checkApplied(snapshot, hostile.answer());
    return 0;
}
