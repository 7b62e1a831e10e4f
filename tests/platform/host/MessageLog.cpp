/*
 * Records the messages that reach a test's windows and compares them with an expected table. A
 * window of the recording class passes each message to the newest log, which stores it and may
 * supply the answer; otherwise DefWindowProcA handles it. The newest log is found through one
 * file-level pointer, because a window procedure has no other way to reach the test's object. A
 * test then takes one window's entries and has them checked, with the whole recording printed on a
 * mismatch.
 */
#include "MessageLog.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace hosttest {

namespace {

MessageLog* active = nullptr;

bool isChatter(UINT m) {
    switch (m) {
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETICON:
    case WM_NCPAINT:
        return true;
    default:
        return false;
    }
}

} // namespace

MessageLog::MessageLog() : previous_(active) {
    active = this;
}

// Logs nest like a stack and must end in reverse order of creation, since previous_ is restored
// without a check that it still lives.
MessageLog::~MessageLog() {
    if (active == this)
        active = previous_;
}

MessageLog* MessageLog::current() {
    return active;
}

void MessageLog::add(const Logged& m) {
    entries_.push_back(m);
}

std::vector<Logged> MessageLog::of(HWND hwnd) const {
    std::vector<Logged> out;
    for (const Logged& m : entries_)
        if (m.hwnd == hwnd && !isChatter(m.message))
            out.push_back(m);
    return out;
}

void MessageLog::answer(UINT message, LRESULT result) {
    answers_.emplace_back(message, result);
}

bool MessageLog::answerFor(UINT message, LRESULT& result) const {
    // Searched from the back, so a later answer for the same message overrides an earlier one.
    for (auto it = answers_.rbegin(); it != answers_.rend(); ++it)
        if (it->first == message) {
            result = it->second;
            return true;
        }
    return false;
}

LRESULT CALLBACK recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (MessageLog* log = MessageLog::current()) {
        // Logged before it is handled, so messages that the handling itself sends come after this
        // one.
        log->add({hwnd, message, wParam, lParam});
        if (log->answerFor(message, result))
            return result;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

const char* recordingClass(const char* name, UINT style) {
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
    return name;
}

std::string describe(const std::vector<Logged>& log) {
    std::string out;
    for (const Logged& m : log) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "  %-22s wParam %#llx lParam %#llx\n",
                      messageName(m.message), static_cast<unsigned long long>(m.wParam),
                      static_cast<unsigned long long>(m.lParam));
        out += buf;
    }
    return out.empty() ? "  (nothing)\n" : out;
}

void expectSequence(const std::vector<Logged>& log, const Expected* expected, const char* file,
                    int line) {
    std::size_t i = 0;
    std::string problem;
    // The table ends at an entry with both message and flags zero. A table without it would be
    // read past its end.
    for (; expected->message || expected->flags; ++expected) {
        const Expected& e = *expected;
        bool present = i < log.size() && log[i].message == e.message;
        if (!present) {
            // The position i stays put, so the next expected entry is tried on the same message.
            // With A, optional B, C expected and A, C recorded, B is skipped at position 1 and C
            // matches there.
            if (e.flags & optional)
                continue;
            problem = "expected " + std::string(messageName(e.message)) + " at position " +
                      std::to_string(i);
            break;
        }
        if ((e.flags & wparam) && log[i].wParam != e.wParam) {
            problem = std::string(messageName(e.message)) + " at position " + std::to_string(i) +
                      " has wParam " + std::to_string(log[i].wParam) + ", expected " +
                      std::to_string(e.wParam);
            break;
        }
        if ((e.flags & lparam) && log[i].lParam != e.lParam) {
            problem = std::string(messageName(e.message)) + " at position " + std::to_string(i) +
                      " has lParam " + std::to_string(log[i].lParam) + ", expected " +
                      std::to_string(e.lParam);
            break;
        }
        ++i;
    }
    // The table is used up, so a message left over is a failure as well.
    if (problem.empty() && i < log.size())
        problem = "unexpected " + std::string(messageName(log[i].message)) + " at position " +
                  std::to_string(i);
    if (!problem.empty())
        ADD_FAILURE_AT(file, line) << problem << "; the recorded sequence:\n" << describe(log);
}

} // namespace hosttest
