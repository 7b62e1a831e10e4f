// The high-contrast switch of the simulated desktop and the system calls that report it:
// SystemParametersInfo, and GetSysColor with the scheme it selects.
#include "platform/host/sysparams.h"

#include "platform/host/HostAccessibility.h"
#include "platform/host/HostDesktop.h"
#include "platform/host/kernel32.h"
#include "platform/host/user32.h"

namespace host {

namespace {

// A fresh Settings has high contrast off, the state in which GetSysColor answers from the standard
// table.
struct Settings {
    bool highContrast = false;
};

Settings& settings() {
    return resettableState<Settings>();
}

// An array rather than a const pointer, because lpszDefaultScheme is a plain LPSTR. Callers
// receive the address of this one array, so they must neither write to it nor free it.
char schemeName[] = "High Contrast Black";

} // namespace

void setHighContrast(bool on) {
    // Setting the value it already has sends nothing, so windows are told of real changes alone.
    if (settings().highContrast == on)
        return;
    // Stored before the messages go out: a window that calls GetSysColor or SystemParametersInfoA
    // while handling them must already get the new answers.
    settings().highContrast = on;
    // The order Windows broadcasts them in when the theme changes: the colours first.
    sendToTopLevelWindows(WM_SYSCOLORCHANGE, 0, 0);
    // wParam tells the window which setting changed.
    sendToTopLevelWindows(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
}

bool highContrast() {
    return settings().highContrast;
}

} // namespace host

BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID param, UINT) {
    if (action != SPI_GETHIGHCONTRAST || !param) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* info = static_cast<HIGHCONTRASTA*>(param);
    // The caller fills in cbSize before the call. uiParam may be 0 as well as the structure's
    // size.
    if (info->cbSize != sizeof(HIGHCONTRASTA) ||
        (uiParam != 0 && uiParam != sizeof(HIGHCONTRASTA))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The available bit is set either way, so the result is 3 when the theme is on and 2 when it
    // is off; test HCF_HIGHCONTRASTON, not the whole value.
    info->dwFlags = HCF_AVAILABLE | (host::highContrast() ? HCF_HIGHCONTRASTON : 0);
    // The scheme name is null while high contrast is off.
    info->lpszDefaultScheme = host::highContrast() ? host::schemeName : nullptr;
    return TRUE;
}

DWORD WINAPI GetSysColor(int index) {
    // The "Windows Standard" colours of the classic theme.
    static const COLORREF standard[] = {
        RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128),
        RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
        RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
        RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240),
        RGB(192, 192, 192), RGB(10, 36, 106),   RGB(212, 208, 200),
    };
    // "High Contrast Black": white text on black faces, a purple highlight, green for
    // disabled text.
    static const COLORREF highContrastBlack[] = {
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(128, 0, 128),   RGB(0, 128, 0),
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 0),   RGB(0, 128, 0),
        RGB(0, 0, 0),       RGB(128, 0, 128),   RGB(255, 255, 255), RGB(0, 0, 0),
        RGB(128, 128, 128), RGB(0, 255, 0),     RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(192, 192, 192), RGB(255, 255, 255),
        RGB(0, 0, 0),       RGB(192, 192, 192), RGB(128, 128, 255), RGB(128, 0, 128),
        RGB(0, 128, 0),     RGB(128, 0, 128),   RGB(0, 0, 0),
    };
    // The range check below measures the standard table alone, so a shorter second table would be
    // read past its end.
    static_assert(sizeof standard == sizeof highContrastBlack, "one colour an index in each");
    // Each table has 31 entries, so 0 to 30 are valid. The 0 returned for other indexes is also
    // black, so a caller cannot tell the two apart.
    if (index < 0 || index >= static_cast<int>(sizeof standard / sizeof standard[0]))
        return 0;
    // COLOR_WINDOW (5) gives white normally and black in high contrast; COLOR_WINDOWTEXT (8) goes
    // the other way.
    return host::highContrast() ? highContrastBlack[index] : standard[index];
}
