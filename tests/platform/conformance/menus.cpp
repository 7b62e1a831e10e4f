// Popup menus (building one by command, tracking it, the WM_COMMAND that follows), cursors
// and icons, and on the simulated desktop message boxes and the scripted person who answers
// menus and boxes.
//
// On Windows the person is simulated with keys typed ahead of TrackPopupMenu, which its
// menu loop reads; on the simulated desktop HostShell is told the choice.
#include "conformance.h"

#include <string>

using namespace conformance;

namespace {

// Checks menus, cursors and icons on both platforms, and message boxes, scripted choices and
// resets only where _WIN32 is not defined. WinMain registers the window class that the menu owners
// need, runs the tests one after another and returns what finish gives. TrackPopupMenu does not
// return until its menu closes, so the choice is always prepared beforehand; messages recorded
// during the call are compared first, and those from the queue after a pump. The simulated desktop
// keeps its records from one case to the next, so its own tests begin with freshDesktop.
const char kClass[] = "ConformanceMenus";
// Identifiers must not be 0: with TPM_RETURNCMD, TrackPopupMenu returns the chosen identifier, and
// 0 means no choice.
const UINT kOpen = 1027;
const UINT kExit = 1028;

bool addItem(HMENU menu, UINT id, const char* text) {
    MENUITEMINFOA info;
    // Zeroing also leaves fState at 0, which is an enabled, unchecked item; MIIM_STATE below
    // applies that state.
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    info.fType = MFT_STRING;
    info.wID = id;
    info.dwTypeData = const_cast<char*>(text);
    info.cch = (UINT)std::strlen(text);
    // FALSE makes the second argument an identifier, not a position. No item has this identifier
    // yet, so the new one goes to the end, and the order of the calls becomes the order of the
    // menu.
    return InsertMenuItemA(menu, id, FALSE, &info) != 0;
}

// The caller owns the menu and has to destroy it. Open comes first and Exit second; the arrow keys
// counted in script depend on that order.
HMENU trayMenu() {
    HMENU menu = CreatePopupMenu();
    addItem(menu, kOpen, "Open");
    addItem(menu, kExit, "Exit");
    return menu;
}

void testBuildByCommand() {
    HMENU menu = CreatePopupMenu();
    ok(menu != nullptr, "CreatePopupMenu gives a menu");
    ok(GetMenuItemCount(menu) == 0, "a new menu is empty");
    ok(addItem(menu, kOpen, "Open") && addItem(menu, kExit, "Exit"), "items inserted");
    ok(GetMenuItemCount(menu) == 2, "two items, got %d", GetMenuItemCount(menu));
    ok(GetMenuItemID(menu, 0) == kOpen && GetMenuItemID(menu, 1) == kExit,
       "inserting at a new identifier appends: %u, %u", GetMenuItemID(menu, 0),
       GetMenuItemID(menu, 1));

    // Inserting at an identifier the menu has puts the new item before that one.
    MENUITEMINFOA info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_TYPE;
    info.fType = MFT_STRING;
    info.wID = 1029;
    info.dwTypeData = const_cast<char*>("Middle");
    // The menu goes from 1027, 1028 to 1027, 1029, 1028: the second argument names the item to
    // insert before, while info.wID is the identifier of the new one.
    ok(InsertMenuItemA(menu, kExit, FALSE, &info), "inserted before Exit");
    ok(GetMenuItemID(menu, 0) == kOpen && GetMenuItemID(menu, 1) == 1029 &&
           GetMenuItemID(menu, 2) == kExit,
       "order %u, %u, %u", GetMenuItemID(menu, 0), GetMenuItemID(menu, 1), GetMenuItemID(menu, 2));
#ifndef _WIN32
    std::vector<host::MenuItem> items = host::menuItems(menu);
    ok(items.size() == 3 && items[0].text == "Open" && items[1].text == "Middle" &&
           items[2].text == "Exit",
       "the desktop sees the texts");
#endif

    ok(DestroyMenu(menu), "DestroyMenu succeeds");
    // The old handle is used again on purpose here and in the next check: both calls have to fail
    // on it without harm to the run.
    ok(!DestroyMenu(menu), "a destroyed menu cannot be destroyed again");
    ok(GetMenuItemCount(menu) == -1, "nor counted");
}

enum class Person { chooseOpen, chooseExit, dismiss };

// Types ahead what the person does in the next menu (Windows), or tells the desktop.
void script(Person person) {
#ifdef _WIN32
    // Unused places stay 0 and end the sending loop, so a person's action takes one to three keys.
    WORD keys[3] = {0, 0, 0};
    switch (person) {
    case Person::chooseOpen:
        // The menu opens with nothing highlighted, so the first Down lands on Open and a second
        // one on Exit; Enter then takes the highlighted item.
        keys[0] = VK_DOWN, keys[1] = VK_RETURN;
        break;
    case Person::chooseExit:
        keys[0] = VK_DOWN, keys[1] = VK_DOWN, keys[2] = VK_RETURN;
        break;
    case Person::dismiss:
        keys[0] = VK_ESCAPE;
        break;
    }
    for (WORD key : keys) {
        if (!key)
            break;
        // Press and release go out in one SendInput call, so no other input can come between them.
        INPUT in[2];
        std::memset(in, 0, sizeof in);
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = key;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        // The last argument is the size of one INPUT, not of the array; SendInput fails on any
        // other size.
        SendInput(2, in, sizeof in[0]);
    }
#else
    switch (person) {
    case Person::chooseOpen:
        host::chooseMenuItem(kOpen);
        break;
    case Person::chooseExit:
        // Exit is chosen by its text and Open by its identifier, so both forms of chooseMenuItem
        // are exercised.
        host::chooseMenuItem("Exit");
        break;
    case Person::dismiss:
        host::dismissMenu();
        break;
    }
#endif
}

// What the owner is told while TrackPopupMenu runs: the menu loop opens, the highlight
// moves, the loop closes. No WM_COMMAND yet.
const Message trackingNotifications[] = {
    {WM_ENTERMENULOOP, sent | wparam, TRUE}, {WM_SETCURSOR, sent | optional},
    {WM_INITMENU, sent | optional},          {WM_INITMENUPOPUP, sent},
    {WM_MENUSELECT, sent | optional},        {WM_MENUSELECT, sent | optional},
    {WM_UNINITMENUPOPUP, sent | optional},   {WM_MENUSELECT, sent | optional},
    {WM_EXITMENULOOP, sent | wparam, TRUE},  {0},
};

// After TrackPopupMenu has returned: the chosen Exit arrives through the queue. The keys
// released after the menu closed may follow.
const Message exitCommandAfterwards[] = {
    {WM_COMMAND, posted | wparam | lparam, kExit, 0},
    {WM_KEYUP, posted | optional},
    {WM_KEYUP, posted | optional},
    {0},
};

// After TrackPopupMenu with TPM_RETURNCMD, or without a choice: no command at all.
const Message noCommandAfterwards[] = {
    {WM_KEYUP, posted | optional},
    {WM_KEYUP, posted | optional},
    {0},
};

// The meaning of result depends on flags. Without TPM_RETURNCMD it is TRUE for success, even if
// the menu was dismissed; with it, it is the chosen identifier or 0. The afterwards list is what
// the queue may deliver once the call has returned.
struct TrackCase {
    const char* name;
    Person person;
    UINT flags;
    BOOL result;
    const Message* afterwards;
};

// Only the first case expects a WM_COMMAND: it has a choice and no TPM_RETURNCMD. Open with
// TPM_RETURNCMD gives 1027 as the result instead, and a dismissed menu gives TRUE or 0 depending
// on that flag.
const TrackCase trackCases[] = {
    {"Exit chosen", Person::chooseExit, TPM_RIGHTBUTTON, TRUE, exitCommandAfterwards},
    {"Open chosen with TPM_RETURNCMD", Person::chooseOpen, TPM_RIGHTBUTTON | TPM_RETURNCMD,
     (BOOL)kOpen, noCommandAfterwards},
    {"dismissed", Person::dismiss, TPM_RIGHTBUTTON, TRUE, noCommandAfterwards},
    {"dismissed with TPM_RETURNCMD", Person::dismiss, TPM_RIGHTBUTTON | TPM_RETURNCMD, 0,
     noCommandAfterwards},
};

void testTrackPopupMenu() {
    // The owner is a hidden window brought to the foreground first, as the tray does it.
    HWND owner = createWindow(1, kClass, 0, 0, 0, 0, 0);
    HMENU menu = trayMenu();
    for (const TrackCase& c : trackCases) {
        // Typed keys go to the foreground window's thread, so the owner has to be in front before
        // script sends them.
        SetForegroundWindow(owner);
        // Messages caused by the activation are pumped and then cleared, or they would turn up in
        // the comparison of what tracking sent.
        pumpInput();
        recorder().clear();
        script(c.person);
        BOOL result = TrackPopupMenu(menu, c.flags, 200, 300, 0, owner, nullptr);
        ok(result == c.result, "%s: TrackPopupMenu returns %d, expected %d", c.name, result,
           c.result);
        // This comparison comes before the pump, so a WM_COMMAND waiting in the queue is not yet
        // recorded; the comparison after the pump looks for it.
        ok_sequence(trackingNotifications, c.name);
        pumpInput();
        ok_sequence(c.afterwards, c.name);
#ifndef _WIN32
        // The list also holds the menus of earlier cases, so the last entry is the one to look at.
        std::vector<host::ShownMenu> shown = host::shownMenus();
        ok(!shown.empty() && shown.back().menu == menu && shown.back().owner == owner &&
               shown.back().at.x == 200 && shown.back().at.y == 300 &&
               shown.back().items.size() == 2 && shown.back().flags == c.flags,
           "%s: the desktop showed the menu at the point given", c.name);
#endif
    }
    DestroyMenu(menu);
    DestroyWindow(owner);
    pumpMessages();
    recorder().forget();
}

struct CursorCase {
    const char* name;
    LPCSTR resource;
};

// The cursors the dialog shows for its cursor kinds.
const CursorCase cursorCases[] = {
    {"IDC_ARROW", IDC_ARROW},   {"IDC_WAIT", IDC_WAIT},         {"IDC_SIZENWSE", IDC_SIZENWSE},
    {"IDC_SIZENS", IDC_SIZENS}, {"IDC_SIZENESW", IDC_SIZENESW}, {"IDC_SIZEWE", IDC_SIZEWE},
};

void testCursors() {
    // Each cursor is compared only with its neighbour in the table, not with all the others. The
    // first is compared with null, which the loaded check already covers.
    HCURSOR previous = nullptr;
    for (const CursorCase& c : cursorCases) {
        HCURSOR cursor = LoadCursorA(nullptr, c.resource);
        ok(cursor != nullptr, "%s: loaded", c.name);
        ok(LoadCursorA(nullptr, c.resource) == cursor, "%s: a shared cursor, loaded once", c.name);
        ok(cursor != previous, "%s: differs from the one before", c.name);
#ifndef _WIN32
        // The IDC_ values are small numbers carried in a pointer; the casts get the number back.
        ok(host::cursorResource(cursor) == (UINT)(ULONG_PTR)c.resource, "%s: resource %u", c.name,
           host::cursorResource(cursor));
#endif
        previous = cursor;
    }
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    // The result is ignored because the cursor shown before the test is unknown; this call sets a
    // known start for the next check.
    SetCursor(arrow);
    ok(SetCursor(wait) == arrow, "SetCursor returns the cursor shown before");
    ok(GetCursor() == wait, "GetCursor gives the one shown");
    ok(SetCursor(nullptr) == wait, "SetCursor (null) hides it and returns the last one");
    ok(GetCursor() == nullptr, "no cursor shown");
    // With a module handle the name is looked up in that module's resources, not among the
    // system's cursors.
    ok(LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW) == nullptr,
       "the program's module holds no cursors");
}

void testIcons() {
    HICON application = LoadIconA(nullptr, IDI_APPLICATION);
    ok(application != nullptr, "the stock application icon loads");
    ok(LoadIconA(nullptr, IDI_APPLICATION) == application, "a shared icon, loaded once");
    ok(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)) == nullptr,
       "an icon the module lacks does not load");
#ifndef _WIN32
    // The program's resource script gives its module the group icon 101.
    HICON own = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    ok(own != nullptr && own != application, "the module's icon 101 loads");
    ok(host::iconResource(own) == 101 && host::isModuleIcon(own), "and is known as the module's");
    ok(!host::isModuleIcon(application), "the stock icon is the system's");
    // The same number asked of the system instead of the module: the two sets of icons must stay
    // apart.
    ok(LoadIconA(nullptr, MAKEINTRESOURCEA(101)) == nullptr, "101 is no stock icon");
#endif
}

#ifndef _WIN32
// A desktop without the icons, menus and boxes of the cases before; the class is registered
// again, as the reset takes classes too.
void freshDesktop() {
    recorder().forget();
    // Menu handles obtained before this call are dead after it, so callers create their owner and
    // menu afterwards.
    host::reset();
    registerClass(kClass, recordingWndProc);
}

// The scripted press and the answer are kept apart because they can differ: Escape, scripted as
// IDCANCEL, gives IDOK on a box with only OK. shownCaption differs from caption only when the
// latter is null and "Error" is shown.
struct BoxCase {
    const char* name;
    const char* caption;
    UINT type;
    int scripted; // 0: nothing scripted
    int answer;
    const char* shownCaption;
};

const BoxCase boxCases[] = {
    {"an error box closed by its only button", "Error", MB_OK | MB_ICONERROR, 0, IDOK, "Error"},
    {"OK and Cancel, Cancel pressed", "Info", MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL, IDCANCEL,
     "Info"},
    {"OK and Cancel, Enter on the default second button", "Warning",
     MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, 0, IDCANCEL, "Warning"},
    {"Yes and No, Enter", "Question", MB_YESNO, 0, IDYES, "Question"},
    {"Yes and No, No pressed", "Question", MB_YESNO, IDNO, IDNO, "Question"},
    {"Escape on a box with only OK", "Message", MB_OK, IDCANCEL, IDOK, "Message"},
    {"no caption", nullptr, MB_OK, 0, IDOK, "Error"},
};

void testMessageBoxes() {
    freshDesktop();
    for (const BoxCase& c : boxCases) {
        // With nothing scripted the default button answers: IDYES for MB_YESNO, but IDCANCEL for
        // MB_OKCANCEL with MB_DEFBUTTON2.
        if (c.scripted)
            host::answerMessageBox(c.scripted);
        int answer = MessageBoxA(nullptr, c.name, c.caption, c.type);
        ok(answer == c.answer, "%s: answered %d, expected %d", c.name, answer, c.answer);
        std::vector<host::ShownMessageBox> shown = host::shownMessageBoxes();
        // The case name doubles as the text of the box, which ties the last record to this case.
        ok(!shown.empty() && shown.back().text == c.name &&
               shown.back().caption == c.shownCaption && shown.back().type == c.type &&
               shown.back().owner == nullptr && shown.back().answer == c.answer,
           "%s: the desktop recorded the box", c.name);
    }
    // Boxes from the table are already on record, so the check compares counts instead of
    // expecting none.
    size_t before = host::shownMessageBoxes().size();
    // Cleared first, so that an error left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    ok(MessageBoxA(nullptr, "bad", "bad", 7) == 0, "an unknown button set shows nothing");
    ok(GetLastError() == ERROR_INVALID_MSGBOX_STYLE, "and says why: %lu",
       (unsigned long)GetLastError());
    ok(host::shownMessageBoxes().size() == before, "no box was shown");
}

// The menus opened here are counted by position at the end, so a TrackPopupMenu call added among
// them shifts the indexes checked there.
void testMenuScript() {
    freshDesktop();
    HWND owner = createWindow(1, kClass, 0, 0, 0, 0, 0);
    HMENU menu = trayMenu();
    ok(host::liveMenus() == 1, "one live menu");

    ok(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr) == 0,
       "with nothing scripted the menu closes without a choice");

    MENUITEMINFOA grayed;
    std::memset(&grayed, 0, sizeof grayed);
    grayed.cbSize = sizeof grayed;
    // MIIM_STATE is needed for MFS_GRAYED to be applied; without it fState is ignored and the item
    // could be chosen.
    grayed.fMask = MIIM_ID | MIIM_TYPE | MIIM_STATE;
    grayed.fState = MFS_GRAYED;
    grayed.wID = 1030;
    grayed.dwTypeData = const_cast<char*>("Grayed");
    InsertMenuItemA(menu, 1030, FALSE, &grayed);
    host::chooseMenuItem(1030);
    ok(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr) == 0,
       "a grayed item cannot be chosen");
    // A choice that cannot be made is still used up by its menu: neither 1030 nor 4711 gets in the
    // way of the choices scripted next.
    host::chooseMenuItem(4711);
    ok(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr) == 0, "nor one the menu lacks");
    host::chooseMenuItem("Open");
    // Both choices are queued before either menu opens. && evaluates from left to right, so the
    // first menu takes Open and the second Exit.
    host::chooseMenuItem(kExit);
    ok(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr) == (BOOL)kOpen &&
           TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr) == (BOOL)kExit,
       "scripted choices are used one per menu, in order");
    std::vector<host::ShownMenu> shown = host::shownMenus();
    // The five records are nothing scripted, the grayed item, the missing item, Open and Exit, at
    // indexes 0 to 4.
    ok(shown.size() == 5 && shown[0].chosen == 0 && shown[3].chosen == kOpen &&
           shown[4].chosen == kExit,
       "the desktop recorded every menu and its choice");

    SetLastError(0);
    ok(!TrackPopupMenu(menu, 0, 0, 0, 0, nullptr, nullptr), "a menu needs an owner window");
    ok(GetLastError() == ERROR_INVALID_WINDOW_HANDLE, "and says so: %lu",
       (unsigned long)GetLastError());

    // The owner outlives the menu here, so the error that follows can only be about the menu
    // handle.
    DestroyMenu(menu);
    ok(host::liveMenus() == 0, "no live menu after DestroyMenu");
    SetLastError(0);
    ok(!TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr), "a destroyed menu is not shown");
    ok(GetLastError() == ERROR_INVALID_MENU_HANDLE, "invalid menu handle: %lu",
       (unsigned long)GetLastError());
    DestroyWindow(owner);
    pumpMessages();
    recorder().forget();
}

// A reset leaves no menu, no scripted step and no record behind.
void testResetClearsTheShell() {
    freshDesktop();
    HWND owner = createWindow(1, kClass, 0, 0, 0, 0, 0);
    HMENU menu = trayMenu();
    // This call and the next leave a menu record and a box record; the two scripted steps after
    // them stay unused, so the reset has something of each kind to clear.
    TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr);
    MessageBoxA(nullptr, "before", "before", MB_OK);
    host::chooseMenuItem(kExit);
    host::answerMessageBox(IDCANCEL);

    freshDesktop();
    ok(host::liveMenus() == 0 && GetMenuItemCount(menu) == -1, "the reset took the menu");
    ok(host::shownMenus().empty() && host::shownMessageBoxes().empty(),
       "and the records of what was shown");
    owner = createWindow(1, kClass, 0, 0, 0, 0, 0);
    menu = trayMenu();
    ok(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr) == 0,
       "a menu choice scripted before the reset is gone");
    // The box needs a Cancel button for this to prove anything: a leftover IDCANCEL would be
    // returned here, whereas a box with only OK gives IDOK either way.
    ok(MessageBoxA(nullptr, "after", "after", MB_OKCANCEL) == IDOK, "so is a scripted answer");
    DestroyMenu(menu);
    DestroyWindow(owner);
    recorder().forget();
}
#endif

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, recordingWndProc);
    testBuildByCommand();
    testTrackPopupMenu();
    testCursors();
    testIcons();
#ifndef _WIN32
    // These run last because they reset the whole desktop, including the class registered above.
    testMessageBoxes();
    testMenuScript();
    testResetClearsTheShell();
#endif
    return finish("menus");
}
