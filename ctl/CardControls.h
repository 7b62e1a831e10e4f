// The controls of a card's record in the words of the panel a person looks at: the groups
// by their titles, channels by the names the card gives them, "Mute", "Gang", "fader 1"
// to "fader 8", the sync source by its name and the input-monitor choices. Only what the
// program may change is a control here; everything else in the record describes the card
// and is the card's alone. The record-reading rules come from device/MixerRecord.h.
#pragma once

#include "device/MixerRecord.h"
#include "device/MixerState.h"

#include <string>
#include <vector>

namespace cardcontrols {

using GroupEntry = mixerrecord::GroupField;
using mixerrecord::kGroups;

// The channels of a group that have a strip on the panel, in record order.
std::vector<int> channelsWithStrip(const MixerGroup& group);
bool hasMute(const MixerChannel& channel);
bool hasLevels(const MixerChannel& channel);

std::string channelName(const MixerChannel& channel);
std::vector<std::string> syncSourceNames(const MixerState& state);
// The chosen source among those the card lists, or -1.
int selectedSyncSource(const MixerState& state);

// Case matters first: of two names differing only in case, the exact one is meant.
int findName(const std::vector<std::string>& names, const std::string& wanted);
// "Out 1/2, Out 3/4"
std::string nameList(const std::vector<std::string>& names);
// Text from a card or a file, fit for one line of a message: control characters become
// \xNN, so that no name can break a line or pass for another one.
std::string printable(const std::string& text);
// In double quotes, printable.
std::string quoted(const std::string& text);
const char* onOff(bool on);

// What differs between two records of the same card in its controls, one line each:
// `Output "Out 1/2" fader 1: 0 -> -300`, `Sync source: Internal -> S/PDIF`.
std::vector<std::string> describeChanges(const MixerState& before, const MixerState& after);

// Names travel in JSON as text. The record's names are bytes in no declared encoding, so
// each byte is the character of the same number (ISO 8859-1): every name survives the
// journey exactly. A text with a character above 255 is no name a card can report.
std::string nameToUtf8(const std::string& bytes);
bool nameFromUtf8(const std::string& text, std::string& bytes);

} // namespace cardcontrols
