#include "gui/TRHighContrast.h"

#include "platform/win32.h"

bool TRHighContrast::isOn() {
    HIGHCONTRASTA info{};
    info.cbSize = sizeof info;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof info, &info, 0) &&
           (info.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

int TRHighContrast::systemColourFor(int paletteIndex) {
    // Entry 1 is both the light edge of a bevel and the white of a text field, and a field
    // shows text: it takes the window colour, so that the text stays readable; the dark
    // edge (entry 2) then carries the outline in the text colour. Lines that are only
    // shading (the fader's groove) take the text colour as well, or a dark theme would
    // lose them.
    static const int kSystem[kPaletteSize] = {
        COLOR_BTNFACE,       // 0 faces and the dialog's background
        COLOR_WINDOW,        // 1 text fields; the light edge of bevels
        COLOR_BTNTEXT,       // 2 the dark edge of bevels, field outlines
        COLOR_BTNTEXT,       // 3 text, tick marks, check marks
        COLOR_GRAYTEXT,      // 4 text of what is disabled
        COLOR_HIGHLIGHT,     // 5 the chosen row of a list, a knob being dragged
        COLOR_BTNSHADOW,     // 6 knobs, the scroll bar's track
        COLOR_HIGHLIGHTTEXT, // 7 text on the chosen row
        COLOR_WINDOWTEXT,    // 8
        COLOR_WINDOWTEXT,    // 9 the focus outline
        COLOR_BTNTEXT,       // 10
        COLOR_BTNTEXT,       // 11 to 14: the fader's groove
        COLOR_BTNTEXT,       // 12
        COLOR_BTNTEXT,       // 13
        COLOR_BTNTEXT,       // 14
    };
    return kSystem[paletteIndex >= 0 && paletteIndex < kPaletteSize ? paletteIndex : 0];
}

void TRHighContrast::palette(TRColor (&out)[kPaletteSize]) {
    for (int i = 0; i < kPaletteSize; ++i) {
        const COLORREF c = GetSysColor(systemColourFor(i));
        out[i].set(GetRValue(c), GetGValue(c), GetBValue(c));
    }
}
