// The simulated desktop's accessibility settings, as a test or a demo script switches
// them. Linux only.
#pragma once

#include "platform/host/wintypes.h"

namespace host {

// Turns the high-contrast theme on or off as the user does in the system settings:
// SPI_GETHIGHCONTRAST reports it, GetSysColor answers the "High Contrast Black" scheme
// while it is on, and every top-level window is sent WM_SYSCOLORCHANGE and then
// WM_SETTINGCHANGE (SPI_SETHIGHCONTRAST). Setting what is already set sends nothing.
void setHighContrast(bool on);
bool highContrast();

} // namespace host
