// Starts that are not a user's double click: /tray at sign-in puts the icon alone into the
// notification area, and /exit, the uninstaller's, ends a running copy through its "Exit".
#include "AppFixture.h"

#include "panel/MixerPanel.h"

#include <ostream>
#include <string>

using apptest::AppTest;
using apptest::OtherCopy;
using apptest::Steps;
using apptest::operator+;

namespace {

int startWinMain(const char* commandLine) {
    std::string line = commandLine;
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}

} // namespace

TEST_F(AppTest, TrayStartShowsTheIconAloneUntilOpenIsChosen) {
    const int exitCode =
        runProgram(at([&] {
                       EXPECT_EQ(panelWindows(), 0) << "a panel at sign-in";
                       EXPECT_EQ(panel(), nullptr);
                       EXPECT_EQ(cardReads(), 0) << "the card was read";
                       const host::TrayIcon* icon = trayIcon();
                       ASSERT_NE(icon, nullptr) << "no tray icon";
                       EXPECT_EQ(icon->tip, "Korrel Velmar Control Panel");
                       EXPECT_EQ(host::iconResource(icon->icon), 101u);
                       EXPECT_EQ(host::liveMenus(), 1);
                   }) + chooseInTray("Open") +
                       at([&] {
                           HWND window = panelWindow();
                           ASSERT_NE(window, nullptr) << "\"Open\" showed nothing";
                           EXPECT_EQ(host::windowTitle(window), MixerPanel::kTitle);
                           EXPECT_GT(cardReads(), 0);
                       }) +
                       exitFromTray(),
                   "/tray");
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(host::shownMessageBoxes().empty());
}

TEST_F(AppTest, TrayStartEndsFromTheTrayWithoutEverShowingThePanel) {
    EXPECT_EQ(runProgram(exitFromTray(), "/TRAY"), 0);
    EXPECT_EQ(cardReads(), 0);
}

// Words the program does not know change nothing: the first start opens the panel by itself.
class UnknownWords : public AppTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownWords, AreIgnoredAndThePanelOpens) {
    const int exitCode = runProgram(
        at([] { EXPECT_NE(panelWindow(), nullptr) << "no panel shown"; }) + exitFromTray(),
        GetParam());
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(host::shownMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnknownWords,
                         ::testing::Values("/help", "-tray", "/trayicon", "\"C:\\Some Folder\" x"));

// A second start while a copy runs ends with 0 and adds nothing; only what it asks of the
// running copy differs.
struct SecondStartCase {
    const char* name;
    const char* commandLine;
    bool asksToOpen;
};

void PrintTo(const SecondStartCase& c, std::ostream* out) {
    *out << c.name;
}

class SecondStart : public AppTest, public ::testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStart, EndsWithZeroAndAsksTheRunningCopyOnlyToOpen) {
    const SecondStartCase& c = GetParam();
    OtherCopy running;
    EXPECT_EQ(startWinMain(c.commandLine), 0);
    EXPECT_TRUE(host::trayIcons().empty()) << "a second icon was added";
    EXPECT_EQ(host::liveMenus(), 0);
    EXPECT_EQ(panelWindows(), 0) << "the second copy built a panel of its own";
    EXPECT_EQ(cardReads(), 0);
    EXPECT_TRUE(host::shownMessageBoxes().empty());

    host::pumpMessages();
    if (c.asksToOpen) {
        ASSERT_EQ(running.received().size(), 1u);
        EXPECT_EQ(running.received()[0].message, WM_USER + 1u);
    } else {
        EXPECT_TRUE(running.received().empty()) << "the sign-in start disturbed the running copy";
    }
    EXPECT_TRUE(IsWindow(running.window()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondStart,
                         ::testing::Values(SecondStartCase{"Plain", "", true},
                                           SecondStartCase{"UnknownWords", "/minimized", true},
                                           SecondStartCase{"Tray", "/tray", false},
                                           SecondStartCase{"TrayAmongOthers", "x /Tray y", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the running copy shares this thread, so it takes its messages only after /exit has
// given up waiting for it; the copy that ends at once is the Windows program's end-to-end test.
TEST_F(AppTest, ExitStartChoosesExitInTheRunningCopyAndWaitsForItToEnd) {
    OtherCopy running;
    const DWORD before = host::clockMs();
    EXPECT_EQ(startWinMain("/exit"), 0);

    const DWORD waited = host::clockMs() - before;
    EXPECT_GE(waited, PanelApplication::kExitWaitMs) << "returned while the copy still ran";
    EXPECT_LT(waited, PanelApplication::kExitWaitMs + 1000) << "waited on after the time limit";
    EXPECT_TRUE(host::trayIcons().empty());
    EXPECT_EQ(panelWindows(), 0);
    EXPECT_TRUE(host::shownMessageBoxes().empty());

    host::pumpMessages();
    ASSERT_EQ(running.received().size(), 1u);
    EXPECT_EQ(running.received()[0].hwnd, running.window());
    EXPECT_EQ(running.received()[0].message, UINT(WM_COMMAND));
    EXPECT_EQ(running.received()[0].wParam, WPARAM(PanelApplication::kExitCommand));
    EXPECT_FALSE(IsWindow(running.window())) << "the copy did not end on \"Exit\"";
}

TEST_F(AppTest, ExitStartWithNoCopyRunningStartsNothing) {
    const DWORD before = host::clockMs();
    EXPECT_EQ(startWinMain("/exit /tray"), 0);
    EXPECT_EQ(host::clockMs(), before) << "waited for a copy that was not there";
    EXPECT_EQ(trayWindow(), nullptr);
    EXPECT_TRUE(host::trayIcons().empty());
    EXPECT_EQ(panelWindows(), 0);
    EXPECT_EQ(cardReads(), 0);
    EXPECT_TRUE(host::shownMessageBoxes().empty());
}
