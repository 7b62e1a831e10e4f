// Mouse and keyboard input from the hardware queue: where each event goes (capture, hit
// testing, focus), how coordinates travel, click activation, double clicks, and the
// characters TranslateMessage makes.
#include "DesktopFixture.h"

#include <cstring>

namespace hosttest {
namespace {

using InputTest = DesktopTest;

// A plain popup, shown and painted: its window and client rectangles coincide, so client
// points are simple.
HWND popupAt(DesktopTest&, int x, int y, int cx, int cy) {
    HWND w = CreateWindowExA(0, "Recorder", "", WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr,
                             nullptr, nullptr, nullptr);
    // Reads away the messages from creation and the first paint, so callers can clear the log and
    // see only the input they send.
    host::pumpMessages();
    return w;
}

// Keeps the order of the log, so a filtered list can still be compared with an expected sequence.
std::vector<Logged> only(const std::vector<Logged>& log, std::initializer_list<UINT> messages) {
    std::vector<Logged> out;
    for (const Logged& m : log)
        if (std::find(messages.begin(), messages.end(), m.message) != messages.end())
            out.push_back(m);
    return out;
}

TEST_F(InputTest, MouseMessagesGoToTheWindowUnderThePointer) {
    HWND a = popupAt(*this, 0, 0, 100, 100);
    HWND b = popupAt(*this, 200, 0, 100, 100);
    log.clear();
    // Window a starts at the screen origin, so its client point (250, 30) is also the screen
    // point. Window b starts at x = 200 and sees it as (50, 30).
    host::mouseMove(a, 250, 30); // a point of b, given in a's coordinates
    pump();
    // The hit test carries screen coordinates, the move itself client coordinates. The cursor
    // message in between packs the hit code and the mouse message into its lParam.
    static const Expected seq[] = {
        {WM_NCHITTEST, lparam, 0, MAKELPARAM(250, 30)},
        {WM_SETCURSOR, wparam | lparam, (WPARAM)b, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
        {WM_MOUSEMOVE, lparam, 0, MAKELPARAM(50, 30)},
        {0}};
    std::vector<Logged> atB;
    for (const Logged& m : log.entries())
        if (m.hwnd == b)
            atB.push_back(m);
    EXPECT_SEQUENCE(atB, seq);
    EXPECT_TRUE(log.of(a).empty());
}

// The expected list has no hit test and no cursor message: with a capture in force the events go
// straight to the holder.
TEST_F(InputTest, TheCaptureHolderGetsEverythingWithSignedClientCoordinates) {
    HWND a = popupAt(*this, 100, 100, 100, 100);
    HWND b = popupAt(*this, 300, 100, 100, 100);
    SetCapture(a);
    log.clear();
    host::mouseMove(a, -30, -40); // outside, above and left of a
    // Point (10, 10) of b is (310, 110) on the screen. Window a starts at (100, 100), so it
    // receives (210, 10), well outside its own 100 by 100 area.
    host::mouseDown(b, 10, 10);   // over b
    pump();
    static const Expected seq[] = {
        // Sign-extended as Wine delivers it: (LONG)MAKELONG(-30, -40).
        {WM_MOUSEMOVE, lparam, 0, static_cast<LPARAM>(static_cast<LONG>(MAKELONG(-30, -40)))},
        {WM_LBUTTONDOWN, wparam | lparam, MK_LBUTTON, MAKELPARAM(210, 10)},
        {0}};
    EXPECT_SEQUENCE(log.of(a), seq);
    EXPECT_TRUE(log.of(b).empty());
    // Read back as unsigned 16-bit halves, a point above and left of the window lands near
    // 65535.
    EXPECT_EQ(LOWORD(log.of(a)[0].lParam), 65536 - 30);
    EXPECT_EQ(GET_Y_LPARAM(log.of(a)[0].lParam), -40);
}

TEST_F(InputTest, ThePointerStaysOnTheScreen) {
    HWND w = popupAt(*this, 10, 10, 100, 100);
    SetCapture(w);
    log.clear();
    // The x of -500 is -490 on the screen and is held at 0, which is -10 for a window at x = 10.
    // The y is held at the last screen row in the same way.
    host::mouseMove(w, -500, 5000);
    pump();
    ASSERT_EQ(log.of(w).size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(log.of(w)[0].lParam), -10);
    EXPECT_EQ(GET_Y_LPARAM(log.of(w)[0].lParam), GetSystemMetrics(SM_CYSCREEN) - 1 - 10);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 0);
}

TEST_F(InputTest, RoutingIsDecidedWhenTheProgramReadsTheEvent) {
    // The press takes the capture; the release, queued before the press was read, still
    // goes to the capture holder because it is routed when the loop reaches it.
    struct CaptureOnPress {
        // Takes the capture before recording the press, then passes everything on to the usual
        // procedure so that the log stays complete.
        static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_LBUTTONDOWN)
                SetCapture(h);
            return recordingProc(h, m, w, l);
        }
    };
    HWND a = popupAt(*this, 0, 0, 100, 100);
    HWND b = popupAt(*this, 200, 0, 100, 100);
    SetWindowLongPtrA(a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CaptureOnPress::proc));
    log.clear();
    host::mouseDown(a, 10, 10);
    // The point lies over b at x = 250. Had the target been settled when the event was queued, b
    // would have received the release.
    host::mouseUp(a, 250, 10);
    pump();
    static const Expected seq[] = {
        {WM_LBUTTONDOWN}, {WM_LBUTTONUP, lparam, 0, MAKELPARAM(250, 10)}, {0}};
    EXPECT_SEQUENCE(only(log.of(a), {WM_LBUTTONDOWN, WM_LBUTTONUP}), seq);
    EXPECT_TRUE(only(log.of(b), {WM_LBUTTONUP}).empty());
}

// Three moves in a row leave only the last, at (3, 3). The press ends the run: the move to (4, 4)
// stays separate because merging it across the press would change the order of events.
TEST_F(InputTest, MovesNotYetReadAreMerged) {
    HWND w = popupAt(*this, 0, 0, 100, 100);
    log.clear();
    host::mouseMove(w, 1, 1);
    host::mouseMove(w, 2, 2);
    host::mouseMove(w, 3, 3);
    host::mouseDown(w, 3, 3);
    host::mouseMove(w, 4, 4);
    pump();
    static const Expected seq[] = {{WM_MOUSEMOVE, lparam, 0, MAKELPARAM(3, 3)},
                                   {WM_LBUTTONDOWN},
                                   {WM_MOUSEMOVE, wparam | lparam, MK_LBUTTON, MAKELPARAM(4, 4)},
                                   {0}};
    EXPECT_SEQUENCE(only(log.of(w), {WM_MOUSEMOVE, WM_LBUTTONDOWN}), seq);
}

TEST_F(InputTest, ClickingAnInactiveWindowActivatesIt) {
    HWND a = popupAt(*this, 0, 0, 100, 100);
    HWND b = popupAt(*this, 200, 0, 100, 100);
    // Guards the setup: if a were already active, the click would have nothing to activate.
    ASSERT_EQ(GetActiveWindow(), b);
    log.clear();
    host::click(a, 10, 10);
    pump();
    // The press is held back until the window has been asked, activated and given the focus, so
    // its handler already runs in the active window. WA_CLICKACTIVE tells this apart from an
    // activation by code.
    static const Expected seq[] = {
        {WM_MOUSEACTIVATE, wparam | lparam, (WPARAM)a, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
        {WM_NCACTIVATE, wparam, TRUE},
        {WM_ACTIVATE, wparam | lparam, WA_CLICKACTIVE, (LPARAM)b},
        {WM_SETFOCUS},
        {WM_LBUTTONDOWN},
        {WM_LBUTTONUP},
        {0}};
    EXPECT_SEQUENCE(only(log.of(a), {WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                     WM_LBUTTONDOWN, WM_LBUTTONUP}),
                    seq);
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(InputTest, AWindowCanRefuseClickActivationAndEatTheClick) {
    HWND a = popupAt(*this, 0, 0, 100, 100);
    popupAt(*this, 200, 0, 100, 100);
    // The answer does two things: it keeps the activation where it is and drops the press.
    log.answer(WM_MOUSEACTIVATE, MA_NOACTIVATEANDEAT);
    host::click(a, 10, 10);
    pump();
    EXPECT_NE(GetActiveWindow(), a);
    EXPECT_TRUE(only(log.of(a), {WM_LBUTTONDOWN}).empty());
    // Only the press is swallowed. The release still arrives, so a window may see a button go up
    // that it never saw go down.
    EXPECT_EQ(only(log.of(a), {WM_LBUTTONUP}).size(), 1u);
}

TEST_F(InputTest, DisabledWindowsGetNoClicks) {
    HWND w = popupAt(*this, 0, 0, 100, 100);
    EnableWindow(w, FALSE);
    log.clear();
    host::click(w, 10, 10);
    pump();
    // In place of the two clicks come two cursor messages with the hit code HTERROR, one for the
    // press and one for the release. HTERROR is negative, so it is cut to 16 bits before being
    // packed into the low half.
    static const Expected seq[] = {
        {WM_SETCURSOR, lparam, 0, MAKELPARAM(static_cast<WORD>(HTERROR), WM_LBUTTONDOWN)},
        {WM_SETCURSOR, lparam, 0, MAKELPARAM(static_cast<WORD>(HTERROR), WM_LBUTTONUP)},
        {0}};
    // Searches the entries of every window, so a click that went to some other window would fail
    // the test too.
    EXPECT_SEQUENCE(only(log.entries(), {WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}), seq);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyle) {
    recordingClass("DoubleClicks", CS_DBLCLKS);
    HWND plain = popupAt(*this, 0, 0, 100, 100);
    HWND dbl = CreateWindowExA(0, "DoubleClicks", "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100,
                               nullptr, nullptr, nullptr, nullptr);
    // Each case clicks twice with a pause between and names the message the second press should
    // bring. The window without CS_DBLCLKS gets two plain presses however fast they come.
    struct Case {
        HWND window;
        DWORD pause;
        UINT second;
    } cases[] = {
        {plain, 0, WM_LBUTTONDOWN},
        {dbl, 0, WM_LBUTTONDBLCLK},
        {dbl, 600, WM_LBUTTONDOWN}, // too slow
    };
    for (const Case& c : cases) {
        log.clear();
        host::click(c.window, 5, 5);
        pump();
        host::advanceClock(c.pause);
        // One pixel to the side of the first click: a small movement does not spoil a double
        // click.
        host::click(c.window, 6, 5);
        pump();
        std::vector<Logged> clicks = only(log.of(c.window), {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(clicks.size(), 2u) << describe(log.of(c.window));
        EXPECT_EQ(clicks[1].message, c.second) << c.pause;
        // Puts enough time between the cases that the first click of the next one cannot pair up
        // with the last click of this one.
        host::advanceClock(1000);
    }
}

TEST_F(InputTest, ClicksOnTheFrameAreNonClientMessages) {
    HWND w = create(WS_VISIBLE | WS_SYSMENU, 100, 100, 300, 200);
    log.clear();
    // A negative y is above the client area, which puts the point on the caption.
    host::click(w, 50, -10); // on the caption
    pump();
    // Non-client messages carry screen coordinates, so the same point is converted before it is
    // compared.
    POINT screen{50, -10};
    ClientToScreen(w, &screen);
    static const Expected seq[] = {
        {WM_NCLBUTTONDOWN, wparam | lparam, HTCAPTION, MAKELPARAM(screen.x, screen.y)},
        {WM_NCLBUTTONUP, wparam, HTCAPTION},
        {0}};
    // WM_LBUTTONDOWN is in the filter though not in the table, so a client press sent in addition
    // would be caught.
    EXPECT_SEQUENCE(only(log.of(w), {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_LBUTTONDOWN}), seq);
}

TEST_F(InputTest, RightClicksAskForAContextMenu) {
    HWND w = popupAt(*this, 10, 20, 100, 100);
    log.clear();
    host::click(w, 5, 6, host::MouseButton::Right);
    pump();
    // WM_CONTEXTMENU comes after the release, from its default handling, and uses screen
    // coordinates: 10 + 5 = 15 and 20 + 6 = 26.
    static const Expected seq[] = {{WM_RBUTTONDOWN, wparam, MK_RBUTTON},
                                   {WM_RBUTTONUP, wparam, 0},
                                   {WM_CONTEXTMENU, wparam | lparam, (WPARAM)w, MAKELPARAM(15, 26)},
                                   {0}};
    EXPECT_SEQUENCE(only(log.of(w), {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}), seq);
}

TEST_F(InputTest, KeysGoToTheFocusWindowWithScanCodesAndTransitions) {
    HWND a = popupAt(*this, 0, 0, 10, 10);
    HWND b = popupAt(*this, 20, 0, 10, 10);
    SetFocus(a);
    log.clear();
    host::keyDown(VK_LEFT);
    host::keyDown(VK_LEFT); // held: a repeat
    host::keyUp(VK_LEFT);
    pump();
    // The low word is the repeat count of 1, 0x4B is the scan code, and bit 24 marks an extended
    // key. The repeat adds bit 30, key was already down, which turns 0x01 into 0x41. The release
    // adds bit 31 as well and gives 0xC1.
    static const Expected seq[] = {{WM_KEYDOWN, wparam | lparam, VK_LEFT, 0x014B0001},
                                   {WM_KEYDOWN, wparam | lparam, VK_LEFT, 0x414B0001},
                                   {WM_KEYUP, wparam | lparam, VK_LEFT, (LPARAM)0xC14B0001u},
                                   {0}};
    EXPECT_SEQUENCE(log.of(a), seq);
    EXPECT_TRUE(log.of(b).empty());
}

TEST_F(InputTest, WithoutAFocusWindowTheActiveOneGetsSystemKeys) {
    HWND w = popupAt(*this, 0, 0, 10, 10);
    // The window stays active but nothing has the focus, which is the case where keys fall back to
    // the active window.
    SetFocus(nullptr);
    log.clear();
    host::pressKey('A');
    pump();
    // The messages are system keys although Alt is up, so bit 29 of the lParam is clear:
    // 0x001E0001 holds just the scan code and the count. A handler can tell the two cases apart by
    // that bit.
    static const Expected seq[] = {{WM_SYSKEYDOWN, wparam | lparam, 'A', 0x001E0001},
                                   {WM_SYSCHAR, wparam, 'a'},
                                   {WM_SYSKEYUP, wparam, 'A'},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
}

TEST_F(InputTest, AltMakesSystemKeysUnlessCtrlIsDownAndBit29FollowsIt) {
    HWND w = popupAt(*this, 0, 0, 10, 10);
    SetFocus(w);
    log.clear();
    // The modifiers go down in the order given and come up in reverse, around the key itself.
    host::pressKey('X', {VK_CONTROL, VK_MENU});
    host::pressKey(VK_F10);
    pump();
    // Bit 29 is set while Alt is down, even in plain WM_KEYDOWN messages: 0x2D becomes 0x202D. The
    // release of Alt no longer has it, hence 0xC038. F10 is a system key without Alt, and the
    // default handling of its release asks for the menu with SC_KEYMENU.
    static const Expected seq[] = {{WM_KEYDOWN, wparam | lparam, VK_CONTROL, 0x001D0001},
                                   {WM_KEYDOWN, wparam | lparam, VK_MENU, 0x20380001},
                                   {WM_KEYDOWN, wparam | lparam, 'X', 0x202D0001},
                                   {WM_KEYUP, wparam | lparam, 'X', (LPARAM)0xE02D0001u},
                                   {WM_KEYUP, wparam | lparam, VK_MENU, (LPARAM)0xC0380001u},
                                   {WM_KEYUP, wparam, VK_CONTROL},
                                   {WM_SYSKEYDOWN, wparam, VK_F10},
                                   {WM_SYSKEYUP, wparam, VK_F10},
                                   {WM_SYSCOMMAND, wparam, SC_KEYMENU},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
}

TEST_F(InputTest, KeyStateFollowsTheMessagesRead) {
    popupAt(*this, 0, 0, 10, 10);
    host::keyDown(VK_SHIFT);
    // The key state changes when the program reads the event, not when it is queued. Code that
    // asks before reading sees the old state.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0); // not read yet
    pump();
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    // The down flag is the top bit of a signed 16-bit value, so a key that is down also tests as
    // negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    host::keyUp(VK_SHIFT);
    host::pressKey(VK_CAPITAL);
    pump();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    // The low bit is the toggle, which stays on after the key is released; an exact 1 means up and
    // toggled.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1); // up, toggled on
    host::pressKey(VK_LCONTROL);
    host::keyDown(VK_LCONTROL);
    pump();
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0); // the generic key follows the left one
}

struct CharCase {
    const char* what;
    UINT key;
    std::vector<UINT> modifiers;
    UINT charMessage; // 0: no character
    // Unused when charMessage is 0, as the test returns before comparing it.
    WPARAM ch;
};

// Found by the test framework when it prints a parameter, so a failure shows the name of the case
// instead of raw bytes.
void PrintTo(const CharCase& c, std::ostream* os) {
    *os << c.what;
}

class TranslateTest : public InputTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(TranslateTest, KeysMakeTheCharactersOfAUsLayout) {
    const CharCase& c = GetParam();
    HWND w = popupAt(*this, 0, 0, 10, 10);
    SetFocus(w);
    // The modifiers are held down, not tapped, and read before the log is cleared, so only the key
    // under test is recorded.
    for (UINT m : c.modifiers)
        host::keyDown(m);
    pump();
    log.clear();
    host::keyDown(c.key);
    MSG m;
    // Read by hand instead of through pump() so that the key message stays in m for the lParam
    // comparison at the end.
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_TRUE(TranslateMessage(&m));
    DispatchMessageA(&m);
    // TranslateMessage queues the character behind the key instead of sending it, so it takes
    // another round to arrive.
    pump();
    std::vector<Logged> chars = only(log.of(w), {WM_CHAR, WM_SYSCHAR});
    if (!c.charMessage) {
        EXPECT_TRUE(chars.empty()) << describe(chars);
        return;
    }
    ASSERT_EQ(chars.size(), 1u) << describe(log.of(w));
    EXPECT_EQ(chars[0].message, c.charMessage);
    EXPECT_EQ(chars[0].wParam, c.ch);
    EXPECT_EQ(chars[0].lParam, m.lParam); // the key's lParam travels with its character
}

// The first field becomes part of the test name, so it may hold only letters, digits and
// underscores and must be unique. Ctrl with a letter gives its place in the alphabet: C is the
// third letter, so the character is 3.
const CharCase charCases[] = {
    {"enter", VK_RETURN, {}, WM_CHAR, '\r'},
    {"escape", VK_ESCAPE, {}, WM_CHAR, 27},
    {"tab", VK_TAB, {}, WM_CHAR, '\t'},
    {"shift_tab", VK_TAB, {VK_SHIFT}, WM_CHAR, '\t'},
    {"ctrl_tab_has_no_character", VK_TAB, {VK_CONTROL}, 0, 0},
    {"alt_tab_is_a_system_character", VK_TAB, {VK_MENU}, WM_SYSCHAR, '\t'},
    {"space", VK_SPACE, {}, WM_CHAR, ' '},
    {"backspace", VK_BACK, {}, WM_CHAR, '\b'},
    {"ctrl_backspace", VK_BACK, {VK_CONTROL}, WM_CHAR, '\b'},
    {"ctrl_enter", VK_RETURN, {VK_CONTROL}, WM_CHAR, '\n'},
    {"ctrl_escape", VK_ESCAPE, {VK_CONTROL}, WM_CHAR, 27},
    {"ctrl_bracket", VK_OEM_4, {VK_CONTROL}, WM_CHAR, 27},
    {"ctrl_space", VK_SPACE, {VK_CONTROL}, WM_CHAR, ' '},
    {"ctrl_digit_has_no_character", '2', {VK_CONTROL}, 0, 0},
    {"letter", 'Q', {}, WM_CHAR, 'q'},
    {"shifted_letter", 'Q', {VK_SHIFT}, WM_CHAR, 'Q'},
    {"ctrl_letter", 'C', {VK_CONTROL}, WM_CHAR, 3},
    {"alt_letter", 'F', {VK_MENU}, WM_SYSCHAR, 'f'},
    {"digit", '7', {}, WM_CHAR, '7'},
    {"shifted_digit", '7', {VK_SHIFT}, WM_CHAR, '&'},
    {"punctuation", VK_OEM_2, {}, WM_CHAR, '/'},
    {"shifted_punctuation", VK_OEM_2, {VK_SHIFT}, WM_CHAR, '?'},
    {"numpad", VK_NUMPAD4, {}, WM_CHAR, '4'},
    {"arrow_has_no_character", VK_LEFT, {}, 0, 0},
    {"function_key_has_no_character", VK_F4, {}, 0, 0},
    {"altgr_has_none_on_us_keys", 'E', {VK_CONTROL, VK_MENU}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Characters, TranslateTest, ::testing::ValuesIn(charCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(InputTest, CapsLockTurnsLettersOnlyAndShiftTurnsThemBack) {
    HWND w = popupAt(*this, 0, 0, 10, 10);
    SetFocus(w);
    host::pressKey(VK_CAPITAL);
    pump();
    struct Case {
        UINT key;
        bool shift;
        // Caps Lock and Shift cancel out for a letter, which gives 'a'. The digit ignores Caps
        // Lock, so '1' does not become '!'.
        WPARAM ch;
    } cases[] = {{'A', false, 'A'}, {'A', true, 'a'}, {'1', false, '1'}};
    for (const Case& c : cases) {
        log.clear();
        if (c.shift)
            host::pressKey(c.key, {VK_SHIFT});
        else
            host::pressKey(c.key);
        MSG m;
        // Runs until the queue is empty. A character queued by TranslateMessage in one round is
        // picked up in a later one.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        std::vector<Logged> chars = only(log.of(w), {WM_CHAR});
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].wParam, c.ch);
    }
}

TEST_F(InputTest, TranslateMessageAnswersForKeyMessagesOnly) {
    MSG m{};
    m.message = WM_KEYUP;
    // The result says that this was a key message, not that a character was made. The release
    // queues nothing, as the last check confirms.
    EXPECT_TRUE(TranslateMessage(&m));
    m.message = WM_MOUSEMOVE;
    EXPECT_FALSE(TranslateMessage(&m));
    EXPECT_FALSE(host::messageWaiting());
}

} // namespace
} // namespace hosttest
