// Popup menus, message boxes, and the shared cursors and icons of the simulated desktop.
// The person in front of the screen is HostShell's script: a menu or a box takes its
// choice from there at once, so no modal loop runs while it is "shown".
#include "platform/host/menus.h"

#include "platform/host/HostDesktop.h"
#include "platform/host/HostShell.h"
#include "platform/host/user32_internal.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>

namespace host {

namespace {

struct Menu {
    std::vector<MenuItem> items;
};

// A step of the menu script: an identifier, a text, or a dismissal (neither).
struct MenuChoice {
    UINT id = 0;
    std::string text;
};

// Shared cursor and icon objects: their addresses are the handles, stable for the run.
struct SharedImage {
    UINT resource;
    bool fromModule;
};

const SharedImage kCursors[] = {{32512, false}, {32513, false}, {32514, false}, {32515, false},
                                {32516, false}, {32640, false}, {32641, false}, {32642, false},
                                {32643, false}, {32644, false}, {32645, false}, {32646, false},
                                {32648, false}, {32649, false}, {32650, false}, {32651, false}};
const SharedImage kIcons[] = {{32512, false}, {32513, false}, {32514, false}, {32515, false},
                              {32516, false}, {32517, false}, {32518, false}, {101, true}};

struct ShellState {
    std::map<HMENU, std::unique_ptr<Menu>> menus;
    uintptr_t nextMenu = 0x20010;
    std::deque<MenuChoice> menuScript;
    std::vector<ShownMenu> shownMenus;
    std::deque<int> boxScript;
    std::vector<ShownMessageBox> shownBoxes;
};

ShellState& state();

void resetShellState() {
    ShellState& s = state();
    s.menus.clear();
    s.menuScript.clear();
    s.shownMenus.clear();
    s.boxScript.clear();
    s.shownBoxes.clear();
}

ShellState& state() {
    static ShellState s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerResetHook(resetShellState);
    }
    return s;
}

Menu* findMenu(HMENU menu) {
    auto& menus = state().menus;
    auto it = menus.find(menu);
    return it == menus.end() ? nullptr : it->second.get();
}

Menu* checkMenu(HMENU menu) {
    Menu* m = findMenu(menu);
    if (!m)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

// The sizes Windows accepts: the structure as declared, and the one before hbmpItem was
// added (Windows 95 and NT 4).
bool validItemInfoSize(UINT size) {
    return size == sizeof(MENUITEMINFOA) || size == offsetof(MENUITEMINFOA, hbmpItem);
}

bool chooseable(const MenuItem& item) {
    return !(item.type & MFT_SEPARATOR) && !(item.state & MFS_GRAYED);
}

const MenuItem* pick(const Menu& menu, const MenuChoice& choice) {
    for (const MenuItem& item : menu.items) {
        bool named = choice.text.empty() ? item.id == choice.id : item.text == choice.text;
        if (named && (choice.id || !choice.text.empty()))
            return chooseable(item) ? &item : nullptr;
    }
    return nullptr;
}

void destroyMenuTree(HMENU handle) {
    auto& menus = state().menus;
    auto it = menus.find(handle);
    if (it == menus.end())
        return;
    std::unique_ptr<Menu> menu = std::move(it->second);
    menus.erase(it);
    for (const MenuItem& item : menu->items)
        destroyMenuTree(item.subMenu);
}

template <size_t N>
const SharedImage* findShared(const SharedImage (&images)[N], const void* handle) {
    for (const SharedImage& image : images)
        if (&image == handle)
            return &image;
    return nullptr;
}

template <size_t N>
const void* loadShared(const SharedImage (&images)[N], HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    bool fromModule = instance != nullptr;
    if (fromModule && instance != GetModuleHandleA(nullptr)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    UINT resource = (UINT)(ULONG_PTR)name;
    for (const SharedImage& image : images)
        if (image.resource == resource && image.fromModule == fromModule)
            return &image;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// The buttons of a box, left to right; empty for a type Windows rejects.
std::vector<int> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return {IDOK};
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {};
    }
}

} // namespace

// ---- HostShell: menus and boxes ----

void chooseMenuItem(UINT id) {
    MenuChoice choice;
    choice.id = id;
    state().menuScript.push_back(choice);
}

void chooseMenuItem(const std::string& text) {
    MenuChoice choice;
    choice.text = text;
    state().menuScript.push_back(choice);
}

void dismissMenu() {
    state().menuScript.push_back(MenuChoice());
}

std::vector<ShownMenu> shownMenus() {
    return state().shownMenus;
}

std::vector<MenuItem> menuItems(HMENU menu) {
    Menu* m = findMenu(menu);
    return m ? m->items : std::vector<MenuItem>();
}

int liveMenus() {
    return (int)state().menus.size();
}

void answerMessageBox(int button) {
    state().boxScript.push_back(button);
}

std::vector<ShownMessageBox> shownMessageBoxes() {
    return state().shownBoxes;
}

UINT cursorResource(HCURSOR cursor) {
    const SharedImage* image = findShared(kCursors, cursor);
    return image ? image->resource : 0;
}

UINT iconResource(HICON icon) {
    const SharedImage* image = findShared(kIcons, icon);
    return image ? image->resource : loadedIconResource(icon);
}

bool isModuleIcon(HICON icon) {
    const SharedImage* image = findShared(kIcons, icon);
    return image ? image->fromModule : loadedIconResource(icon) != 0;
}

} // namespace host

using host::MenuItem;

HMENU WINAPI CreatePopupMenu() {
    auto& s = host::state();
    HMENU handle = reinterpret_cast<HMENU>(s.nextMenu);
    s.nextMenu += 4;
    s.menus[handle] = std::make_unique<host::Menu>();
    return handle;
}

BOOL WINAPI InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    host::Menu* m = host::checkMenu(menu);
    if (!m)
        return FALSE;
    if (!info || !host::validItemInfoSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItem added;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        added.type = info->fType;
    if (info->fMask & MIIM_STATE)
        added.state = info->fState;
    if (info->fMask & MIIM_ID)
        added.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) {
        if (info->hSubMenu && !host::findMenu(info->hSubMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        added.subMenu = info->hSubMenu;
    }
    // The text is NUL-terminated; cch only matters when an item's text is read back.
    bool hasText = (info->fMask & MIIM_STRING) ||
                   ((info->fMask & MIIM_TYPE) &&
                    !(info->fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)));
    if (hasText && info->dwTypeData)
        added.text = info->dwTypeData;

    size_t at = m->items.size();
    if (byPosition) {
        if (item < at)
            at = item;
    } else {
        for (size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].id == item) {
                at = i;
                break;
            }
    }
    m->items.insert(m->items.begin() + (std::ptrdiff_t)at, added);
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    host::Menu* m = host::checkMenu(menu);
    return m ? (int)m->items.size() : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    host::Menu* m = host::findMenu(menu);
    if (!m || position < 0 || (size_t)position >= m->items.size())
        return (UINT)-1;
    const MenuItem& item = m->items[(size_t)position];
    return item.subMenu ? (UINT)-1 : item.id;
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    host::Menu* m = host::checkMenu(menu);
    if (!m)
        return FALSE;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool notify = !(flags & TPM_NONOTIFY);
    if (notify) {
        SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessageA(owner, WM_INITMENU, (WPARAM)menu, 0);
        SendMessageA(owner, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(0, FALSE));
    }

    // The owner's handlers may have changed or destroyed the menu before it opens.
    m = host::findMenu(menu);
    auto& s = host::state();
    host::ShownMenu shown;
    shown.menu = menu;
    shown.flags = flags;
    shown.at = {x, y};
    shown.owner = owner;
    if (m) {
        shown.items = m->items;
        host::MenuChoice choice;
        if (!s.menuScript.empty()) {
            choice = s.menuScript.front();
            s.menuScript.pop_front();
        }
        if (const MenuItem* item = host::pick(*m, choice))
            shown.chosen = item->id;
    }
    s.shownMenus.push_back(shown);

    if (notify && IsWindow(owner)) {
        if (shown.chosen)
            SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(shown.chosen, MF_HILITE), (LPARAM)menu);
        SendMessageA(owner, WM_UNINITMENUPOPUP, (WPARAM)menu, 0);
        SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (flags & TPM_RETURNCMD)
        return (BOOL)shown.chosen;
    if (shown.chosen)
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(shown.chosen, 0), 0);
    return TRUE;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    if (!host::checkMenu(menu))
        return FALSE;
    host::destroyMenuTree(menu);
    return TRUE;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::vector<int> buttons = host::buttonsOf(type);
    if (buttons.empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    host::ShownMessageBox box;
    box.owner = owner;
    box.text = text ? text : "";
    box.caption = caption ? caption : "Error";
    box.type = type;

    size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    int answer = buttons[defaultIndex < buttons.size() ? defaultIndex : 0];
    auto& s = host::state();
    if (!s.boxScript.empty()) {
        int wanted = s.boxScript.front();
        s.boxScript.pop_front();
        bool present = false;
        for (int b : buttons)
            present = present || b == wanted;
        if (present)
            answer = wanted;
        else if (wanted == IDCANCEL && (type & MB_TYPEMASK) == MB_OK)
            answer = IDOK;
        else
            host::detail::failLoudly("MessageBoxA: the box \"" + box.text + "\" has no button " +
                                     std::to_string(wanted) + " to press");
    }
    box.answer = answer;
    s.shownBoxes.push_back(box);
    return answer;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    host::state();
    return (HCURSOR) const_cast<void*>(host::loadShared(host::kCursors, instance, name));
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    return host::detail::setCurrentCursor(cursor);
}

HCURSOR WINAPI GetCursor() {
    return host::detail::currentCursor();
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    host::state();
    return (HICON) const_cast<void*>(host::loadShared(host::kIcons, instance, name));
}
