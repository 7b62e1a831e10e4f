// The Velmar control panel as an application: it stays in the notification area with an
// icon and an "Open"/"Exit" menu, and shows the mixer panel on demand. A second copy of
// the program only asks the first to open its panel and ends. Started with /tray (as at
// sign-in) it shows the icon alone; with /exit it asks a running copy to end, for the
// uninstaller, and starts nothing itself.
#pragma once

#include "app/XApplication.h"
#include "device/CardChangeNotice.h"

class MixerPanel;
class TRResourceStore;

class PanelApplication : public XApplication {
public:
    // The tray window's private messages, its menu commands and the panel's end code
    // that means "quit the program".
    static constexpr UINT kOpenRequest = WM_USER + 1;
    static constexpr UINT kTrayCallback = WM_USER + 2;
    static constexpr UINT kOpenCommand = 1027;
    static constexpr UINT kExitCommand = 1028;
    static constexpr int kQuitCode = 1029;
    static constexpr UINT kTrayIconId = 0x7F05;
    static constexpr int kIconResource = 101;
    static constexpr const char* kTrayClassName = cardnotice::kPanelWindowClass;
    static constexpr const char* kTrayTip = "Korrel Velmar Control Panel";

    // What a start is asked to do. Every other word of the command line is ignored, so
    // shortcuts made for any version keep working.
    enum class StartRequest { open, tray, exit };
    static StartRequest startRequest(const char* commandLine);
    // How long /exit waits for the running copy's tray window to go, in milliseconds.
    static constexpr DWORD kExitWaitMs = 10000;

    explicit PanelApplication(StartRequest request = StartRequest::open);
    ~PanelApplication() override;

    int run() override;

    // "Open": raises the panel that is already open, or builds one and runs it modally.
    void openPanel();
    // "Exit": ends an open panel with the quit code, or the message loop directly.
    void exitCommand(HWND window);
    void trayCallback(WPARAM wParam, LPARAM lParam);
    // Another program changed the card's settings: an open panel shows them.
    void cardChanged();
    // The registered message that says so; 0 until run has asked for it.
    UINT cardChangedMessage() const { return cardChangedMessage_; }

    // The tray window of a running copy when there is one (existed = true), otherwise a
    // new one of this copy; null when the window cannot be made.
    HWND findOrCreateTrayWindow(HINSTANCE instance, bool& existed);
    // Adds, changes or (with a null icon) removes the notification icon.
    void setTrayIcon(HICON icon, HWND window, UINT callbackMessage, const char* tip);
    static void addMenuItem(HMENU menu, UINT id, const char* text);
    // Chooses "Exit" in the running copy's tray window and waits until that window is gone.
    static void closeRunningCopy();

    static LRESULT CALLBACK trayWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    MixerPanel* panel() const { return panel_; }
    TRResourceStore* resources() const { return resources_; }
    HWND trayWindow() const { return trayWindow_; }
    HMENU menu() const { return menu_; }
    HICON trayIcon() const { return trayIcon_; }

private:
    StartRequest request_;
    MixerPanel* panel_ = nullptr;          // owned while open
    TRResourceStore* resources_ = nullptr; // lives in run's frame
    HWND trayWindow_ = nullptr;
    HMENU menu_ = nullptr;
    HICON trayIcon_ = nullptr;
    HICON ownIcon_ = nullptr; // the icon run loaded, destroyed when it ends
    UINT cardChangedMessage_ = 0;
};
