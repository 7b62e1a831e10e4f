// Waiting on an empty queue: the idle hook drives the program's own loops, Sleep runs on the
// virtual clock, and a wait that nothing could end stops the program with a clear message.
#include "DesktopFixture.h"

namespace hosttest {
namespace {

using IdleTest = DesktopTest;

// GetMessageA looks at the queue again after each run of the hook. Two runs bring nothing, the
// third posts a message, and the call returns without a fourth.
TEST_F(IdleTest, GetMessageRunsTheHookUntilSomethingArrives) {
    HWND w = create();
    int steps = 0;
    host::setIdleHook([&] {
        if (++steps == 3)
            PostMessageA(w, WM_USER, 0, 0);
    });
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(steps, 3);
}

TEST_F(IdleTest, TheHookIsNotRunWhileMessagesWait) {
    HWND w = create();
    int steps = 0;
    host::setIdleHook([&] { ++steps; });
    PostMessageA(w, WM_USER, 0, 0);
    MSG m;
    // A message is already waiting, so this read leaves the counter at 0.
    GetMessageA(&m, nullptr, 0, 0);
    Sleep(20);
    EXPECT_EQ(steps, 1); // only the Sleep found the queue empty
    PostMessageA(w, WM_USER, 0, 0);
    // The posted message has not been read yet, so this Sleep finds the queue occupied and skips
    // the hook.
    Sleep(20);
    EXPECT_EQ(steps, 1);
}

TEST_F(IdleTest, SleepAdvancesTheVirtualClockWithoutWaiting) {
    DWORD start = GetTickCount();
    for (int i = 0; i < 50; ++i)
        Sleep(20);
    // Fifty sleeps of 20 ms add up to exactly 1000 on the virtual clock. An exact comparison works
    // because no real time enters into it.
    EXPECT_EQ(GetTickCount() - start, 1000u);
    EXPECT_EQ(host::clockMs(), GetTickCount());
}

TEST_F(IdleTest, WaitMessageReturnsOnceSomethingWaits) {
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // Takes the first paint out of the way. Otherwise WaitMessage would return at once and the
    // hook would never be needed.
    pump();
    // Posts nothing: an invalid region in a visible window is enough to count as a waiting
    // message.
    host::setIdleHook([&] { InvalidateRect(w, nullptr, FALSE); });
    EXPECT_TRUE(WaitMessage());
    EXPECT_TRUE(host::messageWaiting());
}

// The program's modal loop: wait with PeekMessage and Sleep, then take what came.
TEST_F(IdleTest, AModalLoopOfPeekAndSleepIsDrivenStepByStep) {
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    pump();
    int step = 0;
    host::setIdleHook([&] {
        // Step 0 clicks, steps 1 to 4 do nothing, and step 5 quits. The empty steps make the loop
        // sleep several times before the end; the counter stands at 6 afterwards.
        switch (step++) {
        case 0:
            host::click(w, 2, 2);
            break;
        case 5:
            PostQuitMessage(3);
            break;
        default:
            break;
        }
    });
    log.clear();
    MSG m;
    int quitCode = -1;
    while (quitCode < 0) {
        // PM_NOREMOVE leaves the message for GetMessageA below, which can then return without
        // waiting. Sleep is the only place in this loop where the hook gets to run.
        while (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE))
            Sleep(20);
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            quitCode = static_cast<int>(m.wParam);
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(quitCode, 3);
    EXPECT_EQ(step, 6);
    std::vector<UINT> buttons;
    for (const Logged& e : log.of(w))
        if (e.message == WM_LBUTTONDOWN || e.message == WM_LBUTTONUP)
            buttons.push_back(e.message);
    EXPECT_EQ(buttons.size(), 2u);
}

TEST_F(IdleTest, AHookMayClearItself) {
    HWND w = create();
    // The hook removes itself while it is running and then goes on to post, so the running
    // callable has to survive its own removal.
    host::setIdleHook([w] {
        host::clearIdleHook();
        PostMessageA(w, WM_USER, 0, 0);
    });
    MSG m;
    EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));
}

TEST_F(IdleTest, ResetClearsTheHookAndTheClock) {
    host::setIdleHook([] {});
    Sleep(500);
    host::reset();
    // A reset puts the clock back to its starting value of 1000, not to zero.
    EXPECT_EQ(host::clockMs(), 1000u);
    EXPECT_DEATH(
        {
            MSG m;
            GetMessageA(&m, nullptr, 0, 0);
        },
        "GetMessageA waits on an empty message queue and no idle hook is set");
}

struct StuckCase {
    const char* what;
    void (*wait)();
    // A regular expression, searched for in the error output of the dying process. This is why the
    // last case escapes its parentheses.
    const char* message;
};

const StuckCase stuckCases[] = {
    {"GetMessageA without a hook",
     [] {
         MSG m;
         GetMessageA(&m, nullptr, 0, 0);
     },
     "GetMessageA waits on an empty message queue and no idle hook is set: the program would "
     "hang here"},
    {"GetMessageA filtering out what waits",
     [] {
         // A message does wait here, but the filter admits only WM_PAINT, so for this call the
         // queue is as good as empty.
         PostMessageA(nullptr, WM_USER, 0, 0);
         MSG m;
         GetMessageA(&m, nullptr, WM_PAINT, WM_PAINT);
     },
     "GetMessageA waits on an empty message queue"},
    {"WaitMessage without a hook", [] { WaitMessage(); },
     "WaitMessage waits on an empty message queue"},
    {"a Sleep loop without a hook",
     [] {
         for (;;)
             Sleep(20);
     },
     "Sleep ran 100000 times in a row on an empty message queue with no idle hook set"},
    {"a hook that never delivers",
     [] {
         host::setIdleHook([] {});
         MSG m;
         GetMessageA(&m, nullptr, 0, 0);
     },
     "GetMessageA: the idle hook ran 100000 times in a row and nothing arrived"},
    {"waiting inside the hook",
     [] {
         // The wait inside the hook does not run the hook again, which would recurse without end.
         // It stops as if no hook were set, and the message adds that it happened inside one.
         host::setIdleHook([] {
             MSG m;
             GetMessageA(&m, nullptr, 0, 0);
         });
         WaitMessage();
     },
     "GetMessageA waits on an empty message queue and no idle hook is set \\(inside the idle "
     "hook\\)"},
};

TEST(IdleDeathTest, AWaitNothingCanEndStopsTheProgramLoudly) {
    for (const StuckCase& c : stuckCases) {
        SCOPED_TRACE(c.what);
        // Each death test runs its statement in a child process, so neither the endless loop nor
        // the hooks set there reach the next case. The reset gives the child an empty desktop, as
        // this test has no fixture to do so.
        EXPECT_DEATH(
            {
                host::reset();
                c.wait();
            },
            c.message);
    }
}

} // namespace
} // namespace hosttest
