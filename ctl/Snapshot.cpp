/*
 * Copies the settable controls of a record into a Snapshot, writes that as JSON and puts it back
 * into a record. of fills in only what the card offers, and both toJson and applyTo pass over an
 * optional that is empty. Channels and sync sources are matched by name, not by index, so their
 * order may differ between the two records. applyTo does not stop at something that does not fit:
 * it adds a line to the list it returns and goes on, so the record may end up partly changed.
 */
#include "ctl/Snapshot.h"

#include "ctl/CardControls.h"
#include "device/MixerRecord.h"

#include <nlohmann/json.hpp>

using namespace cardcontrols;
using namespace mixerrecord;
using Json = nlohmann::ordered_json;

Snapshot Snapshot::of(const MixerState& state) {
    Snapshot snapshot;
    const int source = selectedSyncSource(state);
    // With no listed source selected, syncSource stays empty, and applying the snapshot later
    // leaves the card's source alone.
    if (source >= 0)
        snapshot.syncSource = syncSourceNames(state)[source];
    if (state.inputMonitorPresent != 0) {
        snapshot.inputMonitor = inputMonitorMode(state);
        // Under ASIO control the mode does not tell whether the switch is on, so its position is
        // kept separately.
        if (*snapshot.inputMonitor == kInputMonitorAsio)
            snapshot.inputMonitorSwitch = state.inputMonitorOn != 0;
    }
    // The same g indexes kGroups and groups here, in toJson and in applyTo, so the order of
    // kGroups ties each list of channels to its group.
    for (int g = 0; g < 3; ++g) {
        const MixerGroup& group = state.*kGroups[g].member;
        for (int c : channelsWithStrip(group)) {
            const MixerChannel& channel = group.channels[c];
            SnapshotChannel entry;
            entry.name = channelName(channel);
            if (hasMute(channel))
                entry.mute = isMuted(channel);
            if (hasGang(channel))
                entry.gang = isGanged(channel);
            if (hasLevels(channel)) {
                // Makes the list present before a value goes in, which sets this channel apart
                // from one without levels.
                entry.levels.emplace();
                for (int f = 0; f < usedFaders(channel); ++f)
                    entry.levels->push_back(channel.faders[f].value);
            }
            snapshot.groups[g].push_back(entry);
        }
    }
    return snapshot;
}

std::string Snapshot::toJson() const {
    // A name marked known is converted from record bytes. Any other is written unchanged, so it
    // has to be UTF-8 already, or dump throws.
    const auto text = [](const std::string& name, bool known) {
        return known ? nameToUtf8(name) : name;
    };
    Json root;
    root["format"] = kFormat;
    root["version"] = kVersion;
    if (syncSource)
        root["syncSource"] = text(*syncSource, syncSourceKnown);
    if (inputMonitor)
        root["inputMonitor"] = kInputMonitorChoices[*inputMonitor];
    if (inputMonitorSwitch)
        root["inputMonitorSwitch"] = onOff(*inputMonitorSwitch);
    // Starts as an object so that a snapshot without channels gives {} and not null.
    Json groupsJson = Json::object();
    for (int g = 0; g < 3; ++g) {
        if (groups[g].empty())
            continue;
        Json channels = Json::array();
        for (const SnapshotChannel& channel : groups[g]) {
            Json entry;
            entry["channel"] = text(channel.name, channel.known);
            if (channel.mute)
                entry["mute"] = onOff(*channel.mute);
            if (channel.gang)
                entry["gang"] = onOff(*channel.gang);
            if (channel.levels)
                entry["levels"] = *channel.levels;
            channels.push_back(entry);
        }
        groupsJson[kGroups[g].title] = channels;
    }
    root["groups"] = groupsJson;
    return root.dump(2) + "\n";
}

namespace {

void applyChannel(const SnapshotChannel& from, MixerChannel& to, const std::string& where,
                  std::vector<std::string>& notApplied) {
    // Mute, Gang and levels are each tried on their own, so one that the channel lacks does not
    // hold back the others. A control already in the wanted state is not written, which leaves the
    // card's field exactly as it was.
    if (from.mute) {
        if (!hasMute(to))
            notApplied.push_back(where + " Mute: the card offers none for this channel");
        else if (isMuted(to) != *from.mute)
            to.muteOn = *from.mute ? 1 : 0;
    }
    if (from.gang) {
        if (!hasGang(to))
            notApplied.push_back(where + " Gang: the channel has only one fader");
        else if (isGanged(to) != *from.gang)
            to.gangOff = *from.gang ? 0 : 1;
    }
    if (!from.levels)
        return;
    if (!hasLevels(to)) {
        notApplied.push_back(where + " levels: the channel carries none");
        return;
    }
    const std::vector<int16_t>& levels = *from.levels;
    const int faders = usedFaders(to);
    // Stops at the shorter of the two lists: three levels for a two-fader channel set two faders,
    // and the difference is reported after the loop.
    for (int f = 0; f < faders && f < static_cast<int>(levels.size()); ++f) {
        FaderLevel& fader = to.faders[f];
        const int16_t level = levels[f];
        // Tested before the range, so a level the fader already has is accepted without a report
        // even where the card gives no range.
        if (level == fader.value)
            continue;
        if (!hasRange(fader) || level < fader.min || level > fader.max) {
            notApplied.push_back(where + " fader " + std::to_string(f + 1) + ": level " +
                                 std::to_string(level) + " is outside its range, " +
                                 (hasRange(fader) ? "from " + std::to_string(fader.min) + " to " +
                                                        std::to_string(fader.max)
                                                  : std::string("which the card leaves empty")));
            // Skips this fader only. The others still get their levels, whether or not the channel
            // is ganged, while ChangeWords sets all the ganged faders or none.
            continue;
        }
        fader.value = level;
    }
    if (static_cast<int>(levels.size()) != faders)
        notApplied.push_back(where + ": the snapshot has " + std::to_string(levels.size()) +
                             " levels for the channel's " + std::to_string(faders) +
                             (faders == 1 ? " fader" : " faders"));
}

} // namespace

std::vector<std::string> Snapshot::applyTo(MixerState& state) const {
    std::vector<std::string> notApplied;
    if (syncSource) {
        const std::vector<std::string> names = syncSourceNames(state);
        int index = -1;
        // syncSourceKnown is part of the condition, so an unknown name is never compared and ends
        // up in the report. The comparison is exact, without the case-blind second pass of
        // findName.
        for (size_t i = 0; syncSourceKnown && i < names.size(); ++i)
            if (names[i] == *syncSource)
                index = static_cast<int>(i);
        if (names.empty())
            notApplied.push_back("Sync source: this card has none");
        else if (index < 0)
            notApplied.push_back("Sync source " + quoted(*syncSource) +
                                 ": not one of this card's (" + nameList(names) + ")");
        else if (selectedSyncSource(state) != index)
            state.sync.selectedMask = maskOf(index);
    }
    if (inputMonitor) {
        if (state.inputMonitorPresent == 0) {
            notApplied.push_back("Input monitor: this card has no input-monitor switch");
        } else {
            if (inputMonitorMode(state) != *inputMonitor)
                setInputMonitorMode(state, *inputMonitor);
            // Comes after the mode, so that a switch position kept in the snapshot has the last
            // word on inputMonitorOn.
            if (inputMonitorSwitch && (state.inputMonitorOn != 0) != *inputMonitorSwitch)
                state.inputMonitorOn = *inputMonitorSwitch ? 1 : 0;
        }
    }
    for (int g = 0; g < 3; ++g) {
        MixerGroup& group = state.*kGroups[g].member;
        const std::vector<int> channels = channelsWithStrip(group);
        // One flag for each strip, in step with channels. If the card has two channels of the same
        // name, the first entry with that name takes the first, the second takes the other, and a
        // third is reported as having no channel.
        std::vector<bool> taken(channels.size(), false);
        for (const SnapshotChannel& entry : groups[g]) {
            const std::string where = std::string(kGroups[g].title) + " " + quoted(entry.name);
            // Of several channels with one name, the first not yet taken: the n-th of that
            // name in the snapshot is the n-th on the card.
            int match = -1;
            // The loop ends at the first match, and does not start for an entry whose name is not
            // known.
            for (size_t i = 0; entry.known && match < 0 && i < channels.size(); ++i)
                if (!taken[i] && channelName(group.channels[channels[i]]) == entry.name)
                    match = static_cast<int>(i);
            if (match < 0) {
                notApplied.push_back(where + ": no such channel on this card");
                continue;
            }
            // Set whatever applyChannel reports, so the next entry of the same name moves on to
            // the next channel.
            taken[match] = true;
            applyChannel(entry, group.channels[channels[match]], where, notApplied);
        }
    }
    return notApplied;
}
