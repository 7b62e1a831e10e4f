// What the program tests share: a fresh simulated desktop with the typical card for every
// test, the program started through its entry point and driven one user action at a time
// whenever it waits for input, and the proof at the end of each test that the program
// left no window, GDI object, menu, tray icon or device handle behind.
#pragma once

#include "app/PanelApplication.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "tests/support/IdleScript.h"
#include "tests/support/LeakGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class MixerPanel;

namespace apptest {

// A user action or a look at the desktop, run while the program waits for input.
using testsupport::Step;
using testsupport::Steps;
using testsupport::operator+;

// Another copy of the program as the desktop shows it to this one: a window of the tray
// class that records the messages it is given.
class OtherCopy {
public:
    OtherCopy();
    ~OtherCopy();
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    HWND window() const { return window_; }
    // Messages 1025 to 1028 and menu commands that reached the window, in order.
    const std::vector<MSG>& received() const { return received_; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<MSG> received_;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls WinMain as the loader does and gives it the steps, each once the program has
    // dispatched everything the step before caused and waits again. A program still
    // running after the last step fails the test and is ended through "Exit".
    int runProgram(const Steps& steps, const char* commandLine = "");

    // ---- the user's actions ----
    // Clicks the tray icon and chooses the item in the menu that opens (null: closes the
    // menu without choosing).
    Steps chooseInTray(const char* item, host::TrayClick click = host::TrayClick::right);
    Steps exitFromTray() { return chooseInTray("Exit"); }
    // Runs check at that point of the session.
    Steps at(const Step& check) { return {check}; }

    // ---- what the desktop shows ----
    static HWND trayWindow();
    // The shown panel window, or null.
    static HWND panelWindow();
    static int panelWindows();
    static PanelApplication* application();
    static MixerPanel* panel();
    const host::TrayIcon* trayIcon() const;

    // A window of some other program, with nothing but the default window procedure.
    static HWND otherWindow(const char* title, DWORD style, int x, int y, int width, int height);

    // How often the card was read: once per device manager the panel builds.
    int cardReads() const;

    DWORD card = 0;
    // Steps that ran before the program ended.
    size_t stepsRun = 0;

private:
    testsupport::LeakGuard leaks_;
};

} // namespace apptest
