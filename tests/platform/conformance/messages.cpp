// The order in which the queue hands out messages: sends at once, posts in order, the
// quit request after the posts, WM_PAINT only when nothing else waits; and what
// GetMessageA and PeekMessageA answer for them.
#include "conformance.h"

using namespace conformance;

namespace {

// Drives one window through scripted sends, posts, invalidations and quit requests, and compares
// what arrives with expected lists. messagesProc records each message it receives before handling
// it. testQueueOrder runs a table of cases: it carries out the steps first and pumps afterwards,
// so the order in the record is the order the queue chose. The other tests call GetMessageA,
// PeekMessageA, SendMessageA and PostMessageA directly and check their results. Each test destroys
// its window and then calls recorder().forget(), so the next starts from a fresh window.
const char kClass[] = "ConformanceMessages";

// A posted WM_USER+10 sends WM_USER+11 and posts WM_USER+12 from inside its handler;
// WM_USER+20 answers its lParam plus one.
LRESULT CALLBACK messagesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recording comes before the handling, so a message sent from inside a handler is listed after
    // the one that caused it: WM_USER+10, then WM_USER+11.
    recorder().record(hwnd, message, wParam, lParam);
    if (message == WM_USER + 10) {
        // A send to a window of the same thread calls this procedure at once, nested in the
        // WM_USER+10 call. The post only joins the queue, so a WM_USER+1 already waiting there is
        // handled before WM_USER+12.
        SendMessageA(hwnd, WM_USER + 11, 11, 0);
        PostMessageA(hwnd, WM_USER + 12, 12, 0);
        return 0;
    }
    if (message == WM_USER + 20)
        return lParam + 1;
    // WM_PAINT must get here: DefWindowProcA validates the update region, and without that the
    // queue would go on offering WM_PAINT.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// end comes first and so has the value 0: steps a case leaves out are zero-initialised and become
// end, which does nothing.
enum class Act { end, post, send, invalidate, quit, postQuit };

struct Step {
    Act act;
    int value;
};

struct Case {
    const char* name;
    Step steps[6];
    const Message* expected;
};

// PostMessageA 1, SendMessageA 2, PostMessageA 3
const Message sendOvertakesPosts[] = {
    {WM_USER + 2, sent | wparam, 2, 0},
    {WM_USER + 1, posted | wparam, 1, 0},
    {WM_USER + 3, posted | wparam, 3, 0},
    {0},
};

// InvalidateRect, PostMessageA 1, PostMessageA 2
const Message paintAfterPosts[] = {
    {WM_USER + 1, posted | wparam, 1, 0},
    {WM_USER + 2, posted | wparam, 2, 0},
    {WM_PAINT, posted},
    {0},
};

// PostMessageA 1, InvalidateRect, PostQuitMessage 7, PostMessageA 2
const Message quitAfterPostsBeforePaint[] = {
    {WM_USER + 1, posted | wparam, 1, 0},
    {WM_USER + 2, posted | wparam, 2, 0},
    {WM_QUIT, posted | thread | wparam, 7, 0},
    {WM_PAINT, posted},
    {0},
};

// PostMessageA 1, PostMessageA WM_QUIT 5, PostMessageA 2: a posted WM_QUIT keeps its place
const Message postedQuitInOrder[] = {
    {WM_USER + 1, posted | wparam, 1, 0},
    {WM_QUIT, posted | wparam, 5, 0},
    {WM_USER + 2, posted | wparam, 2, 0},
    {0},
};

// PostMessageA 10 (sends 11, posts 12), PostMessageA 1
const Message postsFromAHandler[] = {
    {WM_USER + 10, posted | wparam, 10, 0},
    {WM_USER + 11, sent | wparam, 11, 0},
    {WM_USER + 1, posted | wparam, 1, 0},
    {WM_USER + 12, posted | wparam, 12, 0},
    {0},
};

// InvalidateRect twice: one WM_PAINT for the whole update region
const Message onePaintForTwoInvalidations[] = {
    {WM_PAINT, posted},
    {0},
};

const Case queueOrderCases[] = {
    {"a send overtakes queued posts",
     {{Act::post, 1}, {Act::send, 2}, {Act::post, 3}},
     sendOvertakesPosts},
    {"WM_PAINT comes after the posts",
     {{Act::invalidate, 0}, {Act::post, 1}, {Act::post, 2}},
     paintAfterPosts},
    {"the quit request comes after the posts and before WM_PAINT",
     {{Act::post, 1}, {Act::invalidate, 0}, {Act::quit, 7}, {Act::post, 2}},
     quitAfterPostsBeforePaint},
    {"a posted WM_QUIT keeps its place in the queue",
     {{Act::post, 1}, {Act::postQuit, 5}, {Act::post, 2}},
     postedQuitInOrder},
    {"a post from a handler queues behind the waiting posts",
     {{Act::post, 10}, {Act::post, 1}},
     postsFromAHandler},
    {"invalidations merge into one WM_PAINT",
     {{Act::invalidate, 0}, {Act::invalidate, 0}},
     onePaintForTwoInvalidations},
};

// Creating and showing the window produces messages of its own; they are pumped and then cleared,
// so that a test's record starts with its first action. Clearing before pumping would leave the
// first paint in the record.
HWND createShownWindow() {
    HWND hwnd = createWindow(1, kClass, WS_POPUP | WS_VISIBLE, 40, 40, 200, 120);
    pumpMessages();
    recorder().clear();
    return hwnd;
}

void testQueueOrder() {
    for (const Case& c : queueOrderCases) {
        HWND hwnd = createShownWindow();
        for (const Step& step : c.steps) {
            // The one number serves as message offset and as wParam: step {post, 2} posts
            // WM_USER+2 with wParam 2, and the expected row names both.
            WPARAM value = (WPARAM)step.value;
            switch (step.act) {
            case Act::end:
                break;
            case Act::post:
                PostMessageA(hwnd, WM_USER + step.value, value, 0);
                break;
            case Act::send:
                SendMessageA(hwnd, WM_USER + step.value, value, 0);
                break;
            case Act::invalidate:
                // FALSE asks for no erasing, so handling WM_PAINT adds no WM_ERASEBKGND to the
                // record.
                InvalidateRect(hwnd, nullptr, FALSE);
                break;
            case Act::quit:
                // This request belongs to the thread and not to a window, which is why its
                // expected row has the thread flag; the WM_QUIT posted below carries hwnd and its
                // row has none.
                PostQuitMessage(step.value);
                break;
            case Act::postQuit:
                PostMessageA(hwnd, WM_QUIT, value, 0);
                break;
            }
        }
        // Nothing is taken from the queue until all steps are done. Two lists have rows after
        // WM_QUIT, so the pump has to go on past it.
        pumpMessages();
        ok_sequence(c.expected, c.name);
        // Destroying the window still sends messages to messagesProc, so the record is dropped
        // only afterwards.
        DestroyWindow(hwnd);
        recorder().forget();
    }
}

void testGetMessageEndsOnQuit() {
    HWND hwnd = createShownWindow();
    MSG msg;

    PostMessageA(hwnd, WM_USER + 1, 1, 0);
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // GetMessageA can also return -1 for an error, so the test is for a positive result and not
    // merely for a nonzero one.
    ok(got > 0 && msg.message == WM_USER + 1 && msg.hwnd == hwnd,
       "an ordinary message: GetMessageA %d, message %#x", got, msg.message);

    PostQuitMessage(3);
    std::memset(&msg, 0, sizeof msg);
    got = GetMessageA(&msg, nullptr, 0, 0);
    ok(got == 0, "PostQuitMessage: GetMessageA returns 0, got %d", got);
    ok(msg.message == WM_QUIT && msg.wParam == 3 && msg.hwnd == nullptr,
       "PostQuitMessage: message %#x wParam %llu with no window", msg.message,
       (unsigned long long)msg.wParam);
    ok(!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), "the quit request is handed out once");

    PostMessageA(hwnd, WM_QUIT, 4, 0);
    // msg has already held a WM_QUIT from the first half; clearing it makes sure the values
    // checked come from this call.
    std::memset(&msg, 0, sizeof msg);
    got = GetMessageA(&msg, nullptr, 0, 0);
    ok(got == 0, "a posted WM_QUIT: GetMessageA returns 0, got %d", got);
    ok(msg.message == WM_QUIT && msg.wParam == 4 && msg.hwnd == hwnd,
       "a posted WM_QUIT keeps its window and wParam: message %#x wParam %llu", msg.message,
       (unsigned long long)msg.wParam);

    DestroyWindow(hwnd);
    recorder().forget();
}

void testPeekWithoutRemoving() {
    HWND hwnd = createShownWindow();
    MSG msg;
    PostMessageA(hwnd, WM_USER + 1, 1, 0);
    PostMessageA(hwnd, WM_USER + 2, 2, 0);

    // Looking twice is the point: had the first look removed the message, the second would find
    // WM_USER+2.
    for (int look = 0; look < 2; ++look) {
        std::memset(&msg, 0, sizeof msg);
        BOOL found = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        ok(found && msg.message == WM_USER + 1, "PM_NOREMOVE look %d sees the first post, got %#x",
           look, msg.message);
    }
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    ok(got > 0 && msg.message == WM_USER + 1, "GetMessageA takes the message peeked at, got %#x",
       msg.message);
    ok(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_USER + 2,
       "PM_REMOVE takes the second, got %#x", msg.message);
    ok(!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE), "then the queue is empty");

    // WM_PAINT stays on offer until the window validates its update region.
    InvalidateRect(hwnd, nullptr, FALSE);
    ok(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_PAINT,
       "PM_NOREMOVE sees WM_PAINT, got %#x", msg.message);
    ok(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_PAINT,
       "PM_REMOVE takes WM_PAINT, got %#x", msg.message);
    ok(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_PAINT,
       "an unvalidated window is offered WM_PAINT again, got %#x", msg.message);
    // Passes the WM_PAINT from the last peek to messagesProc, whose DefWindowProcA call validates
    // the region. The PM_REMOVE calls did not end it, because WM_PAINT comes from the update
    // region and not from a stored post.
    DispatchMessageA(&msg);
    ok(!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE),
       "no WM_PAINT once DefWindowProcA has painted");

    DestroyWindow(hwnd);
    recorder().forget();
}

void testSendMessageResult() {
    HWND hwnd = createShownWindow();
    // Calls messagesProc directly and hands back its return value: lParam 41 gives 42.
    LRESULT result = SendMessageA(hwnd, WM_USER + 20, 0, 41);
    ok(result == 42, "SendMessageA returns the window procedure's answer, got %lld",
       (long long)result);
    ok(PostMessageA(hwnd, WM_NULL, 0, 0), "PostMessageA to a window succeeds");
    DestroyWindow(hwnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    ok(!PostMessageA(hwnd, WM_NULL, 0, 0), "PostMessageA to a destroyed window fails");
    recorder().forget();
}

// Two programs that name the same message get the same number, and the number is one no
// predefined or WM_USER message uses.
void testRegisteredMessages() {
    const UINT first = RegisterWindowMessageA("Velmar.Conformance.First");
    ok(first >= 0xC000 && first <= 0xFFFF, "a registered message lies in 0xC000..0xFFFF, got %#x",
       first);
    ok(RegisterWindowMessageA("Velmar.Conformance.First") == first,
       "the same name gives the same number again");
    ok(RegisterWindowMessageA("velmar.conformance.FIRST") == first,
       "names differing only in letter case give the same number");
    const UINT second = RegisterWindowMessageA("Velmar.Conformance.Second");
    ok(second >= 0xC000 && second <= 0xFFFF && second != first,
       "another name gives another number, got %#x and %#x", first, second);
    ok(RegisterWindowMessageA("") == 0, "an empty name registers nothing");

    HWND hwnd = createShownWindow();
    PostMessageA(hwnd, first, 3, 4);
    MSG msg = {};
    // Filtering by hwnd limits the peek to messages for this window; the message is read from the
    // queue and not dispatched.
    ok(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE) && msg.message == first && msg.wParam == 3 &&
           msg.lParam == 4,
       "a posted registered message arrives with its number and parameters, got %#x", msg.message);
    DestroyWindow(hwnd);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    recorder().forget();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, messagesProc);
    testQueueOrder();
    testGetMessageEndsOnQuit();
    testPeekWithoutRemoving();
    testSendMessageResult();
    testRegisteredMessages();
    return finish("messages");
}
