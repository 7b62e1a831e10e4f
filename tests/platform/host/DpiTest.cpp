// Monitors of their own DPI: a window takes the DPI of the monitor it lies on most, and a
// move onto a monitor of another DPI, or a change of its monitor's scaling, tells it with
// WM_DPICHANGED and a suggested rectangle; the desktop's wait counts as a wake-up only
// when it had to wait.
#include "DesktopFixture.h"

namespace hosttest {
namespace {

class DpiTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        host::setMonitors({{RECT{0, 0, 1024, 768}, 96}, {RECT{1024, 0, 2048, 768}, 144}});
    }
    std::vector<Logged> dpiChanges(HWND w) const {
        std::vector<Logged> found;
        for (const Logged& m : log.entries())
            if (m.hwnd == w && m.message == WM_DPICHANGED)
                found.push_back(m);
        return found;
    }
};

struct MoveCase {
    const char* name;
    int x;
    int y;
    UINT dpi;       // the window's afterwards
    bool told;      // whether WM_DPICHANGED came
    RECT suggested; // its rectangle, when it came
};

// The window is 300 x 200 at (100, 100) on the 96-DPI monitor.
const MoveCase kMoves[] = {
    {"within the monitor", 400, 300, 96, false, {}},
    {"mostly still on it", 850, 100, 96, false, {}},
    {"mostly onto the other", 900, 100, 144, true, {900, 100, 1350, 400}},
    {"wholly onto the other", 1200, 50, 144, true, {1200, 50, 1650, 350}},
};

TEST_F(DpiTest, AMoveOntoAMonitorOfAnotherDpiTellsTheWindow) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.name);
        log.clear();
        HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        EXPECT_EQ(GetDpiForWindow(w), 96u);
        host::moveWindowTo(w, c.x, c.y);
        EXPECT_EQ(GetDpiForWindow(w), c.dpi);
        const std::vector<Logged> changes = dpiChanges(w);
        ASSERT_EQ(changes.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(LOWORD(changes[0].wParam), c.dpi);
            EXPECT_EQ(HIWORD(changes[0].wParam), c.dpi);
        }
        // DefWindowProcA leaves the window where the move put it.
        RECT r{};
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.right - r.left, 300);
        DestroyWindow(w);
    }
}

// A window that takes the suggestion hears no second change for its own move.
TEST_F(DpiTest, TakingTheSuggestedRectangleTellsNothingMore) {
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT suggested{};
    int told = 0;
    host::setMonitorDpi(1, 144);
    struct Taker {
        static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_DPICHANGED) {
                auto* r = reinterpret_cast<RECT*>(lParam);
                ++*reinterpret_cast<int*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
                SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    };
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&told));
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Taker::proc));
    host::moveWindowTo(w, 1100, 100);
    GetWindowRect(w, &suggested);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(suggested, rect(1100, 100, 1550, 400));
    EXPECT_EQ(GetDpiForWindow(w), 144u);
}

TEST_F(DpiTest, ChangingAMonitorsScalingTellsItsWindowsOnly) {
    HWND here = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100);
    HWND there = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1100, 100);
    log.clear();
    host::setMonitorDpi(0, 120);
    ASSERT_EQ(dpiChanges(here).size(), 1u);
    EXPECT_EQ(LOWORD(dpiChanges(here)[0].wParam), 120u);
    EXPECT_TRUE(dpiChanges(there).empty());
    EXPECT_EQ(GetDpiForWindow(here), 120u);
    EXPECT_EQ(GetDpiForWindow(there), 144u);
    EXPECT_EQ(GetDpiForSystem(), 120u) << "the primary monitor's";
    host::setMonitorDpi(0, 120);
    EXPECT_EQ(dpiChanges(here).size(), 1u) << "the same scaling again changes nothing";
}

TEST_F(DpiTest, AWaitCountsAsAWakeUpOnlyWhenItWaited) {
    HWND w = create();
    const long before = host::wakeUps();
    PostMessageA(w, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE),
              WAIT_OBJECT_0);
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(host::wakeUps(), before) << "a message was there: nothing waited";
    pump();
    const char* waitedIn = nullptr;
    host::setIdleHook([&] {
        waitedIn = host::waitingIn();
        PostMessageA(w, WM_USER, 0, 0);
    });
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE),
              WAIT_OBJECT_0);
    EXPECT_STREQ(waitedIn, "MsgWaitForMultipleObjectsEx");
    EXPECT_EQ(host::wakeUps(), before + 1);
    host::clearIdleHook();
    pump();
    Sleep(20);
    EXPECT_EQ(host::wakeUps(), before + 2) << "every Sleep wakes the thread";
}

} // namespace
} // namespace hosttest
