/*
 * Names the field of a MixerState that holds a given byte, and lists how two records differ in
 * terms of those fields. fieldOf finds the section around the offset and passes the rest down
 * through group, channel and fader, while the name prefix and the base grow on the way. The Field
 * that comes back is measured from the start of the whole record. recordDifferences walks the
 * record with it, so the tables and the offset arithmetic must follow the layout of the
 * structures.
 */
#include "RecordFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace testsupport {

namespace {

// Number fields are compared as a whole, Text and Bytes one byte at a time. Those two part only in
// fieldAt, which adds an index to text.
enum class Kind { Number, Text, Bytes };

struct Field {
    std::string name;
    std::size_t start = 0; // offset of its first byte in the record
    std::size_t size = 1;
    Kind kind = Kind::Bytes;
};

// One field of a structure; the tables below cover their structures without a gap.
struct Part {
    // Counted from the start of the structure that the table describes, unlike Field::start;
    // partAt adds the base.
    std::size_t offset;
    std::size_t size;
    const char* name;
    Kind kind;
};

// The faders array is not listed, as channelField computes its entries.
const Part kChannelParts[] = {
    {offsetof(MixerChannel, name), sizeof MixerChannel::name, "name", Kind::Text},
    {offsetof(MixerChannel, faderCount), 2, "faderCount", Kind::Number},
    {offsetof(MixerChannel, muteAvailable), 1, "muteAvailable", Kind::Number},
    {offsetof(MixerChannel, reserved67), 3, "reserved", Kind::Bytes},
    {offsetof(MixerChannel, muteOn), 1, "muteOn", Kind::Number},
    {offsetof(MixerChannel, levelAvailable), 1, "levelAvailable", Kind::Number},
    {offsetof(MixerChannel, gangOff), 1, "gangOff", Kind::Number},
    {offsetof(MixerChannel, reserved73), 3, "reserved", Kind::Bytes},
};

const Part kGroupParts[] = {
    {offsetof(MixerGroup, channelCount), 4, "channelCount", Kind::Number},
    {offsetof(MixerGroup, displayMode), 4, "displayMode", Kind::Number},
    {offsetof(MixerGroup, reserved8), 2, "reserved", Kind::Bytes},
    {offsetof(MixerGroup, selectedMask), 1, "selectedMask", Kind::Number},
    {offsetof(MixerGroup, reserved11), 1, "reserved", Kind::Bytes},
};

const Part kSyncParts[] = {
    {offsetof(MixerSync, count), 4, "count", Kind::Number},
    {offsetof(MixerSync, selectedMask), 1, "selectedMask", Kind::Number},
    {offsetof(MixerSync, reserved), 3, "reserved", Kind::Bytes},
};

// The fields of MixerState outside the three groups and sync. Their offsets already count from the
// start of the record, so fieldOf passes a base of 0.
const Part kTailParts[] = {
    {offsetof(MixerState, inputMonitorPresent), 1, "inputMonitorPresent", Kind::Number},
    {offsetof(MixerState, inputMonitorAsio), 1, "inputMonitorAsio", Kind::Number},
    {offsetof(MixerState, inputMonitorOn), 1, "inputMonitorOn", Kind::Number},
    {offsetof(MixerState, reserved3535), 2, "reserved", Kind::Bytes},
    {offsetof(MixerState, writeMark), 1, "writeMark", Kind::Number},
    {offsetof(MixerState, reserved3538), 2, "reserved", Kind::Bytes},
};

// The field of parts that holds the byte at (relative to the structure at base).
template <std::size_t N>
Field partAt(const Part (&parts)[N], const std::string& prefix, std::size_t base, std::size_t at) {
    for (const Part& p : parts)
        if (at >= p.offset && at < p.offset + p.size)
            return {prefix + p.name, base + p.offset, p.size, p.kind};
    // A byte that no entry covers becomes a field of one byte, so a walk over the record still
    // moves forward.
    return {prefix + "?", base + at, 1, Kind::Bytes};
}

std::string indexed(const std::string& name, std::size_t index) {
    return name + "[" + std::to_string(index) + "]";
}

Field channelField(const std::string& prefix, std::size_t base, std::size_t at) {
    const std::size_t faders = offsetof(MixerChannel, faders);
    if (at < faders)
        return partAt(kChannelParts, prefix, base, at);
    const std::size_t fader = (at - faders) / sizeof(FaderLevel);
    // The operators run from left to right: remainder first, then the division. With a FaderLevel
    // of 6 bytes, byte 9 of the array lies in fader 1, 3 bytes in, which is part 1:
    // "faders[1].value", starting at byte 8.
    const std::size_t part = (at - faders) % sizeof(FaderLevel) / sizeof(int16_t);
    const char* const parts[] = {"min", "value", "max"};
    return {indexed(prefix + "faders", fader) + "." + parts[part],
            base + faders + fader * sizeof(FaderLevel) + part * sizeof(int16_t), sizeof(int16_t),
            Kind::Number};
}

Field groupField(const std::string& prefix, std::size_t base, std::size_t at) {
    const std::size_t channels = offsetof(MixerGroup, channels);
    if (at < channels)
        return partAt(kGroupParts, prefix, base, at);
    const std::size_t c = (at - channels) / sizeof(MixerChannel);
    // The base grows by as much as the offset shrinks, so the field's start stays absolute.
    // Channel 2 of the output group passes on the prefix "output.channels[2].".
    return channelField(indexed(prefix + "channels", c) + ".",
                        base + channels + c * sizeof(MixerChannel),
                        (at - channels) % sizeof(MixerChannel));
}

Field syncField(std::size_t base, std::size_t at) {
    const std::size_t names = offsetof(MixerSync, names);
    // Bytes on either side of the names array belong to the table; only those inside it are
    // divided into name slots.
    if (at < names || at >= names + sizeof MixerSync::names)
        return partAt(kSyncParts, "sync.", base, at);
    const std::size_t i = (at - names) / sizeof MixerSync::names[0];
    return {indexed("sync.names", i), base + names + i * sizeof MixerSync::names[0],
            sizeof MixerSync::names[0], Kind::Text};
}

Field fieldOf(std::size_t offset) {
    const struct {
        std::size_t offset;
        const char* prefix;
    } groups[] = {{offsetof(MixerState, output), "output."},
                  {offsetof(MixerState, input), "input."},
                  {offsetof(MixerState, monitor), "monitor."}};
    for (const auto& g : groups)
        if (offset >= g.offset && offset < g.offset + sizeof(MixerGroup))
            return groupField(g.prefix, g.offset, offset - g.offset);
    const std::size_t sync = offsetof(MixerState, sync);
    if (offset >= sync && offset < sync + sizeof(MixerSync))
        return syncField(sync, offset - sync);
    // Tested before the tail table, which would call such an offset "?".
    if (offset >= sizeof(MixerState))
        return {"past the record", offset, 1, Kind::Bytes};
    return partAt(kTailParts, "", 0, offset);
}

// The value of a number field as its type reads it (the record is little-endian, as
// every target of the program is).
long long numberAt(const unsigned char* bytes, std::size_t size) {
    if (size == sizeof(int16_t)) {
        int16_t v;
        // Copied out with memcpy because the bytes need not be aligned for the type.
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    if (size == sizeof(int32_t)) {
        int32_t v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    // A single byte is read as unsigned, so FF gives 255, while FF FF in a two-byte field gives
    // -1.
    return *bytes;
}

} // namespace

std::string fieldAt(std::size_t offset) {
    const Field f = fieldOf(offset);
    // Byte 3 of a text field called "name" gives "name[3]". Number and reserved fields come back
    // without an index, whichever of their bytes was asked for.
    return f.kind == Kind::Text ? indexed(f.name, offset - f.start) : f.name;
}

std::vector<std::string> recordDifferences(const MixerState& from, const MixerState& to) {
    const auto* a = reinterpret_cast<const unsigned char*>(&from);
    const auto* b = reinterpret_cast<const unsigned char*>(&to);
    std::vector<std::string> lines;
    // The loop header has no increment: a number advances i past its end, any other field by one
    // byte.
    for (std::size_t i = 0; i < sizeof(MixerState);) {
        const Field f = fieldOf(i);
        if (f.kind == Kind::Number) {
            // Comparing the whole field gives one line a number: going from 255 to 256 changes two
            // bytes but reads "255 -> 256".
            if (std::memcmp(a + f.start, b + f.start, f.size) != 0)
                lines.push_back(f.name + ": " + std::to_string(numberAt(a + f.start, f.size)) +
                                " -> " + std::to_string(numberAt(b + f.start, f.size)));
            i = f.start + f.size;
            continue;
        }
        // Bytes are printed as numbers, text included: an 'A' that became 'B' at the start of a
        // name reads "name[0]: 65 -> 66", after its prefix.
        if (a[i] != b[i])
            lines.push_back(indexed(f.name, i - f.start) + ": " + std::to_string(a[i]) + " -> " +
                            std::to_string(b[i]));
        ++i;
    }
    return lines;
}

void expectSameRecord(const MixerState& actual, const MixerState& expected, const char* file,
                      int line) {
    // The arguments swap places here, so that the arrow in each line runs from expected to actual.
    const std::vector<std::string> lines = recordDifferences(expected, actual);
    if (lines.empty())
        return;
    std::string text;
    for (const std::string& l : lines)
        text += "\n    " + l;
    // Reports the failure at the file and line passed in, so it points at the calling test and not
    // at this helper.
    ADD_FAILURE_AT(file, line) << lines.size()
                               << " fields of the record differ (expected -> actual):" << text;
}

} // namespace testsupport
