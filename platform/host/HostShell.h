// The simulated desktop's shell, as tests and demo scripts reach it: the notification
// icons and clicks on them, the popup menus TrackPopupMenu shows and the choices made in
// them, the message boxes shown and the buttons that answer them, and what the cursor and
// icon handles stand for. Linux only; included by HostDesktop.h.
#pragma once

#include "platform/host/wintypes.h"

#include <string>
#include <vector>

namespace host {

// ---- notification icons ----

struct TrayIcon {
    HWND window = nullptr;
    UINT id = 0;
    UINT flags = 0; // the NIF_ flags the icon was last given
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    std::string tip;
    POINT position{}; // where the icon sits on the taskbar, in screen coordinates
};

// The icons in the order they were added.
std::vector<TrayIcon> trayIcons();
// The icon (window, id), or nothing.
const TrayIcon* findTrayIcon(HWND window, UINT id);

enum class TrayClick { left, right, leftDouble, rightDouble };

// Points at the icon and clicks it as a person would: the cursor moves onto the icon, then
// the callback messages Windows sends are posted to the icon's window (WM_MOUSEMOVE, the
// button down and up, and for a double click WM_xBUTTONDBLCLK and up again). They arrive
// when the program next takes messages. False when there is no such icon or it has no
// callback message.
bool clickTrayIcon(HWND window, UINT id, TrayClick click = TrayClick::left);

// ---- popup menus ----

struct MenuItem {
    UINT id = 0;
    std::string text;
    UINT type = 0;  // MFT_ flags
    UINT state = 0; // MFS_ flags
    HMENU subMenu = nullptr;
};

// One call of TrackPopupMenu: the menu as it was then, and what was chosen (0 for nothing).
struct ShownMenu {
    HMENU menu = nullptr;
    std::vector<MenuItem> items;
    UINT flags = 0;
    POINT at{};
    HWND owner = nullptr;
    UINT chosen = 0;
};

// What the person does in the next menus, one step per TrackPopupMenu, in order: choose the
// item with this identifier or this text, or close the menu without choosing. With nothing
// scripted a menu is closed without a choice. Choosing an item the menu lacks, or one that
// is grayed or a separator, closes it without a choice, as a click beside it would.
void chooseMenuItem(UINT id);
void chooseMenuItem(const std::string& text);
void dismissMenu();

// Every menu shown since the last reset, oldest first.
std::vector<ShownMenu> shownMenus();
// The items of a live menu, or nothing for a handle that is not one.
std::vector<MenuItem> menuItems(HMENU menu);
// Menus created and not yet destroyed.
int liveMenus();

// ---- message boxes ----

struct ShownMessageBox {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
};

// The button that closes the next message box, one per box in order (IDOK, IDCANCEL, ...).
// With nothing scripted the box's default button closes it. A box that has no such button
// fails the run loudly, except that IDCANCEL closes a box of MB_OK with IDOK, as Escape does.
void answerMessageBox(int button);

// Every box shown since the last reset, oldest first.
std::vector<ShownMessageBox> shownMessageBoxes();

// ---- cursors and icons ----

// The resource identifier a handle from LoadCursorA or LoadIconA was loaded from (32512
// for IDC_ARROW, 101 for the program's icon), or 0 for anything else.
UINT cursorResource(HCURSOR cursor);
UINT iconResource(HICON icon);
// Whether the icon came from the program's own module rather than the system.
bool isModuleIcon(HICON icon);
// The size of an icon: what LoadImageA was asked for, the system's icon size for the
// shared ones.
SIZE iconSize(HICON icon);
// The module resource an icon of LoadImageA's came from, or 0.
UINT loadedIconResource(HICON icon);

} // namespace host
