// What a card was handed, in the words of the panel a person looks at: "Output / Out 1/2,
// fader 1: 0 -> -298", "Sync source: Internal -> S/PDIF". Only what the panel lets a person
// change is named; any other byte that changed is counted, so nothing goes unreported.
#pragma once

#include "device/MixerState.h"

#include <string>
#include <vector>

std::vector<std::string> describeRecordChanges(const MixerState& before, const MixerState& after);

// A name field of the record as text: up to its NUL, and never past its 64 bytes.
std::string recordName(const char (&field)[64]);
