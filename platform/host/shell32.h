// Notification icons (the tray) as the program sees them on the simulated desktop.
// Declared from the documented Win32 behaviour with Windows' values and layouts; the
// icons, their tips and clicks on them are reached through HostShell.h.
#pragma once

#include "platform/host/wintypes.h"

#include <cstddef>

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIM_SETFOCUS 0x00000003
#define NIM_SETVERSION 0x00000004

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004
#define NIF_STATE 0x00000008
#define NIF_INFO 0x00000010
#define NIF_GUID 0x00000020
#define NIF_REALTIME 0x00000040
#define NIF_SHOWTIP 0x00000080

struct NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    CHAR szInfo[256];
    union {
        UINT uTimeout;
        UINT uVersion;
    };
    CHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    HICON hBalloonIcon;
};
typedef NOTIFYICONDATAA* PNOTIFYICONDATAA;

// The first version of the structure ends after a 64-character tip: 88 bytes on 32-bit
// Windows, 104 on 64-bit.
#define NOTIFYICONDATAA_V1_SIZE (offsetof(NOTIFYICONDATAA, szTip) + 64)
#define NOTIFYICONDATAA_V2_SIZE offsetof(NOTIFYICONDATAA, guidItem)
#define NOTIFYICONDATAA_V3_SIZE offsetof(NOTIFYICONDATAA, hBalloonIcon)

// Adds, changes or removes the icon (hWnd, uID). A first-version structure carries a tip of
// at most 63 characters; a later one, 127. Clicks on an icon with a callback message post
// that message to hWnd with uID in wParam and the mouse message in lParam.
BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data);
