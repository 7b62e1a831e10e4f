// The memory behind window surfaces: the desktop keeps what a closed or resized window had
// for the next large one, which must still start black, and it keeps only a little.
#include "GdiFixture.h"

using namespace gditest;

namespace {

// Paints nothing: whatever the surface held when the window appeared stays visible.
LRESULT CALLBACK idleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class SurfaceMemoryTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = idleProc;
        wc.lpszClassName = "GdiIdle";
        RegisterClassA(&wc);
    }
    static HWND create(int width, int height) {
        HWND hwnd = CreateWindowExA(0, "GdiIdle", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                    nullptr, nullptr, nullptr, nullptr);
        host::pumpMessages();
        return hwnd;
    }
    // Covers the whole client area with red, as a window that painted would leave it.
    static void paintRed(HWND hwnd) {
        HDC dc = GetDC(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &client, red);
        DeleteObject(red);
        ReleaseDC(hwnd, dc);
    }
    static bool allBlack(const host::Picture& p) {
        for (uint32_t px : p.pixels)
            if (px != kBlack)
                return false;
        return !p.empty();
    }
};

TEST_F(SurfaceMemoryTest, ASurfaceMadeFromKeptMemoryStartsBlack) {
    struct Case {
        const char* what;
        int width, height; // of the window made after a 424 x 312 one went away
    };
    const Case cases[] = {
        {"the same size", 424, 312},
        {"narrower and lower", 400, 290},
        {"as wide, lower", 424, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND before = create(424, 312);
        paintRed(before);
        DestroyWindow(before);
        HWND after = create(c.width, c.height);
        EXPECT_TRUE(allBlack(host::clientPicture(after)));
        DestroyWindow(after);
    }
}

TEST_F(SurfaceMemoryTest, AWiderSurfaceKeepsItsPixelsAndStartsBlackBesideThem) {
    HWND hwnd = create(200, 150);
    paintRed(hwnd);
    HWND other = create(424, 312); // leaves memory of its own behind when it goes
    paintRed(other);
    DestroyWindow(other);
    MoveWindow(hwnd, 0, 0, 300, 150, FALSE);
    const host::Picture p = host::clientPicture(hwnd);
    ASSERT_EQ(p.width, 300);
    EXPECT_EQ(p.at(199, 149), kRed);
    EXPECT_EQ(p.at(200, 0), kBlack);
    EXPECT_EQ(p.at(299, 149), kBlack);
    DestroyWindow(hwnd);
}

TEST_F(SurfaceMemoryTest, TheDesktopKeepsLittleForLater) {
    const std::size_t largest = 500 * 400 * sizeof(uint32_t);
    for (int i = 0; i < 10; ++i)
        DestroyWindow(create(300 + 20 * i, 200 + 20 * i));
    HWND live = create(424, 312);
    EXPECT_GE(host::surfaceBytes(), std::size_t(424) * 312 * sizeof(uint32_t));
    EXPECT_LE(host::surfaceBytes(), 3 * largest) << "one live surface and two kept at most";
    DestroyWindow(live);
}

} // namespace
