// The names the record's messages give its fields: a message that named the wrong field
// would send whoever reads a failure to the wrong place.
#include "RecordFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

TEST(FieldAt, NamesEveryPartOfTheRecord) {
    const struct {
        size_t offset;
        const char* field;
    } cases[] = {{0, "output.channelCount"},
                 {1004 + 10, "input.selectedMask"},
                 {12 + 64, "output.channels[0].faderCount"},
                 {12 + 124 * 7 + 76 + 6 * 7 + 5, "output.channels[7].faders[7].max"},
                 {2008, "sync.count"},
                 {2013 + 64 * 7 + 63, "sync.names[7][63]"},
                 {2527, "sync.reserved"},
                 {2528 + 12 + 124 * 3 + 76 + 6 * 2 + 2, "monitor.channels[3].faders[2].value"},
                 {3532, "inputMonitorPresent"},
                 {3537, "writeMark"},
                 {3539, "reserved"}};
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::fieldAt(c.offset), c.field) << "offset " << c.offset;
}

// Numbers are read whole, as their type, wherever in the record they sit; bytes of names
// and reserved areas are told apart by their index.
TEST(RecordDifferences, NameEachChangedFieldWithBothValues) {
    const struct {
        const char* name;
        std::function<void(MixerState&)> change;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing", [](MixerState&) {}, {}},
        {"a negative level",
         [](MixerState& s) { s.output.channels[0].faders[1].value = 0; },
         {"output.channels[0].faders[1].value: -300 -> 0"}},
        {"a count of four bytes",
         [](MixerState& s) { s.monitor.channelCount = 70000; },
         {"monitor.channelCount: 2 -> 70000"}},
        {"a mask",
         [](MixerState& s) { s.sync.selectedMask = 0x80; },
         {"sync.selectedMask: 1 -> 128"}},
        {"a name",
         [](MixerState& s) { std::memcpy(s.sync.names[2], "AB", 2); },
         {"sync.names[2][0]: 0 -> 65", "sync.names[2][1]: 0 -> 66"}},
        {"reserved bytes and the write mark",
         [](MixerState& s) {
             s.input.channels[7].reserved73[2] = 9;
             s.writeMark = 1;
         },
         {"input.channels[7].reserved[2]: 0 -> 9", "writeMark: 0 -> 1"}},
    };
    for (const auto& c : cases) {
        MixerState from{};
        from.output.channels[0].faders[1].value = -300;
        from.monitor.channelCount = 2;
        from.sync.selectedMask = 1;
        MixerState to = from;
        c.change(to);
        EXPECT_EQ(testsupport::recordDifferences(from, to), c.lines) << c.name;
    }
}

} // namespace
