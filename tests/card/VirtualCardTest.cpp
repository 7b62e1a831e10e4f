/*
 * Exercises the simulated card through its request interface: what each preset contains, how read
 * and write requests are answered and logged, and how injected faults change the answers. The
 * small helpers wrap the request call so that a test prepares a record, sends it, and compares the
 * result with the card's state, the answer buffer and the request log. Those three are checked
 * separately because a fault may distort the answer while the held state stays as it was. Tests
 * share no card; each builds its own, which keeps logs and faults from leaking between cases.
 * Records are mostly compared as raw bytes, so an unexpected change in a field that no test names
 * also fails.
 */
#include "card/VirtualCard.h"
#include "device/MixerRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Both request kinds need an output length of exactly this many bytes; one byte less or more is
// refused, as the malformed cases below show.
constexpr uint32_t kRecord = sizeof(MixerState);

// Pointers to members let one loop body visit the same group in several records, for example the
// record read back and the preset it is compared with.
constexpr MixerGroup MixerState::*kGroups[] = {&MixerState::output, &MixerState::input,
                                               &MixerState::monitor};

// Covers reserved bytes and slots beyond the counts too, so expected records are built by copying
// a whole record or from a zeroed one, never field by field in uninitialized memory.
bool sameBytes(const MixerState& a, const MixerState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A negative index means that the mask yields no usable selection, so it fails just like an index
// at or past the count.
bool selectsOneBelow(uint8_t mask, int count) {
    const int index = mixerrecord::maskIndex(mask);
    return index >= 0 && index < count;
}

// A preset gives every channel at least one fader and no more than the record has room for.
bool faderCountFits(const MixerChannel& channel) {
    // The lower bound goes through usedFaders because a raw count of -1 still stands for one
    // fader; the upper bound needs the raw count, which is what could exceed the array.
    return mixerrecord::usedFaders(channel) >= 1 && channel.faderCount <= mixerrecord::kSlots;
}

// Gives buffers a recognizable pattern, so that a test can tell bytes the card wrote from bytes it
// left alone.
MixerState filled(uint8_t byte) {
    MixerState s;
    std::memset(&s, byte, sizeof s);
    return s;
}

// Sends no input, only an output buffer. Callers that don't check the returned length leave the
// last argument out, and the count then goes to a local that is dropped.
CardStatus read(VirtualCard& card, MixerState& into, uint32_t* returned = nullptr) {
    uint32_t ignored = 0;
    return card.request(VirtualCard::kReadState, nullptr, 0, &into, kRecord,
                        returned ? returned : &ignored);
}

MixerState readBack(VirtualCard& card) {
    MixerState s{};
    // EXPECT is used because a fatal ASSERT can't return from a function that has a value to
    // return; after a failed read the test goes on with the zeroed record.
    EXPECT_EQ(read(card, s), CardStatus::Success);
    return s;
}

// The record travels both ways in one buffer: the card takes the handed record from it and, on
// success, overwrites it with the answer. A test that needs the handed record afterwards must copy
// it first.
CardStatus write(VirtualCard& card, MixerState& record) {
    uint32_t returned = 0;
    return card.request(VirtualCard::kWriteState, nullptr, 0, &record, kRecord, &returned);
}

// --- presets ------------------------------------------------------------------------------

TEST(CardPresets, NamesRoundTrip) {
    for (CardPreset preset : kAllCardPresets) {
        SCOPED_TRACE(cardPresetName(preset));
        EXPECT_EQ(cardPresetNamed(cardPresetName(preset)), preset);
    }
    // Near misses such as a capital letter, a trailing blank or part of a name must find nothing,
    // so the lookup has to match the whole name exactly.
    for (const char* unknown : {"", "Typical", "typical ", "sync", "none"})
        EXPECT_FALSE(cardPresetNamed(unknown).has_value()) << '"' << unknown << '"';
}

// Everything a preset card reports is within what the record allows, so presets can be
// used to test the panel without tripping over hostile values by accident.
TEST(CardPresets, EveryPresetIsWellFormed) {
    for (CardPreset preset : kAllCardPresets) {
        SCOPED_TRACE(cardPresetName(preset));
        MixerState s = presetState(preset);
        for (auto member : kGroups) {
            const MixerGroup& group = s.*member;
            // These bounds are fatal because the count drives the channel loop below; going on
            // with a bad count would index outside the array.
            ASSERT_GE(group.channelCount, 0);
            ASSERT_LE(group.channelCount, mixerrecord::kSlots);
            // A group without channels has nothing to select, so its display mode and mask are not
            // held to any rule.
            if (group.channelCount == 0)
                continue;
            EXPECT_TRUE(group.displayMode == 0 || group.displayMode == 1);
            EXPECT_TRUE(selectsOneBelow(group.selectedMask, group.channelCount));
            for (int c = 0; c < group.channelCount; ++c) {
                const MixerChannel& channel = group.channels[c];
                // The bounded length equals the field size when there is no terminator, so the
                // strict upper limit below also proves that the name is terminated.
                size_t length = strnlen(channel.name, sizeof channel.name);
                EXPECT_GT(length, 0u);
                EXPECT_LT(length, sizeof channel.name);
                ASSERT_TRUE(faderCountFits(channel)) << channel.faderCount;
                for (int f = 0; f < mixerrecord::usedFaders(channel); ++f) {
                    const FaderLevel& fader = channel.faders[f];
                    // The range must be wider than a single value, while the level itself may sit
                    // on either end.
                    EXPECT_LT(fader.min, fader.max) << channel.name << " fader " << f;
                    EXPECT_GE(fader.value, fader.min) << channel.name << " fader " << f;
                    EXPECT_LE(fader.value, fader.max) << channel.name << " fader " << f;
                }
            }
        }
        ASSERT_GE(s.sync.count, 0);
        ASSERT_LE(s.sync.count, mixerrecord::kSlots);
        // As with the groups, the mask only has to name an entry when there are entries to name.
        if (s.sync.count > 0) {
            EXPECT_TRUE(selectsOneBelow(s.sync.selectedMask, s.sync.count));
        }
        for (int i = 0; i < s.sync.count; ++i) {
            size_t length = strnlen(s.sync.names[i], 64);
            EXPECT_GT(length, 0u);
            EXPECT_LT(length, 64u);
        }
        EXPECT_EQ(s.writeMark, 0);
        // A card with no channels still counts as describing something if it has sync sources or
        // the input monitor switch, so Empty is the one preset expected to fail here.
        EXPECT_EQ(mixerrecord::describesSomething(s), preset != CardPreset::Empty);
    }
}

TEST(CardPresets, ShapeOfEachPreset) {
    struct Shape {
        CardPreset preset;
        int32_t output, input, monitor, sync;
        uint8_t inputMonitor;
    };
    // The columns after the preset are the output, input and monitor channel counts, the number of
    // sync sources, and the switch flag. Typical, for instance, has two channels in each group,
    // three sources and the switch.
    const Shape shapes[] = {
        {CardPreset::Typical, 2, 2, 2, 3, 1},  {CardPreset::Largest, 8, 8, 8, 8, 1},
        {CardPreset::SyncOnly, 0, 0, 0, 3, 0}, {CardPreset::InputMonitorOnly, 0, 0, 0, 0, 1},
        {CardPreset::OneFader, 1, 0, 0, 0, 0}, {CardPreset::Empty, 0, 0, 0, 0, 0},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(cardPresetName(shape.preset));
        MixerState s = presetState(shape.preset);
        EXPECT_EQ(s.output.channelCount, shape.output);
        EXPECT_EQ(s.input.channelCount, shape.input);
        EXPECT_EQ(s.monitor.channelCount, shape.monitor);
        EXPECT_EQ(s.sync.count, shape.sync);
        EXPECT_EQ(s.inputMonitorPresent, shape.inputMonitor);
    }
}

TEST(CardPresets, TypicalCardLaysOutOutputAndInputSideBySideAndMonitorOneAtATime) {
    MixerState s = presetState(CardPreset::Typical);
    EXPECT_EQ(s.output.displayMode, 1);
    EXPECT_EQ(s.input.displayMode, 1);
    EXPECT_EQ(s.monitor.displayMode, 0);
    for (auto member : {&MixerState::output, &MixerState::input})
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ((s.*member).channels[c].faderCount, 2) << "stereo channels";
    EXPECT_STREQ(s.sync.names[0], "Internal");
}

TEST(CardPresets, LargestRecordFillsEveryNameToItsLimit) {
    MixerState s = presetState(CardPreset::Largest);
    // Walks whole arrays rather than going by the counts, which works because this preset fills
    // all eight slots. A 64-byte name field leaves room for 63 characters and the terminator.
    for (auto member : kGroups)
        for (const MixerChannel& channel : (s.*member).channels) {
            EXPECT_EQ(channel.faderCount, 8);
            EXPECT_EQ(strnlen(channel.name, 64), 63u);
        }
}

// The record that is valid only through the switch: every other byte is zero.
TEST(CardPresets, InputMonitorOnlyHasNoOtherNonzeroByte) {
    MixerState expected{};
    expected.inputMonitorPresent = 1;
    EXPECT_TRUE(sameBytes(presetState(CardPreset::InputMonitorOnly), expected));
    EXPECT_TRUE(sameBytes(presetState(CardPreset::Empty), MixerState{}));
    // A card built without a preset holds the same all-zero record as the Empty preset.
    EXPECT_TRUE(sameBytes(VirtualCard().state(), MixerState{}));
}

// --- requests -----------------------------------------------------------------------------

TEST(CardRequests, ReadAnswersTheWholeRecordAndLogsIt) {
    VirtualCard card(CardPreset::Typical);
    // The buffer starts as 0xCD throughout, so any byte the read failed to fill would break the
    // comparison with the preset.
    MixerState s = filled(0xCD);
    uint32_t returned = 0;
    ASSERT_EQ(read(card, s, &returned), CardStatus::Success);
    EXPECT_EQ(returned, kRecord);
    EXPECT_TRUE(sameBytes(s, presetState(CardPreset::Typical)));

    // Fatal, because the next line takes a reference to the first log entry.
    ASSERT_EQ(card.requests().size(), 1u);
    const CardRequest& entry = card.requests()[0];
    EXPECT_EQ(entry.code, VirtualCard::kReadState);
    EXPECT_EQ(entry.bytesIn, 0u);
    EXPECT_EQ(entry.bytesOut, kRecord);
    EXPECT_EQ(entry.bytesReturned, kRecord);
    EXPECT_EQ(entry.status, CardStatus::Success);
    // A read hands no record over, so the log keeps zeros here and not the 0xCD pattern that was
    // lying in the output buffer.
    EXPECT_TRUE(sameBytes(entry.handed, MixerState{}));

    card.clearRequests();
    EXPECT_TRUE(card.requests().empty());
}

TEST(CardRequests, MalformedRequestsFailWithoutTouchingBufferOrState) {
    struct Case {
        const char* what;
        uint32_t code;
        uint32_t inLength;
        uint32_t outLength;
        CardStatus status;
    };
    // Output that is too short gives BufferTooSmall and output that is too long gives
    // InvalidParameter. A write accepts either no input or exactly one record, so 100 bytes and
    // one byte too many are both refused. Codes must match exactly: extra access bits make a read
    // unknown.
    const Case cases[] = {
        {"unknown code", 0x220060, 0, kRecord, CardStatus::InvalidFunction},
        {"code zero", 0, 0, kRecord, CardStatus::InvalidFunction},
        {"read with the access bits set", driver::kReadStateCode | (3u << 14), 0, kRecord,
         CardStatus::InvalidFunction},
        {"read into a buffer one short", VirtualCard::kReadState, 0, kRecord - 1,
         CardStatus::BufferTooSmall},
        {"read into no buffer", VirtualCard::kReadState, 0, 0, CardStatus::BufferTooSmall},
        {"read into a buffer one long", VirtualCard::kReadState, 0, kRecord + 1,
         CardStatus::InvalidParameter},
        {"write from a buffer one short", VirtualCard::kWriteState, 0, kRecord - 1,
         CardStatus::BufferTooSmall},
        {"write with a partial input", VirtualCard::kWriteState, 100, kRecord,
         CardStatus::InvalidParameter},
        {"write with an input one long", VirtualCard::kWriteState, kRecord + 1, kRecord,
         CardStatus::InvalidParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh card for each case keeps the log at one entry and the state equal to the preset.
        VirtualCard card(CardPreset::Typical);
        // Room for the largest length any case passes, so only the card's checks decide.
        unsigned char in[kRecord + 8];
        unsigned char out[kRecord + 8];
        std::memset(in, 0x11, sizeof in);
        std::memset(out, 0x22, sizeof out);
        // Starts at a nonzero value, so the zero expected below proves that a failed request
        // writes the count.
        uint32_t returned = 99;
        // Both pointers are valid in every case, so the no-buffer case is decided by its zero
        // length and not by a null pointer.
        EXPECT_EQ(card.request(c.code, in, c.inLength, out, c.outLength, &returned), c.status);
        EXPECT_EQ(returned, 0u);
        for (unsigned char byte : out)
            ASSERT_EQ(byte, 0x22);
        EXPECT_TRUE(sameBytes(card.state(), presetState(CardPreset::Typical)));
        // Refused requests are logged as well, with the lengths as the caller passed them.
        ASSERT_EQ(card.requests().size(), 1u);
        EXPECT_EQ(card.requests()[0].status, c.status);
        EXPECT_EQ(card.requests()[0].bytesIn, c.inLength);
        EXPECT_EQ(card.requests()[0].bytesOut, c.outLength);
    }
}

// A program that hands back a record with everything changed gets only its changes to the
// controls through; the description of the card stays the card's.
TEST(CardRequests, WriteTakesControlsAndKeepsTheDescription) {
    VirtualCard card(CardPreset::Typical);
    const MixerState before = card.state();

    MixerState handed = before;
    for (auto member : kGroups) {
        MixerGroup& group = handed.*member;
        // The Typical card has two channels per group, so channels 2 to 4 would be changed if the
        // card believed the handed count instead of its own.
        group.channelCount = 5;
        group.displayMode = 1 - group.displayMode;
        group.selectedMask = 2;
        group.reserved8[0] = 0xEE;
        for (MixerChannel& channel : group.channels) {
            std::strcpy(channel.name, "renamed");
            channel.faderCount = 3;
            channel.muteAvailable = 0;
            channel.levelAvailable = 0;
            channel.muteOn = 1 - channel.muteOn;
            channel.gangOff = 1 - channel.gangOff;
            for (FaderLevel& fader : channel.faders) {
                // The level is worked out from the card's own minimum, so this must come before
                // the next line replaces that minimum in the handed record.
                fader.value = static_cast<int16_t>(fader.min + 7);
                fader.min = -5;
                fader.max = 5;
            }
        }
    }
    handed.sync.count = 8;
    std::strcpy(handed.sync.names[0], "renamed");
    handed.sync.selectedMask = 4;
    handed.sync.reserved[1] = 0xEE;
    // Claims that the switch is absent while also changing its two settings. Both changes are
    // still expected to arrive, since the card's own flag decides whether the switch exists.
    handed.inputMonitorPresent = 0;
    handed.inputMonitorAsio = 1;
    handed.inputMonitorOn = 0;
    handed.writeMark = 0x5A;

    // Starts from the card's original record and adds only the permitted changes, so everything
    // not set below, such as names, ranges, counts and the write mark, must survive.
    MixerState expected = before;
    for (auto member : kGroups) {
        MixerGroup& group = expected.*member;
        group.selectedMask = 2;
        // The loops run on the original counts, because expected was copied before anything
        // changed; slots beyond them must keep their old bytes.
        for (int c = 0; c < group.channelCount; ++c) {
            MixerChannel& channel = group.channels[c];
            // Mute goes through although the handed record says it is unavailable, because
            // availability is also read from the card's side.
            channel.muteOn = 1 - channel.muteOn;
            channel.gangOff = 1 - channel.gangOff;
            for (int f = 0; f < channel.faderCount; ++f)
                channel.faders[f].value = static_cast<int16_t>(channel.faders[f].min + 7);
        }
    }
    expected.sync.selectedMask = 4;
    expected.inputMonitorAsio = 1;
    expected.inputMonitorOn = 0;

    // The write replaces its buffer with the answer, so handed stays separate for the log check at
    // the end.
    MixerState buffer = handed;
    ASSERT_EQ(write(card, buffer), CardStatus::Success);
    EXPECT_TRUE(sameBytes(card.state(), expected));
    EXPECT_TRUE(sameBytes(buffer, expected)) << "the answer is the resulting record";
    ASSERT_EQ(card.requests().size(), 1u);
    EXPECT_TRUE(sameBytes(card.requests()[0].handed, handed));
    EXPECT_EQ(card.requests()[0].code, VirtualCard::kWriteState);
}

TEST(CardRequests, WriteClampsLevelsIntoTheirRange) {
    struct Case {
        int16_t handed;
        int16_t stored;
    };
    // The fader runs from -1440 to 60. One step outside lands on the nearest end, so -1441 becomes
    // -1440 and 61 becomes 60, and the 16-bit extremes show that clamping doesn't wrap around.
    const Case cases[] = {
        {-1440, -1440}, {-1441, -1440}, {INT16_MIN, -1440}, {0, 0},
        {60, 60},       {61, 60},       {INT16_MAX, 60},    {-200, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handed);
        VirtualCard card(CardPreset::OneFader);
        MixerState record = readBack(card);
        record.output.channels[0].faders[0].value = c.handed;
        ASSERT_EQ(write(card, record), CardStatus::Success);
        EXPECT_EQ(card.state().output.channels[0].faders[0].value, c.stored);
        // The caller's buffer gets the clamped level too, so a program learns from the answer what
        // was really stored.
        EXPECT_EQ(record.output.channels[0].faders[0].value, c.stored);
    }
}

// Only what exists on the card can change: no level without levelAvailable, no mute
// without muteAvailable, nothing beyond the counts, and a fader count of -1 is one fader.
TEST(CardRequests, WriteChangesOnlyControlsTheCardHas) {
    MixerState s = presetState(CardPreset::Typical);
    MixerChannel& fixedLevel = s.output.channels[0];
    fixedLevel.levelAvailable = 0;
    MixerChannel& noMute = s.output.channels[1];
    noMute.muteAvailable = 0;
    noMute.faderCount = -1;
    // Sets the count explicitly, so the check of the channels beyond it does not depend on the
    // preset.
    s.output.channelCount = 2;
    VirtualCard card(s);

    MixerState handed = s;
    // Changes all eight channels, including the six beyond the count, so that the card has
    // something to ignore.
    for (MixerChannel& channel : handed.output.channels) {
        channel.muteOn = 1;
        for (FaderLevel& fader : channel.faders)
            fader.value = -10;
    }
    ASSERT_EQ(write(card, handed), CardStatus::Success);

    const MixerGroup& output = card.state().output;
    for (const FaderLevel& fader : output.channels[0].faders)
        EXPECT_EQ(fader.value, 0) << "level not available";
    // The two availability flags work independently: this channel refuses the level but still
    // accepts the mute.
    EXPECT_EQ(output.channels[0].muteOn, 1);
    EXPECT_EQ(output.channels[1].muteOn, 0) << "mute not available";
    EXPECT_EQ(output.channels[1].faders[0].value, -10) << "-1 is one fader";
    EXPECT_EQ(output.channels[1].faders[1].value, 0) << "only one fader";
    for (int c = 2; c < 8; ++c)
        EXPECT_TRUE(std::memcmp(&output.channels[c], &s.output.channels[c], sizeof(MixerChannel)) ==
                    0)
            << "channel beyond the count, " << c;
}

// This preset has no sync sources and no switch, so the settings for both are ignored. The write
// still succeeds, and the record stays identical to the preset.
TEST(CardRequests, WriteWithoutSyncOrSwitchKeepsThoseBytes) {
    VirtualCard card(CardPreset::OneFader);
    MixerState handed = card.state();
    handed.sync.selectedMask = 1;
    handed.inputMonitorAsio = 1;
    handed.inputMonitorOn = 1;
    ASSERT_EQ(write(card, handed), CardStatus::Success);
    EXPECT_TRUE(sameBytes(card.state(), presetState(CardPreset::OneFader)));
}

TEST(CardRequests, WriteTakesTheRecordFromAnInputBufferOfRecordSize) {
    VirtualCard card(CardPreset::OneFader);
    MixerState in = card.state();
    in.output.channels[0].faders[0].value = -700;
    // With a full input record the card must not take its data from the output buffer; the 0x33
    // pattern would show up in the state if it did.
    MixerState out = filled(0x33);
    uint32_t returned = 0;
    ASSERT_EQ(card.request(VirtualCard::kWriteState, &in, kRecord, &out, kRecord, &returned),
              CardStatus::Success);
    EXPECT_EQ(returned, kRecord);
    EXPECT_EQ(card.state().output.channels[0].faders[0].value, -700);
    EXPECT_TRUE(sameBytes(out, card.state()));
}

// --- faults -------------------------------------------------------------------------------

TEST(CardFaults, EachFaultSwitchesOnAndOffForOneCardOnly) {
    for (CardFault fault : kAllCardFaults) {
        SCOPED_TRACE(static_cast<int>(fault));
        VirtualCard faulty(CardPreset::Typical);
        VirtualCard healthy(CardPreset::Typical);
        faulty.setFault(fault);
        EXPECT_TRUE(faulty.hasFault(fault));
        EXPECT_FALSE(healthy.hasFault(fault));
        for (CardFault other : kAllCardFaults)
            if (other != fault) {
                EXPECT_FALSE(faulty.hasFault(other));
            }
        // The healthy card's answer still equals its held state, which shows that a fault belongs
        // to one card and is not shared.
        EXPECT_TRUE(sameBytes(healthy.answer(), healthy.state()));
        faulty.setFault(fault, false);
        EXPECT_FALSE(faulty.hasFault(fault));
        // Matters for the refusing fault, whose effect the comparison of answers alone would not
        // reveal.
        EXPECT_TRUE(faulty.open());
        EXPECT_TRUE(sameBytes(faulty.answer(), faulty.state())) << "clean again once off";
    }
}

TEST(CardFaults, ClearFaultsSwitchesAllOff) {
    VirtualCard card(CardPreset::Typical);
    for (CardFault fault : kAllCardFaults)
        card.setFault(fault);
    card.clearFaults();
    for (CardFault fault : kAllCardFaults)
        EXPECT_FALSE(card.hasFault(fault));
}

TEST(CardFaults, RefuseOpen) {
    VirtualCard card(CardPreset::Typical);
    EXPECT_TRUE(card.open());
    card.setFault(CardFault::RefuseOpen);
    EXPECT_FALSE(card.open());
    card.setFault(CardFault::RefuseOpen, false);
    EXPECT_TRUE(card.open());
}

TEST(CardFaults, FailedReadLeavesTheBufferAsItWas) {
    VirtualCard card(CardPreset::Typical);
    card.setFault(CardFault::FailRead);
    MixerState s = filled(0x44);
    uint32_t returned = 7;
    EXPECT_EQ(read(card, s, &returned), CardStatus::DeviceFailure);
    // The count is reset even though the read failed, so a stale 7 can't be mistaken for a length.
    EXPECT_EQ(returned, 0u);
    EXPECT_TRUE(sameBytes(s, filled(0x44)));
    MixerState record = card.state();
    EXPECT_EQ(write(card, record), CardStatus::Success) << "writes still work";
    card.setFault(CardFault::FailRead, false);
    EXPECT_EQ(read(card, s), CardStatus::Success);
}

TEST(CardFaults, FailedWriteKeepsTheCardsState) {
    VirtualCard card(CardPreset::OneFader);
    card.setFault(CardFault::FailWrite);
    MixerState handed = card.state();
    handed.output.channels[0].faders[0].value = -900;
    // A separate copy allows two checks: the failed write left the buffer alone, and the log holds
    // the record as it was sent.
    MixerState buffer = handed;
    EXPECT_EQ(write(card, buffer), CardStatus::DeviceFailure);
    EXPECT_TRUE(sameBytes(card.state(), presetState(CardPreset::OneFader)));
    EXPECT_TRUE(sameBytes(buffer, handed));
    EXPECT_TRUE(sameBytes(card.requests().back().handed, handed)) << "logged as it arrived";
    EXPECT_EQ(card.requests().back().status, CardStatus::DeviceFailure);
    card.setFault(CardFault::FailWrite, false);
    // The same buffer can simply be sent again, because the failure changed neither it nor the
    // card.
    EXPECT_EQ(write(card, buffer), CardStatus::Success);
    EXPECT_EQ(card.state().output.channels[0].faders[0].value, -900);
}

TEST(CardFaults, InvalidRecordKeepsWhatDoesNotMakeItValid) {
    for (CardPreset preset : kAllCardPresets) {
        SCOPED_TRACE(cardPresetName(preset));
        VirtualCard card(preset);
        card.setFault(CardFault::InvalidRecord);
        MixerState s = readBack(card);
        EXPECT_FALSE(mixerrecord::describesSomething(s));
        // Only what makes the record count as valid is taken away; channel data and sync names
        // must still match byte for byte, so stale details remain in a record that describes
        // nothing.
        EXPECT_EQ(
            std::memcmp(s.output.channels, card.state().output.channels, sizeof s.output.channels),
            0);
        EXPECT_EQ(std::memcmp(s.sync.names, card.state().sync.names, sizeof s.sync.names), 0);
        EXPECT_TRUE(sameBytes(card.state(), presetState(preset)));
    }
}

TEST(CardFaults, InvalidRecordWinsOverCountsAboveTheLimit) {
    VirtualCard card(CardPreset::Typical);
    // Raised counts would on their own make the record look as if it described something, so this
    // settles which fault prevails when both are on.
    card.setFault(CardFault::CountsAboveLimit);
    card.setFault(CardFault::InvalidRecord);
    EXPECT_FALSE(mixerrecord::describesSomething(readBack(card)));
}

// Each hostile answer, checked by the property a defensive reader must cope with.
TEST(CardFaults, HostileAnswers) {
    struct Case {
        CardFault fault;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*holds)(const MixerState&);
    };
    const Case cases[] = {
        {CardFault::CountsAboveLimit,
         [](const MixerState& s) {
             // Checks all eight slots whatever the count says, so the fault has to distort unused
             // channels too, even on an empty card.
             for (auto member : kGroups) {
                 if ((s.*member).channelCount <= mixerrecord::kSlots)
                     return false;
                 for (const MixerChannel& channel : (s.*member).channels)
                     if (channel.faderCount <= mixerrecord::kSlots)
                         return false;
             }
             return s.sync.count > mixerrecord::kSlots;
         }},
        {CardFault::CountsBelowLimit,
         [](const MixerState& s) {
             // The limit is -1 and not 0 because -1 has a meaning of its own as a fader count; a
             // hostile value has to be lower still.
             for (auto member : kGroups) {
                 if ((s.*member).channelCount >= -1)
                     return false;
                 for (const MixerChannel& channel : (s.*member).channels)
                     if (channel.faderCount >= -1)
                         return false;
             }
             return s.sync.count < -1;
         }},
        {CardFault::UnterminatedNames,
         [](const MixerState& s) {
             // A single zero byte anywhere in a field would end the text, so the whole width is
             // searched.
             for (auto member : kGroups)
                 for (const MixerChannel& channel : (s.*member).channels)
                     if (std::memchr(channel.name, 0, sizeof channel.name))
                         return false;
             for (const auto& name : s.sync.names)
                 if (std::memchr(name, 0, sizeof name))
                     return false;
             return true;
         }},
        {CardFault::EmptyRanges,
         [](const MixerState& s) {
             // A minimum equal to the maximum counts as empty as well; only a strictly smaller
             // minimum fails the check.
             for (auto member : kGroups)
                 for (const MixerChannel& channel : (s.*member).channels)
                     for (const FaderLevel& fader : channel.faders)
                         if (fader.min < fader.max)
                             return false;
             return true;
         }},
        {CardFault::UnknownDisplayMode,
         [](const MixerState& s) {
             // The presets use only modes 0 and 1 for groups with channels, so 7 is a value a
             // reader has no layout for.
             for (auto member : kGroups)
                 if ((s.*member).displayMode != 7)
                     return false;
             return true;
         }},
    };
    for (const Case& c : cases) {
        for (CardPreset preset : {CardPreset::Typical, CardPreset::Largest, CardPreset::Empty}) {
            SCOPED_TRACE(std::string(cardPresetName(preset)) + ", fault " +
                         std::to_string(static_cast<int>(c.fault)));
            VirtualCard card(preset);
            card.setFault(c.fault);
            MixerState s = readBack(card);
            EXPECT_TRUE(c.holds(s));
            EXPECT_TRUE(sameBytes(card.state(), presetState(preset))) << "the card stays sane";
            // Hands back the card's undistorted record, so whatever is hostile in the answer was
            // added by the fault and not by the caller.
            MixerState answer = card.state();
            ASSERT_EQ(write(card, answer), CardStatus::Success);
            EXPECT_TRUE(c.holds(answer)) << "the write answer is hostile too";
        }
    }
}

// Text stays readable up to the padding, as a fixed-width field copied whole would look.
TEST(CardFaults, UnterminatedNamesKeepTheirText) {
    VirtualCard card(CardPreset::Typical);
    card.setFault(CardFault::UnterminatedNames);
    MixerState s = readBack(card);
    // The length is given explicitly because there is no terminator to stop at: six characters of
    // text and 58 blanks fill the 64 bytes.
    EXPECT_EQ(std::string(s.sync.names[1], 64), std::string("S/PDIF") + std::string(58, ' '));
    EXPECT_EQ(std::string(s.output.channels[0].name, 7), "Out 1/2");
}

// A program that hands the hostile answer straight back must not poison the card.
TEST(CardFaults, HostileRecordHandedBackLeavesTheDescriptionIntact) {
    VirtualCard card(CardPreset::Typical);
    for (CardFault fault : kAllCardFaults)
        card.setFault(fault);
    // These three faults refuse a call outright. With them off, only the faults that distort the
    // answer remain, and both the read and the write can go through.
    card.setFault(CardFault::RefuseOpen, false);
    card.setFault(CardFault::FailRead, false);
    card.setFault(CardFault::FailWrite, false);
    MixerState hostile = readBack(card);
    ASSERT_EQ(write(card, hostile), CardStatus::Success);
    // Must come before the second read, which would otherwise show distorted answers again instead
    // of what the card holds.
    card.clearFaults();
    MixerState s = readBack(card);
    MixerState typical = presetState(CardPreset::Typical);
    for (auto member : kGroups) {
        EXPECT_EQ((s.*member).channelCount, (typical.*member).channelCount);
        EXPECT_EQ((s.*member).displayMode, (typical.*member).displayMode);
        for (int c = 0; c < 8; ++c) {
            const MixerChannel& channel = (s.*member).channels[c];
            EXPECT_STREQ(channel.name, (typical.*member).channels[c].name);
            EXPECT_EQ(channel.faderCount, (typical.*member).channels[c].faderCount);
            // Levels are controls, so the hostile write may have moved them. They are therefore
            // checked only against their range and not against the preset, for all faders
            // including unused ones.
            for (const FaderLevel& fader : channel.faders) {
                EXPECT_LE(fader.min, fader.value);
                EXPECT_LE(fader.value, fader.max);
            }
        }
    }
    EXPECT_EQ(s.sync.count, 3);
    EXPECT_STREQ(s.sync.names[2], "Word Clock");
}

} // namespace
