// Notification icons: what Shell_NotifyIconA accepts and refuses, and on the simulated
// desktop, the callback messages a click on an icon posts to its window.
#include "conformance.h"

using namespace conformance;

namespace {

const char kClass[] = "ConformanceTray";
const UINT kCallback = WM_USER + 2;

struct NotifyStep {
    const char* name;
    DWORD action;
    UINT id;
    bool firstVersion; // NOTIFYICONDATAA_V1_SIZE, else the whole structure
    const char* tip;
    BOOL expected;
};

// Icons are known by (window, uID).
const NotifyStep notifySteps[] = {
    {"add icon 1", NIM_ADD, 1, true, "Korrel Velmar Control Panel", TRUE},
    {"add icon 1 again", NIM_ADD, 1, true, "again", FALSE},
    {"modify icon 1", NIM_MODIFY, 1, true, "changed", TRUE},
    {"modify icon 2, never added", NIM_MODIFY, 2, true, "none", FALSE},
    {"delete icon 2, never added", NIM_DELETE, 2, true, "", FALSE},
    {"add icon 2 with the whole structure", NIM_ADD, 2, false, "second", TRUE},
    {"delete icon 1", NIM_DELETE, 1, true, "", TRUE},
    {"delete icon 1 again", NIM_DELETE, 1, true, "", FALSE},
    {"modify the deleted icon 1", NIM_MODIFY, 1, true, "gone", FALSE},
    {"add a tip of 63 characters", NIM_ADD, 3, true,
     "123456789-123456789-123456789-123456789-123456789-123456789-123", TRUE},
    {"delete icon 3", NIM_DELETE, 3, true, "", TRUE},
    {"delete icon 2", NIM_DELETE, 2, false, "", TRUE},
};

NOTIFYICONDATAA iconData(HWND hwnd, UINT id, bool firstVersion, const char* tip) {
    NOTIFYICONDATAA data;
    std::memset(&data, 0, sizeof data);
    data.cbSize = firstVersion ? (DWORD)NOTIFYICONDATAA_V1_SIZE : (DWORD)sizeof data;
    data.hWnd = hwnd;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallback;
    data.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    lstrcpynA(data.szTip, tip, 64);
    return data;
}

void testAddModifyDelete() {
    ok(NOTIFYICONDATAA_V1_SIZE == (sizeof(void*) == 8 ? 104 : 88),
       "the first version of the structure measures %d bytes", (int)NOTIFYICONDATAA_V1_SIZE);
    HWND hwnd = createWindow(1, kClass, 0, 0, 0, 0, 0);
    for (const NotifyStep& step : notifySteps) {
        NOTIFYICONDATAA data = iconData(hwnd, step.id, step.firstVersion, step.tip);
        if (step.action == NIM_DELETE)
            data.uFlags = 0;
        BOOL result = Shell_NotifyIconA(step.action, &data);
        ok((result != 0) == (step.expected != 0), "%s: Shell_NotifyIconA returns %d", step.name,
           result);
#ifndef _WIN32
        const host::TrayIcon* icon = host::findTrayIcon(hwnd, step.id);
        if (step.expected && step.action != NIM_DELETE)
            ok(icon && icon->tip == step.tip && icon->callbackMessage == kCallback,
               "%s: the desktop shows the icon with its tip", step.name);
        if (step.expected && step.action == NIM_DELETE)
            ok(!icon, "%s: the desktop no longer shows it", step.name);
#endif
    }
    DestroyWindow(hwnd);
    recorder().forget();
}

#ifndef _WIN32
// A desktop without the icons, menus and boxes of the cases before; the class is registered
// again, as the reset takes classes too.
void freshDesktop() {
    recorder().forget();
    host::reset();
    registerClass(kClass, recordingWndProc);
}

struct ClickCase {
    const char* name;
    host::TrayClick click;
    UINT down;
    UINT up;
    UINT doubleClick; // 0 for a single click
};

const ClickCase clickCases[] = {
    {"left click", host::TrayClick::left, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
    {"right click", host::TrayClick::right, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    {"left double click", host::TrayClick::leftDouble, WM_LBUTTONDOWN, WM_LBUTTONUP,
     WM_LBUTTONDBLCLK},
    {"right double click", host::TrayClick::rightDouble, WM_RBUTTONDOWN, WM_RBUTTONUP,
     WM_RBUTTONDBLCLK},
};

// The callbacks a click posts, each naming the icon (7) and the mouse message: the pointer
// arrives, the button goes down and up, and a double click's second press comes as the
// double-click message.
std::vector<Message> callbacksOf(const ClickCase& c) {
    std::vector<UINT> mouse = {WM_MOUSEMOVE, c.down, c.up};
    if (c.doubleClick) {
        mouse.push_back(c.doubleClick);
        mouse.push_back(c.up);
    }
    std::vector<Message> expected;
    for (UINT m : mouse)
        expected.push_back({kCallback, posted | wparam | lparam, 7, m});
    expected.push_back({0});
    return expected;
}

void testClicksPostTheCallback() {
    freshDesktop();
    HWND hwnd = createWindow(1, kClass, 0, 0, 0, 0, 0);
    NOTIFYICONDATAA data = iconData(hwnd, 7, true, "tip");
    Shell_NotifyIconA(NIM_ADD, &data);
    recorder().clear();
    for (const ClickCase& c : clickCases) {
        ok(host::clickTrayIcon(hwnd, 7, c.click), "%s: the icon takes the click", c.name);
        ok_sequence(noMessages, c.name);
        pumpMessages();
        ok_sequence(callbacksOf(c).data(), c.name);
        POINT cursor = {};
        GetCursorPos(&cursor);
        const host::TrayIcon* icon = host::findTrayIcon(hwnd, 7);
        ok(icon && cursor.x == icon->position.x && cursor.y == icon->position.y,
           "%s: the pointer is on the icon at %ld,%ld", c.name, cursor.x, cursor.y);
    }

    // Without NIF_MESSAGE there is nobody to tell.
    NOTIFYICONDATAA silent = iconData(hwnd, 8, true, "silent");
    silent.uFlags = NIF_ICON | NIF_TIP;
    Shell_NotifyIconA(NIM_ADD, &silent);
    ok(!host::clickTrayIcon(hwnd, 8), "an icon without a callback message takes no click");

    Shell_NotifyIconA(NIM_DELETE, &data);
    ok(!host::clickTrayIcon(hwnd, 7), "a deleted icon takes no click");
    pumpMessages();
    ok_sequence(noMessages, "no callback from icons that cannot be clicked");
    DestroyWindow(hwnd);
    recorder().forget();
}

struct TipCase {
    const char* name;
    bool firstVersion;
    size_t length; // of a tip that fills the whole field without a terminating NUL
    size_t kept;
};

// A tip is read no further than its field holds, leaving room for the NUL.
const TipCase tipCases[] = {
    {"first version", true, 64, 63},
    {"whole structure", false, 128, 127},
};

void testTipIsBoundedByItsField() {
    freshDesktop();
    HWND hwnd = createWindow(1, kClass, 0, 0, 0, 0, 0);
    for (const TipCase& c : tipCases) {
        NOTIFYICONDATAA data = iconData(hwnd, 9, c.firstVersion, "");
        std::memset(data.szTip, 'x', c.length);
        Shell_NotifyIconA(NIM_ADD, &data);
        const host::TrayIcon* icon = host::findTrayIcon(hwnd, 9);
        ok(icon && icon->tip == std::string(c.kept, 'x'), "%s: the tip keeps %d characters", c.name,
           icon ? (int)icon->tip.size() : -1);
        Shell_NotifyIconA(NIM_DELETE, &data);
    }
    ok(host::trayIcons().empty(), "no icon is left");

    NOTIFYICONDATAA tooSmall = iconData(hwnd, 10, true, "small");
    tooSmall.cbSize = (DWORD)NOTIFYICONDATAA_V1_SIZE - 1;
    ok(!Shell_NotifyIconA(NIM_ADD, &tooSmall), "a structure shorter than the first is refused");

    NOTIFYICONDATAA left = iconData(hwnd, 11, true, "left behind");
    Shell_NotifyIconA(NIM_ADD, &left);
    freshDesktop();
    ok(host::trayIcons().empty(), "a reset clears the notification area");
    DestroyWindow(hwnd);
    recorder().forget();
}
#endif

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, recordingWndProc);
    testAddModifyDelete();
#ifndef _WIN32
    testClicksPostTheCallback();
    testTipIsBoundedByItsField();
#endif
    return finish("tray");
}
