// The notification area of the simulated desktop: the icons the program registers, and the
// clicks a person makes on them, which reach the program as posted callback messages.
#include "platform/host/shell32.h"

#include "platform/host/HostDesktop.h"
#include "platform/host/HostShell.h"
#include "platform/host/user32_internal.h"

#include <cstring>

namespace host {

namespace {

std::vector<TrayIcon>& icons();

void resetTray() {
    icons().clear();
}

std::vector<TrayIcon>& icons() {
    static std::vector<TrayIcon> list;
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerResetHook(resetTray);
    }
    return list;
}

TrayIcon* find(HWND window, UINT id) {
    for (TrayIcon& icon : icons())
        if (icon.window == window && icon.id == id)
            return &icon;
    return nullptr;
}

// The taskbar runs along the bottom of the screen; its icons sit at its right end, the
// first one added rightmost, 24 pixels apart.
void layOut() {
    int x = detail::metrics::screenWidth - 20;
    int y = detail::metrics::screenHeight - detail::metrics::taskbarHeight / 2;
    for (TrayIcon& icon : icons()) {
        icon.position = {x, y};
        x -= 24;
    }
}

// Copies what the flags name. The tip is read no further than its field, so a tip without
// a terminating NUL is cut rather than overrun.
void apply(TrayIcon& icon, const NOTIFYICONDATAA& data, size_t tipField) {
    if (data.uFlags & NIF_MESSAGE)
        icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        icon.icon = data.hIcon;
    if (data.uFlags & NIF_TIP)
        icon.tip.assign(data.szTip, strnlen(data.szTip, tipField - 1));
    icon.flags |= data.uFlags & (NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

} // namespace

std::vector<TrayIcon> trayIcons() {
    return icons();
}

const TrayIcon* findTrayIcon(HWND window, UINT id) {
    return find(window, id);
}

bool clickTrayIcon(HWND window, UINT id, TrayClick click) {
    const TrayIcon* icon = find(window, id);
    if (!icon || !(icon->flags & NIF_MESSAGE))
        return false;
    bool left = click == TrayClick::left || click == TrayClick::leftDouble;
    bool twice = click == TrayClick::leftDouble || click == TrayClick::rightDouble;
    UINT down = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    UINT up = left ? WM_LBUTTONUP : WM_RBUTTONUP;
    UINT dbl = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;

    SetCursorPos(icon->position.x, icon->position.y);
    std::vector<UINT> sequence = {WM_MOUSEMOVE, down, up};
    if (twice) {
        sequence.push_back(dbl);
        sequence.push_back(up);
    }
    // Copies: a handler may remove the icon before the last message is posted.
    HWND target = icon->window;
    UINT message = icon->callbackMessage;
    for (UINT mouse : sequence)
        PostMessageA(target, message, (WPARAM)id, (LPARAM)mouse);
    return true;
}

} // namespace host

BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data) {
    if (!data || data->cbSize < NOTIFYICONDATAA_V1_SIZE)
        return FALSE;
    size_t tipField = data->cbSize < NOTIFYICONDATAA_V2_SIZE ? 64 : sizeof data->szTip;
    auto& list = host::icons();
    host::TrayIcon* existing = host::find(data->hWnd, data->uID);

    switch (message) {
    case NIM_ADD: {
        if (existing)
            return FALSE;
        host::TrayIcon icon;
        icon.window = data->hWnd;
        icon.id = data->uID;
        host::apply(icon, *data, tipField);
        list.push_back(icon);
        host::layOut();
        return TRUE;
    }
    case NIM_MODIFY:
        if (!existing)
            return FALSE;
        host::apply(*existing, *data, tipField);
        return TRUE;
    case NIM_DELETE:
        if (!existing)
            return FALSE;
        list.erase(list.begin() + (existing - list.data()));
        host::layOut();
        return TRUE;
    default:
        return FALSE;
    }
}
