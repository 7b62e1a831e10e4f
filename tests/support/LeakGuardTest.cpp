// The leak guard against leaks made on purpose: a guard blind to one kind of object would
// let every fixture that relies on it pass with that kind leaking.
#include "LeakGuard.h"

#include "base/TRObject.h"
#include "platform/win32.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Makes one thing and returns what gives it back.
using Leak = std::function<std::function<void()>()>;

struct LeakCase {
    const char* name;
    Leak make;
    const char* line; // the difference the guard reports while the thing lives
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the bytes of the structure.
void PrintTo(const LeakCase& c, std::ostream* out) {
    *out << c.name;
}

// The lambdas make nothing while the table is built. Each runs inside its test, after SetUp has
// reset the desktop and the guard has counted.
const LeakCase kLeaks[] = {
    {"window",
     [] {
         WNDCLASSA wc{};
         wc.lpfnWndProc = DefWindowProcA;
         wc.lpszClassName = "LeakGuardTest";
         RegisterClassA(&wc);
         // Giving back destroys the window alone. Holdings has no count of window classes, so the
         // registered class makes no difference line.
         HWND w = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
         return std::function<void()>([w] { DestroyWindow(w); });
     },
     "1 windows, expected 0"},
    {"pen",
     [] {
         HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
         return std::function<void()>([pen] { DeleteObject(pen); });
     },
     "1 pens, expected 0"},
    {"brush",
     [] {
         HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
         return std::function<void()>([brush] { DeleteObject(brush); });
     },
     "1 brushes, expected 0"},
    {"memory DC",
     [] {
         HDC dc = CreateCompatibleDC(nullptr);
         return std::function<void()>([dc] { DeleteDC(dc); });
     },
     "1 device contexts, expected 0"},
    {"menu",
     [] {
         HMENU menu = CreatePopupMenu();
         return std::function<void()>([menu] { DestroyMenu(menu); });
     },
     "1 menus, expected 0"},
    {"library object",
     [] {
         auto object = std::make_shared<TRObject>();
         // The function returned holds the last reference once the outer lambda has ended, so
         // reset destroys the object during giveBack() and not when the test ends.
         return std::function<void()>([object]() mutable { object.reset(); });
     },
     "1 library objects"},
};

class LeakGuardCatches : public ::testing::TestWithParam<LeakCase> {
protected:
    void SetUp() override { host::reset(); }
    void TearDown() override { host::reset(); }
};

TEST_P(LeakGuardCatches, WhatIsLeftAndNothingOnceItIsGiven) {
    testsupport::LeakGuard guard;
    guard.start();
    const testsupport::Holdings before = testsupport::Holdings::now();
    std::function<void()> giveBack = GetParam().make();
    const std::vector<std::string> lines =
        testsupport::differences(testsupport::Holdings::now(), before);
    // Fatal, because the next line reads lines[0]. Exactly one line also shows that making one
    // kind of thing moves no other count.
    ASSERT_EQ(lines.size(), 1u);
    // A substring is enough: the line for library objects has a list in brackets between its name
    // and "expected".
    EXPECT_NE(lines[0].find(GetParam().line), std::string::npos) << lines[0];
    // The macro catches the failure, so the test itself still passes, and it demands exactly one
    // failure with this text.
    EXPECT_NONFATAL_FAILURE(guard.expectNothingLeft(), "left behind since set-up");
    giveBack();
    EXPECT_TRUE(testsupport::differences(testsupport::Holdings::now(), before).empty());
    // Called outside the catching macro this time, so a difference that remains fails the test.
    guard.expectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeakGuardCatches, ::testing::ValuesIn(kLeaks),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest wants parameter names without spaces: "memory DC"
                             // becomes "memory_DC".
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace
