#include "app/PanelApplication.h"

#include "app/TRMessageBox.h"
#include "base/TRByteBuffer.h"
#include "panel/MixerPanel.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// What openPanel adds to the panel window's style, and what it keeps: a caption with the
// system menu and a minimise box, never a popup or child window; every other bit of the
// low 32 stays as it was.
constexpr LONG_PTR kAddedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kKeptStyleBits =
    ~static_cast<DWORD>(WS_POPUP | WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
constexpr LONG_PTR kKeptStyle = kKeptStyleBits;
static_assert(kKeptStyle == 0x3F35FFFF, "the style bits the panel window keeps");

} // namespace

PanelApplication::PanelApplication(StartRequest request) : request_(request) {}

PanelApplication::~PanelApplication() = default;

PanelApplication::StartRequest PanelApplication::startRequest(const char* commandLine) {
    StartRequest request = StartRequest::open;
    const char* p = commandLine ? commandLine : "";
    while (*p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        // A word is what lies between blanks; quotes only group, as the loader's rules have it.
        std::string word;
        bool quoted = false;
        for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '"')
                quoted = !quoted;
            else
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        }
        // An uninstaller asking the program to end must never get a panel instead.
        if (word == "/exit")
            request = StartRequest::exit;
        else if (word == "/tray" && request != StartRequest::exit)
            request = StartRequest::tray;
    }
    return request;
}

int PanelApplication::run() {
    if (request_ == StartRequest::exit) {
        closeRunningCopy();
        return 0;
    }

    bool existed = false;
    trayWindow_ = findOrCreateTrayWindow(moduleInstance(), existed);
    if (!trayWindow_) {
        // Without its window the program would hear neither its menu nor the request of
        // a second start, so it would sit in the tray unable to do anything.
        TRMessageBox box;
        box.error("The Velmar Control Panel could not create its notification window.");
        return -1;
    }
    // At sign-in the program belongs in the tray; a panel popping up there, or a running
    // one jumping to the front, would be in the user's way.
    if (request_ != StartRequest::tray)
        PostMessageA(trayWindow_, kOpenRequest, 0, 0);
    if (existed)
        return 0;
    cardChangedMessage_ = RegisterWindowMessageA(cardnotice::kMessageName);

    // The notification area shows small icons at the system's DPI: the drawing of that size
    // from the icon resource, not the large one shrunk by the shell.
    const int iconSize = platform::systemMetricForDpi(SM_CXSMICON, platform::systemDpi());
    HICON icon =
        static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconResource),
                                      IMAGE_ICON, iconSize, iconSize, LR_DEFAULTCOLOR));
    ownIcon_ = icon;
    if (!icon)
        icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconResource));
    setTrayIcon(icon, trayWindow_, kTrayCallback, kTrayTip);

    menu_ = CreatePopupMenu();
    if (menu_) {
        addMenuItem(menu_, kOpenCommand, "Open");
        addMenuItem(menu_, kExitCommand, "Exit");
    }

    {
        TRResourceStore store;
        TRByteBuffer buffer;
        mrc_buildResources(buffer);
        store.load(buffer);
        resources_ = &store;

        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }

        setTrayIcon(nullptr, trayWindow_, kTrayCallback, kTrayTip);
        // Loaded for this run alone (not shared), so it is this run's to give back.
        if (ownIcon_) {
            DestroyIcon(ownIcon_);
            ownIcon_ = nullptr;
        }
        if (menu_) {
            DestroyMenu(menu_);
            menu_ = nullptr;
        }
        resources_ = nullptr;
    }

    // Gone with the loop, so a copy started while this one shuts down finds no window to
    // hand its request to and starts afresh; the class goes with it, so that a later run
    // in this process registers it anew.
    DestroyWindow(trayWindow_);
    trayWindow_ = nullptr;
    UnregisterClassA(kTrayClassName, moduleInstance());
    return 0;
}

HWND PanelApplication::findOrCreateTrayWindow(HINSTANCE instance, bool& existed) {
    existed = false;
    if (HWND running = FindWindowA(kTrayClassName, nullptr)) {
        existed = true;
        return running;
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = trayWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kTrayClassName;
    // A class of that name that is not ours would bring a window procedure that knows
    // nothing of this program, so a failed registration is a failure whatever its reason.
    if (!RegisterClassA(&wc))
        return nullptr;

    HWND window =
        CreateWindowExA(0, kTrayClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window)
        UnregisterClassA(kTrayClassName, instance);
    return window;
}

void PanelApplication::setTrayIcon(HICON icon, HWND window, UINT callbackMessage, const char* tip) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    DWORD action = NIM_DELETE;
    if (icon) {
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = callbackMessage;
        data.hIcon = icon;
        // The first-version structure has room for 63 characters and the NUL.
        lstrcpynA(data.szTip, tip, 64);
        action = trayIcon_ ? NIM_MODIFY : NIM_ADD;
    }
    Shell_NotifyIconA(action, &data);
    trayIcon_ = icon;
}

void PanelApplication::addMenuItem(HMENU menu, UINT id, const char* text) {
    MENUITEMINFOA item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    item.fType = MFT_STRING;
    item.wID = id;
    item.dwTypeData = const_cast<char*>(text);
    item.cch = static_cast<UINT>(std::strlen(text));
    // By command, at the new item's own identifier, which no item has yet: appended.
    InsertMenuItemA(menu, id, FALSE, &item);
}

void PanelApplication::closeRunningCopy() {
    HWND running = FindWindowA(kTrayClassName, nullptr);
    if (!running)
        return;
    // The same command as the menu's, so a running copy closes an open panel and removes
    // its icon as it does for the user.
    PostMessageA(running, WM_COMMAND, kExitCommand, 0);
    // The copy destroys its tray window as the last thing before it ends; its files are free
    // a moment later. A copy that hangs is left to the caller after the wait.
    constexpr DWORD kPollMs = 50;
    for (DWORD waited = 0; IsWindow(running) && waited < kExitWaitMs; waited += kPollMs)
        Sleep(kPollMs);
}

void PanelApplication::trayCallback(WPARAM, LPARAM lParam) {
    if (lParam != WM_LBUTTONDOWN && lParam != WM_RBUTTONDOWN)
        return;
    POINT cursor = {};
    GetCursorPos(&cursor);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(trayWindow_);
    if (menu_)
        TrackPopupMenu(menu_, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, trayWindow_, nullptr);
    // Lets the menu go away properly when it is dismissed.
    PostMessageA(trayWindow_, WM_NULL, 0, 0);
}

void PanelApplication::openPanel() {
    if (panel_) {
        panel_->restore();
        return;
    }

    panel_ = new MixerPanel(resources_, TRModalDialog::kNoOwner);
    if (HWND window = panel_->getWindow()) {
        SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(trayIcon_));
        SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(trayIcon_));
        LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        SetWindowLongPtrA(window, GWL_STYLE, (style & kKeptStyle) | kAddedStyle);
    }

    int endCode = panel_->runModal();
    delete panel_;
    panel_ = nullptr;

    if (endCode == kQuitCode && trayWindow_)
        PostMessageA(trayWindow_, WM_QUIT, 0, 0);
}

void PanelApplication::cardChanged() {
    if (panel_)
        panel_->reload();
}

void PanelApplication::exitCommand(HWND window) {
    if (panel_)
        panel_->endModal(kQuitCode);
    else
        PostMessageA(window, WM_QUIT, 0, 0);
}

LRESULT CALLBACK PanelApplication::trayWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    auto* app = dynamic_cast<PanelApplication*>(XApplication::instance());
    if (!app)
        return DefWindowProcA(hwnd, message, wParam, lParam);

    // Registered at run time, so it cannot be a case label.
    if (message != 0 && message == app->cardChangedMessage()) {
        app->cardChanged();
        return 0;
    }
    switch (message) {
    case kOpenRequest:
        app->openPanel();
        return 0;
    case kTrayCallback:
        app->trayCallback(wParam, lParam);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOpenCommand)
            app->openPanel();
        else if (LOWORD(wParam) == kExitCommand)
            app->exitCommand(hwnd);
        return 0;
    case WM_CLOSE:
        // Left to DefWindowProcA this would destroy the window and leave the program running
        // with no icon and no way to end it. Alt+F4 sends it here whenever the hidden window
        // is still the foreground one after its menu; only "Exit" ends the program.
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
