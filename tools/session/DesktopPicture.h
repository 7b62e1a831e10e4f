// The simulated screen as a person sitting at it would see it: the desktop, the shown
// windows in their frames with their titles, the taskbar with the notification icons, a
// menu that was opened, and the mouse pointer. The frames and the taskbar are drawn here
// in the classic Windows look; what is inside a window is the program's own drawing.
#pragma once

#include "platform/host/HostDesktop.h"

// menu: a tray menu to draw as it was shown, its chosen item highlighted; or null.
host::Picture desktopPicture(const host::ShownMenu* menu);
