// Window frames with the classic metrics, the client area through moves, resizes and style
// changes, coordinate conversions and the rectangle helpers.
#include "DesktopFixture.h"

namespace hosttest {
namespace {

using GeometryTest = DesktopTest;

struct FrameCase {
    const char* what;
    DWORD style;
    DWORD exStyle;
    RECT frame; // the client's distance from each edge of the window
};

// The classic look: 1-pixel border, 3-pixel dialog frame, 4-pixel sizing frame, 19-pixel
// caption (16 for tool windows), 2-pixel client edge, 17-pixel scroll bars.
const FrameCase frames[] = {
    {"overlapped, style 0", 0, 0, {3, 22, 3, 3}},
    {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {4, 23, 4, 4}},
    {"bare popup", WS_POPUP, 0, {0, 0, 0, 0}},
    {"popup with border", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
    {"popup with dialog frame", WS_POPUP | WS_DLGFRAME, 0, {3, 3, 3, 3}},
    {"popup with caption", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {3, 22, 3, 3}},
    {"sizing popup", WS_POPUP | WS_THICKFRAME, 0, {4, 4, 4, 4}},
    {"tool window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 19, 3, 3}},
    {"client edge", WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 3, 3}},
    {"static edge", WS_POPUP, WS_EX_STATICEDGE, {1, 1, 1, 1}},
    {"modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, {3, 3, 3, 3}},
    {"scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 17, 17}},
};

TEST_F(GeometryTest, FramesFollowTheStyle) {
    for (const FrameCase& c : frames) {
        SCOPED_TRACE(c.what);
        HWND w = create(c.style, 50, 60, 300, 200, nullptr, c.exStyle);
        RECT wr, cr;
        GetWindowRect(w, &wr);
        GetClientRect(w, &cr);
        EXPECT_EQ(wr, rect(50, 60, 350, 260));
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.x - wr.left, c.frame.left);
        EXPECT_EQ(origin.y - wr.top, c.frame.top);
        EXPECT_EQ(wr.right - (origin.x + cr.right), c.frame.right);
        EXPECT_EQ(wr.bottom - (origin.y + cr.bottom), c.frame.bottom);
        // AdjustWindowRectEx agrees with the window (scroll bars are not part of it).
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            RECT adjusted{0, 0, cr.right, cr.bottom};
            AdjustWindowRectEx(&adjusted, host::windowStyle(w), FALSE, host::windowExStyle(w));
            EXPECT_EQ(adjusted.right - adjusted.left, wr.right - wr.left);
            EXPECT_EQ(adjusted.bottom - adjusted.top, wr.bottom - wr.top);
        }
    }
}

TEST_F(GeometryTest, MoveWindowResizesTheClientArea) {
    HWND w = create(0, 0, 0, 200, 100);
    log.clear();
    EXPECT_TRUE(MoveWindow(w, 91, 60, 424 + 6, 280 + 25, TRUE));
    RECT cr;
    GetClientRect(w, &cr);
    EXPECT_EQ(cr, rect(0, 0, 424, 280));
    RECT wr;
    GetWindowRect(w, &wr);
    EXPECT_EQ(wr, rect(91, 60, 91 + 430, 60 + 305));
    static const Expected seq[] = {{WM_WINDOWPOSCHANGING},
                                   {WM_GETMINMAXINFO},
                                   {WM_NCCALCSIZE, wparam, TRUE},
                                   {WM_WINDOWPOSCHANGED},
                                   {WM_MOVE, lparam, 0, MAKELPARAM(94, 82)},
                                   {WM_SIZE, wparam | lparam, SIZE_RESTORED, MAKELPARAM(424, 280)},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
}

TEST_F(GeometryTest, MovingWithoutResizingKeepsTheClientSizeAndSendsOnlyWmMove) {
    HWND w = create(WS_POPUP | WS_BORDER, 0, 0, 100, 100);
    log.clear();
    SetWindowPos(w, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    static const Expected seq[] = {{WM_WINDOWPOSCHANGING},
                                   {WM_WINDOWPOSCHANGED},
                                   {WM_MOVE, lparam, 0, MAKELPARAM(11, 21)},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    EXPECT_EQ(host::clientRect(w), rect(0, 0, 98, 98));
}

TEST_F(GeometryTest, AStyleChangeReachesTheFrameOnlyWhenAskedFor) {
    HWND w = create(WS_POPUP, 0, 0, 200, 100);
    EXPECT_EQ(host::clientRect(w), rect(0, 0, 200, 100));
    SetWindowLongPtrA(w, GWL_STYLE, WS_POPUP | WS_CAPTION);
    EXPECT_EQ(host::clientRect(w), rect(0, 0, 200, 100));
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(host::clientRect(w), rect(0, 0, 194, 75));
    // A resize recomputes the frame as well.
    SetWindowLongPtrA(w, GWL_STYLE, WS_POPUP);
    MoveWindow(w, 0, 0, 150, 80, TRUE);
    EXPECT_EQ(host::clientRect(w), rect(0, 0, 150, 80));
}

TEST_F(GeometryTest, ThePanelsStyleChangeKeepsItsClientArea) {
    // Created with style 0 (an overlapped window, so already captioned), then given
    // WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX with the pop-up and child bits cleared.
    HWND w = create(0, 0, 0, 1, 1);
    MoveWindow(w, 91, 60, 430, 305, TRUE);
    RECT before = host::clientRect(w);
    DWORD style = static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE));
    SetWindowLongPtrA(w, GWL_STYLE, (style & 0x3F35FFFF) | 0x00CA0000);
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(host::clientRect(w), before);
    EXPECT_EQ(before, rect(0, 0, 424, 280));
}

TEST_F(GeometryTest, ChildCoordinatesAreRelativeToTheParentsClientArea) {
    HWND parent = create(WS_POPUP | WS_BORDER, 100, 50, 300, 300);
    HWND child = create(WS_CHILD, 10, 20, 40, 30, parent);
    RECT wr;
    GetWindowRect(child, &wr);
    EXPECT_EQ(wr, rect(111, 71, 151, 101));
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 111);
    EXPECT_EQ(p.y, 71);
    ScreenToClient(parent, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    POINT q{0, 0};
    MapWindowPoints(child, parent, &q, 1);
    EXPECT_EQ(q.x, 10);
    EXPECT_EQ(q.y, 20);
}

TEST_F(GeometryTest, ZOrderAndTopmostBand) {
    HWND a = create(WS_POPUP);
    HWND b = create(WS_POPUP);
    std::vector<HWND> order{b, a};
    EXPECT_EQ(host::topLevelWindows(), order);
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND c = create(WS_POPUP);
    // A new ordinary window stays under the topmost one.
    order = {a, c, b};
    EXPECT_EQ(host::topLevelWindows(), order);
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    order = {a, b, c};
    EXPECT_EQ(host::topLevelWindows(), order);
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    order = {a, c, b};
    EXPECT_EQ(host::topLevelWindows(), order);
}

TEST_F(GeometryTest, OwnedWindowsStayAboveTheirOwner) {
    HWND owner = create(WS_POPUP);
    HWND owned = create(WS_POPUP, 0, 0, 10, 10, owner);
    HWND other = create(WS_POPUP);
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::vector<HWND> order{owned, owner, other};
    EXPECT_EQ(host::topLevelWindows(), order);
}

struct IntersectCase {
    RECT a, b;
    BOOL result;
    RECT out;
};

TEST(RectangleTest, IntersectRect) {
    const IntersectCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}}, // touching edges do not meet
        {{0, 0, 10, 10}, {2, 2, 3, 3}, TRUE, {2, 2, 3, 3}},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}}, // an empty rectangle meets nothing
        {{-5, -5, 5, 5}, {-10, 0, 0, 10}, TRUE, {-5, 0, 0, 5}},
    };
    for (const IntersectCase& c : cases) {
        RECT out{99, 99, 99, 99};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.result) << c.a << " " << c.b;
        EXPECT_EQ(out, c.out) << c.a << " " << c.b;
    }
}

TEST(RectangleTest, UnionSubtractAndPoints) {
    RECT a{0, 0, 10, 10}, b{20, 20, 30, 30}, empty{5, 5, 5, 5}, out;
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out, rect(0, 0, 30, 30));
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_EQ(out, a);
    RECT left{0, 0, 4, 10};
    EXPECT_TRUE(SubtractRect(&out, &a, &left));
    EXPECT_EQ(out, rect(4, 0, 10, 10));
    RECT middle{3, 3, 6, 6};
    EXPECT_TRUE(SubtractRect(&out, &a, &middle));
    EXPECT_EQ(out, a);
    EXPECT_FALSE(SubtractRect(&out, &a, &a));
    EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 0}));
    EXPECT_TRUE(IsRectEmpty(&empty));
    InflateRect(&a, 2, 1);
    EXPECT_EQ(a, rect(-2, -1, 12, 11));
    OffsetRect(&a, 2, 1);
    EXPECT_EQ(a, rect(0, 0, 14, 12));
}

} // namespace
} // namespace hosttest
