// The control interface itself: reset, reset hooks, broadcasts to top-level windows, counts.
#include "DesktopFixture.h"

namespace hosttest {
namespace {

using HostDesktopTest = DesktopTest;

// Kept at file level because the hook is a plain function with no state of its own. It is set to
// zero right before the reset under test, so earlier runs do not count.
int hookRuns = 0;
void countingHook() {
    ++hookRuns;
}

TEST_F(HostDesktopTest, ResetEmptiesTheDesktopAndRunsEveryHookOnce) {
    host::registerResetHook(countingHook);
    // Registering the same function twice is deliberate: the count of 1 below shows that a
    // repeated registration does not make it run twice.
    host::registerResetHook(countingHook);
    HWND w = create(WS_VISIBLE);
    SetCapture(w);
    PostMessageA(w, WM_USER, 0, 0);
    PostQuitMessage(0);
    host::keyDown(VK_SHIFT);
    // Reads the key press and the posted message, so that Shift counts as down and the reset has a
    // key state to clear. The quit stays pending.
    pump();
    hookRuns = 0;
    log.clear();
    host::reset();
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(log.entries().empty()); // windows go without a message
    EXPECT_EQ(host::liveWindowCount(), 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(host::messageWaiting());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    // Classes are gone too: the next registration succeeds.
    EXPECT_NE(recordingClass(), nullptr);
    EXPECT_NE(create(), nullptr);
}

TEST_F(HostDesktopTest, BroadcastsReachTopLevelWindowsInZOrderAndCollectTheAnswers) {
    HWND bottom = create();
    HWND middle = create();
    HWND owned = create(WS_POPUP, 0, 0, 1, 1, middle);
    HWND child = create(WS_CHILD, 0, 0, 1, 1, middle);
    HWND top = create();
    // Must precede the broadcast, since the answer is what each reached window returns and what
    // ends up in the result.
    log.answer(WM_DEVICECHANGE, 7);
    log.clear();
    std::vector<LRESULT> answers = host::sendToTopLevelWindows(WM_DEVICECHANGE, 0x8000, 0);
    std::vector<HWND> reached;
    for (const Logged& m : log.entries())
        if (m.message == WM_DEVICECHANGE)
            reached.push_back(m.hwnd);
    // The newest window is on top and an owned popup lies above its owner, which puts owned before
    // middle. The child is not a top-level window and is left out.
    std::vector<HWND> expected{top, owned, middle, bottom};
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(answers, std::vector<LRESULT>(4, 7));
    EXPECT_EQ(std::count(reached.begin(), reached.end(), child), 0);
}

// Destroys its lower neighbour while the broadcast is still under way, so a window that was due to
// be reached no longer exists when its turn comes.
LRESULT CALLBACK destroyOnBroadcastProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE) {
        HWND next = GetWindow(hwnd, GW_HWNDNEXT);
        if (next)
            DestroyWindow(next);
        return 1;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(HostDesktopTest, AWindowDestroyedDuringABroadcastIsSkipped) {
    create();
    HWND top = create();
    SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(destroyOnBroadcastProc));
    std::vector<LRESULT> answers = host::sendToTopLevelWindows(WM_DEVICECHANGE, 7, 0);
    // One answer, not two: the destroyed window adds no placeholder, so answers cannot be matched
    // to windows by position alone.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(host::liveWindowCount(), 1);
}

LRESULT CALLBACK resetInsideProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        host::reset();
        return 5;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(HostDesktopTest, AResetFromInsideAProcedureLeavesThatCallIntact) {
    HWND w = create();
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(resetInsideProc));
    PostMessageA(w, WM_USER, 0, 0);
    InvalidateRect(w, nullptr, TRUE);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    // The reset destroys the window while its procedure is still on the stack. The call must still
    // return normally and pass its result of 5 through DispatchMessageA.
    EXPECT_EQ(DispatchMessageA(&m), 5);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(host::messageWaiting());
}

TEST_F(HostDesktopTest, StateIsReadWithoutAskingTheProgram) {
    HWND w = create(WS_VISIBLE | WS_SYSMENU, 10, 20, 200, 100);
    SetWindowTextA(w, "Velmar");
    log.clear();
    EXPECT_EQ(host::windowTitle(w), "Velmar");
    EXPECT_EQ(host::windowClass(w), "Recorder");
    EXPECT_EQ(host::windowRect(w), rect(10, 20, 210, 120));
    // The frame takes 6 of the 200 pixels in width and 25 of the 100 in height, caption included,
    // which leaves 194 by 75.
    EXPECT_EQ(host::clientRect(w), rect(0, 0, 194, 75));
    EXPECT_TRUE(host::isVisible(w));
    EXPECT_TRUE(host::isEnabled(w));
    EXPECT_EQ(host::activeWindow(), w);
    EXPECT_EQ(host::focusWindow(), w);
    EXPECT_TRUE(log.entries().empty());
    // A null window gives an empty title and an empty rectangle, so callers need no check of their
    // own.
    EXPECT_EQ(host::windowTitle(nullptr), "");
    EXPECT_EQ(host::windowRect(nullptr), rect(0, 0, 0, 0));
}

TEST_F(HostDesktopTest, PumpingLeavesTheQuitForTheProgram) {
    HWND w = create();
    PostMessageA(w, WM_USER, 0, 0);
    PostQuitMessage(0);
    // The count covers the WM_USER message but not the quit, which only the program's own
    // GetMessageA takes out, by returning FALSE.
    EXPECT_EQ(pump(), 1);
    EXPECT_TRUE(host::quitPending());
    MSG m;
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_FALSE(host::quitPending());
}

} // namespace
} // namespace hosttest
