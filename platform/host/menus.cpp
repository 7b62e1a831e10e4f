// Popup menus of the simulated desktop. The person in front of the screen is HostShell's
// script: a menu takes its choice from there at once, so no modal loop runs while it is
// "shown".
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

struct MenuState {
    std::map<HMENU, std::unique_ptr<Menu>> menus;
    // Not touched by resetMenuState, so menu handles are not reused after a reset.
    uintptr_t nextMenu = 0x20010;
    std::deque<MenuChoice> menuScript;
    std::vector<ShownMenu> shownMenus;
};

MenuState& state();

void resetMenuState() {
    MenuState& s = state();
    s.menus.clear();
    s.menuScript.clear();
    s.shownMenus.clear();
}

// The first use of any menu state registers the reset hook. The flag is set before registering, so
// it happens once.
MenuState& state() {
    static MenuState s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerResetHook(resetMenuState);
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
    // The older structure ends where hbmpItem begins, so that member's offset is its size.
    // InsertMenuItemA reads none of hbmpItem, so both sizes are handled alike.
    return size == sizeof(MENUITEMINFOA) || size == offsetof(MENUITEMINFOA, hbmpItem);
}

bool chooseable(const MenuItem& item) {
    return !(item.type & MFT_SEPARATOR) && !(item.state & MFS_GRAYED);
}

// Matches by text when the choice has one, else by identifier. The first match decides: if it is
// greyed or a separator nothing is chosen, even when a later item matches too.
const MenuItem* pick(const Menu& menu, const MenuChoice& choice) {
    for (const MenuItem& item : menu.items) {
        bool named = choice.text.empty() ? item.id == choice.id : item.text == choice.text;
        // A dismissal has identifier 0 and no text; without this test it would match an item whose
        // identifier is 0.
        if (named && (choice.id || !choice.text.empty()))
            return chooseable(item) ? &item : nullptr;
    }
    return nullptr;
}

// Destroys the menu and, through its items, every submenu below it. Items without a submenu pass
// null, which is not in the table and ends the recursion.
void destroyMenuTree(HMENU handle) {
    auto& menus = state().menus;
    auto it = menus.find(handle);
    if (it == menus.end())
        return;
    std::unique_ptr<Menu> menu = std::move(it->second);
    // Removed from the table before the descent, so a menu that contains itself, or a submenu used
    // twice, is met only once.
    menus.erase(it);
    for (const MenuItem& item : menu->items)
        destroyMenuTree(item.subMenu);
}

} // namespace

// ---- HostShell: menus ----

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
    // An empty choice takes up one step of the script, so the next menu shown closes without a
    // selection.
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
    return static_cast<int>(state().menus.size());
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

// The item is built completely before the list is touched, so a failing call leaves the menu as it
// was. Fields whose mask bit is missing keep MenuItem's defaults.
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
        // A null submenu is accepted; any other must be a live menu.
        if (info->hSubMenu && !host::findMenu(info->hSubMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // From here on, destroying the parent destroys this submenu as well.
        added.subMenu = info->hSubMenu;
    }
    // The text is NUL-terminated; cch only matters when an item's text is read back.
    bool hasText = (info->fMask & MIIM_STRING) ||
                   ((info->fMask & MIIM_TYPE) &&
                    !(info->fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)));
    if (hasText && info->dwTypeData)
        added.text = info->dwTypeData;

    // The end is the fallback both ways: for a position past the last item, such as 0xFFFFFFFF,
    // and for an identifier the menu does not have.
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

// Gives 0xFFFFFFFF for a bad menu, a bad position or an item that opens a submenu. Unlike
// GetMenuItemCount it leaves the last error alone.
UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    host::Menu* m = host::findMenu(menu);
    if (!m || position < 0 || (size_t)position >= m->items.size())
        return (UINT)-1;
    const MenuItem& item = m->items[(size_t)position];
    return item.subMenu ? (UINT)-1 : item.id;
}

// Runs in one pass: tell the owner, take a step of the script, record what was shown, tell the
// owner it closed, then return or post the choice.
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
    // If the menu is gone, it is recorded without items and the script keeps its step for the next
    // menu.
    if (m) {
        shown.items = m->items;
        host::MenuChoice choice;
        // With the script used up, the empty choice stands and the menu counts as dismissed.
        if (!s.menuScript.empty()) {
            choice = s.menuScript.front();
            s.menuScript.pop_front();
        }
        if (const MenuItem* item = host::pick(*m, choice))
            shown.chosen = item->id;
    }
    // Recorded before the closing messages, so the entry already exists while the owner handles
    // them.
    s.shownMenus.push_back(shown);

    // The owner may have been destroyed by its own handlers during the opening messages.
    if (notify && IsWindow(owner)) {
        if (shown.chosen)
            SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(shown.chosen, MF_HILITE), (LPARAM)menu);
        SendMessageA(owner, WM_UNINITMENUPOPUP, (WPARAM)menu, 0);
        // Flags of 0xFFFF with a null menu are how Win32 says that the menu has closed.
        SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    // Here 0 means no choice; without the flag a dismissed menu still returns TRUE.
    if (flags & TPM_RETURNCMD)
        return (BOOL)shown.chosen;
    // Posted, not sent, so the command is handled only after this call has returned to the
    // program.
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
