// The colours of a high-contrast theme. While the user has one on, the toolkit draws with
// the system's colours instead of its own: each colour role takes the system colour of the
// part it paints (faces, text, edges, selection), so every line and text keeps the theme's
// contrast. Bitmaps keep their own colours.
#pragma once

#include "gui/TRPalette.h"

class TRHighContrast {
public:
    // SystemParametersInfo's high-contrast flag.
    static bool isOn();
    // The GetSysColor index that a role takes; a role outside the list takes the
    // background's.
    static int systemColourFor(TRColorRole role);
    // Every role read from the system now.
    static TRPalette palette();
};
