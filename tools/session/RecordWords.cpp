/*
 * Compares two mixer records and puts the differences into lines of text. Each field that can be
 * named is compared, gets a line if it differs, and is marked in a map with one flag per byte of
 * the record. A final pass over the raw bytes counts the differences outside the marked fields. A
 * field that gains its own line must therefore be marked with cover() too, or its change is
 * reported twice.
 */
#include "tools/session/RecordWords.h"

#include "device/MixerRecord.h"

#include <cstddef>
#include <cstring>

using namespace mixerrecord;

namespace {

const char* onOff(bool on) {
    return on ? "on" : "off";
}

const char* inputMonitorWords(const MixerState& s) {
    return kInputMonitorChoices[inputMonitorMode(s)];
}

std::string channelName(const MixerGroup& group, int index) {
    // An index below 0, from a mask that selects nothing, or past the used channels gives "none"
    // instead of reading a name that is not in use.
    return index >= 0 && index < usedChannels(group) ? recordName(group.channels[index].name)
                                                     : "none";
}

// Marks the bytes of a field as spoken for.
void cover(std::vector<bool>& covered, const void* field, const MixerState& record, size_t size) {
    // The field's offset comes from its address, so it must lie inside the very record passed in.
    // That is why callers pass fields of the after record, never of the before record.
    const size_t at =
        static_cast<const unsigned char*>(field) - reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < size; ++i)
        covered[at + i] = true;
}

void describeGroup(const char* title, const MixerGroup& before, const MixerGroup& after,
                   const MixerState& record, std::vector<bool>& covered,
                   std::vector<std::string>& lines) {
    if (before.displayMode == 0 && before.selectedMask != after.selectedMask)
        lines.push_back(std::string(title) + ": shows " +
                        channelName(after, maskIndex(before.selectedMask)) + " -> " +
                        channelName(after, maskIndex(after.selectedMask)));
    // The selection is named only when the group shows one channel at a time. In another display
    // mode it stays unmarked, and a change to it is counted with the other bytes.
    if (before.displayMode == 0)
        cover(covered, &after.selectedMask, record, 1);
    // Channels are paired by index, and both their number and their names come from the after
    // record.
    for (int c = 0; c < usedChannels(after); ++c) {
        const MixerChannel& was = before.channels[c];
        const MixerChannel& is = after.channels[c];
        const std::string prefix = std::string(title) + " / " + recordName(is.name);
        for (int f = 0; f < usedFaders(is); ++f) {
            if (was.faders[f].value != is.faders[f].value)
                lines.push_back(prefix + ", fader " + std::to_string(f + 1) + ": " +
                                std::to_string(was.faders[f].value) + " -> " +
                                std::to_string(is.faders[f].value));
            // Marked whether or not the value changed, since the final count looks only at bytes
            // that differ.
            cover(covered, &is.faders[f].value, record, sizeof is.faders[f].value);
        }
        if (was.muteOn != is.muteOn)
            lines.push_back(prefix + ", Mute: " + onOff(was.muteOn) + " -> " + onOff(is.muteOn));
        cover(covered, &is.muteOn, record, 1);
        // The record keeps "gang off"; the panel's button says Gang.
        if (was.gangOff != is.gangOff)
            lines.push_back(prefix + ", Gang: " + onOff(!was.gangOff) + " -> " +
                            onOff(!is.gangOff));
        cover(covered, &is.gangOff, record, 1);
    }
}

} // namespace

std::string recordName(const char (&field)[64]) {
    return FieldText(field).text();
}

std::vector<std::string> describeRecordChanges(const MixerState& before, const MixerState& after) {
    std::vector<std::string> lines;
    std::vector<bool> covered(sizeof(MixerState), false);
    describeGroup("Output", before.output, after.output, after, covered, lines);
    describeGroup("Input", before.input, after.input, after, covered, lines);
    describeGroup("Monitor", before.monitor, after.monitor, after, covered, lines);

    if (before.sync.selectedMask != after.sync.selectedMask) {
        auto source = [&after](uint8_t mask) {
            const int i = maskIndex(mask);
            if (i < 0)
                return std::string("none");
            // The mask may point past the sources in use, where no name can be relied on. Index 3
            // with two sources listed reads "source 4 (not one the card lists)".
            if (i >= usedSyncSources(after.sync))
                return "source " + std::to_string(i + 1) + " (not one the card lists)";
            return recordName(after.sync.names[i]);
        };
        lines.push_back("Sync source: " + source(before.sync.selectedMask) + " -> " +
                        source(after.sync.selectedMask));
    }
    cover(covered, &after.sync.selectedMask, after, 1);

    // Two bytes together decide this one choice, so the resulting words are compared and not the
    // bytes.
    if (std::strcmp(inputMonitorWords(before), inputMonitorWords(after)) != 0)
        lines.push_back(std::string("Input monitor: ") + inputMonitorWords(before) + " -> " +
                        inputMonitorWords(after));
    cover(covered, &after.inputMonitorAsio, after, 1);
    cover(covered, &after.inputMonitorOn, after, 1);

    const auto* a = reinterpret_cast<const unsigned char*>(&before);
    const auto* b = reinterpret_cast<const unsigned char*>(&after);
    int others = 0;
    // Adds 1 for each byte that differs and is unmarked; the comparison covers the whole
    // structure, including any padding.
    for (size_t i = 0; i < sizeof(MixerState); ++i)
        others += !covered[i] && a[i] != b[i];
    if (others)
        lines.push_back(std::to_string(others) + (others == 1 ? " other byte" : " other bytes") +
                        " of the record changed");
    return lines;
}
