// What DefWindowProcA does for the messages the program leaves to it: closing, the system
// keys and commands, the caption buttons, cursors, icons, and the parent chain of children.
#include "DesktopFixture.h"

#include "platform/host/user32_internal.h"

namespace hosttest {
namespace {

using DefWindowProcTest = DesktopTest;

TEST_F(DefWindowProcTest, CloseDestroys) {
    HWND w = create(WS_VISIBLE);
    // SendMessageA returns after the window procedure has finished, so the window is already gone
    // at the next line.
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(DefWindowProcTest, AltF4ClosesThroughTheSystemCommand) {
    HWND w = create(WS_VISIBLE);
    pump();
    // Drops the messages from creating and showing the window, so the sequence starts with the key
    // press.
    log.clear();
    log.answer(WM_CLOSE, 0); // keep the window to see the whole chain
    host::pressKey(VK_F4, {VK_MENU});
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // The command and the close are sent while the F4 key-down is being handled, so they come
    // before both key-ups. Entries marked wparam also state the expected wParam, and the zero
    // entry ends the list.
    static const Expected seq[] = {{WM_SYSKEYDOWN, wparam, VK_MENU},
                                   {WM_SYSKEYDOWN, wparam, VK_F4},
                                   {WM_SYSCOMMAND, wparam, SC_CLOSE},
                                   {WM_CLOSE},
                                   {WM_SYSKEYUP, wparam, VK_F4},
                                   {WM_KEYUP, wparam, VK_MENU}, // Alt is up by then
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(DefWindowProcTest, F4WithoutAltDoesNothing) {
    HWND w = create(WS_VISIBLE);
    // Without Alt the key arrives as an ordinary key press, which the default procedure does not
    // turn into a close command.
    host::pressKey(VK_F4);
    pump();
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(DefWindowProcTest, TheCloseButtonClosesOnRelease) {
    HWND w = create(WS_VISIBLE | WS_SYSMENU, 100, 100, 300, 200);
    pump();
    log.clear();
    EXPECT_TRUE(host::clickCloseButton(w));
    pump();
    std::vector<Logged> seen;
    // Keeps the four kinds of message that make up the close, so other traffic from the click
    // cannot disturb the comparison. The command has to follow the button release, not the press.
    for (const Logged& m : log.of(w))
        if (m.message == WM_NCLBUTTONDOWN || m.message == WM_NCLBUTTONUP ||
            m.message == WM_SYSCOMMAND || m.message == WM_CLOSE)
            seen.push_back(m);
    static const Expected seq[] = {{WM_NCLBUTTONDOWN, wparam, HTCLOSE},
                                   {WM_NCLBUTTONUP, wparam, HTCLOSE},
                                   {WM_SYSCOMMAND, wparam, SC_CLOSE},
                                   {WM_CLOSE},
                                   {0}};
    EXPECT_SEQUENCE(seen, seq);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(DefWindowProcTest, PressingTheCloseButtonAndReleasingElsewhereDoesNotClose) {
    HWND w = create(WS_VISIBLE | WS_SYSMENU, 100, 100, 300, 200);
    RECT wr = host::windowRect(w);
    POINT o = host::clientOrigin(w);
    // The helper takes client coordinates, so the screen point (390, 110) on the button is
    // converted by subtracting the client origin. The caption lies above the client, which makes y
    // negative.
    host::mouseDown(w, wr.right - 10 - o.x, wr.top + 10 - o.y);
    host::mouseUp(w, 50, -10); // on the caption
    pump();
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(DefWindowProcTest, WindowsWithoutASystemMenuHaveNoCloseButton) {
    // Neither this window nor the popup has WS_SYSMENU, so there is no button to click and the
    // helper reports false.
    HWND w = create(WS_VISIBLE);
    EXPECT_FALSE(host::clickCloseButton(w));
    HWND popup = create(WS_POPUP | WS_VISIBLE);
    EXPECT_FALSE(host::clickCloseButton(popup));
}

// One screen point and the hit code expected there. The right and bottom edges are exclusive: x =
// 399 is still on the frame and x = 400 is outside.
struct HitCase {
    int x, y; // screen; the windows span (100, 100) to (400, 300)
    int hit;
};

// Where each part starts, as Wine reports it for the same windows.
TEST_F(DefWindowProcTest, HitTestingTheClassicFrame) {
    HWND sizable = create(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    // The sizing frame is 4 pixels wide and its corners reach 22 pixels along the left side, from
    // y = 100 to 121 and from 278. The caption buttons end at y = 121, row 122 belongs to nothing
    // and the client starts at 123.
    const HitCase sizableCases[] = {
        {300, 110, HTCAPTION},    {342, 110, HTMINBUTTON}, {360, 110, HTMAXBUTTON},
        {378, 110, HTCLOSE},      {396, 110, HTTOPRIGHT},  {390, 100, HTTOPRIGHT},
        {390, 104, HTCLOSE},      {390, 121, HTCLOSE},     {390, 122, HTNOWHERE},
        {390, 123, HTCLIENT},     {100, 110, HTTOPLEFT},   {104, 110, HTSYSMENU},
        {122, 110, HTCAPTION},    {100, 121, HTTOPLEFT},   {100, 122, HTLEFT},
        {100, 278, HTBOTTOMLEFT}, {250, 299, HTBOTTOM},    {399, 299, HTBOTTOMRIGHT},
        {99, 150, HTNOWHERE},     {400, 150, HTNOWHERE},
    };
    for (const HitCase& c : sizableCases)
        EXPECT_EQ(SendMessageA(sizable, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit)
            << c.x << ", " << c.y;
    HWND dialog = create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, 300, 200);
    // The thinner frame moves the buttons one pixel to the right: close is still hit at 379 and
    // the border at 397. The style has a minimize box alone, yet the place of the maximize button
    // answers as HTMAXBUTTON.
    const HitCase dialogCases[] = {
        {300, 110, HTCAPTION}, {343, 110, HTMINBUTTON}, {361, 110, HTMAXBUTTON},
        {379, 110, HTCLOSE},   {397, 110, HTBORDER},    {101, 200, HTBORDER},
    };
    for (const HitCase& c : dialogCases)
        EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit)
            << c.x << ", " << c.y;
}

TEST_F(DefWindowProcTest, SystemCommandsMinimizeAndRestore) {
    HWND w = create(WS_VISIBLE | WS_MINIMIZEBOX | WS_SYSMENU);
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(w));
    SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(w));
    // The style has no maximize box, but the command sent directly still maximizes the window.
    SendMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(w));
    RECT wr;
    GetWindowRect(w, &wr);
    EXPECT_EQ(wr.left, -3); // the frame hangs off the screen
}

TEST_F(DefWindowProcTest, NoCloseClassesIgnoreTheCloseCommand) {
    recordingClass("NoClose", CS_NOCLOSE);
    HWND w =
        CreateWindowExA(0, "NoClose", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // The class style makes the default procedure drop the command, so no close follows from it.
    SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(DefWindowProcTest, TheClassCursorIsSetOverTheClientArea) {
    HCURSOR shape = reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(0x5005));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hCursor = shape;
    wc.lpszClassName = "Cursor";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "Cursor", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    // Starts without a cursor, so the checks can tell whether the default procedure set one.
    host::detail::setCurrentCursor(nullptr);
    // The low word of lParam is the hit code. Over the caption the class cursor is not applied and
    // the answer is FALSE; the mouse move below lands in the client and does apply it.
    EXPECT_EQ(SendMessageA(w, WM_SETCURSOR, (WPARAM)w, MAKELPARAM(HTCAPTION, WM_MOUSEMOVE)), FALSE);
    EXPECT_EQ(host::cursorShape(), nullptr);
    host::mouseMove(w, 10, 10);
    pump();
    EXPECT_EQ(host::cursorShape(), shape);
}

TEST_F(DefWindowProcTest, AChildsParentDecidesTheCursorFirst) {
    HWND parent = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = create(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent);
    // A TRUE from the parent means it has dealt with the cursor.
    log.answer(WM_SETCURSOR, TRUE);
    log.clear();
    // Calls the default procedure directly for the child, which passes the message up. The parent
    // receives it with wParam still naming the child, the window under the pointer.
    DefWindowProcA(child, WM_SETCURSOR, (WPARAM)child, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    std::vector<Logged> atParent;
    for (const Logged& m : log.entries())
        if (m.hwnd == parent)
            atParent.push_back(m);
    static const Expected seq[] = {{WM_SETCURSOR, wparam, (WPARAM)child}, {0}};
    EXPECT_SEQUENCE(atParent, seq);
}

TEST_F(DefWindowProcTest, IconsAreKeptPerSize) {
    HWND w = create();
    HICON big = reinterpret_cast<HICON>(static_cast<ULONG_PTR>(0x1001));
    HICON small = reinterpret_cast<HICON>(static_cast<ULONG_PTR>(0x1002));
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_BIG, (LPARAM)big), 0);
    // Setting an icon returns the previous one of that size. This gives 0 although the big icon is
    // already set, so the sizes have separate slots; setting the big one again returns its first
    // handle.
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_SMALL, (LPARAM)small), 0);
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_BIG, (LPARAM)big), (LRESULT)big);
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_BIG, 0), (LRESULT)big);
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_SMALL, 0), (LRESULT)small);
    EXPECT_EQ(host::windowIcon(w, true), big);
    EXPECT_EQ(host::windowIcon(w, false), small);
}

// Only BROADCAST_QUERY_DENY refuses a device query; the default answer, 0 as on Wine,
// lets it pass.
TEST_F(DefWindowProcTest, DeviceChangeQueriesPassByDefault) {
    HWND w = create();
    EXPECT_EQ(DefWindowProcA(w, WM_DEVICECHANGE, 0x8001, 0), 0);
}

TEST_F(DefWindowProcTest, CancelModeReleasesTheCapture) {
    HWND w = create(WS_VISIBLE);
    // The capture is what a drag or a held button relies on; the cancel message must end it
    // without any mouse input.
    SetCapture(w);
    SendMessageA(w, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
} // namespace hosttest
