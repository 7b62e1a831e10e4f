// Drawing on surfaces, checked pixel by pixel: lines without their end point, fills without
// their right and bottom edges, polygons in both fill modes, figures, DIB transfer, and the
// clip a paint DC gets from the update region.
#include "GdiFixture.h"

#include "platform/host/paint_bridge.h"

using namespace gditest;

namespace {

class GdiDrawTest : public GdiTest {};

void line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

TEST_F(GdiDrawTest, LineToLeavesOutItsEndPointInEveryDirection) {
    // From the centre to points in all eight octants and on the axes and diagonals.
    const POINT ends[] = {{16, 12}, {16, 8},  {4, 12}, {4, 8},  {12, 16}, {8, 16}, {12, 4}, {8, 4},
                          {16, 10}, {10, 16}, {4, 10}, {10, 4}, {15, 15}, {5, 15}, {15, 5}, {5, 5}};
    for (const POINT& e : ends) {
        SCOPED_TRACE(testing::Message() << "to " << e.x << "," << e.y);
        Canvas c(21, 21);
        RedPenBlueBrush objects(c.dc());
        line(c.dc(), 10, 10, e.x, e.y);
        int steps = std::max(std::abs(int(e.x) - 10), std::abs(int(e.y) - 10));
        EXPECT_EQ(c.count(kRed), steps) << "one pixel per step, the last one left out\n"
                                        << c.picture();
        EXPECT_EQ(c.at(10, 10), kRed) << "the start point is drawn";
        EXPECT_EQ(c.at(e.x, e.y), kWhite) << "the end point is not";
        POINT at;
        GetCurrentPositionEx(c.dc(), &at);
        EXPECT_EQ(at.x, e.x);
        EXPECT_EQ(at.y, e.y);
    }
}

TEST_F(GdiDrawTest, WhereALineRunsBetweenTwoPixelsItTakesTheUpperOrLeftOne) {
    Canvas c(10, 4);
    RedPenBlueBrush objects(c.dc());
    line(c.dc(), 0, 0, 8, 3);                  // at x = 4 the ideal line is at y = 1.5
    EXPECT_EQ(c.picture(), rows({"RR........", //
                                 "..RRR.....", //
                                 ".....RR...", //
                                 ".......R.."}));
}

TEST_F(GdiDrawTest, AZeroLengthLineDrawsNothingAndANullPenNothingAtAll) {
    Canvas c(6, 6);
    line(c.dc(), 2, 2, 2, 2);
    EXPECT_EQ(c.count(kWhite), 36);
    HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_PEN));
    line(c.dc(), 0, 0, 5, 5);
    EXPECT_EQ(c.count(kWhite), 36);
    SelectObject(c.dc(), old);
}

TEST_F(GdiDrawTest, LinesFarOutsideTheSurfaceAreClippedNotWrapped) {
    Canvas c(8, 8);
    line(c.dc(), -100000, 3, 100000, 3);
    line(c.dc(), 5, -2000000000, 5, 2000000000);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(c.at(x, 3), kBlack);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(c.at(5, y), kBlack);
    EXPECT_EQ(c.count(kBlack), 15);
}

TEST_F(GdiDrawTest, OutlineOfAThreeByThreeRectangleSetsTheEightBorderPixels) {
    // The painter's outline: up the left side, along the top, down the right, back along the
    // bottom to the start, which the first line already drew.
    Canvas c(5, 5);
    MoveToEx(c.dc(), 1, 3, nullptr);
    LineTo(c.dc(), 1, 1);
    LineTo(c.dc(), 3, 1);
    LineTo(c.dc(), 3, 3);
    LineTo(c.dc(), 1, 3);
    EXPECT_EQ(c.picture(), rows({".....", ".###.", ".#.#.", ".###.", "....."}));
}

TEST_F(GdiDrawTest, PolylineLeavesOutOnlyItsLastPoint) {
    Canvas c(6, 6);
    const POINT pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    EXPECT_TRUE(Polyline(c.dc(), pts, 5));
    EXPECT_EQ(c.count(kBlack), 16);
    EXPECT_FALSE(Polyline(c.dc(), pts, 1));
    EXPECT_FALSE(Polyline(c.dc(), nullptr, 3));
}

struct FillRectCase {
    const char* name;
    RECT rect;
    RECT filled; // the pixels that change, as a rectangle (empty: none)
};

const FillRectCase kFillRects[] = {
    {"plain", {1, 1, 4, 3}, {1, 1, 4, 3}},
    {"right and bottom the wrong way round", {5, 4, 2, 1}, {3, 2, 6, 5}},
    {"cut by the surface", {-3, -3, 2, 2}, {0, 0, 2, 2}},
    {"beyond the surface", {6, 6, 40, 40}, {6, 6, 8, 8}},
    {"empty", {3, 3, 3, 6}, {0, 0, 0, 0}},
    {"far outside", {100, 100, 200, 200}, {0, 0, 0, 0}},
};

TEST_F(GdiDrawTest, FillRectExcludesTheRightAndBottomEdges) {
    for (const FillRectCase& f : kFillRects) {
        SCOPED_TRACE(f.name);
        Canvas c(8, 8);
        HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
        EXPECT_EQ(FillRect(c.dc(), &f.rect, brush), 1);
        RECT b = c.bounds(kGreen);
        EXPECT_EQ(b.left, f.filled.left);
        EXPECT_EQ(b.top, f.filled.top);
        EXPECT_EQ(b.right, f.filled.right);
        EXPECT_EQ(b.bottom, f.filled.bottom);
        EXPECT_EQ(c.count(kGreen), (b.right - b.left) * (b.bottom - b.top)) << c.picture();
        DeleteObject(brush);
    }
}

TEST_F(GdiDrawTest, FillRectWithoutABrushFails) {
    Canvas c(4, 4);
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(FillRect(c.dc(), &r, nullptr), 0);
    EXPECT_EQ(FillRect(c.dc(), nullptr, (HBRUSH)GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_EQ(FillRect(c.dc(), &r, (HBRUSH)GetStockObject(NULL_BRUSH)), 1);
    EXPECT_EQ(c.count(kWhite), 16);
}

TEST_F(GdiDrawTest, RectangleOutlinesWithThePenAndFillsInsideWithTheBrush) {
    Canvas c(12, 5);
    {
        RedPenBlueBrush objects(c.dc());
        Rectangle(c.dc(), 0, 0, 5, 4);
        HGDIOBJ pen = SelectObject(c.dc(), GetStockObject(NULL_PEN));
        Rectangle(c.dc(), 6, 0, 11, 4); // without a pen it ends one pixel short
        SelectObject(c.dc(), pen);
    }
    EXPECT_EQ(c.picture(), rows({"RRRRR.BBBB..", //
                                 "RBBBR.BBBB..", //
                                 "RBBBR.BBBB..", //
                                 "RRRRR.......", //
                                 "............"}));
}

const POINT kStar[] = {{10, 1}, {16, 18}, {2, 6}, {18, 6}, {4, 18}};

TEST_F(GdiDrawTest, PolygonFillModesDifferInTheStarsMiddle) {
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(20, 20);
        RedPenBlueBrush objects(c.dc());
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        SetPolyFillMode(c.dc(), mode);
        EXPECT_TRUE(Polygon(c.dc(), kStar, 5));
        EXPECT_EQ(c.at(10, 10), mode == WINDING ? kBlue : kWhite) << c.picture();
        EXPECT_EQ(c.at(10, 3), kBlue) << "a point of the star is filled in both";
        SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    }
}

TEST_F(GdiDrawTest, PolygonFillIncludesTopAndLeftEdgesOnly) {
    Canvas c(8, 8);
    RedPenBlueBrush objects(c.dc());
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    Polygon(c.dc(), square, 4);
    RECT b = c.bounds(kBlue);
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.right, 5);
    EXPECT_EQ(b.bottom, 4);
    EXPECT_EQ(c.count(kBlue), 12);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
}

TEST_F(GdiDrawTest, PolygonWithAPenClosesItsOutline) {
    Canvas c(6, 6);
    RedPenBlueBrush objects(c.dc());
    const POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Polygon(c.dc(), square, 4);
    EXPECT_EQ(c.picture(), rows({"RRRRR.", "RBBBR.", "RBBBR.", "RBBBR.", "RRRRR.", "......"}));
}

TEST_F(GdiDrawTest, EllipseStaysInsideItsBoxAndIsSymmetric) {
    const RECT boxes[] = {{0, 0, 10, 10}, {0, 0, 11, 11}, {0, 0, 18, 8}, {0, 0, 7, 15},
                          {0, 0, 3, 3},   {0, 0, 2, 2},   {0, 0, 1, 6},  {0, 0, 2, 5}};
    for (const RECT& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.right << "x" << box.bottom);
        Canvas c(20, 20);
        RedPenBlueBrush objects(c.dc());
        Ellipse(c.dc(), box.left, box.top, box.right, box.bottom);
        int inked = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (c.at(x, y) == kWhite)
                    continue;
                ++inked;
                EXPECT_TRUE(x < box.right && y < box.bottom) << x << "," << y;
                int mx = box.right - 1 - x;
                int my = box.bottom - 1 - y;
                EXPECT_EQ(c.at(mx, y), c.at(x, y)) << "mirrored left to right";
                EXPECT_EQ(c.at(x, my), c.at(x, y)) << "mirrored top to bottom";
            }
        }
        EXPECT_GT(inked, 0) << c.picture();
        EXPECT_EQ(c.at(box.right / 2, 0), kRed) << "the outline touches the top\n" << c.picture();
    }
}

TEST_F(GdiDrawTest, EllipseOfOnePixelDrawsNothing) {
    Canvas c(4, 4);
    RedPenBlueBrush objects(c.dc());
    Ellipse(c.dc(), 1, 1, 2, 2);
    Ellipse(c.dc(), 3, 3, 3, 3);
    EXPECT_EQ(c.count(kWhite), 16);
}

TEST_F(GdiDrawTest, AFullArcIsTheEllipsesOutline) {
    Canvas arc(12, 12);
    Canvas ellipse(12, 12);
    {
        RedPenBlueBrush a(arc.dc());
        RedPenBlueBrush e(ellipse.dc());
        SelectObject(ellipse.dc(), GetStockObject(NULL_BRUSH));
        Arc(arc.dc(), 1, 1, 11, 11, 11, 6, 11, 6);
        Ellipse(ellipse.dc(), 1, 1, 11, 11);
        SelectObject(ellipse.dc(), GetStockObject(WHITE_BRUSH));
    }
    int missing = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            EXPECT_FALSE(arc.at(x, y) == kRed && ellipse.at(x, y) != kRed) << x << "," << y;
            missing += arc.at(x, y) != ellipse.at(x, y);
        }
    EXPECT_LE(missing, 1) << "at most the pixel where the arc ends\n" << arc.picture();
}

TEST_F(GdiDrawTest, AQuarterArcStaysInItsQuarter) {
    Canvas c(12, 12);
    RedPenBlueBrush objects(c.dc());
    Arc(c.dc(), 0, 0, 12, 12, 12, 6, 6, 0); // from the right, counter-clockwise to the top
    RECT b = c.bounds(kRed);
    EXPECT_GE(b.left, 5);
    EXPECT_LE(b.bottom, 7);
    EXPECT_GT(c.count(kRed), 4) << c.picture();
}

// ---- SetDIBitsToDevice ----

// A bottom-up 32-bit picture whose pixel (x, y) from the top is 0x00yyxx + 0x010101.
struct Dib {
    int width;
    int height;
    std::vector<uint32_t> bits;
    BITMAPINFO info{};

    Dib(int w, int h, bool topDown = false) : width(w), height(h), bits(std::size_t(w) * h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[std::size_t(topDown ? y : h - 1 - y) * w + x] = pixel(x, y);
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = topDown ? -h : h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biSizeImage = DWORD(w * h * 4);
    }
    static uint32_t pixel(int x, int y) { return uint32_t(0x010101 + (y << 8) + x); }
};

TEST_F(GdiDrawTest, ABitmapDrawnIntoALargerRectangleCoversOnlyItsOwnSize) {
    // The resource bitmap's own call: source y = height - h, all scan lines.
    Dib dib(4, 2);
    Canvas c(20, 20);
    int w = std::min(4, 10), h = std::min(2, 10);
    SetDIBitsToDevice(c.dc(), 5, 7, w, h, 0, dib.height - h, 0, dib.height, dib.bits.data(),
                      &dib.info, DIB_RGB_COLORS);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 5 && x <= 8 && y >= 7 && y <= 8;
            EXPECT_EQ(c.at(x, y), inside ? Dib::pixel(x - 5, y - 7) : kWhite) << x << "," << y;
        }
}

TEST_F(GdiDrawTest, AWideBitmapInANarrowRectangleShowsItsTopLeftCorner) {
    Dib dib(422, 41);
    Canvas c(120, 30);
    int w = 100, h = 20;
    SetDIBitsToDevice(c.dc(), 0, 0, w, h, 0, dib.height - h, 0, dib.height, dib.bits.data(),
                      &dib.info, DIB_RGB_COLORS);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(c.at(x, y), (x < 100 && y < 20) ? Dib::pixel(x, y) : kWhite) << x << "," << y;
}

struct DibCase {
    const char* name;
    bool topDown;
    int xDest, yDest, w, h, xSrc, ySrc, start, lines;
    int result;
    // The destination rectangle that changes, and the picture pixel at its top left.
    RECT changed;
    int firstX, firstY;
};

// Scan lines count from the bottom of the picture in either orientation; the rows handed
// over are scans [start, start + lines), in the picture's own order.
const DibCase kDibCases[] = {
    {"whole", false, 1, 1, 4, 3, 0, 0, 0, 3, 3, {1, 1, 5, 4}, 0, 0},
    {"whole, top-down", true, 1, 1, 4, 3, 0, 0, 0, 3, 3, {1, 1, 5, 4}, 0, 0},
    {"source origin", false, 1, 1, 2, 2, 1, 1, 0, 3, 3, {1, 1, 3, 3}, 1, 0},
    {"source origin, top-down", true, 1, 1, 2, 2, 1, 1, 0, 3, 3, {1, 1, 3, 3}, 1, 0},
    {"lower rows", false, 1, 1, 4, 2, 0, 0, 0, 3, 2, {1, 1, 5, 3}, 0, 1},
    {"larger than the picture", false, 1, 1, 6, 5, 0, 0, 0, 3, 3, {1, 3, 5, 6}, 0, 0},
    {"negative source", false, 1, 1, 4, 3, -1, -1, 0, 3, 2, {2, 1, 5, 3}, 0, 1},
    {"clipped by the surface", false, -1, -1, 4, 3, 0, 0, 0, 3, 3, {0, 0, 3, 2}, 1, 1},
    {"upper band of scans", false, 1, 1, 4, 3, 0, 0, 1, 2, 2, {1, 1, 5, 3}, 0, 0},
    {"lower band of scans", false, 1, 1, 4, 3, 0, 0, 0, 2, 2, {1, 2, 5, 4}, 0, 1},
    {"lower band of scans, top-down", true, 1, 1, 4, 3, 0, 0, 0, 2, 2, {1, 2, 5, 4}, 0, 1},
};

TEST_F(GdiDrawTest, SetDIBitsToDeviceHonoursSourceOriginScanBandsAndClipping) {
    for (const DibCase& d : kDibCases) {
        SCOPED_TRACE(d.name);
        Dib dib(4, 3, d.topDown);
        // The band's rows as the caller hands them over: lowest scan first for a bottom-up
        // picture, highest first for a top-down one.
        std::vector<uint32_t> band;
        for (int i = 0; i < d.lines; ++i) {
            int scan = d.topDown ? d.start + d.lines - 1 - i : d.start + i;
            for (int x = 0; x < 4; ++x)
                band.push_back(Dib::pixel(x, dib.height - 1 - scan));
        }
        Canvas c(12, 8);
        int result = SetDIBitsToDevice(c.dc(), d.xDest, d.yDest, d.w, d.h, d.xSrc, d.ySrc, d.start,
                                       d.lines, band.data(), &dib.info, DIB_RGB_COLORS);
        EXPECT_EQ(result, d.result);
        int changed = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                bool inside = x >= d.changed.left && x < d.changed.right && y >= d.changed.top &&
                              y < d.changed.bottom;
                uint32_t expected =
                    inside ? Dib::pixel(d.firstX + x - d.changed.left, d.firstY + y - d.changed.top)
                           : kWhite;
                EXPECT_EQ(c.at(x, y), expected) << x << "," << y;
                changed += c.at(x, y) != kWhite;
            }
        EXPECT_EQ(changed, (d.changed.right - d.changed.left) * (d.changed.bottom - d.changed.top));
    }
}

TEST_F(GdiDrawTest, SetDIBitsToDeviceRefusesWhatItCannotRead) {
    Dib dib(2, 2);
    Canvas c(4, 4);
    BITMAPINFO bad = dib.info;
    bad.bmiHeader.biBitCount = 8;
    EXPECT_EQ(
        SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, 0, 0, 2, dib.bits.data(), &bad, DIB_RGB_COLORS),
        0);
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, 0, 0, 2, nullptr, &dib.info, DIB_RGB_COLORS),
              0);
    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 2, 2, 0, 0, 0, 2, dib.bits.data(), &dib.info,
                                DIB_RGB_COLORS),
              0);
    EXPECT_EQ(c.count(kWhite), 16);
}

TEST_F(GdiDrawTest, SetDIBitsToDeviceNeverReadsPastTheRowsHandedOver) {
    // More lines asked for than the picture has: only its own rows are read.
    Dib dib(3, 2);
    Canvas c(6, 6);
    SetDIBitsToDevice(c.dc(), 0, 0, 3, 2, 0, 0, 0, 1000, dib.bits.data(), &dib.info,
                      DIB_RGB_COLORS);
    EXPECT_EQ(c.at(0, 0), Dib::pixel(0, 0));
    EXPECT_EQ(c.at(2, 1), Dib::pixel(2, 1));
}

TEST_F(GdiDrawTest, GetDIBitsReadsBackWhatWasDrawnInEitherOrientation) {
    Canvas c(5, 3);
    Dib dib(5, 3);
    SetDIBitsToDevice(c.dc(), 0, 0, 5, 3, 0, 0, 0, 3, dib.bits.data(), &dib.info, DIB_RGB_COLORS);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    for (bool topDown : {false, true}) {
        BITMAPINFO info = Dib(5, 3, topDown).info;
        info.bmiHeader.biSizeImage = 0;
        std::vector<uint32_t> out(15, 0xDEADBEEF);
        EXPECT_EQ(GetDIBits(screen, c.bitmap(), 0, 3, out.data(), &info, DIB_RGB_COLORS), 3);
        EXPECT_EQ(out, Dib(5, 3, topDown).bits) << (topDown ? "top-down" : "bottom-up");
    }
    BITMAPINFO query{};
    query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_NE(GetDIBits(screen, c.bitmap(), 0, 3, nullptr, &query, DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.bmiHeader.biWidth, 5);
    EXPECT_EQ(query.bmiHeader.biHeight, 3);
    EXPECT_EQ(query.bmiHeader.biBitCount, 32);
    DeleteDC(screen);
}

// ---- window surfaces and the clip of a paint DC ----

HWND fakeWindow(int n) {
    return reinterpret_cast<HWND>(uintptr_t(0x7000 + n));
}

TEST_F(GdiDrawTest, APaintDcDrawsOnlyInsideTheUpdateRegion) {
    HWND hwnd = fakeWindow(1);
    host::paint::resizeSurface(hwnd, 10, 6);
    RECT all{0, 0, 10, 6};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HDC whole = host::paint::beginPaint(hwnd, nullptr, 0);
    FillRect(whole, &all, red);
    host::paint::endPaint(whole);
    DeleteObject(red);
    const RECT update[] = {{1, 1, 4, 3}, {6, 2, 8, 5}};
    HDC dc = host::paint::beginPaint(hwnd, update, 2);
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    line(dc, 0, 4, 10, 4);
    host::paint::endPaint(dc);
    host::Picture p = host::clientPicture(hwnd);
    ASSERT_EQ(p.width, 10);
    ASSERT_EQ(p.height, 6);
    std::string drawn;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x)
            drawn += p.at(x, y) == kWhite ? 'w' : p.at(x, y) == kBlack ? '#' : '.';
        drawn += '\n';
    }
    EXPECT_EQ(drawn, rows({"..........", //
                           ".www......", //
                           ".www..ww..", //
                           "......ww..", //
                           "......##..", //
                           ".........."}));
    EXPECT_EQ(host::gdiCounts().dcs, 0) << "endPaint gives the DC back";
}

TEST_F(GdiDrawTest, AnUnclippedPaintDcReachesTheWholeClientButNoFurther) {
    HWND hwnd = fakeWindow(2);
    host::paint::resizeSurface(hwnd, 4, 3);
    HDC dc = host::paint::beginPaint(hwnd, nullptr, 0);
    RECT big{-10, -10, 100, 100};
    FillRect(dc, &big, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetPixel(dc, 3, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 2), CLR_INVALID);
    host::paint::endPaint(dc);
    host::Picture p = host::clientPicture(hwnd);
    EXPECT_EQ(p, host::Picture(4, 3, kWhite));
}

TEST_F(GdiDrawTest, ResizingKeepsThePixelsThatStillFitAndBlacksTheRest) {
    HWND hwnd = fakeWindow(3);
    host::paint::resizeSurface(hwnd, 3, 2);
    HDC dc = host::paint::beginPaint(hwnd, nullptr, 0);
    RECT all{0, 0, 3, 2};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    host::paint::endPaint(dc);
    host::paint::resizeSurface(hwnd, 4, 3);
    host::Picture p = host::clientPicture(hwnd);
    ASSERT_EQ(p.width, 4);
    EXPECT_EQ(p.at(2, 1), kWhite);
    EXPECT_EQ(p.at(3, 0), kBlack);
    EXPECT_EQ(p.at(0, 2), kBlack);
    host::paint::resizeSurface(hwnd, 1, 1);
    EXPECT_EQ(host::clientPicture(hwnd), host::Picture(1, 1, kWhite));
}

TEST_F(GdiDrawTest, ADestroyedWindowTakesItsSurfaceAndOpenDcsAlong) {
    HWND hwnd = fakeWindow(4);
    host::paint::resizeSurface(hwnd, 5, 5);
    HDC dc = host::paint::beginPaint(hwnd, nullptr, 0);
    EXPECT_EQ(host::gdiCounts().dcs, 1);
    host::paint::windowDestroyed(hwnd);
    EXPECT_EQ(host::gdiCounts().dcs, 0);
    EXPECT_TRUE(host::clientPicture(hwnd).empty());
    RECT r{0, 0, 5, 5};
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH)), 0) << "the DC is gone";
    host::paint::endPaint(dc); // harmless
}

TEST_F(GdiDrawTest, PaintDcsGoBackThroughEndPaintOnly) {
    HWND hwnd = fakeWindow(5);
    host::paint::resizeSurface(hwnd, 2, 2);
    HDC dc = host::paint::beginPaint(hwnd, nullptr, 0);
    EXPECT_FALSE(DeleteDC(dc));
    HDC screen = host::paint::beginPaint(nullptr, nullptr, 0); // GetDC(NULL)
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID) << "the screen has no surface here";
    EXPECT_EQ(host::gdiCounts().dcs, 2);
    host::paint::endPaint(dc);
    host::paint::endPaint(screen);
    EXPECT_EQ(host::gdiCounts().dcs, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    host::paint::endPaint(memory);
    EXPECT_EQ(host::gdiCounts().dcs, 1) << "EndPaint leaves a memory DC alone";
    DeleteDC(memory);
}

// The same scene twice gives the same pixels: nothing depends on memory or time.
void scene(HDC dc) {
    RedPenBlueBrush objects(dc);
    RECT r{2, 2, 40, 20};
    FillRect(dc, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    Ellipse(dc, 5, 5, 30, 25);
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, kStar, 5);
    line(dc, 0, 47, 63, 0);
    Arc(dc, 30, 10, 60, 40, 60, 25, 45, 10);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 0));
    RECT t{0, 30, 64, 48};
    DrawTextA(dc, "Scene &text ...", -1, &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

TEST_F(GdiDrawTest, DrawingTheSameSceneTwiceGivesIdenticalPixels) {
    Canvas a(64, 48);
    Canvas b(64, 48);
    scene(a.dc());
    scene(b.dc());
    host::Picture pa = host::bitmapPicture(a.bitmap());
    host::Picture pb = host::bitmapPicture(b.bitmap());
    EXPECT_TRUE(host::comparePictures(pa, pb, "gdi-determinism").same);
    EXPECT_GT(a.count(kBlue), 0);
}

} // namespace
