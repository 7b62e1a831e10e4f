#include "gui/TRHighContrast.h"

#include "platform/win32.h"

namespace {

// By role, in the order of TRColorRole. Each role takes the system colour that stands for
// what its own colour table entry stands for: the single-line bevels and the selector's
// outline are drawn in the table's dark shadow, the fader's groove in the four edges of a
// sunken frame. Text lies on faces and on the dialog's background far more than in the
// selector's field, so it takes the button text colour; the focus outline lies on faces
// too.
constexpr int kSystem[TRPalette::kRoleCount] = {
    COLOR_BTNFACE,       // Background
    COLOR_BTNFACE,       // Face
    COLOR_BTNHIGHLIGHT,  // Light
    COLOR_3DDKSHADOW,    // Shadow
    COLOR_WINDOW,        // Field
    COLOR_BTNTEXT,       // Text
    COLOR_GRAYTEXT,      // DisabledText
    COLOR_HIGHLIGHT,     // Selection
    COLOR_HIGHLIGHTTEXT, // SelectedText
    COLOR_BTNTEXT,       // Frame
    COLOR_BTNSHADOW,     // Knob
    COLOR_HIGHLIGHT,     // KnobGrabbed
    COLOR_SCROLLBAR,     // Track
    COLOR_BTNSHADOW,     // GrooveShadow
    COLOR_BTNHIGHLIGHT,  // GrooveHighlight
    COLOR_3DDKSHADOW,    // GrooveDarkShadow
    COLOR_3DLIGHT,       // GrooveLight
};

} // namespace

bool TRHighContrast::isOn() {
    HIGHCONTRASTA info{};
    info.cbSize = sizeof info;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof info, &info, 0) &&
           (info.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

int TRHighContrast::systemColourFor(TRColorRole role) {
    const int i = static_cast<int>(role);
    return kSystem[i >= 0 && i < TRPalette::kRoleCount ? i : 0];
}

TRPalette TRHighContrast::palette() {
    TRPalette out;
    for (int i = 0; i < TRPalette::kRoleCount; ++i) {
        const TRColorRole role = static_cast<TRColorRole>(i);
        const COLORREF c = GetSysColor(systemColourFor(role));
        out.set(role, TRColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    return out;
}
