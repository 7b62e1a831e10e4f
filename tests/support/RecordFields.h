// The driver's record described field by field for messages about records: the name of
// the field a byte belongs to, and the differences between two records by field.
#pragma once

#include "device/MixerState.h"

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

// The dotted name of the field that holds the byte at offset: "output.channelCount",
// "monitor.channels[3].faders[2].value", "sync.reserved"; a byte of a name field comes
// with its index ("sync.names[5][17]", "input.channels[0].name[3]").
std::string fieldAt(std::size_t offset);

// Every field in which to departs from from, one line each, in record order: numbers as
// the field's type reads them ("output.channels[0].faders[1].value: -300 -> 0"), the
// bytes of names and reserved areas one by one ("sync.names[2][5]: 65 -> 0").
std::vector<std::string> recordDifferences(const MixerState& from, const MixerState& to);

// Fails, naming every differing field, unless the two records are the same byte for byte.
void expectSameRecord(const MixerState& actual, const MixerState& expected, const char* file,
                      int line);
#define EXPECT_RECORD(actual, expected)                                                            \
    ::testsupport::expectSameRecord((actual), (expected), __FILE__, __LINE__)

} // namespace testsupport
