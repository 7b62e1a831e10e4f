// Recorded message sequences for the desktop's tests: a window procedure that logs what
// arrives, expected sequences as tables ending in {0}, and a check that names the caller's
// line and prints the whole recorded sequence when it differs.
#pragma once

#include "platform/win32.h"
#include "tests/support/MessageNames.h"

#include <string>
#include <vector>

namespace hosttest {

enum : unsigned {
    anyParams = 0,
    wparam = 1, // compare wParam
    lparam = 2, // compare lParam
    optional = 4,
};

struct Expected {
    UINT message = 0;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The log of the test that runs; the recording procedure writes into the newest one, and
// a log that ends hands the recording back to the one it replaced.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();

    static MessageLog* current();

    void add(const Logged& m);
    void clear() { entries_.clear(); }
    const std::vector<Logged>& entries() const { return entries_; }
    // The entries for one window, leaving out the chatter no sequence here is about
    // (hit tests, cursor queries, text and icon queries, non-client painting).
    std::vector<Logged> of(HWND hwnd) const;

    // What each message of a recording window returns instead of DefWindowProcA's answer
    // (for example 0 for WM_ERASEBKGND, -1 for WM_CREATE); unset messages go to the default.
    void answer(UINT message, LRESULT result);
    bool answerFor(UINT message, LRESULT& result) const;

private:
    MessageLog* previous_;
    std::vector<Logged> entries_;
    std::vector<std::pair<UINT, LRESULT>> answers_;
};

LRESULT CALLBACK recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

using testsupport::messageName;
std::string describe(const std::vector<Logged>& log);

// Registers the recording class under name (once per desktop reset) and returns the name.
const char* recordingClass(const char* name = "Recorder", UINT style = 0);

#define EXPECT_SEQUENCE(log, expected)                                                             \
    ::hosttest::expectSequence((log), (expected), __FILE__, __LINE__)
void expectSequence(const std::vector<Logged>& log, const Expected* expected, const char* file,
                    int line);

} // namespace hosttest
