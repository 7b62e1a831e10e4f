/*
 * Pins down the integer rectangle arithmetic: which points lie inside, conversion to and from the
 * Win32 RECT, insetting, centres, copying and overlap. Overlap is checked twice, once against a
 * hand-written table run in both argument orders and once against the system's own IntersectRect
 * over a grid of small rectangles. The tests need no window or device context and share nothing
 * but the constant table.
 */
#include "base/TRRect.h"
#include "gui/Win32Values.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TRRect, EdgesAreExclusive) {
    const TRRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(9, 9));
    EXPECT_FALSE(r.contains(10, 0));
    EXPECT_FALSE(r.contains(0, 10));
    EXPECT_FALSE(r.contains(-1, 5));
    EXPECT_EQ(r.right(), 10);
    EXPECT_EQ(r.bottom(), 10);
}

TEST(TRRect, ContainsNothingWhenEmptyOrInverted) {
    EXPECT_FALSE(TRRect(5, 5, 0, 3).contains(5, 5));
    // The area from (2, 2) to (5, 5) that the negative size sweeps backwards does hold (4, 4), so
    // this fails if contains() ever normalises an inverted rectangle.
    EXPECT_FALSE(TRRect(5, 5, -3, -3).contains(4, 4));
}

TEST(TRRect, FromWin32RectAndBack) {
    const RECT win{3, 4, 13, 24};
    // A RECT stores its edges and a TRRect an origin with a size: width 13 - 3 = 10, height 24 - 4
    // = 20.
    const TRRect r = rectFromRECT(win);
    EXPECT_EQ(r, TRRect(3, 4, 10, 20));
    const RECT back = toRECT(r);
    EXPECT_EQ(back.left, 3);
    EXPECT_EQ(back.top, 4);
    EXPECT_EQ(back.right, 13);
    EXPECT_EQ(back.bottom, 24);
}

TEST(TRRect, InsetShrinksAndNegativeInsetGrows) {
    TRRect r(10, 10, 20, 30);
    // The amount comes off both sides: width 20 - 2 * 2 = 16 and height 30 - 2 * 3 = 24, while the
    // origin moves in by (2, 3).
    r.inset(2, 3);
    EXPECT_EQ(r, TRRect(12, 13, 16, 24));
    r.inset(-2, -3);
    EXPECT_EQ(r, TRRect(10, 10, 20, 30));
}

TEST(TRRect, CentreTruncatesTowardZero) {
    EXPECT_EQ(TRRect(0, 0, 5, 7).centerX(), 2);
    EXPECT_EQ(TRRect(0, 0, 5, 7).centerY(), 3);
    // -5 / 2 is -2, not -3: the halving truncates, it does not floor.
    EXPECT_EQ(TRRect(10, 10, -5, -5).centerX(), 8);
}

TEST(TRRect, SetAndAssignCopyAllFour) {
    TRRect a;
    EXPECT_EQ(a, TRRect(0, 0, 0, 0));
    a.set(1, 2, 3, 4);
    TRRect b;
    b.assign(a);
    EXPECT_EQ(b, TRRect(1, 2, 3, 4));
    const TRPoint p(7, -8);
    const TRPoint q(p);
    EXPECT_EQ(q.x, 7);
    EXPECT_EQ(q.y, -8);
    EXPECT_EQ(TRPoint(), TRPoint(0, 0));
}

struct IntersectCase {
    const char* what;
    TRRect a;
    TRRect b;
    bool meets;
};

// Both orders are checked: the answer must be symmetric.
const IntersectCase kIntersectCases[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true},
    {"one inside the other", {0, 0, 10, 10}, {2, 2, 2, 2}, true},
    {"touching at the right edge", {0, 0, 10, 10}, {10, 0, 5, 5}, false},
    {"touching at the bottom edge", {0, 0, 10, 10}, {0, 10, 5, 5}, false},
    {"one pixel shared", {0, 0, 10, 10}, {9, 9, 5, 5}, true},
    {"apart", {0, 0, 4, 4}, {20, 20, 4, 4}, false},
    {"empty width inside", {0, 0, 10, 10}, {5, 5, 0, 3}, false},
    {"empty height inside", {0, 0, 10, 10}, {5, 5, 3, 0}, false},
    {"negative size", {0, 0, 10, 10}, {8, 8, -4, -4}, false},
    {"both empty", {0, 0, 0, 0}, {0, 0, 0, 0}, false},
    {"extents that would wrap a 32-bit sum", {INT_MAX - 5, 0, 100, 10}, {0, 0, 10, 10}, false},
    {"huge rectangle covering a small one",
     {INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX},
     {0, 0, 1, 1},
     true},
};

TEST(TRRect, IntersectsTable) {
    for (const IntersectCase& c : kIntersectCases) {
        EXPECT_EQ(c.a.intersects(c.b), c.meets) << c.what;
        EXPECT_EQ(c.b.intersects(c.a), c.meets) << c.what << " (swapped)";
    }
}

// The same answers IntersectRect gives, over a grid of small rectangles around a fixed one.
TEST(TRRect, IntersectsAgreesWithIntersectRect) {
    // Covers 2 to 4 on each axis, so the grid passes it on both sides and includes touching,
    // overlapping, empty and inverted partners.
    const TRRect fixed(2, 2, 3, 3);
    const RECT fixedWin = toRECT(fixed);
    for (int x = -1; x <= 6; ++x)
        for (int y = -1; y <= 6; ++y)
            for (int w = -1; w <= 3; ++w)
                for (int h = -1; h <= 3; ++h) {
                    const TRRect r(x, y, w, h);
                    const RECT win = toRECT(r);
                    RECT out;
                    const bool expected = IntersectRect(&out, &fixedWin, &win) != FALSE;
                    // ASSERT rather than EXPECT: a broken rule stops at its first case instead of
                    // reporting up to 8 * 8 * 5 * 5 = 1600 of them.
                    ASSERT_EQ(r.intersects(fixed), expected)
                        << x << "," << y << " " << w << "x" << h;
                }
}

} // namespace
