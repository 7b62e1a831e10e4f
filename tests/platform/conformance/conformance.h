// A header-only harness for the platform conformance programs. Each program is a plain
// Win32 program that builds against the real SDK (and runs on Windows or under Wine) and
// against the simulated desktop; a difference between the two is a fault of the desktop.
//
// A case records the messages its windows receive and compares them with a table of
// expected rows, {message, flags, wParam, lParam}, ending in {0}. A mismatch reports the
// caller's file and line and prints the expected and the whole recorded sequence.
#pragma once

#include "platform/win32.h"
#include "tests/support/MessageNames.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#ifndef _WIN32
#include "platform/host/HostDesktop.h"
#endif

// Messages the cases name that not every declaration set spells out.
#ifndef WM_QUERYOPEN
#define WM_QUERYOPEN 0x0013
#endif
#ifndef WM_CANCELMODE
#define WM_CANCELMODE 0x001F
#endif
#ifndef WM_GETOBJECT
#define WM_GETOBJECT 0x003D
#endif
#ifndef WM_STYLECHANGING
#define WM_STYLECHANGING 0x007C
#endif
#ifndef WM_STYLECHANGED
#define WM_STYLECHANGED 0x007D
#endif
#ifndef WM_ENTERMENULOOP
#define WM_ENTERMENULOOP 0x0211
#endif
#ifndef WM_EXITMENULOOP
#define WM_EXITMENULOOP 0x0212
#endif
#ifndef WM_UNINITMENUPOPUP
#define WM_UNINITMENUPOPUP 0x0125
#endif

namespace conformance {

// Flags of an expected row.
enum : unsigned {
    sent = 1u << 0,         // delivered by a send (directly or inside another call)
    posted = 1u << 1,       // taken from the queue and dispatched
    wparam = 1u << 2,       // wParam must match
    lparam = 1u << 3,       // lParam must match
    optional = 1u << 4,     // may be missing: Windows versions differ and nothing relies on it
    second = 1u << 5,       // received by the case's second window, not its first
    thread = 1u << 6,       // a thread message (no window), such as WM_QUIT
    wparamWindow = 1u << 7, // wParam names a window of the case: 0 none, 1 first, 2 second
    lparamWindow = 1u << 8, // the same for lParam
    lparam32 = 1u << 9,     // only the low 32 bits of lParam must match (packed points)
};

struct Message {
    UINT message;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// What a case expects when nothing at all may arrive.
inline const Message noMessages[] = {{0}};

struct Recorded {
    int window; // 0 no window, 1 first, 2 second, -1 another one
    UINT message;
    bool posted;
    WPARAM wParam;
    LPARAM lParam;
};

using testsupport::messageName;

// Messages that differ between Windows versions, themes and input methods and that the
// program leaves to DefWindowProcA; recording them would only make the tables brittle.
inline bool isNoise(UINT message) {
    return message == 0x000D                           // WM_GETTEXT, to draw a caption
           || message == 0x007F                        // WM_GETICON
           || message == WM_GETOBJECT                  // accessibility
           || (message >= 0x0281 && message <= 0x0291) // the input method's messages
           || message == 0x030F                        // WM_QUERYNEWPALETTE
           || message == 0x031E || message == 0x031F   // composition changes
           || message == 0x0121;                       // WM_ENTERIDLE of a menu loop
}

// Totals of one program; a failure inside a todo_wine block counts as a todo when the
// program runs under Wine, and a todo_wine block that passes there counts as a failure,
// so that a mark outlives no fix.
struct Totals {
    int checks = 0;
    int failures = 0;
    int todos = 0;
    bool inTodo = false;
    bool todoFailed = false;
};

inline Totals& totals() {
    static Totals t;
    return t;
}

inline bool runningOnWine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

inline bool report(bool passed, const char* file, int line, const char* format, va_list args) {
    Totals& t = totals();
    ++t.checks;
    if (passed)
        return true;
    if (t.inTodo) {
        t.todoFailed = true;
        ++t.todos;
        std::printf("%s:%d: todo (known Wine difference): ", file, line);
    } else {
        ++t.failures;
        std::printf("%s:%d: FAILED: ", file, line);
    }
    std::vprintf(format, args);
    std::printf("\n");
    return false;
}

inline bool okAt(const char* file, int line, bool passed, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool result = report(passed, file, line, format, args);
    va_end(args);
    return result;
}

class TodoScope {
public:
    TodoScope(const char* reason, const char* file, int line)
        : active_(runningOnWine()), reason_(reason), file_(file), line_(line) {
        if (active_) {
            totals().inTodo = true;
            totals().todoFailed = false;
        }
    }
    ~TodoScope() {
        if (!active_)
            return;
        totals().inTodo = false;
        if (!totals().todoFailed)
            okAt(file_, line_, false, "todo_wine block passed under Wine (%s): remove the mark",
                 reason_);
    }
    bool once() { return !done_ && (done_ = true); }

private:
    bool active_;
    const char* reason_;
    const char* file_;
    int line_;
    bool done_ = false;
};

// Records what the windows of a case receive. The recording window procedure and the
// pump feed it; a case names its windows 1 and 2 so that rows and handles in wParam and
// lParam can refer to them.
class Recorder {
public:
    void clear() { log_.clear(); }
    void forget() {
        clear();
        windows_[0] = windows_[1] = nullptr;
        next_ = 0;
    }

    // The next window that receives a message before it is known gets this index: the
    // messages CreateWindowExA sends arrive before it returns the handle.
    void watchNext(int index) { next_ = index; }
    void watch(HWND hwnd, int index) { windows_[index - 1] = hwnd; }
    HWND window(int index) const {
        return index >= 1 && index <= 2 ? windows_[index - 1] : nullptr;
    }

    int indexOf(HWND hwnd) {
        if (!hwnd)
            return 0;
        for (int i = 0; i < 2; ++i)
            if (windows_[i] == hwnd)
                return i + 1;
        if (next_) {
            windows_[next_ - 1] = hwnd;
            int index = next_;
            next_ = 0;
            return index;
        }
        return -1;
    }

    void record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (isNoise(message))
            return;
        bool wasPosted = dispatching_ && dispatching_->hwnd == hwnd &&
                         dispatching_->message == message && dispatching_->wParam == wParam &&
                         dispatching_->lParam == lParam;
        if (wasPosted)
            dispatching_ = nullptr;
        log_.push_back({indexOf(hwnd), message, wasPosted, wParam, lParam});
    }

    // Whether the pump passes key messages through TranslateMessage, as the program's
    // loops do; off, the WM_CHARs it posts stay out of a sequence.
    void translateKeys(bool on) { translate_ = on; }

    // Dispatches a message taken from the queue so that its arrival counts as posted.
    // A WM_QUIT is recorded but never dispatched, as a message loop would.
    void dispatch(const MSG& msg) {
        if (msg.message == WM_QUIT || !msg.hwnd) {
            log_.push_back({indexOf(msg.hwnd), msg.message, true, msg.wParam, msg.lParam});
            return;
        }
        if (translate_)
            TranslateMessage(&msg);
        dispatching_ = &msg;
        DispatchMessageA(&msg);
        dispatching_ = nullptr;
    }

    const std::vector<Recorded>& log() const { return log_; }

private:
    std::vector<Recorded> log_;
    HWND windows_[2] = {nullptr, nullptr};
    int next_ = 0;
    bool translate_ = false;
    const MSG* dispatching_ = nullptr;
};

inline Recorder& recorder() {
    static Recorder r;
    return r;
}

inline LRESULT CALLBACK recordingWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recorder().record(hwnd, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Takes and dispatches every message already queued (WM_PAINT included, which the queue
// yields once nothing else is waiting).
// A queue that never runs dry (a WM_PAINT that validation does not end) fails the check
// instead of hanging the program.
inline void pumpMessages() {
    MSG msg;
    int taken = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        recorder().dispatch(msg);
        if (++taken == 1000) {
            okAt(__FILE__, __LINE__, false, "the queue is still not empty after %d messages",
                 taken);
            return;
        }
    }
}

// Pumps injected input. A real system queues it asynchronously, so this waits until the
// message `awaited` has been dispatched (any message when 0) and the queue has then stayed
// quiet for a moment, or gives up after five seconds; the simulated desktop queues input at
// once.
inline void pumpInput(UINT awaited = 0) {
#ifdef _WIN32
    const DWORD start = GetTickCount();
    DWORD quietSince = start;
    bool arrived = awaited == 0;
    int taken = 0;
    while (taken < 1000 && GetTickCount() - start < 5000) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            recorder().dispatch(msg);
            arrived = arrived || msg.message == awaited;
            quietSince = GetTickCount();
            ++taken;
        } else if (arrived && GetTickCount() - quietSince >= (awaited ? 50u : 200u)) {
            break;
        } else {
            Sleep(5);
        }
    }
    okAt(__FILE__, __LINE__, taken < 1000, "the queue is still not empty after %d messages", taken);
#else
    (void)awaited;
    pumpMessages();
#endif
}

// Waits until injected input has reached the thread's queue, so that what comes out of the
// queue next shows its order, not the system's delay.
inline void awaitQueuedInput() {
#ifdef _WIN32
    const DWORD start = GetTickCount();
    while (!(HIWORD(GetQueueStatus(QS_INPUT)) & QS_INPUT) && GetTickCount() - start < 5000)
        Sleep(5);
#endif
}

// Input as a person gives it, at client coordinates of a window (which may lie outside it).
// On Windows the pointer really moves and the events go through the system's input queue.
inline void mouseMove(HWND hwnd, int x, int y) {
#ifdef _WIN32
    POINT p = {x, y};
    ClientToScreen(hwnd, &p);
    SetCursorPos(p.x, p.y);
#else
    host::mouseMove(hwnd, x, y);
#endif
}

inline void mouseButton(HWND hwnd, int x, int y, bool down) {
#ifdef _WIN32
    // Setting the pointer where it already is would still report a move.
    POINT at = {x, y}, now = {};
    ClientToScreen(hwnd, &at);
    GetCursorPos(&now);
    if (at.x != now.x || at.y != now.y)
        SetCursorPos(at.x, at.y);
    INPUT in;
    std::memset(&in, 0, sizeof in);
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
#else
    if (down)
        host::mouseDown(hwnd, x, y);
    else
        host::mouseUp(hwnd, x, y);
#endif
}

// A key pressed and released while the modifiers are held (VK_SHIFT, VK_CONTROL, VK_MENU),
// as a person types it.
inline void typeKey(UINT virtualKey, UINT modifier = 0) {
#ifdef _WIN32
    INPUT in[4];
    std::memset(in, 0, sizeof in);
    UINT keys[4] = {modifier, virtualKey, virtualKey, modifier};
    bool up[4] = {false, false, true, true};
    UINT count = 0;
    for (int i = 0; i < 4; ++i) {
        if (!keys[i])
            continue;
        in[count].type = INPUT_KEYBOARD;
        in[count].ki.wVk = (WORD)keys[i];
        in[count].ki.wScan = (WORD)MapVirtualKeyA(keys[i], 0);
        in[count].ki.dwFlags = up[i] ? KEYEVENTF_KEYUP : 0;
        ++count;
    }
    SendInput(count, in, sizeof in[0]);
#else
    if (modifier)
        host::pressKey(virtualKey, {modifier});
    else
        host::pressKey(virtualKey);
#endif
}

inline ATOM registerClass(const char* name, WNDPROC proc, UINT style = 0) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassA(&wc);
}

// Creates a window of a recording class as window `index` of the case.
inline HWND createWindow(int index, const char* className, DWORD style, int x, int y, int width,
                         int height, DWORD exStyle = 0) {
    recorder().watchNext(index);
    HWND hwnd = CreateWindowExA(exStyle, className, "conformance", style, x, y, width, height,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    recorder().watch(hwnd, index);
    return hwnd;
}

inline void describe(char* out, size_t size, int window, UINT message, bool isPosted, WPARAM wParam,
                     LPARAM lParam) {
    std::snprintf(out, size, "%-20s %-6s window %d wParam %#llx lParam %#llx", messageName(message),
                  isPosted ? "posted" : "sent", window, (unsigned long long)wParam,
                  (unsigned long long)lParam);
}

inline void dumpSequences(const Message* expected, const std::vector<Recorded>& actual) {
    std::printf("  expected:\n");
    for (const Message* e = expected; e->message || e->flags; ++e) {
        std::printf("    %-20s %s%s window %d wParam %#llx%s lParam %#llx%s\n",
                    messageName(e->message),
                    (e->flags & sent)     ? "sent"
                    : (e->flags & posted) ? "posted"
                                          : "any",
                    (e->flags & optional) ? " optional" : "",
                    (e->flags & thread)   ? 0
                    : (e->flags & second) ? 2
                                          : 1,
                    (unsigned long long)e->wParam,
                    (e->flags & wparamWindow) ? " (window)"
                    : (e->flags & wparam)     ? ""
                                              : " (any)",
                    (unsigned long long)e->lParam,
                    (e->flags & lparamWindow) ? " (window)"
                    : (e->flags & lparam)     ? ""
                                              : " (any)");
    }
    std::printf("  recorded:\n");
    for (const Recorded& r : actual) {
        char line[160];
        describe(line, sizeof line, r.window, r.message, r.posted, r.wParam, r.lParam);
        std::printf("    %s\n", line);
    }
}

inline bool matches(const Message& e, const Recorded& r) {
    const Recorder& rec = recorder();
    int window = (e.flags & thread) ? 0 : (e.flags & second) ? 2 : 1;
    if (e.message != r.message || window != r.window)
        return false;
    if ((e.flags & sent) && r.posted)
        return false;
    if ((e.flags & posted) && !r.posted)
        return false;
    if ((e.flags & wparamWindow) && r.wParam != (WPARAM)rec.window((int)e.wParam))
        return false;
    if ((e.flags & wparam) && r.wParam != e.wParam)
        return false;
    if ((e.flags & lparamWindow) && r.lParam != (LPARAM)rec.window((int)e.lParam))
        return false;
    if ((e.flags & lparam) && r.lParam != e.lParam)
        return false;
    if ((e.flags & lparam32) && (DWORD)r.lParam != (DWORD)e.lParam)
        return false;
    return true;
}

// Compares what was recorded since the last check with the expected rows, then starts a
// new recording.
inline bool checkSequence(const Message* expected, const char* context, const char* file,
                          int line) {
    const std::vector<Recorded>& actual = recorder().log();
    size_t at = 0;
    bool passed = true;
    char problem[256] = "";
    for (const Message* e = expected; e->message || e->flags; ++e) {
        if (at < actual.size() && matches(*e, actual[at])) {
            ++at;
            continue;
        }
        if (e->flags & optional)
            continue;
        if (at < actual.size()) {
            char got[160];
            const Recorded& r = actual[at];
            describe(got, sizeof got, r.window, r.message, r.posted, r.wParam, r.lParam);
            std::snprintf(problem, sizeof problem, "row %d: expected %s, got %s",
                          (int)(e - expected), messageName(e->message), got);
        } else {
            std::snprintf(problem, sizeof problem, "row %d: expected %s, got nothing more",
                          (int)(e - expected), messageName(e->message));
        }
        passed = false;
        break;
    }
    if (passed && at < actual.size()) {
        char got[160];
        const Recorded& r = actual[at];
        describe(got, sizeof got, r.window, r.message, r.posted, r.wParam, r.lParam);
        std::snprintf(problem, sizeof problem, "unexpected %s", got);
        passed = false;
    }
    okAt(file, line, passed, "%s: %s", context, problem);
    if (!passed)
        dumpSequences(expected, actual);
    recorder().clear();
    return passed;
}

// The line a runner reads, and the exit code: non-zero when anything failed.
inline int finish(const char* program) {
    const Totals& t = totals();
    std::printf("%s: %d checks, %d failed, %d todo\n", program, t.checks, t.failures, t.todos);
    std::fflush(stdout);
    return t.failures ? 1 : 0;
}

} // namespace conformance

#define ok(condition, ...) conformance::okAt(__FILE__, __LINE__, (condition), __VA_ARGS__)
#define ok_sequence(expected, context)                                                             \
    conformance::checkSequence((expected), (context), __FILE__, __LINE__)
// Marks a known difference of Wine from Windows: `todo_wine("reason") { checks }`.
#define todo_wine(reason)                                                                          \
    for (conformance::TodoScope todo_scope_(reason, __FILE__, __LINE__); todo_scope_.once();)
