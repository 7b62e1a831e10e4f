/*
 * Renders one mixer record either as lines for a person or as a JSON document for programs. Both
 * walk the sync source, the input monitor and then the groups in kGroups order, and ask
 * CardControls the same questions about what a channel offers. They differ over what is absent:
 * the text says "no Mute" or "no levels", while the JSON leaves out the key or gives an empty
 * list. The record is only read.
 */
#include "ctl/ControlListing.h"

#include "ctl/CardControls.h"
#include "device/MixerRecord.h"

#include <nlohmann/json.hpp>

using namespace cardcontrols;
using namespace mixerrecord;
using Json = nlohmann::ordered_json;

namespace {

std::string rangeText(const FaderLevel& level) {
    if (!hasRange(level))
        return "no range";
    return "from " + std::to_string(level.min) + " to " + std::to_string(level.max);
}

std::vector<std::string> inputMonitorChoices() {
    return {std::begin(kInputMonitorChoices), std::end(kInputMonitorChoices)};
}

} // namespace

std::string ControlListing::text(int card, const std::string& path, const MixerState& state) {
    std::string out = "Card " + std::to_string(card) + ": " + path + "\n";
    const std::vector<std::string> sources = syncSourceNames(state);
    // A card without sync sources gets no line at all; one that has sources but none of them
    // selected gets a line with "none".
    if (!sources.empty()) {
        const int selected = selectedSyncSource(state);
        out +=
            "Sync source: " + (selected < 0 ? std::string("none") : printable(sources[selected])) +
            "  [" + nameList(sources) + "]\n";
    }
    if (state.inputMonitorPresent != 0)
        out += std::string("Input monitor: ") + kInputMonitorChoices[inputMonitorMode(state)] +
               "  [" + nameList(inputMonitorChoices()) + "]\n";
    for (const GroupEntry& entry : kGroups) {
        const MixerGroup& group = state.*entry.member;
        for (int c : channelsWithStrip(group)) {
            const MixerChannel& channel = group.channels[c];
            out += std::string(entry.title) + " " + quoted(channelName(channel)) + ": ";
            out += hasMute(channel) ? std::string("Mute ") + onOff(isMuted(channel)) : "no Mute";
            // Unlike Mute, Gang is left out of the line when the channel does not have it.
            if (hasGang(channel))
                out += std::string(", Gang ") + onOff(isGanged(channel));
            out += "\n";
            // A channel can have used faders and still arrive here, when the card does not offer
            // their levels; the faders are then not listed.
            if (!hasLevels(channel)) {
                out += "    no levels\n";
                continue;
            }
            for (int f = 0; f < usedFaders(channel); ++f)
                out += "    fader " + std::to_string(f + 1) + ": " +
                       std::to_string(channel.faders[f].value) + " (" +
                       rangeText(channel.faders[f]) + ")\n";
        }
    }
    return out;
}

std::string ControlListing::json(int card, const std::string& path, const MixerState& state) {
    // ordered_json keeps keys in the order they are added, so the order of the assignments below
    // is the order in the output.
    Json root;
    root["card"] = card;
    // dump throws on a string that is not valid UTF-8, so the path and the names from the record
    // are converted before they are stored.
    root["path"] = nameToUtf8(path);
    const std::vector<std::string> sources = syncSourceNames(state);
    if (!sources.empty()) {
        Json sync;
        const int selected = selectedSyncSource(state);
        // A default Json is null: the key stays, with null, when no listed source is selected,
        // while a card without sources has no syncSource object at all.
        sync["selected"] = selected < 0 ? Json() : Json(nameToUtf8(sources[selected]));
        sync["sources"] = Json::array();
        for (const std::string& source : sources)
            sync["sources"].push_back(nameToUtf8(source));
        root["syncSource"] = sync;
    }
    if (state.inputMonitorPresent != 0) {
        Json monitor;
        monitor["mode"] = kInputMonitorChoices[inputMonitorMode(state)];
        monitor["choices"] = inputMonitorChoices();
        root["inputMonitor"] = monitor;
    }
    // Made an array at once, because a value that is never filled would print as null instead of
    // [].
    root["groups"] = Json::array();
    for (const GroupEntry& entry : kGroups) {
        const MixerGroup& group = state.*entry.member;
        const std::vector<int> channels = channelsWithStrip(group);
        if (channels.empty())
            continue;
        Json groupJson;
        groupJson["name"] = entry.title;
        groupJson["channels"] = Json::array();
        for (int c : channels) {
            const MixerChannel& channel = group.channels[c];
            Json channelJson;
            channelJson["name"] = nameToUtf8(channelName(channel));
            if (hasMute(channel))
                channelJson["mute"] = isMuted(channel);
            if (hasGang(channel))
                channelJson["gang"] = isGanged(channel);
            channelJson["faders"] = Json::array();
            // hasLevels is part of the loop condition, so a channel without levels keeps its empty
            // faders list.
            for (int f = 0; hasLevels(channel) && f < usedFaders(channel); ++f) {
                const FaderLevel& level = channel.faders[f];
                Json fader;
                fader["fader"] = f + 1;
                fader["level"] = level.value;
                fader["min"] = level.min;
                fader["max"] = level.max;
                // min and max are written whatever they hold, so a reader of the JSON has to look
                // at this flag before using them.
                fader["hasRange"] = hasRange(level);
                channelJson["faders"].push_back(fader);
            }
            groupJson["channels"].push_back(channelJson);
        }
        root["groups"].push_back(groupJson);
    }
    return root.dump(2) + "\n";
}
