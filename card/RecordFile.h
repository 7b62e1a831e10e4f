// A card's record kept in a file: its 3540 bytes as the driver holds them, nothing before
// or after. The virtual card under Wine starts from such a file, and the simulated desktop's
// card can load the same one, so that both show the same card.
#pragma once

#include "device/MixerState.h"

#include <optional>
#include <string>

// Nothing when the file cannot be read or does not hold exactly one record.
std::optional<MixerState> loadRecordFile(const std::string& path);

bool saveRecordFile(const MixerState& state, const std::string& path);
