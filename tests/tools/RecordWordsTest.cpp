// The words for what a card was handed: every change a person can make with the panel is
// named as the panel shows it, and nothing else that changed goes unmentioned.
#include "tools/session/RecordWords.h"

#include "card/VirtualCard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One change to the record and the lines expected for it, in the order they must come; name also
// becomes the last part of the test's name.
struct Change {
    const char* name;
    std::function<void(MixerState&)> change;
    std::vector<std::string> words;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be printed as the
// raw bytes of the struct.
void PrintTo(const Change& c, std::ostream* out) {
    *out << c.name;
}

class RecordWords : public ::testing::TestWithParam<Change> {};

TEST_P(RecordWords, NameTheChangeAsThePanelShowsIt) {
    const MixerState before = presetState(CardPreset::Typical);
    MixerState after = before;
    GetParam().change(after);
    EXPECT_EQ(describeRecordChanges(before, after), GetParam().words);
}

// Selection masks hold one bit per entry: 2 is bit 1 and so the second channel, 4 is bit 2 and so
// the third source, while 0, 3 and 6 do not pick exactly one and read as none. gangOff is
// inverted, so setting it to 1 reads as Gang going from on to off.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordWords,
    ::testing::Values(
        Change{"Nothing", [](MixerState&) {}, {}},
        Change{"Fader",
               [](MixerState& s) { s.output.channels[0].faders[1].value = -296; },
               {"Output / Out 1/2, fader 2: 0 -> -296"}},
        Change{"GangedFaders",
               [](MixerState& s) {
                   s.input.channels[1].faders[0].value = 64;
                   s.input.channels[1].faders[1].value = 64;
               },
               {"Input / In 3/4, fader 1: 100 -> 64", "Input / In 3/4, fader 2: 100 -> 64"}},
        Change{"Mute",
               [](MixerState& s) { s.input.channels[1].muteOn = 0; },
               {"Input / In 3/4, Mute: on -> off"}},
        Change{"Gang",
               [](MixerState& s) { s.output.channels[1].gangOff = 1; },
               {"Output / Out 3/4, Gang: on -> off"}},
        Change{"ShownChannel",
               [](MixerState& s) { s.monitor.selectedMask = 2; },
               {"Monitor: shows Mix to Out 1/2 -> Mix to Out 3/4"}},
        Change{"SyncSource",
               [](MixerState& s) { s.sync.selectedMask = 4; },
               {"Sync source: Internal -> Word Clock"}},
        Change{"SyncSourceNone",
               [](MixerState& s) { s.sync.selectedMask = 0; },
               {"Sync source: Internal -> none"}},
        // Several bits name no source and no channel, as the panel's selectors show them.
        Change{"SyncSourceSeveral",
               [](MixerState& s) { s.sync.selectedMask = 6; },
               {"Sync source: Internal -> none"}},
        Change{"ShownChannelSeveral",
               [](MixerState& s) { s.monitor.selectedMask = 3; },
               {"Monitor: shows Mix to Out 1/2 -> none"}},
        Change{"InputMonitorOff",
               [](MixerState& s) { s.inputMonitorOn = 0; },
               {"Input monitor: on -> off"}},
        Change{"InputMonitorAsio",
               [](MixerState& s) { s.inputMonitorAsio = 1; },
               {"Input monitor: on -> ASIO controlled"}},
        // A level past the channel's faders, and the write mark, are not on the panel.
        Change{"OtherBytes",
               [](MixerState& s) {
                   // 9 alters just the low byte of this 16-bit level, so it counts as one byte and
                   // the write mark makes two.
                   s.output.channels[0].faders[5].value = 9;
                   s.writeMark = 1;
               },
               {"2 other bytes of the record changed"}},
        Change{"OneOtherByte",
               [](MixerState& s) { s.reserved3538[0] = 1; },
               {"1 other byte of the record changed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordName, StopsAtTheFieldsEndWithoutANul) {
    // All 64 bytes are filled, so a search for a NUL would run past the array. The shorter name
    // then puts its NUL at index 7, and the n's left behind it must not appear.
    char field[64];
    std::memset(field, 'n', sizeof field);
    EXPECT_EQ(recordName(field), std::string(64, 'n'));
    std::strcpy(field, "Out 1/2");
    EXPECT_EQ(recordName(field), "Out 1/2");
}

TEST(RecordWordsOfHostileRecords, StayWithinTheRecord) {
    MixerState before{};
    // The record has room for 8 channels of 8 faders, so counts of 99 and 200 must be cut to the
    // arrays; the change in the last fader of the last channel shows that the cut does not go too
    // far.
    before.output.channelCount = 99;
    for (MixerChannel& c : before.output.channels) {
        std::memset(c.name, 'x', sizeof c.name);
        c.faderCount = 200;
    }
    // A negative count lists no source, so bit 7 of the mask can only be given by number, as
    // source 8.
    before.sync.count = -5;
    MixerState after = before;
    after.output.channels[7].faders[7].value = 1;
    after.sync.selectedMask = 0x80;
    const std::vector<std::string> words = describeRecordChanges(before, after);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], "Output / " + std::string(64, 'x') + ", fader 8: 0 -> 1");
    EXPECT_EQ(words[1], "Sync source: none -> source 8 (not one the card lists)");
}

} // namespace
