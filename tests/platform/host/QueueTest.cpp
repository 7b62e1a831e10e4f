// The message queue: what comes out of it in which order, filters, quitting, sending.
#include "DesktopFixture.h"

namespace hosttest {
namespace {

using QueueTest = DesktopTest;

// A procedure that posts one message and sends another while it handles a third: the sent
// one is handled at once, inside, the posted one only when the loop comes back to the queue.
LRESULT CALLBACK postThenSendProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded first, so WM_USER stands in the log ahead of the messages it causes. SendMessageA
    // enters this procedure again with WM_USER + 2, which does not pass the test below, so the
    // nesting ends there.
    LRESULT r = recordingProc(hwnd, message, wParam, lParam);
    if (message == WM_USER) {
        PostMessageA(hwnd, WM_USER + 1, 0, 0);
        SendMessageA(hwnd, WM_USER + 2, 0, 0);
        // Never sent to the window. The entry is put in by hand to mark the moment when
        // SendMessageA has returned, which proves that WM_USER + 2 was handled before it.
        MessageLog::current()->add({hwnd, WM_USER + 3, 0, 0});
    }
    return r;
}

TEST_F(QueueTest, SentMessagesAreHandledInsideThePostedOnesAfter) {
    HWND w = create();
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(postThenSendProc));
    // Drops what creating the window logged, so the sequence starts with the posted WM_USER.
    log.clear();
    PostMessageA(w, WM_USER, 0, 0);
    pump();
    static const Expected seq[] = {{WM_USER, 0, 0, 0},
                                   {WM_USER + 2, 0, 0, 0},
                                   {WM_USER + 3, 0, 0, 0},
                                   {WM_USER + 1, 0, 0, 0},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
}

TEST_F(QueueTest, PaintComesOutOnlyWhenNothingElseIsWaiting) {
    HWND w = create(WS_VISIBLE);
    pump();
    log.clear();
    // Invalidated before anything is posted, yet the paint must come out last: its place depends
    // on the queue being empty and not on when the region became invalid.
    InvalidateRect(w, nullptr, FALSE);
    PostMessageA(w, WM_USER, 1, 0);
    host::mouseMove(w, 10, 10);
    PostMessageA(w, WM_USER, 2, 0);
    pump();
    // Posted messages first, in order, then the input, and the paint last.
    static const Expected seq[] = {{WM_USER, wparam, 1, 0},
                                   {WM_USER, wparam, 2, 0},
                                   {WM_MOUSEMOVE, lparam, 0, MAKELPARAM(10, 10)},
                                   {WM_PAINT, 0, 0, 0},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
}

TEST_F(QueueTest, GetMessageReturnsZeroForQuitAfterThePostedMessages) {
    HWND w = create();
    // Called before the post, yet the quit is held back until the posted message is out. Taking it
    // also clears the pending state, as the last check shows.
    PostQuitMessage(7);
    PostMessageA(w, WM_USER, 0, 0);
    MSG m;
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_FALSE(host::quitPending());
}

TEST_F(QueueTest, PostedQuitToAWindowEndsTheLoopToo) {
    HWND w = create();
    // Posted like an ordinary message, so it keeps its window handle, unlike the quit of
    // PostQuitMessage, which arrives with a null one. GetMessageA returns FALSE for both.
    PostMessageA(w, WM_QUIT, 0, 0);
    MSG m;
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.hwnd, w);
}

TEST_F(QueueTest, PeekWithoutRemovingLeavesTheMessage) {
    HWND w = create();
    PostMessageA(w, WM_USER, 5, 6);
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    // Must find the same message again; the third peek then shows that there was one copy and that
    // this call took it.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_EQ(m.lParam, 6);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PaintIsNotRemovedUntilTheWindowValidates) {
    HWND w = create(WS_VISIBLE);
    pump();
    InvalidateRect(w, nullptr, TRUE);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    // PM_REMOVE does not take a paint out: it comes back as long as the region is invalid, and
    // validating is what ends it. A loop that neither dispatches nor validates would see it
    // forever.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    ValidateRect(w, nullptr);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

struct FilterCase {
    const char* name;
    // The table is built before any window exists, so it cannot hold the handle of a real one; the
    // flag tells the test to put in its own.
    bool byWindow; // filter on the first window (else on the value given)
    HWND window;
    // Both zero means no range filter. Otherwise both ends are included.
    UINT first, last;
    UINT expectedMessage; // 0: nothing passes
};

// Found by GoogleTest through its name, so a failing case is reported by its name and not as raw
// bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class QueueFilterTest : public QueueTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(QueueFilterTest, TakesTheFirstMessageThatPasses) {
    const FilterCase& c = GetParam();
    HWND a = create();
    HWND b = create();
    // The order matters: b's message is the oldest, so an unfiltered peek yields WM_USER + 1, and
    // a filter on a must step over it to reach WM_USER + 2. The window value -1 passes just the
    // thread message, WM_USER + 3.
    PostMessageA(b, WM_USER + 1, 0, 0);
    PostMessageA(a, WM_USER + 2, 0, 0);
    PostMessageA(nullptr, WM_USER + 3, 0, 0); // a thread message
    MSG m{};
    BOOL got = PeekMessageA(&m, c.byWindow ? a : c.window, c.first, c.last, PM_REMOVE);
    if (!c.expectedMessage) {
        EXPECT_FALSE(got);
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(m.message, c.expectedMessage);
}

const FilterCase filterCases[] = {
    {"everything", false, nullptr, 0, 0, WM_USER + 1},
    {"one window", true, nullptr, 0, 0, WM_USER + 2},
    {"thread messages only", false, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0,
     WM_USER + 3},
    {"a range", false, nullptr, WM_USER + 2, WM_USER + 3, WM_USER + 2},
    {"a range nothing is in", false, nullptr, WM_PAINT, WM_PAINT, 0},
};

INSTANTIATE_TEST_SUITE_P(Filters, QueueFilterTest, ::testing::ValuesIn(filterCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest does not accept spaces in test names, so "one window"
                             // becomes "one_window". Two names that differ only in such characters
                             // would collide.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(QueueTest, QuitPassesEveryRangeFilter) {
    PostQuitMessage(0);
    MSG m;
    // WM_QUIT lies outside this range and still comes through; otherwise a loop with a filter
    // could never be ended.
    EXPECT_EQ(GetMessageA(&m, nullptr, WM_USER, WM_USER), FALSE);
}

TEST_F(QueueTest, MessagesToADestroyedWindowAreDropped) {
    HWND a = create();
    HWND b = create();
    PostMessageA(a, WM_USER, 0, 0);
    PostMessageA(b, WM_USER, 0, 0);
    // The message for a was posted first, so without the drop it would be the one the peek
    // returns.
    DestroyWindow(a);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(QueueTest, InvalidWindowsAreRefused) {
    HWND gone = create();
    DestroyWindow(gone);
    // Cleared so that the code checked below can only come from the refused post.
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(gone, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessageA(gone, WM_USER, 0, 0), 0);
    MSG m;
    // An invalid window gives -1, which is neither the 0 of a quit nor a message; a loop that
    // merely tests for nonzero would carry on.
    EXPECT_EQ(GetMessageA(&m, gone, 0, 0), -1);
    EXPECT_EQ(DispatchMessageA(&m), 0);
}

TEST_F(QueueTest, ThreadMessagesAreNotDispatched) {
    HWND w = create();
    log.clear();
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, nullptr);
    // With a null window handle there is no procedure to call, so the result is 0 and the log of w
    // stays empty.
    EXPECT_EQ(DispatchMessageA(&m), 0);
    EXPECT_TRUE(log.of(w).empty());
    // An id other than the current thread's is refused.
    EXPECT_FALSE(PostThreadMessageA(GetCurrentThreadId() + 1, WM_USER, 0, 0));
}

TEST_F(QueueTest, MessagesCarryTheClockAndTheCursor) {
    HWND w = create();
    host::advanceClock(250);
    // Read after the clock was advanced and just before the post; the exact comparison relies on
    // the clock standing still in between.
    DWORD t = GetTickCount();
    PostMessageA(w, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.time, t);
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), t);
    POINT cursor = host::cursorPos();
    // The position is packed with x in the low word and y in the high word.
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(cursor.x, cursor.y)));
}

TEST_F(QueueTest, BroadcastReachesEveryUnownedTopLevelWindow) {
    HWND a = create();
    HWND b = create();
    // The last argument makes a the owner, which is what keeps this window out of the broadcast.
    HWND owned = create(0, 0, 0, 10, 10, a);
    log.clear();
    SendMessageA(HWND_BROADCAST, WM_USER, 0, 0);
    EXPECT_EQ(log.of(a).size(), 1u);
    EXPECT_EQ(log.of(b).size(), 1u);
    EXPECT_TRUE(log.of(owned).empty());
}

} // namespace
} // namespace hosttest
