// The thread's message queue: sent messages call the procedure at once; posted messages,
// then the quit request, then input, then WM_PAINT for windows with an update region come
// out of the queue in that order, as on Windows. When the queue is empty the desktop's idle
// hook gets a step; without one, a wait that could never end stops the program loudly.
#include "platform/host/user32_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace host::detail {

namespace {

// A wait this many idle rounds long with nothing arriving is a program waiting for
// something that will not come.
constexpr long idleLimit = 100000;
// A window that still needs painting after this many WM_PAINTs in a row never validates.
constexpr int paintLimit = 1000;

HWND const threadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

// No filter accepts everything, the special value accepts only messages without a window, and a
// window handle accepts that window and its descendants.
bool windowMatches(HWND msgWindow, HWND filter) {
    if (!filter)
        return true;
    if (filter == threadMessagesOnly)
        return msgWindow == nullptr;
    return msgWindow == filter || isDescendant(filter, msgWindow);
}

bool rangeMatches(UINT message, UINT first, UINT last) {
    if (message == WM_QUIT || (first == 0 && last == 0))
        return true;
    // With first 0x200 and last 0x100, messages 0x00F and 0x300 pass while 0x150 does not.
    if (first > last) // a reversed range asks for everything outside it
        return message >= first || message <= last;
    return message >= first && message <= last;
}

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
    return windowMatches(m.hwnd, filter) && rangeMatches(m.message, first, last);
}

// The time and cursor position are those of the moment the message is made. For WM_PAINT and
// WM_QUIT that is when they are retrieved, as neither is stored in the queue.
MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{hwnd, message, wParam, lParam, now(), desktop().cursor};
    return m;
}

LRESULT callWith(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& d = desktop();
    // The depth counts nested procedure calls: a procedure that sends to another window takes it
    // from 1 to 2 and back. The graveyard is emptied only at 0, so nothing in it goes away while
    // an outer procedure called through here is still running.
    ++d.callDepth;
    LRESULT result = proc(hwnd, message, wParam, lParam);
    --d.callDepth;
    if (d.callDepth == 0 && !d.graveyard.empty())
        d.graveyard.clear();
    return result;
}

// Turns the hardware events at the head of the input queue into messages until one passes
// the filter. An event is cooked once, in order; cooking may send messages, which may
// change the queue, so the event is found again by its place afterwards.
bool takeInput(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    Desktop& d = desktop();
    for (std::size_t i = 0; i < d.input.size();) {
        if (!d.input[i].cooked) {
            InputEvent event = d.input[i];
            // The raw event is out of the queue while it is cooked, so a nested retrieval cannot
            // cook it a second time.
            d.input.erase(d.input.begin() + static_cast<std::ptrdiff_t>(i));
            // An event that yields no message is dropped. The index stays, because the next event
            // has moved into its place.
            if (!cookInput(event))
                continue;
            event.cooked = true;
            // Cooking may have shortened the queue. If the index was 2 and one event is left, the
            // cooked event goes back at 1.
            i = std::min(i, d.input.size());
            d.input.insert(d.input.begin() + static_cast<std::ptrdiff_t>(i), event);
        }
        if (matches(d.input[i].msg, filter, first, last)) {
            *out = d.input[i].msg;
            if (remove)
                d.input.erase(d.input.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        // An event that fails the filter stays in the queue in its cooked form, so a later call
        // only has to test it.
        ++i;
    }
    return false;
}

// Nothing is taken out of a queue here: WM_PAINT is made anew on each call for as long as a window
// has an update region. That is why there is no remove parameter.
bool takePaint(MSG* out, HWND filter, UINT first, UINT last) {
    if (!rangeMatches(WM_PAINT, first, last))
        return false;
    for (HWND h : windowsInZOrder()) {
        Window* w = findWindow(h);
        if (w && needsPaint(*w) && windowMatches(h, filter)) {
            *out = makeMessage(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    return false;
}

// The first posted message that passes the filter wins, even if others were posted before it. The
// quit request ignores the filter but waits until no posted message passes it, and input and
// painting are not reached while it is pending.
bool retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    Desktop& d = desktop();
    bool found = false;
    auto it = std::find_if(d.posted.begin(), d.posted.end(),
                           [&](const MSG& m) { return matches(m, filter, first, last); });
    if (it != d.posted.end()) {
        *out = *it;
        if (remove)
            d.posted.erase(it);
        found = true;
    } else if (d.quitPending) {
        *out = makeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(d.quitCode), 0);
        if (remove)
            d.quitPending = false;
        found = true;
    } else {
        found = takeInput(out, filter, first, last, remove) || takePaint(out, filter, first, last);
    }
    if (found) {
        d.messageTime = out->time;
        d.messagePos = out->pt;
        // Any message found, even one only peeked at, restarts the count, so the idle limit
        // applies to consecutive rounds without a message.
        d.fruitlessIdles = 0;
    }
    return found;
}

bool validFilter(HWND hwnd) {
    return !hwnd || hwnd == threadMessagesOnly || checkWindow(hwnd);
}

} // namespace

[[noreturn]] void failLoudly(const std::string& what) {
    std::fprintf(stderr, "host: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// Runs one round of waiting, and the caller checks the queue again afterwards. Pass
// canEndOtherwise as true only if the wait can end without a message; otherwise an empty queue
// without a usable hook stops the program at once.
void idle(const char* caller, bool canEndOtherwise) {
    Desktop& d = desktop();
    if (d.idleHook && !d.inIdleHook) {
        if (++d.fruitlessIdles > idleLimit)
            failLoudly(std::string(caller) + ": the idle hook ran " + std::to_string(idleLimit) +
                       " times in a row and nothing arrived in the message queue");
        std::function<void()> step = d.idleHook; // the step may replace or clear the hook
        // While the flag is set the hook is not entered again. If the step itself calls
        // GetMessageA on an empty queue, that call reaches the lower half of this function and
        // stops the program.
        d.inIdleHook = true;
        d.waitingIn = caller;
        step();
        desktop().inIdleHook = false;
        desktop().waitingIn = nullptr;
        return;
    }
    const char* where = d.inIdleHook ? " (inside the idle hook)" : "";
    if (!canEndOtherwise)
        failLoudly(std::string(caller) +
                   " waits on an empty message queue and no idle hook is set" + where +
                   ": the program would hang here");
    if (++d.fruitlessIdles > idleLimit)
        failLoudly(std::string(caller) + " ran " + std::to_string(idleLimit) +
                   " times in a row on an empty message queue with no idle hook set" + where +
                   ": the program is waiting for something that cannot happen");
}

// Follows the sources of retrieve without a filter and without cooking input. A raw event counts
// as waiting even if it later yields no message.
bool messageWaiting() {
    Desktop& d = desktop();
    if (!d.posted.empty() || d.quitPending || !d.input.empty())
        return true;
    for (HWND h : windowsInZOrder())
        if (Window* w = findWindow(h); w && needsPaint(*w))
            return true;
    return false;
}

// The message is first peeked at without removal, so a WM_QUIT stays in place for an outer loop to
// find. False therefore means either an empty queue or a pending quit.
bool pumpOne() {
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) || m.message == WM_QUIT)
        return false;
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    TranslateMessage(&m);
    DispatchMessageA(&m);
    return true;
}

HCURSOR currentCursor() {
    return desktop().cursorShape;
}

HCURSOR setCurrentCursor(HCURSOR cursor) {
    HCURSOR previous = desktop().cursorShape;
    desktop().cursorShape = cursor;
    return previous;
}

} // namespace host::detail

using namespace host::detail;

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam,
                               LPARAM lParam) {
    return proc ? callWith(proc, hwnd, message, wParam, lParam) : 0;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // The list is copied because the procedures may create, destroy or restack windows during
        // the broadcast. Each handle is looked up again before its call, and owned windows are
        // skipped.
        std::vector<HWND> windows = desktop().topLevel;
        for (HWND h : windows)
            if (Window* w = findWindow(h); w && !w->owner)
                callProcedure(h, message, wParam, lParam);
        return 0;
    }
    if (!checkWindow(hwnd))
        return 0;
    return callProcedure(hwnd, message, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& d = desktop();
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : d.topLevel)
            if (Window* w = findWindow(h); w && !w->owner)
                d.posted.push_back(makeMessage(h, message, wParam, lParam));
        return TRUE;
    }
    // A null window is accepted and posts a message to the thread itself, which DispatchMessageA
    // later ignores.
    if (hwnd && !checkWindow(hwnd))
        return FALSE;
    d.posted.push_back(makeMessage(hwnd, message, wParam, lParam));
    return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    desktop().posted.push_back(makeMessage(nullptr, message, wParam, lParam));
    return TRUE;
}

// Only records a request, so two calls before retrieval give a single WM_QUIT carrying the second
// exit code.
VOID WINAPI PostQuitMessage(int exitCode) {
    Desktop& d = desktop();
    d.quitPending = true;
    d.quitCode = exitCode;
}

// Failure returns -1, which a loop that tests only for nonzero takes for a message. An empty queue
// runs idle rounds until something passes the filter, and the wake-up is counted once, only if
// there was a wait.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!validFilter(hwnd))
        return -1;
    bool waited = false;
    while (!retrieve(msg, hwnd, filterMin, filterMax, true)) {
        idle("GetMessageA", false);
        waited = true;
    }
    if (waited)
        countWakeUp();
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

// Never runs the idle hook: with nothing to retrieve it returns FALSE at once.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg || !validFilter(hwnd))
        return FALSE;
    return retrieve(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Ignores filters, and a call that finds something already waiting returns without counting a
// wake-up.
BOOL WINAPI WaitMessage() {
    if (messageWaiting())
        return TRUE;
    while (!messageWaiting())
        idle("WaitMessage", false);
    countWakeUp();
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd)
        return 0;
    if (!checkWindow(msg->hwnd))
        return 0;
    LRESULT result = callProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // The procedure may have destroyed the window, so it is looked up again. A paint that
        // leaves nothing to repaint resets the count; 999 failed paints in a row are tolerated and
        // the 1000th stops the program.
        if (Window* w = findWindow(msg->hwnd)) {
            if (!needsPaint(*w))
                w->paintsWithoutValidation = 0;
            else if (++w->paintsWithoutValidation >= paintLimit)
                failLoudly("DispatchMessageA: window \"" + w->text + "\" of class \"" +
                           w->windowClass->name + "\" still needs painting after " +
                           std::to_string(paintLimit) +
                           " WM_PAINT messages in a row; it never validates its update region, "
                           "so the program would spin here");
        }
    }
    return result;
}

LONG WINAPI GetMessageTime() {
    return static_cast<LONG>(desktop().messageTime);
}

DWORD WINAPI GetMessagePos() {
    POINT p = desktop().messagePos;
    // The x coordinate goes in the low word and y in the high word, so (10, 20) becomes
    // 0x0014000A.
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}
