// The names of window messages, for what the desktop's tests and the conformance programs
// print about recorded sequences. Plain Win32 and header-only: the conformance programs
// include it too, and they also build on their own with MinGW-w64 for Windows. The table
// holds numbers, as not every declaration set spells out every message.
#pragma once

#include "platform/win32.h"

#include <cstdio>

namespace testsupport {

// The name of a message; for one not in the table "WM_USER+n" or "message 0x...", from a
// few rotating buffers so that one printf can name several messages.
inline const char* messageName(UINT message) {
    struct Name {
        UINT message;
        const char* name;
    };
    static const Name names[] = {
        {0x0000, "WM_NULL"},
        {0x0001, "WM_CREATE"},
        {0x0002, "WM_DESTROY"},
        {0x0003, "WM_MOVE"},
        {0x0005, "WM_SIZE"},
        {0x0006, "WM_ACTIVATE"},
        {0x0007, "WM_SETFOCUS"},
        {0x0008, "WM_KILLFOCUS"},
        {0x000A, "WM_ENABLE"},
        {0x000C, "WM_SETTEXT"},
        {0x000D, "WM_GETTEXT"},
        {0x000E, "WM_GETTEXTLENGTH"},
        {0x000F, "WM_PAINT"},
        {0x0010, "WM_CLOSE"},
        {0x0012, "WM_QUIT"},
        {0x0013, "WM_QUERYOPEN"},
        {0x0014, "WM_ERASEBKGND"},
        {0x0018, "WM_SHOWWINDOW"},
        {0x001C, "WM_ACTIVATEAPP"},
        {0x001F, "WM_CANCELMODE"},
        {0x0020, "WM_SETCURSOR"},
        {0x0021, "WM_MOUSEACTIVATE"},
        {0x0024, "WM_GETMINMAXINFO"},
        {0x0046, "WM_WINDOWPOSCHANGING"},
        {0x0047, "WM_WINDOWPOSCHANGED"},
        {0x007B, "WM_CONTEXTMENU"},
        {0x007C, "WM_STYLECHANGING"},
        {0x007D, "WM_STYLECHANGED"},
        {0x007F, "WM_GETICON"},
        {0x0080, "WM_SETICON"},
        {0x0081, "WM_NCCREATE"},
        {0x0082, "WM_NCDESTROY"},
        {0x0083, "WM_NCCALCSIZE"},
        {0x0084, "WM_NCHITTEST"},
        {0x0085, "WM_NCPAINT"},
        {0x0086, "WM_NCACTIVATE"},
        {0x00A0, "WM_NCMOUSEMOVE"},
        {0x00A1, "WM_NCLBUTTONDOWN"},
        {0x00A2, "WM_NCLBUTTONUP"},
        {0x0100, "WM_KEYDOWN"},
        {0x0101, "WM_KEYUP"},
        {0x0102, "WM_CHAR"},
        {0x0104, "WM_SYSKEYDOWN"},
        {0x0105, "WM_SYSKEYUP"},
        {0x0106, "WM_SYSCHAR"},
        {0x0111, "WM_COMMAND"},
        {0x0112, "WM_SYSCOMMAND"},
        {0x0116, "WM_INITMENU"},
        {0x0117, "WM_INITMENUPOPUP"},
        {0x011F, "WM_MENUSELECT"},
        {0x0121, "WM_ENTERIDLE"},
        {0x0125, "WM_UNINITMENUPOPUP"},
        {0x0200, "WM_MOUSEMOVE"},
        {0x0201, "WM_LBUTTONDOWN"},
        {0x0202, "WM_LBUTTONUP"},
        {0x0203, "WM_LBUTTONDBLCLK"},
        {0x0204, "WM_RBUTTONDOWN"},
        {0x0205, "WM_RBUTTONUP"},
        {0x0206, "WM_RBUTTONDBLCLK"},
        {0x0210, "WM_PARENTNOTIFY"},
        {0x0211, "WM_ENTERMENULOOP"},
        {0x0212, "WM_EXITMENULOOP"},
        {0x0215, "WM_CAPTURECHANGED"},
        {0x0219, "WM_DEVICECHANGE"},
    };
    for (const Name& n : names)
        if (n.message == message)
            return n.name;
    static char buffers[4][24];
    static int next = 0;
    char* buffer = buffers[next++ % 4];
    if (message >= 0x0400 && message < 0x8000)
        std::snprintf(buffer, sizeof buffers[0], "WM_USER+%u", message - 0x0400);
    else
        std::snprintf(buffer, sizeof buffers[0], "message %#x", message);
    return buffer;
}

} // namespace testsupport
