// The program as a user meets it: started from its entry point on the simulated desktop
// with a typical card, used through its tray icon, its menu and its panel.
#include "AppFixture.h"

#include "device/TRDeviceManager.h"
#include "gui/TRButton.h"
#include "panel/MixerPanel.h"
#include "tools/paneldriver/PanelDriver.h"

#include <ostream>
#include <string>

using apptest::AppTest;
using apptest::OtherCopy;
using apptest::Steps;
using apptest::operator+;

namespace {

// Drives the whole program from WinMain to its exit code and checks what the desktop shows on the
// way. Most tests chain steps with + and hand them to runProgram, which runs each one while the
// program waits for input; an effect that needs messages to be dispatched is therefore checked in
// the step after the one that caused it. Steps share results through locals captured by reference,
// which outlive the run because runProgram returns after it. Where the program should end by
// itself, WinMain is called directly, and the tip test uses a PanelApplication without any run.
constexpr UINT kRequiredStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Reaches the panel through the registered application, because the lambdas in the case tables sit
// outside the fixture and cannot use its protected members. Null when no PanelApplication is
// registered.
MixerPanel* openPanel() {
    auto* app = dynamic_cast<PanelApplication*>(XApplication::instance());
    return app ? app->panel() : nullptr;
}

} // namespace

TEST_F(AppTest, FirstStartOpensThePanelWithoutAClickAndEndsWithZeroAfterExit) {
    const int exitCode =
        runProgram(at([&] {
                       // The qualifier is needed: inside its own initialiser the local panelWindow
                       // already hides the method of that name.
                       HWND panelWindow = this->panelWindow();
                       ASSERT_NE(panelWindow, nullptr) << "no panel shown";
                       EXPECT_EQ(host::windowTitle(panelWindow), MixerPanel::kTitle);
                       EXPECT_TRUE(host::shownMenus().empty());
                       EXPECT_GT(cardReads(), 0) << "the panel never read the card";

                       const host::TrayIcon* icon = trayIcon();
                       ASSERT_NE(icon, nullptr) << "no tray icon";
                       EXPECT_EQ(icon->tip, "Korrel Velmar Control Panel");
                       // WM_USER is 1024, so the icon reports mouse events as message 1026.
                       EXPECT_EQ(icon->callbackMessage, WM_USER + 2u);
                       EXPECT_EQ(icon->flags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
                       EXPECT_EQ(host::iconResource(icon->icon), 101u);
                       EXPECT_TRUE(host::isModuleIcon(icon->icon));

                       // The panel wears the tray icon, in a frame that can be minimised.
                       EXPECT_EQ(host::windowIcon(panelWindow, true), icon->icon);
                       EXPECT_EQ(host::windowIcon(panelWindow, false), icon->icon);
                       const DWORD style = host::windowStyle(panelWindow);
                       // Compared with the whole mask because WS_CAPTION is two bits, WS_BORDER
                       // and WS_DLGFRAME; a test for non-zero would pass with a thin border alone.
                       EXPECT_EQ(style & kRequiredStyle, kRequiredStyle);
                       EXPECT_EQ(style & (WS_POPUP | WS_CHILD), 0u);
                   }) +
                   exitFromTray());
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(host::shownMessageBoxes().empty());
    EXPECT_EQ(trayWindow(), nullptr) << "the tray window outlived the run";
}

// The notification area shows the small icon at the system's DPI, loaded at that size
// from the program's icon, and the icon is given back when the program ends.
TEST_F(AppTest, TheTrayIconHasTheSmallIconSizeOfTheSystemsDpi) {
    // The size is 16 pixels at 96 DPI and grows in proportion: 16 * 120 / 96 = 20, 16 * 144 / 96 =
    // 24 and 16 * 192 / 96 = 32.
    const struct {
        UINT dpi;
        int size;
    } cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        host::setMonitorDpi(0, c.dpi);
        // Taken anew for each DPI, so a lost icon is blamed on the run that lost it.
        const host::GdiCounts before = host::gdiCounts();
        SIZE shown{};
        const int exitCode = runProgram(at([&] {
                                            const host::TrayIcon* icon = trayIcon();
                                            ASSERT_NE(icon, nullptr);
                                            EXPECT_EQ(host::iconResource(icon->icon), 101u);
                                            // The size is copied out here because the icon is
                                            // given back by the time runProgram returns.
                                            shown = host::iconSize(icon->icon);
                                        }) +
                                        exitFromTray());
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(shown.cx, c.size);
        EXPECT_EQ(shown.cy, c.size);
        EXPECT_EQ(host::gdiCounts().icons, before.icons) << "the icon was not given back";
    }
}

TEST_F(AppTest, TheTrayWindowIsHiddenAndHasNoTitle) {
    const int exitCode = runProgram(at([] {
                                        HWND tray = trayWindow();
                                        ASSERT_NE(tray, nullptr);
                                        EXPECT_FALSE(host::isVisible(tray));
                                        EXPECT_EQ(host::windowTitle(tray), "");
                                    }) +
                                    exitFromTray());
    EXPECT_EQ(exitCode, 0);
}

TEST_F(AppTest, SecondStartAsksTheRunningCopyToOpenAndEndsWithZero) {
    // Its window of the tray class is what tells the new copy that the program already runs, so
    // the copy hands over and ends.
    OtherCopy running;
    char commandLine[] = "";
    // Called without runProgram because this copy must return by itself, before it ever waits for
    // input.
    const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(host::trayIcons().empty()) << "a second icon was added";
    EXPECT_EQ(host::liveMenus(), 0);
    EXPECT_EQ(panelWindows(), 0) << "the second copy built a panel of its own";
    EXPECT_EQ(cardReads(), 0) << "the second copy looked at the card";
    EXPECT_TRUE(host::shownMessageBoxes().empty());

    // The request waits in the queue until the running copy takes its messages.
    EXPECT_TRUE(running.received().empty());
    host::pumpMessages();
    ASSERT_EQ(running.received().size(), 1u);
    EXPECT_EQ(running.received()[0].hwnd, running.window());
    // This is message 1025, the same one OpenWhileShown posts by hand to act as a second start.
    EXPECT_EQ(running.received()[0].message, WM_USER + 1u);
    EXPECT_EQ(running.received()[0].wParam, 0u);
    EXPECT_EQ(running.received()[0].lParam, 0);
}

TEST_F(AppTest, ProgramStartsAgainAfterItEnded) {
    // The second run would fail if the first left its registration or running flag in a state that
    // blocks a start.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int exitCode =
            runProgram(at([] { EXPECT_NE(panelWindow(), nullptr); }) + exitFromTray());
        EXPECT_EQ(exitCode, 0);
    }
    EXPECT_TRUE(host::shownMessageBoxes().empty());
}

// Hidden from the user in two ways, asked for in two ways: the panel that is open comes
// back to the top, and no second one is built.
struct OpenWhileShownCase {
    const char* name;
    bool minimise; // else covered by another program's window
    bool fromMenu; // else the open request of a second start
};

// Googletest picks this up to print the parameter; without it a failure would show the struct's
// raw bytes.
void PrintTo(const OpenWhileShownCase& c, std::ostream* out) {
    *out << c.name;
}

class OpenWhileShown : public AppTest, public ::testing::WithParamInterface<OpenWhileShownCase> {};

TEST_P(OpenWhileShown, RestoresAndRaisesThePanelThatIsOpen) {
    const OpenWhileShownCase& c = GetParam();
    HWND other = nullptr;
    MixerPanel* first = nullptr;
    HWND firstWindow = nullptr;
    int readsOfFirst = 0;
    // Records the first panel before it is hidden: the checks compare object, window and card
    // reads with these values.
    const Steps hide = at([&] {
        first = panel();
        readsOfFirst = cardReads();
        firstWindow = panelWindow();
        ASSERT_NE(firstWindow, nullptr);
        if (c.minimise) {
            ShowWindow(firstWindow, SW_MINIMIZE);
        } else {
            other =
                otherWindow("Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
            host::activate(other);
        }
    });
    // A step of its own, so the messages caused by hiding are dispatched first. It proves the
    // starting point: without it a panel that was never hidden would pass.
    const Steps hidden = at([&] {
        if (c.minimise)
            EXPECT_TRUE(host::isMinimized(firstWindow));
        else
            EXPECT_EQ(host::topLevelWindows().front(), other);
    });
    // Posting WM_USER + 1 to the tray window is what a second start does, so no second copy has to
    // run inside this one.
    const Steps ask = c.fromMenu ? chooseInTray("Open")
                                 : at([] { PostMessageA(trayWindow(), WM_USER + 1, 0, 0); });
    const Steps check = at([&] {
        EXPECT_EQ(panel(), first) << "a second panel was built";
        EXPECT_EQ(panelWindows(), 1);
        EXPECT_EQ(panelWindow(), firstWindow);
        EXPECT_FALSE(host::isMinimized(firstWindow));
        EXPECT_EQ(host::topLevelWindows().front(), firstWindow) << "the panel was not raised";
        EXPECT_EQ(host::activeWindow(), firstWindow);
        EXPECT_EQ(cardReads(), readsOfFirst) << "a second device manager looked at the card";
    });
    // The covering window belongs to the test and must be gone before the leak check at the end;
    // in the minimised cases other stays null.
    const Steps cleanUp = at([&] {
        if (other)
            DestroyWindow(other);
    });
    EXPECT_EQ(runProgram(hide + hidden + ask + check + cleanUp + exitFromTray()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenWhileShown,
                         ::testing::Values(OpenWhileShownCase{"MinimisedOpenFromMenu", true, true},
                                           OpenWhileShownCase{"MinimisedSecondStart", true, false},
                                           OpenWhileShownCase{"CoveredOpenFromMenu", false, true},
                                           OpenWhileShownCase{"CoveredSecondStart", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel closed by its own means: the program stays in the tray, and the next "Open"
// builds everything afresh, down to the device manager that reads the card.
struct CloseCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; they get the panel's
    // window as an argument, though only the caption case needs it.
    void (*close)(HWND panelWindow);
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosePanel : public AppTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePanel, LeavesTheProgramInTheTrayAndOpenBuildsAFreshPanel) {
    int readsOfFirst = 0;
    const Steps close = at([&] {
        // Baseline for the reopened panel, taken while only the first one has read the card.
        readsOfFirst = cardReads();
        GetParam().close(panelWindow());
    });
    const Steps closed = at([&] {
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(panelWindows(), 0) << "the closed panel's window is still there";
        EXPECT_EQ(host::openDeviceHandles(), 0u) << "the device manager outlived its panel";
        EXPECT_NE(trayIcon(), nullptr);
        EXPECT_TRUE(XApplication::isRunning());
    });
    const Steps reopened = at([&] {
        ASSERT_NE(panel(), nullptr);
        EXPECT_NE(panelWindow(), nullptr);
        EXPECT_NE(panel()->deviceManager(), nullptr);
        // The count adds up over the test: if the first panel read the card once, the second
        // brings it to 2. A total still at 1 would mean old data was reused.
        EXPECT_EQ(cardReads(), 2 * readsOfFirst) << "the new panel did not read the card afresh";
        EXPECT_EQ(host::windowTitle(panelWindow()), MixerPanel::kTitle);
    });
    EXPECT_EQ(runProgram(close + closed + chooseInTray("Open") + reopened + exitFromTray()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosePanel,
    ::testing::Values(CloseCase{"CloseButton",
                                [](HWND) {
                                    const PanelDriver driver(*openPanel());
                                    driver.click(driver.closeButton());
                                }},
                      CloseCase{"CaptionCloseBox",
                                [](HWND w) { EXPECT_TRUE(host::clickCloseButton(w)); }},
                      CloseCase{"Enter", [](HWND) { host::pressKey(VK_RETURN); }},
                      CloseCase{"Escape", [](HWND) { host::pressKey(VK_ESCAPE); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, ExitWithThePanelShownClosesItAndEndsTheProgram) {
    HWND shown = nullptr;
    const int exitCode = runProgram(at([&] { shown = panelWindow(); }) + exitFromTray());
    EXPECT_EQ(exitCode, 0);
    // Without this check the next one could pass for the wrong reason, as IsWindow is also false
    // for a null handle.
    EXPECT_NE(shown, nullptr);
    EXPECT_FALSE(IsWindow(shown));
    // One step for the look and one for the exit: the choice of Exit ended the program, with no
    // extra step needed to close the panel.
    EXPECT_EQ(stepsRun, 2u);
}

TEST_F(AppTest, ExitWithNoPanelEndsTheProgramAtOnce) {
    // Escape closes the panel, and the step after it confirms that before Exit is chosen, so the
    // exit runs with the tray alone.
    const int exitCode = runProgram(at([] { host::pressKey(VK_ESCAPE); }) +
                                    at([] { EXPECT_EQ(panelWindows(), 0); }) + exitFromTray());
    EXPECT_EQ(exitCode, 0);
}

TEST_F(AppTest, MenuDismissedWithoutAChoiceChangesNothing) {
    const int exitCode = runProgram(chooseInTray(nullptr) + at([] {
                                        EXPECT_NE(panelWindow(), nullptr);
                                        // The desktop keeps a record of closed menus, so one entry
                                        // proves that the menu did open and was dismissed.
                                        EXPECT_EQ(host::shownMenus().size(), 1u);
                                        EXPECT_TRUE(XApplication::isRunning());
                                    }) +
                                    exitFromTray());
    EXPECT_EQ(exitCode, 0);
}

// The hidden tray window is the foreground window once a tray menu has gone, so the next
// Alt+F4 is a close request to it; other programs can post one too. The program stays in
// the tray: a destroyed tray window would leave it running with no icon and no way to end.
struct CloseRequestCase {
    const char* name;
    void (*request)();
};

void PrintTo(const CloseRequestCase& c, std::ostream* out) {
    *out << c.name;
}

class TrayCloseRequest : public AppTest, public ::testing::WithParamInterface<CloseRequestCase> {};

TEST_P(TrayCloseRequest, LeavesTheProgramInTheTray) {
    HWND tray = nullptr;
    const Steps request = at([&] {
        // Kept so that the later check asks about this very window and would not be satisfied by a
        // new one.
        tray = trayWindow();
        GetParam().request();
    });
    const Steps stillThere = at([&] {
        EXPECT_TRUE(IsWindow(tray)) << "the tray window was destroyed";
        EXPECT_NE(trayIcon(), nullptr);
        EXPECT_TRUE(XApplication::isRunning());
        host::pressKey(VK_ESCAPE);
    });
    const Steps reopened = at([] { EXPECT_NE(panelWindow(), nullptr); });
    // The menu is opened and dismissed first because that leaves the tray window in the
    // foreground, where Alt+F4 goes. Choosing Open at the end shows that the surviving window
    // still handles its messages.
    EXPECT_EQ(runProgram(chooseInTray(nullptr) + request + stillThere + chooseInTray("Open") +
                         reopened + exitFromTray()),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayCloseRequest,
    ::testing::Values(CloseRequestCase{"AltF4AfterTheMenu",
                                       [] { host::pressKey(VK_F4, {VK_MENU}); }},
                      CloseRequestCase{"PostedByAnotherProgram",
                                       [] {
                                           PostMessageA(
                                               host::findWindow(PanelApplication::kTrayClassName),
                                               WM_CLOSE, 0, 0);
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a button going down on the icon opens the menu, the same one for either button, at
// the cursor; moves, button-ups and the second click of a double click do not.
struct TrayClickCase {
    const char* name;
    host::TrayClick click;
};

void PrintTo(const TrayClickCase& c, std::ostream* out) {
    *out << c.name;
}

class TrayClicks : public AppTest, public ::testing::WithParamInterface<TrayClickCase> {};

TEST_P(TrayClicks, ShowTheSameMenuAtTheCursor) {
    const Steps check = at([] {
        const std::vector<host::ShownMenu> menus = host::shownMenus();
        ASSERT_EQ(menus.size(), 1u) << "one button-down, one menu";
        const host::ShownMenu& menu = menus[0];
        ASSERT_EQ(menu.items.size(), 2u);
        // The ids follow on from the tray messages: 1027 is WM_USER + 3 and 1028 is WM_USER + 4.
        EXPECT_EQ(menu.items[0].id, 1027u);
        EXPECT_EQ(menu.items[0].text, "Open");
        EXPECT_EQ(menu.items[1].id, 1028u);
        EXPECT_EQ(menu.items[1].text, "Exit");
        for (const host::MenuItem& item : menu.items) {
            EXPECT_EQ(item.type, UINT(MFT_STRING));
            EXPECT_EQ(item.state, 0u);
        }
        // The exact match also rules out TPM_RETURNCMD, so the choice reaches the owner window as
        // WM_COMMAND.
        EXPECT_EQ(menu.flags, UINT(TPM_RIGHTBUTTON));
        EXPECT_EQ(menu.owner, trayWindow());
        const host::TrayIcon* icon = host::findTrayIcon(trayWindow(), 0x7F05);
        ASSERT_NE(icon, nullptr);
        // The cursor is on the icon when it is clicked, so the icon's position is the expected
        // place of the menu.
        EXPECT_EQ(menu.at.x, icon->position.x);
        EXPECT_EQ(menu.at.y, icon->position.y);
        // Windows closes a tray menu on a click elsewhere only if its owner was made the
        // foreground window first.
        EXPECT_EQ(host::foregroundWindow(), trayWindow());
    });
    // The menu is dismissed without a choice, and the check then reads the desktop's record of it.
    // The program exits through a second menu afterwards, which is why the count of one holds at
    // that point.
    const int exitCode =
        runProgram(chooseInTray(nullptr, GetParam().click) + check + exitFromTray());
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrayClicks,
                         ::testing::Values(TrayClickCase{"Left", host::TrayClick::left},
                                           TrayClickCase{"Right", host::TrayClick::right},
                                           TrayClickCase{"LeftDouble", host::TrayClick::leftDouble},
                                           TrayClickCase{"RightDouble",
                                                         host::TrayClick::rightDouble}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, LeftClickMenuWorksAsWell) {
    // The panel opened by the start is closed first; otherwise the check after Open would pass
    // without the menu doing anything.
    const int exitCode = runProgram(at([] { host::pressKey(VK_ESCAPE); }) +
                                    chooseInTray("Open", host::TrayClick::left) +
                                    at([] { EXPECT_NE(panelWindow(), nullptr); }) +
                                    chooseInTray("Exit", host::TrayClick::left));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(AppTest, DuplicateApplicationObjectIsReportedOnceAndTheFirstStaysRegistered) {
    const int exitCode = runProgram(at([] {
                                        XApplication* first = XApplication::instance();
                                        {
                                            // Constructing the object is enough to be reported
                                            // while the program runs; start is not called on it.
                                            PanelApplication second;
                                            EXPECT_EQ(XApplication::instance(), first);
                                        }
                                        // Asked again once second is destroyed, because its
                                        // destructor must not withdraw the registration of first.
                                        EXPECT_EQ(XApplication::instance(), first);
                                        EXPECT_TRUE(XApplication::isRunning());
                                    }) +
                                    exitFromTray());
    EXPECT_EQ(exitCode, 0);
    const std::vector<host::ShownMessageBox> boxes = host::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Duplicate instance of XApplication created.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(boxes[0].owner, nullptr);
}

TEST_F(AppTest, StartWhileRunningIsRefusedAndTheRunGoesOn) {
    int refused = 0;
    const int exitCode = runProgram(at([&] {
                                        XApplication* app = XApplication::instance();
                                        const HINSTANCE before = app->moduleInstance();
                                        // This handle differs from the real one, so an overwritten
                                        // moduleInstance would show on the next line.
                                        refused = app->start(reinterpret_cast<HINSTANCE>(0x1234));
                                        EXPECT_EQ(app->moduleInstance(), before);
                                        EXPECT_TRUE(XApplication::isRunning());
                                    }) +
                                    at([] { EXPECT_NE(panelWindow(), nullptr); }) + exitFromTray());
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(exitCode, 0);
    const std::vector<host::ShownMessageBox> boxes = host::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "An instance of XApplication is already running.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONERROR));
}

TEST_F(AppTest, TrayWindowThatCannotBeMadeIsReportedAndEndsWithMinusOne) {
    // A class of the tray window's name that this copy did not register: the copy cannot
    // have a window of its own kind.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = PanelApplication::kTrayClassName;
    // Has to succeed, or the program would register the name itself and start normally.
    ASSERT_NE(RegisterClassA(&wc), 0);

    char commandLine[] = "";
    const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    EXPECT_EQ(exitCode, -1);
    const std::vector<host::ShownMessageBox> boxes = host::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("notification window"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(host::trayIcons().empty());
    EXPECT_EQ(panelWindows(), 0);
    EXPECT_EQ(cardReads(), 0);
    EXPECT_EQ(host::findWindow(PanelApplication::kTrayClassName), nullptr);
    // The class stays registered in the process until this call; left there, it would keep later
    // tests from starting the program.
    UnregisterClassA(PanelApplication::kTrayClassName, GetModuleHandleA(nullptr));
}

// The tip field of the first-version notification data holds 63 characters and the NUL.
struct TipCase {
    const char* name;
    std::string tip;
    std::string shown;
};

void PrintTo(const TipCase& c, std::ostream* out) {
    *out << c.name;
}

class TrayTip : public AppTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TrayTip, IsCutTo63Characters) {
    const TipCase& c = GetParam();
    HWND window = otherWindow("", 0, 0, 0, 0, 0);
    // Icons from LoadIcon are shared and must not be destroyed, so the test does not give it back.
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    {
        // Never started, so the tip is tested without a tray window or message loop. The block
        // ends its life before the window it uses is destroyed.
        PanelApplication app;
        app.setTrayIcon(icon, window, WM_USER + 2, "Korrel Velmar Control Panel");
        // A second call changes the icon that is there rather than adding one.
        app.setTrayIcon(icon, window, WM_USER + 2, c.tip.c_str());
        ASSERT_EQ(host::trayIcons().size(), 1u);
        const host::TrayIcon* shown = host::findTrayIcon(window, 0x7F05);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->tip, c.shown);
        EXPECT_EQ(app.trayIcon(), icon);

        // A null icon removes the entry instead of changing it, and the object forgets its icon.
        app.setTrayIcon(nullptr, window, WM_USER + 2, c.tip.c_str());
        EXPECT_TRUE(host::trayIcons().empty());
        EXPECT_EQ(app.trayIcon(), nullptr);
    }
    DestroyWindow(window);
    EXPECT_TRUE(host::shownMessageBoxes().empty()) << "constructed outside a run: no misuse";
}

// Of64 is one character too long: 63 times b fit and the X is lost. Exactly63 is the longest tip
// that survives whole. Of200 keeps 63 of its 100 c and reaches no d.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayTip,
    ::testing::Values(TipCase{"Empty", "", ""},
                      TipCase{"Exactly63", std::string(63, 'a'), std::string(63, 'a')},
                      TipCase{"Of64", std::string(63, 'b') + "X", std::string(63, 'b')},
                      TipCase{"Of200", std::string(100, 'c') + std::string(100, 'd'),
                              std::string(63, 'c')}),
    [](const auto& info) { return std::string(info.param.name); });
