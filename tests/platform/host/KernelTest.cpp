// The kernel calls of the simulated desktop: strings, last error, module, debug output.
#include "DesktopFixture.h"

#include <cstring>

namespace hosttest {
namespace {

using KernelTest = DesktopTest;

// The size counts the terminator. At size 64 the 63-character tip fits whole and the 64-character
// one loses its last character, while size 1 leaves room for the terminator alone. The buffer is
// filled with '#' beforehand, so a write past the terminator shows up.
TEST(StringTest, LstrcpynCopiesAtMostOneLessThanTheSizeAndTerminates) {
    const std::string tip63(63, 'x');
    const std::string tip64(64, 'y');
    struct Case {
        std::string source;
        int size;
        std::string result;
    } cases[] = {
        {"Korrel Velmar Control Panel", 64, "Korrel Velmar Control Panel"},
        {tip63, 64, tip63},
        {tip64, 64, tip64.substr(0, 63)},
        {"abc", 1, ""},
        {"abc", 3, "ab"},
        {"", 8, ""},
    };
    for (const Case& c : cases) {
        char buf[80];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(lstrcpynA(buf, c.source.c_str(), c.size), buf);
        EXPECT_EQ(std::string(buf), c.result) << c.source << " into " << c.size;
        EXPECT_EQ(buf[c.result.size() + 1], '#'); // nothing written past the terminator
    }
    char untouched = '#';
    // With size 0 there is no room even for a terminator, so the single character must survive.
    lstrcpynA(&untouched, "abc", 0);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrcmpiA("Velmar", "VELMAR"), 0);
    EXPECT_LT(lstrcmpA("a", "b"), 0);
}

TEST_F(KernelTest, LastErrorModuleAndThreadIdentity) {
    SetLastError(1234);
    EXPECT_EQ(GetLastError(), 1234u);
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), self);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    // The failed lookup replaces the 1234 set above.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
}

// A line stays open until its newline arrives: "part" and "ial" join into "partial". The
// unfinished "last" is listed too, and the null pointer adds nothing.
TEST_F(KernelTest, DebugOutputIsKeptLineByLine) {
    OutputDebugStringA("DBT_CONFIGCHANGED\n");
    OutputDebugStringA("part");
    OutputDebugStringA("ial\nlast");
    OutputDebugStringA(nullptr);
    std::vector<std::string> expected{"DBT_CONFIGCHANGED", "partial", "last"};
    EXPECT_EQ(host::debugOutput(), expected);
    host::clearDebugOutput();
    EXPECT_TRUE(host::debugOutput().empty());
    // Gives the reset something to remove; without it the empty check would pass anyway.
    OutputDebugStringA("x\n");
    host::reset();
    EXPECT_TRUE(host::debugOutput().empty());
}

} // namespace
} // namespace hosttest
