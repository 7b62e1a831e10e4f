// What `show` prints: every control of a card in words, as the panel names them, or the
// same as JSON for programs. Levels are in the driver's own units, with each fader's range.
#pragma once

#include "device/MixerState.h"

#include <string>

class ControlListing {
public:
    // card is the number `list` gives it; path its device path.
    static std::string text(int card, const std::string& path, const MixerState& state);
    static std::string json(int card, const std::string& path, const MixerState& state);
};
