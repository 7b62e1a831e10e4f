// A fresh desktop for every test, a recording window class, and helpers that run the
// thread's queue the way a program's loop does.
#pragma once

#include "MessageLog.h"

#include "platform/host/HostDesktop.h"

#include <gtest/gtest.h>

namespace hosttest {

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::reset();
        recordingClass();
    }
    void TearDown() override { host::reset(); }

    // A recording top-level window; overlapped and hidden unless told otherwise.
    HWND create(DWORD style = 0, int x = 100, int y = 100, int cx = 300, int cy = 200,
                HWND parent = nullptr, DWORD exStyle = 0) {
        return CreateWindowExA(exStyle, "Recorder", "recorder", style, x, y, cx, cy, parent,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    // Takes and dispatches what the queue holds, as a program's loop would, without
    // waiting; WM_QUIT stays.
    int pump() { return host::pumpMessages(); }

    MessageLog log;
};

inline RECT rect(LONG l, LONG t, LONG r, LONG b) {
    return RECT{l, t, r, b};
}

} // namespace hosttest

// Found by argument lookup: RECT lives in the global namespace.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
