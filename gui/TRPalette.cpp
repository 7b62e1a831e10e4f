#include "gui/TRPalette.h"

#include "resources/TRResourceStore.h"

namespace {

// The colour table's entries by role, in the order of TRColorRole. Several roles share an
// entry today; they are separate so that each can be given its own colour.
constexpr int kStoreIndex[TRPalette::kRoleCount] = {
    0,  // Background
    0,  // Face
    1,  // Light
    2,  // Shadow
    1,  // Field
    3,  // Text
    4,  // DisabledText
    5,  // Selection
    7,  // SelectedText
    9,  // Frame
    6,  // Knob
    5,  // KnobGrabbed
    6,  // Track
    12, // GrooveShadow
    14, // GrooveHighlight
    11, // GrooveDarkShadow
    13, // GrooveLight
};

} // namespace

int TRPalette::storeIndex(TRColorRole role) {
    return kStoreIndex[slot(role)];
}

void TRPalette::fill(const TRResourceStore& store) {
    for (int i = 0; i < kRoleCount; ++i)
        colors_[i] = store.colour(storeIndex(static_cast<TRColorRole>(i)));
}

bool TRPalette::operator==(const TRPalette& o) const {
    for (int i = 0; i < kRoleCount; ++i)
        if (colors_[i] != o.colors_[i])
            return false;
    return true;
}
