// Real windows of the simulated desktop: the client surface, painting clipped to the update
// region through BeginPaint, GetDC drawing anywhere in the client, and pictures of it.
#include "GdiFixture.h"

using namespace gditest;

namespace {

// What the test window paints: its whole client in the current colour.
COLORREF gPaintColor = RGB(255, 0, 0);

// Fills the whole client whatever part is invalid, leaving the clipping to the context from
// BeginPaint; the tests can then see which pixels an update was allowed to touch.
LRESULT CALLBACK fillingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Claiming the background is erased keeps the default erase away, so the pixels come from
    // WM_PAINT alone.
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(gPaintColor);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class GdiWindowTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = fillingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "GdiFilling";
        RegisterClassA(&wc);
        // The colour is a global that one test turns blue, so it has to be reset for the next.
        gPaintColor = RGB(255, 0, 0);
    }
    // The 200 x 120 size includes the frame. The first painting happens when the test pumps
    // messages, not here.
    HWND create() {
        return CreateWindowExA(0, "GdiFilling", "gdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               200, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    static int countOf(const host::Picture& p, uint32_t color) {
        int n = 0;
        for (uint32_t px : p.pixels)
            n += px == color;
        return n;
    }
};

TEST_F(GdiWindowTest, TheSurfaceIsTheClientAreaOnly) {
    HWND hwnd = create();
    ASSERT_NE(hwnd, nullptr);
    host::pumpMessages();
    RECT client;
    GetClientRect(hwnd, &client);
    host::Picture p = host::clientPicture(hwnd);
    EXPECT_EQ(p.width, client.right);
    EXPECT_EQ(p.height, client.bottom);
    EXPECT_LT(p.width, 200) << "the frame is not part of the surface";
    EXPECT_EQ(countOf(p, kRed), p.width * p.height);
    DestroyWindow(hwnd);
    // Once the window is destroyed, its old handle yields an empty picture.
    EXPECT_TRUE(host::clientPicture(hwnd).empty());
}

TEST_F(GdiWindowTest, PaintingIsClippedToTheUpdateRegion) {
    HWND hwnd = create();
    host::pumpMessages();
    // Changing the colour after the first paint marks new pixels blue while untouched ones stay
    // red.
    gPaintColor = RGB(0, 0, 255);
    RECT part{10, 20, 30, 25};
    InvalidateRect(hwnd, &part, FALSE);
    host::pumpMessages();
    host::Picture p = host::clientPicture(hwnd);
    // Right and bottom are exclusive: columns 10 to 29 and rows 20 to 24 make 100 pixels, so (29,
    // 24) is the last blue one and (30, 24) is still red.
    EXPECT_EQ(countOf(p, kBlue), 20 * 5);
    EXPECT_EQ(p.at(10, 20), kBlue);
    EXPECT_EQ(p.at(29, 24), kBlue);
    EXPECT_EQ(p.at(30, 24), kRed);
    EXPECT_EQ(p.at(9, 20), kRed);
    EXPECT_EQ(host::gdiCounts().total(), 0) << "the paint left nothing behind";
    DestroyWindow(hwnd);
}

TEST_F(GdiWindowTest, GetDcDrawsAnywhereInTheClientAndIsCountedUntilReleased) {
    HWND hwnd = create();
    host::pumpMessages();
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(host::gdiCounts().dcs, 1);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 50, 0);
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(host::gdiCounts().dcs, 0);
    host::Picture p = host::clientPicture(hwnd);
    // LineTo leaves out its end point, so the line covers x = 0 to 49.
    EXPECT_EQ(countOf(p, kBlack), 50);
    DestroyWindow(hwnd);
}

TEST_F(GdiWindowTest, AWindowPictureRoundTripsThroughPng) {
    HWND hwnd = create();
    host::pumpMessages();
    host::Picture p = host::clientPicture(hwnd);
    std::string file = host::pictureOutputDirectory() + "/gdi-window.png";
    ASSERT_TRUE(host::writePng(p, file));
    EXPECT_TRUE(host::compareWithPng(file, p, "gdi-window").same);
    // The file is scratch output of this test and is removed after the comparison has read it.
    std::remove(file.c_str());
    DestroyWindow(hwnd);
}

} // namespace
