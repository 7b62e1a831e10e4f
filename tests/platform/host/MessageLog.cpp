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

std::string messageName(UINT m) {
    struct Name {
        UINT message;
        const char* name;
    };
    static const Name names[] = {
        {WM_NULL, "WM_NULL"},
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_SETICON, "WM_SETICON"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_DEVICECHANGE, "WM_DEVICECHANGE"},
    };
    for (const Name& n : names)
        if (n.message == m)
            return n.name;
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%04x", m);
    return buf;
}

std::string describe(const std::vector<Logged>& log) {
    std::string out;
    for (const Logged& m : log) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "  %-22s wParam %#llx lParam %#llx\n",
                      messageName(m.message).c_str(), static_cast<unsigned long long>(m.wParam),
                      static_cast<unsigned long long>(m.lParam));
        out += buf;
    }
    return out.empty() ? "  (nothing)\n" : out;
}

void expectSequence(const std::vector<Logged>& log, const Expected* expected, const char* file,
                    int line) {
    std::size_t i = 0;
    std::string problem;
    for (; expected->message || expected->flags; ++expected) {
        const Expected& e = *expected;
        bool present = i < log.size() && log[i].message == e.message;
        if (!present) {
            if (e.flags & optional)
                continue;
            problem = "expected " + messageName(e.message) + " at position " + std::to_string(i);
            break;
        }
        if ((e.flags & wparam) && log[i].wParam != e.wParam) {
            problem = messageName(e.message) + " at position " + std::to_string(i) +
                      " has wParam " + std::to_string(log[i].wParam) + ", expected " +
                      std::to_string(e.wParam);
            break;
        }
        if ((e.flags & lparam) && log[i].lParam != e.lParam) {
            problem = messageName(e.message) + " at position " + std::to_string(i) +
                      " has lParam " + std::to_string(log[i].lParam) + ", expected " +
                      std::to_string(e.lParam);
            break;
        }
        ++i;
    }
    if (problem.empty() && i < log.size())
        problem = "unexpected " + messageName(log[i].message) + " at position " + std::to_string(i);
    if (!problem.empty())
        ADD_FAILURE_AT(file, line) << problem << "; the recorded sequence:\n" << describe(log);
}

} // namespace hosttest
