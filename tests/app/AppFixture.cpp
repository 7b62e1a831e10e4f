/*
 * Runs the whole program inside a test, on a simulated desktop. SetUp resets the desktop, plugs in
 * a card and starts the leak check; runProgram calls WinMain under an IdleScript that carries the
 * test's steps; TearDown checks that no application object or leak remains and resets again. The
 * lookup helpers search for windows and objects afresh on each call, so steps can use them while
 * the program creates and destroys things. OtherCopy puts up a window of the program's tray class
 * and records the messages it receives.
 */
#include "AppFixture.h"

#include "card/VirtualCard.h"
#include "gui/TRModalDialog.h"
#include "tests/support/IdleScript.h"

namespace apptest {

namespace {

// Lets the static window procedure reach the object. There is one pointer, so only one OtherCopy
// can record at a time.
OtherCopy* liveCopy = nullptr;

} // namespace

OtherCopy::OtherCopy() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = PanelApplication::kTrayClassName;
    EXPECT_NE(RegisterClassA(&wc), 0);
    window_ = CreateWindowExA(0, PanelApplication::kTrayClassName, "", 0, 0, 0, 0, 0, nullptr,
                              nullptr, wc.hInstance, nullptr);
    EXPECT_NE(window_, nullptr);
    // Set after the window exists, so messages sent during its creation are not recorded.
    liveCopy = this;
}

OtherCopy::~OtherCopy() {
    // Cleared before the window goes, so that the procedure no longer touches this object while it
    // is being destroyed.
    liveCopy = nullptr;
    DestroyWindow(window_);
    UnregisterClassA(PanelApplication::kTrayClassName, GetModuleHandleA(nullptr));
}

LRESULT CALLBACK OtherCopy::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (liveCopy && ((message >= WM_USER + 1 && message <= WM_USER + 4) || message == WM_COMMAND))
        liveCopy->received_.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    // "Exit" ends the copy: its window goes, as a real copy's does.
    if (liveCopy && message == WM_COMMAND && LOWORD(wParam) == PanelApplication::kExitCommand) {
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void AppTest::SetUp() {
    host::reset();
    card = host::plugCard(CardPreset::Typical);
    // Started after the reset and the plugged card, so that their allocations do not count as
    // leaks of the program.
    leaks_.start();
}

void AppTest::TearDown() {
    host::clearIdleHook();
    EXPECT_EQ(XApplication::instance(), nullptr) << "the application object was left";
    EXPECT_FALSE(XApplication::isRunning());
    // Checked before the final reset, which could otherwise change what is counted.
    leaks_.expectNothingLeft();
    host::reset();
}

int AppTest::runProgram(const Steps& steps, const char* commandLine) {
    // The callback is the way out for a program that outlives its steps: it reports the failure
    // and asks the application to exit, so that WinMain can return.
    testsupport::IdleScript script(steps, [] {
        ADD_FAILURE() << "the program was still running after the last step";
        if (PanelApplication* app = application())
            app->exitCommand(trayWindow());
    });
    // WinMain takes a writable command line, so it gets a copy and not the caller's constant text.
    std::string line = commandLine;
    const int exitCode = script.run([&line] {
        return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
    });
    stepsRun = script.stepsRun();
    EXPECT_TRUE(script.allStepsRan()) << "the program ended before every step ran";
    return exitCode;
}

// Returns a single step. The answer to the menu is set before the click, so it is in place when
// the click brings the menu up; a null item dismisses the menu.
Steps AppTest::chooseInTray(const char* item, host::TrayClick click) {
    return {[item, click] {
        if (item)
            host::chooseMenuItem(std::string(item));
        else
            host::dismissMenu();
        EXPECT_TRUE(host::clickTrayIcon(trayWindow(), PanelApplication::kTrayIconId, click))
            << "no tray icon to click";
    }};
}

HWND AppTest::trayWindow() {
    return host::findWindow(PanelApplication::kTrayClassName);
}

HWND AppTest::panelWindow() {
    HWND window = host::findWindow(TRModalDialog::kClassName);
    return window && host::isVisible(window) ? window : nullptr;
}

// Counts hidden panel windows as well, whereas panelWindow returns null for one that is not
// visible.
int AppTest::panelWindows() {
    int n = 0;
    for (HWND window : host::topLevelWindows())
        n += host::windowClass(window) == TRModalDialog::kClassName;
    return n;
}

PanelApplication* AppTest::application() {
    return dynamic_cast<PanelApplication*>(XApplication::instance());
}

MixerPanel* AppTest::panel() {
    PanelApplication* app = application();
    return app ? app->panel() : nullptr;
}

const host::TrayIcon* AppTest::trayIcon() const {
    return host::findTrayIcon(trayWindow(), PanelApplication::kTrayIconId);
}

HWND AppTest::otherWindow(const char* title, DWORD style, int x, int y, int width, int height) {
    static const char* const kClass = "AppTestOther";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kClass;
    RegisterClassA(&wc); // once per desktop; later calls find it there
    return CreateWindowExA(0, kClass, title, style, x, y, width, height, nullptr, nullptr, nullptr,
                           nullptr);
}

// Without a card the count is 0.
int AppTest::cardReads() const {
    int n = 0;
    if (const VirtualCard* c = host::card(card))
        for (const CardRequest& r : c->requests())
            n += r.code == VirtualCard::kReadState;
    return n;
}

} // namespace apptest
