/*
 * Translates between mixer records and the words a person reads: which channels and controls count
 * as present, what they are called and how two records differ. Callers pick channels with
 * channelsWithStrip and ask hasMute or hasLevels before they use the matching fields. Names stay
 * raw bytes inside the program; printable and quoted prepare them for a message, nameToUtf8 and
 * nameFromUtf8 for JSON. The functions keep no state between calls.
 */
#include "ctl/CardControls.h"

#include "device/MixerRecord.h"

#include <strings.h>

using namespace mixerrecord;

namespace cardcontrols {

// The result holds indexes into group.channels, not positions among the strips: if channels 0 and
// 2 have used faders and channel 1 has none, it is {0, 2}.
std::vector<int> channelsWithStrip(const MixerGroup& group) {
    std::vector<int> channels;
    for (int c = 0; c < usedChannels(group); ++c)
        if (usedFaders(group.channels[c]) > 0)
            channels.push_back(c);
    return channels;
}

bool hasMute(const MixerChannel& channel) {
    // The card's flag alone is not enough: a channel without used faders has no strip, so its flag
    // is ignored.
    return usedFaders(channel) > 0 && channel.muteAvailable != 0;
}

bool hasLevels(const MixerChannel& channel) {
    return usedFaders(channel) > 0 && channel.levelAvailable != 0;
}

std::string channelName(const MixerChannel& channel) {
    return FieldText(channel.name).text();
}

std::vector<std::string> syncSourceNames(const MixerState& state) {
    std::vector<std::string> names;
    for (int i = 0; i < usedSyncSources(state.sync); ++i)
        names.emplace_back(FieldText(state.sync.names[i]).text());
    return names;
}

int selectedSyncSource(const MixerState& state) {
    const int index = maskIndex(state.sync.selectedMask);
    // An index at or past the used sources becomes -1, so a result of 0 or more can be used
    // directly on the list from syncSourceNames.
    return index < usedSyncSources(state.sync) ? index : -1;
}

// Two passes let an exact match late in the list win over a case-blind one before it: with "out"
// and "Out" in the list, "Out" gives 1 and "OUT" gives 0. Within a pass the first match wins.
int findName(const std::vector<std::string>& names, const std::string& wanted) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted)
            return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), wanted.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

std::string nameList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + printable(name);
    return list;
}

std::string printable(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string line;
    // Unsigned, because a plain char may be negative from 0x80 up; it would then count as a
    // control character and give a wrong index into kHex.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            line += "\\x";
            // The high four bits give the first digit and the low four the second, so a line feed,
            // 0x0A, becomes \x0a.
            line += kHex[c >> 4];
            line += kHex[c & 15];
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

std::string quoted(const std::string& text) {
    return "\"" + printable(text) + "\"";
}

const char* onOff(bool on) {
    return on ? "on" : "off";
}

namespace {

std::string sourceName(const MixerState& state, int index) {
    // A negative index means no source and has to be caught before the list is indexed.
    return index < 0 ? "none" : printable(syncSourceNames(state)[index]);
}

void describeGroup(const GroupEntry& entry, const MixerState& before, const MixerState& after,
                   std::vector<std::string>& lines) {
    const MixerGroup& was = before.*entry.member;
    const MixerGroup& is = after.*entry.member;
    // The later record decides which strips and controls are compared; the earlier one only
    // supplies the old values at the same channel index.
    for (int c : channelsWithStrip(is)) {
        const MixerChannel& from = was.channels[c];
        const MixerChannel& to = is.channels[c];
        const std::string prefix = std::string(entry.title) + " " + quoted(channelName(to));
        if (hasMute(to) && isMuted(from) != isMuted(to))
            lines.push_back(prefix + " Mute: " + onOff(isMuted(from)) + " -> " +
                            onOff(isMuted(to)));
        if (hasGang(to) && isGanged(from) != isGanged(to))
            lines.push_back(prefix + " Gang: " + onOff(isGanged(from)) + " -> " +
                            onOff(isGanged(to)));
        // Skips the faders only. Mute and Gang are compared before this, since neither depends on
        // the channel having levels.
        if (!hasLevels(to))
            continue;
        for (int f = 0; f < usedFaders(to); ++f)
            if (from.faders[f].value != to.faders[f].value)
                lines.push_back(prefix + " fader " + std::to_string(f + 1) + ": " +
                                std::to_string(from.faders[f].value) + " -> " +
                                std::to_string(to.faders[f].value));
    }
}

} // namespace

std::vector<std::string> describeChanges(const MixerState& before, const MixerState& after) {
    std::vector<std::string> lines;
    if (usedSyncSources(after.sync) > 0 && selectedSyncSource(before) != selectedSyncSource(after))
        lines.push_back("Sync source: " + sourceName(after, selectedSyncSource(before)) + " -> " +
                        sourceName(after, selectedSyncSource(after)));
    if (after.inputMonitorPresent != 0) {
        // The mode is compared first. The switch gets a line of its own only when both records are
        // under ASIO control, because the mode is then the same whether the switch is on or off.
        const int from = inputMonitorMode(before);
        const int to = inputMonitorMode(after);
        if (from != to)
            lines.push_back(std::string("Input monitor: ") + kInputMonitorChoices[from] + " -> " +
                            kInputMonitorChoices[to]);
        else if (to == kInputMonitorAsio &&
                 (before.inputMonitorOn != 0) != (after.inputMonitorOn != 0))
            lines.push_back(std::string("Input monitor switch under ASIO control: ") +
                            onOff(before.inputMonitorOn != 0) + " -> " +
                            onOff(after.inputMonitorOn != 0));
    }
    for (const GroupEntry& entry : kGroups)
        describeGroup(entry, before, after, lines);
    return lines;
}

std::string nameToUtf8(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            // The top two bits of the byte go into the lead and the low six into the trail: 0xE9
            // becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

bool nameFromUtf8(const std::string& text, std::string& bytes) {
    // Emptied first and filled along the way, so after a false return bytes holds the characters
    // before the refused one.
    bytes.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
            continue;
        }
        // Two-byte sequences from C2 to C3 are the characters 128 to 255; anything else
        // is a character no record name holds.
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= text.size())
            return false;
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if ((trail & 0xC0) != 0x80)
            return false;
        // Reverses nameToUtf8: lead 0xC3 leaves 3, shifted to 0xC0, and trail 0xA9 leaves 0x29,
        // which together make 0xE9.
        bytes += static_cast<char>(((lead & 0x03) << 6) | (trail & 0x3F));
        // Steps over the trail byte, on top of the loop's own step.
        ++i;
    }
    return true;
}

} // namespace cardcontrols
