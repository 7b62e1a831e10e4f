// SystemParametersInfoA on the simulated desktop, for the one setting the program reads:
// whether a high-contrast theme is on. The desktop's control interface switches it
// (HostAccessibility.h), which also changes what GetSysColor answers.
#pragma once

#include "platform/host/wintypes.h"

#define SPI_GETHIGHCONTRAST 0x0042
#define SPI_SETHIGHCONTRAST 0x0043

#define HCF_HIGHCONTRASTON 0x00000001
#define HCF_AVAILABLE 0x00000002

struct HIGHCONTRASTA {
    UINT cbSize;
    DWORD dwFlags;
    LPSTR lpszDefaultScheme;
};
typedef HIGHCONTRASTA* LPHIGHCONTRASTA;

// SPI_GETHIGHCONTRAST fills the HIGHCONTRASTA that param points to, whose cbSize (and
// uiParam) must be sizeof(HIGHCONTRASTA); every other action fails with
// ERROR_INVALID_PARAMETER.
BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID param, UINT winIni);
