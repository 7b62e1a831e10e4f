// The high-contrast switch of the simulated desktop and the system call that reports it.
#include "platform/host/sysparams.h"

#include "platform/host/HostAccessibility.h"
#include "platform/host/HostDesktop.h"
#include "platform/host/kernel32.h"
#include "platform/host/user32.h"

namespace host {

namespace {

struct Settings {
    bool highContrast = false;
};

void resetSettings();

Settings& settings() {
    static Settings s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerResetHook(resetSettings);
    }
    return s;
}

void resetSettings() {
    settings() = Settings();
}

char schemeName[] = "High Contrast Black";

} // namespace

void setHighContrast(bool on) {
    if (settings().highContrast == on)
        return;
    settings().highContrast = on;
    // The order Windows broadcasts them in when the theme changes: the colours first.
    sendToTopLevelWindows(WM_SYSCOLORCHANGE, 0, 0);
    sendToTopLevelWindows(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
}

bool highContrast() {
    return settings().highContrast;
}

bool highContrastColour(int index, COLORREF& colour) {
    if (!settings().highContrast)
        return false;
    // "High Contrast Black" of the classic theme: white text on black faces, a purple
    // highlight, green for disabled text.
    static const COLORREF scheme[] = {
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(128, 0, 128),   RGB(0, 128, 0),
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 0),   RGB(0, 128, 0),
        RGB(0, 0, 0),       RGB(128, 0, 128),   RGB(255, 255, 255), RGB(0, 0, 0),
        RGB(128, 128, 128), RGB(0, 255, 0),     RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(192, 192, 192), RGB(255, 255, 255),
        RGB(0, 0, 0),       RGB(192, 192, 192), RGB(128, 128, 255), RGB(128, 0, 128),
        RGB(0, 128, 0),     RGB(128, 0, 128),   RGB(0, 0, 0),
    };
    if (index < 0 || index >= static_cast<int>(sizeof scheme / sizeof scheme[0]))
        return false;
    colour = scheme[index];
    return true;
}

} // namespace host

BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID param, UINT) {
    if (action != SPI_GETHIGHCONTRAST || !param) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* info = static_cast<HIGHCONTRASTA*>(param);
    if (info->cbSize != sizeof(HIGHCONTRASTA) ||
        (uiParam != 0 && uiParam != sizeof(HIGHCONTRASTA))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwFlags = HCF_AVAILABLE | (host::highContrast() ? HCF_HIGHCONTRASTON : 0);
    info->lpszDefaultScheme = host::highContrast() ? host::schemeName : nullptr;
    return TRUE;
}
