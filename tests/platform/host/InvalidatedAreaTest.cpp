// The repaint accounting: what BeginPaint handed over, pixel for pixel, so a benchmark can
// tell a repaint of one widget from a repaint of the whole window.
#include "DesktopFixture.h"

namespace hosttest {
namespace {

class InvalidatedAreaTest : public DesktopTest {
protected:
    // A shown 100 x 80 popup that has painted once and whose count starts at zero.
    HWND settled() {
        HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
        pump();
        host::clearInvalidatedArea(w);
        return w;
    }
};

TEST_F(InvalidatedAreaTest, EachPaintAddsTheAreaOfItsUpdateRegion) {
    struct Case {
        const char* what;
        std::vector<RECT> invalidated;
        long long area;
    };
    const Case cases[] = {
        {"one rectangle", {{10, 10, 30, 20}}, 200},
        {"overlapping rectangles count their union", {{0, 0, 20, 20}, {10, 10, 30, 30}}, 700},
        {"the same rectangle twice counts once", {{5, 5, 15, 15}, {5, 5, 15, 15}}, 100},
        {"clipped to the client area", {{90, 70, 120, 100}}, 100},
        {"outside the client area", {{200, 200, 300, 300}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = settled();
        for (const RECT& r : c.invalidated)
            InvalidateRect(w, &r, FALSE);
        EXPECT_EQ(host::invalidatedArea(w), 0) << "counted before anything was painted";
        pump();
        EXPECT_EQ(host::invalidatedArea(w), c.area);
        DestroyWindow(w);
    }
}

TEST_F(InvalidatedAreaTest, PaintsAddUpUntilCleared) {
    HWND w = settled();
    RECT r{0, 0, 10, 10};
    for (int i = 0; i < 3; ++i) {
        InvalidateRect(w, &r, TRUE);
        UpdateWindow(w);
    }
    EXPECT_EQ(host::invalidatedArea(w), 300);
    host::clearInvalidatedArea(w);
    EXPECT_EQ(host::invalidatedArea(w), 0);
    EXPECT_EQ(host::invalidatedArea(nullptr), 0);
}

TEST_F(InvalidatedAreaTest, ShowingCountsTheWholeClientArea) {
    HWND w = create(WS_POPUP, 0, 0, 100, 80);
    ShowWindow(w, SW_SHOWNA);
    pump();
    EXPECT_EQ(host::invalidatedArea(w), 100 * 80);
}

} // namespace
} // namespace hosttest
