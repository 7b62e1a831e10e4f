// The colours of a high-contrast theme. While the user has one on, the toolkit draws with
// the system's colours instead of its palette: each palette entry takes the system colour
// of the part it paints (faces, text, lines, selection), so every line and text keeps the
// theme's contrast. Bitmaps keep their own colours.
#pragma once

#include "base/TRColor.h"

class TRHighContrast {
public:
    static constexpr int kPaletteSize = 15;

    // SystemParametersInfo's high-contrast flag.
    static bool isOn();
    // The GetSysColor index that stands in for a palette entry.
    static int systemColourFor(int paletteIndex);
    // The whole stand-in palette, read from the system now.
    static void palette(TRColor (&out)[kPaletteSize]);
};
