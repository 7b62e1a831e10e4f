// The colours the controls paint with, named by what they are for rather than by where
// they sit in the resource store's colour table. The dialog fills one from its store when
// it is made and hands it to every painter; a control asks for a role, never for a table
// entry, so a palette of other colours (the system's, for high contrast) changes every
// control at once.
#pragma once

#include "base/TRColor.h"

class TRResourceStore;

enum class TRColorRole : int {
    Background,       // the dialog behind its widgets
    Face,             // the surface of buttons, faders, selectors, popups, scroll thumbs
    Light,            // the light edge of a bevel
    Shadow,           // the dark edge of a bevel; the outline of a selector's text field
    Field,            // a selector's text field; a check box while it is held down
    Text,             // captions, items, check marks, arrows, tick marks
    DisabledText,     // the same on a disabled control
    Selection,        // the highlighted row of an open list
    SelectedText,     // the text on that row
    Frame,            // the focus outline
    Knob,             // a fader's knob at rest
    KnobGrabbed,      // a fader's knob while it is dragged
    Track,            // the trough of a scroll bar
    GrooveShadow,     // a fader groove's outer edge, left and top
    GrooveHighlight,  // its outer edge, right and bottom
    GrooveDarkShadow, // its inner edge, left and top
    GrooveLight,      // its inner edge, right and bottom
};

class TRPalette {
public:
    static constexpr int kRoleCount = static_cast<int>(TRColorRole::GrooveLight) + 1;

    // Every role black until filled.
    TRPalette() = default;
    explicit TRPalette(const TRResourceStore& store) { fill(store); }

    // Each role takes its entry of the store's colour table.
    void fill(const TRResourceStore& store);
    // The entry of the store's colour table that a role is filled from.
    static int storeIndex(TRColorRole role);

    // A role outside the list reads as the background.
    const TRColor& color(TRColorRole role) const { return colors_[slot(role)]; }
    void set(TRColorRole role, const TRColor& c) { colors_[slot(role)] = c; }

    bool operator==(const TRPalette& o) const;
    bool operator!=(const TRPalette& o) const { return !(*this == o); }

private:
    static int slot(TRColorRole role) {
        const int i = static_cast<int>(role);
        return i >= 0 && i < kRoleCount ? i : 0;
    }

    TRColor colors_[kRoleCount];
};
