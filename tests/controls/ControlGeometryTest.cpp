// The controls' arithmetic, called directly: fader mapping and layout, scroll bar layout
// and parts, the list's row of a point, the arrow's triangle, and the state rules of the
// controls that need no window.
#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "gui/TRScrollBar.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// It stands in the global namespace beside TRRect because GoogleTest finds a printer by
// argument-dependent lookup. Inside the unnamed namespace below it would not be found, and a
// failed comparison of rectangles would print raw bytes instead of coordinates.
std::ostream& operator<<(std::ostream& os, const TRRect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
std::ostream& operator<<(std::ostream& os, const TRPoint& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Mirrors a rectangle in the diagonal, so (5, 7, 25, 200) becomes (7, 5, 200, 25). Applying it
// twice gives the first rectangle back, which lets a vertical layout serve as the expectation for
// a horizontal one.
TRRect transposed(const TRRect& r) {
    return TRRect(r.y, r.x, r.height, r.width);
}

// ---- fader ----

struct OffsetCase {
    // The expected offset is (v - minimum) * travel / (maximum - minimum), cut to a whole number:
    // 33 in 0..100 over 84 gives 2772 / 100 = 27. Dividing before multiplying would make 0 of it.
    // The division needs minimum below maximum, which every case here keeps.
    int32_t v, minimum, maximum, travel, expected;
};

TEST(FaderOffset, ScalesTheValueIntoTheTravelAndTruncates) {
    const OffsetCase cases[] = {
        {0, 0, 100, 84, 0},
        {100, 0, 100, 84, 84},
        {50, 0, 100, 84, 42},
        {33, 0, 100, 84, 27}, // 27.72
        {-1, -1, 1, 10, 0},
        {0, -1, 1, 10, 5},
        {1, -1, 1, 10, 10},
        // The whole 16-bit range: the difference does not fit 16 bits.
        {-32768, -32768, 32767, 100, 0},
        {32767, -32768, 32767, 100, 100},
        // A fader too short for a travel: offsets go nowhere or backwards, never wild.
        {50, 0, 100, 0, 0},
        {100, 0, 100, -4, -4},
        {50, 0, 100, -4, -2},
    };
    for (const OffsetCase& c : cases)
        EXPECT_EQ(faderOffset(c.v, c.minimum, c.maximum, c.travel), c.expected)
            << "v " << c.v << " in " << c.minimum << ".." << c.maximum << " over " << c.travel;
}

struct PointerCase {
    const char* what;
    // The two track positions are the pixel ends of the travel. In a vertical case the maximum
    // lies at trackStart, in a horizontal one at trackEnd.
    int32_t position, trackStart, trackEnd, minimum, maximum;
    bool vertical;
    // The value held before the call, which comes back when trackEnd is not beyond trackStart. The
    // cases with a real travel pass 7, a result none of them expects, so a wrong fallback shows.
    int32_t current, expected;
};

// The pointer is first held inside the travel, then its distance from the minimum's end is scaled,
// and the cut toward zero falls on the finished value. With -100..0 and the pointer at 1 of 84,
// -100 + 1.19 = -98.81 becomes -98; cutting the distance first would give -99. A vertical fader
// measures from the bottom: 83 * 100 / 84 = 98.8 becomes 98, where 100 less a cut 1.19 would give
// 99.
TEST(FaderValueAt, MapsThePointerAlongTheTravelInBothOrientations) {
    const PointerCase cases[] = {
        {"vertical top of travel", 20, 20, 104, 0, 84, true, 7, 84},
        {"vertical bottom of travel", 104, 20, 104, 0, 84, true, 7, 0},
        {"vertical middle", 62, 20, 104, 0, 84, true, 7, 42},
        {"vertical above the travel", 10, 20, 104, 0, 84, true, 7, 84},
        {"vertical below the travel", 200, 20, 104, 0, 84, true, 7, 0},
        {"horizontal left end", 20, 20, 104, 0, 84, false, 7, 0},
        {"horizontal right end", 104, 20, 104, 0, 84, false, 7, 84},
        {"horizontal left of the travel", 0, 20, 104, 0, 84, false, 7, 0},
        {"horizontal right of the travel", 300, 20, 104, 0, 84, false, 7, 84},
        {"vertical, 100 over 84 pixels", 21, 20, 104, 0, 100, true, 7, 98},         // 98.8
        {"horizontal, 100 over 84 pixels", 21, 20, 104, 0, 100, false, 7, 1},       // 1.19
        {"negative range truncates toward zero", 1, 0, 84, -100, 0, false, 7, -98}, // -98.8
        {"negative range, vertical", 1, 0, 84, -100, 0, true, 7, -1},               // -1.19
        {"full 16-bit range", 50, 0, 100, -32768, 32767, false, 7, 0},              // -0.5
        // A travel of no length: the value holds wherever the pointer is.
        {"travel of 0", 30, 40, 40, 0, 100, true, 7, 7},
        {"travel below 0", 30, 44, 40, 0, 100, false, 7, 7},
        {"never painted", 500, 0, 0, -1, 1, true, 0, 0},
    };
    for (const PointerCase& c : cases)
        EXPECT_EQ(faderValueAt(c.position, c.trackStart, c.trackEnd, c.minimum, c.maximum,
                               c.vertical, c.current),
                  c.expected)
            << c.what;
}

// Along the long side the parts nest in fixed steps: the inside loses 2 pixels at each end, the
// groove 4, and the track another 6 beyond the groove's ends. A height of 120 so leaves a groove
// of 112 and a travel of 100.
TEST(FaderLayout, PlacesGrooveTrackTicksAndKnobOfAVerticalFader) {
    const TRFaderLayout l = faderLayout(TRRect(10, 20, 30, 120), true);
    EXPECT_TRUE(l.axis.vertical);
    EXPECT_EQ(l.inner, TRRect(12, 22, 26, 116));
    EXPECT_EQ(l.groove, TRRect(24, 24, 4, 112));
    EXPECT_EQ(l.travel, 100);
    EXPECT_EQ(l.trackStart, 30);
    EXPECT_EQ(l.trackEnd, 130);
    EXPECT_EQ(l.tickNear, 16);
    EXPECT_EQ(l.tickFar, 33);
    // The minimum is at the bottom.
    EXPECT_EQ(l.tickAt(0), 130);
    EXPECT_EQ(l.tickAt(100), 30);
    // The knob is 9 pixels long and starts 5 above its tick, so 130 gives 125. Across the fader it
    // runs from 18 up to 32, which keeps it between the tick positions 16 and 33.
    EXPECT_EQ(l.knobAt(0), TRRect(18, 125, 14, 9));
    EXPECT_EQ(l.knobAt(100), TRRect(18, 25, 14, 9));

    const TRFaderLayout plain = faderLayout(TRRect(10, 20, 30, 120), false);
    // Without ticks the knob grows by 5 pixels on each side, from 14 to 24 wide, and stays one
    // pixel clear of the inside's edges at 12 and 38.
    EXPECT_EQ(plain.knobAt(0), TRRect(13, 125, 24, 9));
}

TEST(FaderLayout, PlacesGrooveTrackTicksAndKnobOfAHorizontalFader) {
    const TRFaderLayout l = faderLayout(TRRect(10, 20, 120, 30), true);
    EXPECT_FALSE(l.axis.vertical);
    EXPECT_EQ(l.groove, TRRect(14, 34, 112, 4));
    EXPECT_EQ(l.travel, 100);
    EXPECT_EQ(l.trackStart, 20);
    EXPECT_EQ(l.trackEnd, 120);
    EXPECT_EQ(l.tickNear, 26);
    EXPECT_EQ(l.tickFar, 43);
    // The minimum is at the left.
    EXPECT_EQ(l.tickAt(0), 20);
    EXPECT_EQ(l.tickAt(100), 120);
    // Here the knob starts 4 pixels before its tick, 20 to 16, against 5 in the vertical layout.
    // The two are mirrored end for end, so a plain transposition of the knob would be off by one.
    EXPECT_EQ(l.knobAt(0), TRRect(16, 28, 9, 14));
    EXPECT_EQ(l.knobAt(100), TRRect(116, 28, 9, 14));

    const TRFaderLayout plain = faderLayout(TRRect(10, 20, 120, 30), false);
    EXPECT_EQ(plain.knobAt(0), TRRect(16, 23, 9, 24));
}

TEST(FaderLayout, TurningTheRectangleTurnsEverythingButTheDirectionOfTheValue) {
    // Each rectangle is taller than wide; a square turned is the same square and would stay
    // vertical. The last one, 17 wide, has no room for ticks, so asking for them there compares
    // the two layouts after the ticks have been dropped.
    const TRRect rects[] = {{0, 0, 30, 120}, {5, 7, 25, 200}, {3, 1, 21, 22}, {0, 0, 17, 40}};
    for (const TRRect& r : rects) {
        for (bool ticks : {false, true}) {
            const TRFaderLayout v = faderLayout(r, ticks);
            const TRFaderLayout h = faderLayout(transposed(r), ticks);
            ASSERT_TRUE(v.axis.vertical);
            ASSERT_FALSE(h.axis.vertical);
            EXPECT_EQ(h.groove, transposed(v.groove)) << r;
            EXPECT_EQ(h.travel, v.travel) << r;
            EXPECT_EQ(h.trackStart, v.trackStart) << r;
            EXPECT_EQ(h.trackEnd, v.trackEnd) << r;
            EXPECT_EQ(h.tickNear, v.tickNear) << r;
            EXPECT_EQ(h.tickFar, v.tickFar) << r;
            // Only the knob's place and size across the fader are compared. Along the axis they
            // must differ, because offset 0 sits at the bottom of one fader and at the left of the
            // other.
            EXPECT_EQ(h.knobAt(0).height, v.knobAt(0).width) << r;
            EXPECT_EQ(h.knobAt(0).y, v.knobAt(0).x) << r;
        }
    }
}

// The panel gives the largest cards strips of a dozen pixels; ticks there would leave a knob
// of no width that no press can hit.
TEST(FaderLayout, ATooThinFaderDropsItsTicksAndKeepsAKnob) {
    // The knob gets the fader's width less 6 pixels without ticks and less 16 with them. So 20
    // leaves 4 beside ticks; 19 would leave 3, loses its ticks and gets 13 instead; and 5 ends at
    // -1, which callers must take as no knob.
    struct Case {
        int32_t width;
        bool ticks;
        int32_t knobWidth;
    } const cases[] = {
        {20, true, 4},   // exactly the thinnest knob beside ticks
        {19, false, 13}, // one pixel less: the knob takes the whole inside
        {12, false, 6},
        {5, false, -1}, // nothing inside: no knob either way
    };
    for (const Case& c : cases) {
        const TRFaderLayout l = faderLayout(TRRect(0, 0, c.width, 100), true);
        EXPECT_EQ(l.ticks, c.ticks) << c.width;
        EXPECT_EQ(l.knobAt(0).width, c.knobWidth) << c.width;
    }
    // Ticks need both the request and the room: 30 pixels are enough, yet none appear unasked.
    EXPECT_FALSE(faderLayout(TRRect(0, 0, 30, 100), false).ticks);
}

TEST(FaderLayout, ASquareFaderIsVertical) {
    // The axis follows the longer side and a tie goes to vertical, so one extra pixel of width
    // turns the fader.
    EXPECT_TRUE(faderLayout(TRRect(0, 0, 40, 40), false).axis.vertical);
    EXPECT_FALSE(faderLayout(TRRect(0, 0, 41, 40), false).axis.vertical);
}

TEST(FaderState, RangeIsRefusedUnlessMinimumIsBelowMaximum) {
    // A constructor given equal ends falls back to -1..1 with value 0. The range is not left
    // empty, so the mappings that divide by its size still have a divisor.
    TRFader empty(TRRect(0, 0, 30, 100), 0, 0, true, 0);
    EXPECT_EQ(empty.minimum(), -1);
    EXPECT_EQ(empty.maximum(), 1);
    EXPECT_EQ(empty.value(), 0);

    TRFader f(TRRect(0, 0, 30, 100), 0, 100, true, 8);
    struct {
        int16_t minimum, maximum, startValue, wantMinimum, wantMaximum, wantValue;
    } const cases[] = {
        {5, 5, 40, 0, 100, 40},   // equal ends: refused
        {7, 3, 40, 0, 100, 40},   // reversed ends: refused
        {0, 50, 80, 0, 50, 50},   // value clamped down
        {60, 90, 40, 60, 90, 60}, // value clamped up
        {-20, -10, 0, -20, -10, -10}, {-32768, 32767, 5, -32768, 32767, 5},
    };
    for (const auto& c : cases) {
        // The range has to be 0..100 again before setValue, which ignores values outside the
        // current range. After the 60..90 case, the next start value of 0 would otherwise be
        // dropped and the case would test the wrong thing.
        f.setRange(0, 100);
        f.setValue(c.startValue);
        f.setRange(c.minimum, c.maximum);
        EXPECT_EQ(f.minimum(), c.wantMinimum) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(f.maximum(), c.wantMaximum) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(f.value(), c.wantValue) << c.minimum << ".." << c.maximum;
    }
}

// setValue drops a value outside the range and keeps the old one, whereas setRange pulls the
// current value to the nearer new end.
TEST(FaderState, ValuesOutsideTheRangeAndNegativeStepsAreIgnored) {
    TRFader f(TRRect(0, 0, 30, 100), 0, 100, true, 8);
    f.setValue(-5);
    EXPECT_EQ(f.value(), 0);
    f.setValue(101);
    EXPECT_EQ(f.value(), 0);
    f.setValue(100);
    EXPECT_EQ(f.value(), 100);
    // An accepted setValue brings lastNotified along, so the two agree afterwards.
    EXPECT_EQ(f.lastNotified(), 100);
    // The step is judged as a signed 16-bit number: 0x8000 would be -32768 and leaves the old 8 in
    // place, 0x7FFF is the largest that passes, and 0 is accepted too.
    f.setTickStep(0x8000); // negative as a 16-bit signed number
    EXPECT_EQ(f.tickStep(), 8);
    f.setTickStep(0x7FFF);
    EXPECT_EQ(f.tickStep(), 0x7FFF);
    f.setTickStep(0);
    EXPECT_EQ(f.tickStep(), 0);
}

TEST(FaderState, NoKnobBeforeTheFirstPaintSoNoDragCanStart) {
    TRFader f(TRRect(0, 0, 30, 100), 0, 100, true, 8);
    // The point lies well inside the fader, so the press is turned down for want of a knob and not
    // for missing the control.
    EXPECT_FALSE(f.onMouseDown(15, 50, true, false, false, false));
    EXPECT_FALSE(f.knobRect().contains(15, 50));
}

// ---- scroll bar ----

TEST(ScrollBarLayout, PutsAButtonAtEachEndAndTheTrackBetween) {
    struct {
        TRRect rect;
        bool vertical;
        TRRect back, forward, track;
    } const cases[] = {
        {{100, 50, 16, 100}, true, {100, 50, 16, 16}, {100, 134, 16, 16}, {100, 66, 16, 68}},
        {{10, 5, 120, 16}, false, {10, 5, 16, 16}, {114, 5, 16, 16}, {26, 5, 88, 16}},
        // Too short for two buttons: the track has no room, and nothing divides by it.
        {{0, 0, 16, 20}, true, {0, 0, 16, 16}, {0, 4, 16, 16}, {0, 16, 16, -12}},
        {{0, 0, 16, 32}, true, {0, 0, 16, 16}, {0, 16, 16, 16}, {0, 16, 16, 0}},
    };
    for (const auto& c : cases) {
        const TRScrollBarLayout l = scrollBarLayout(c.rect, c.vertical);
        EXPECT_EQ(l.back, c.back) << c.rect;
        EXPECT_EQ(l.forward, c.forward) << c.rect;
        EXPECT_EQ(l.track, c.track) << c.rect;
    }
}

struct PartsCase {
    const char* what;
    TRRect track;
    bool vertical;
    int32_t minimum, maximum, position, pageSize;
    TRRect pageBack, thumb, pageForward;
};

// The numbers fit shares of the track length plus one, divided by the count of positions, maximum
// - minimum + 1. In the middle case 69 * 7 / 20 = 24.15 puts the thumb 24 pixels in, 69 * 5 / 20 =
// 17.25 makes it 17 long, and the part after it takes the remaining 28. Shares of a plain 68 would
// start the thumb at 23.
TEST(ScrollBarParts, CutsTheTrackAtTheThumb) {
    const PartsCase cases[] = {
        {"first page",
         {100, 66, 16, 68},
         true,
         0,
         19,
         0,
         5,
         {100, 66, 16, 0},
         {100, 66, 16, 17},
         {100, 83, 16, 52}},
        {"middle",
         {100, 66, 16, 68},
         true,
         0,
         19,
         7,
         5,
         {100, 66, 16, 24},
         {100, 90, 16, 17},
         {100, 107, 16, 28}},
        // The last full page: the thumb reaches the end of the track.
        {"last page",
         {100, 66, 16, 68},
         true,
         0,
         19,
         15,
         5,
         {100, 66, 16, 51},
         {100, 117, 16, 17},
         {100, 134, 16, 1}},
        {"horizontal",
         {26, 5, 88, 16},
         false,
         0,
         9,
         2,
         3,
         {26, 5, 17, 16},
         {43, 5, 26, 16},
         {69, 5, 46, 16}},
        {"offset range",
         {0, 0, 16, 99},
         true,
         10,
         19,
         15,
         5,
         {0, 0, 16, 50},
         {0, 50, 16, 50},
         {0, 100, 16, 0}},
        // Every position of the widest range: counts that do not fit 32 bits.
        {"hostile range",
         {0, 0, 16, 68},
         true,
         INT32_MIN,
         INT32_MAX,
         0,
         1,
         {0, 0, 16, 34},
         {0, 34, 16, 0},
         {0, 34, 16, 35}},
        {"track of no length",
         {0, 16, 16, 0},
         true,
         0,
         9,
         4,
         3,
         {0, 16, 16, 0},
         {0, 16, 16, 0},
         {0, 16, 16, 1}},
    };
    for (const PartsCase& c : cases) {
        const TRScrollBarParts p =
            scrollBarParts(c.track, c.vertical, c.minimum, c.maximum, c.position, c.pageSize);
        EXPECT_EQ(p.pageBack, c.pageBack) << c.what;
        EXPECT_EQ(p.thumb, c.thumb) << c.what;
        EXPECT_EQ(p.pageForward, c.pageForward) << c.what;
    }
}

// Rounding must leave no gap or overlap between the parts, also with a page of 0, a page larger
// than the whole range, or a position beyond the last full page. Positions are sampled in steps of
// 1 + maximum / 7: each one for a maximum of 1, every third for 19, every 43rd for 300.
TEST(ScrollBarParts, TheThreePartsAlwaysTileTheTrackPlusOne) {
    const TRRect track(0, 16, 16, 68);
    for (int32_t maximum : {0, 1, 7, 19, 300})
        for (int32_t page : {0, 1, 5, 50})
            for (int32_t position = 0; position <= maximum; position += 1 + maximum / 7) {
                const TRScrollBarParts p = scrollBarParts(track, true, 0, maximum, position, page);
                EXPECT_EQ(p.pageBack.y, track.y);
                EXPECT_EQ(p.thumb.y, p.pageBack.bottom());
                EXPECT_EQ(p.pageForward.y, p.thumb.bottom());
                EXPECT_EQ(p.pageForward.bottom(), track.bottom() + 1)
                    << maximum << " " << page << " " << position;
            }
}

TEST(ScrollBarParts, AnEmptyRangeGivesTheWholeTrackToTheThumb) {
    // Reversed ends make a range of no positions; there is nothing to divide by.
    const TRScrollBarParts p = scrollBarParts(TRRect(100, 66, 16, 68), true, 0, -1, 0, 5);
    // The page parts keep a place at the two ends of the thumb with length 0, and the thumb runs
    // from 66 to 135, one past the track's end at 134, so the tiling rule above holds here too.
    EXPECT_EQ(p.pageBack, TRRect(100, 66, 16, 0));
    EXPECT_EQ(p.thumb, TRRect(100, 66, 16, 69));
    EXPECT_EQ(p.pageForward, TRRect(100, 135, 16, 0));
}

// The distance is scaled by maximum - minimum, not by the count of positions that sizes the thumb:
// 34 * 19 / 68 = 9.5 gives 9, where a count of 20 would give 10. The sum with the start is then
// held between minimum and maximum - page + 1, so a drag over the whole track reaches 19 and is
// pulled back to 15.
TEST(ScrollBarDrag, MovesByTheRangeShareOfTheDistanceUpToTheLastFullPage) {
    struct {
        int32_t minimum, maximum, page, trackLength, distance, start, expected;
    } const cases[] = {
        {0, 19, 5, 68, 0, 3, 3},     {0, 19, 5, 68, 34, 0, 9}, // 9.5
        {0, 19, 5, 68, 68, 0, 15},                             // past the last full page
        {0, 19, 5, 68, -100, 10, 0},                           // before the first
        {0, 19, 5, 68, -4, 10, 9},                             // -1.1 truncates toward zero
        {0, 19, 5, 0, 50, 4, 4},                               // a track of no length moves nothing
        {10, 19, 5, 68, 0, 12, 12},  {0, 1000000, 1, 68, 68, 0, 1000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            scrollBarDragPosition(c.minimum, c.maximum, c.page, c.trackLength, c.distance, c.start),
            c.expected)
            << c.distance << " of " << c.trackLength << " from " << c.start;
}

TEST(ScrollBarRange, KeepsPositionAndPageInsideTheRange) {
    struct {
        int32_t minimum, maximum, position, page;
        int32_t wantMaximum, wantPosition, wantPage;
    } const cases[] = {
        {0, 19, 0, 5, 19, 0, 5},
        // The last full page keeps its size: the list can show its last row and no further.
        {0, 19, 15, 5, 19, 15, 5},
        {0, 19, 17, 5, 19, 17, 3},
        {0, 19, 25, 5, 19, 18, 2}, // beyond the end: one before it
        {0, 19, -3, 5, 19, 0, 5},
        {10, 4, 7, 2, 10, 10, 1}, // reversed ends close up on the minimum
        {0, 0, 0, 0, 0, 0, 0},
    };
    TRScrollBar bar(TRRect(0, 0, 16, 100), true);
    for (const auto& c : cases) {
        // One bar serves all the cases, so each call also has to replace whatever the case before
        // left in it.
        bar.setRange(c.minimum, c.maximum, c.position, c.page);
        EXPECT_EQ(bar.minimum(), c.minimum);
        EXPECT_EQ(bar.maximum(), c.wantMaximum);
        EXPECT_EQ(bar.position(), c.wantPosition)
            << c.position << " in " << c.minimum << ".." << c.maximum;
        EXPECT_EQ(bar.pageSize(), c.wantPage)
            << c.position << " in " << c.minimum << ".." << c.maximum;
    }
}

// With 0..19 and a page of 5 the last position a step can reach is 19 - 5 + 1 = 15. A page forward
// from 14 therefore moves by one, and a page back from 3 stops at 0.
TEST(ScrollBarSteps, StopAtTheEndsOfTheRange) {
    enum Op { BackOne, ForwardOne, BackPage, ForwardPage };
    struct {
        Op op;
        int32_t from, expected;
    } const cases[] = {
        {BackOne, 0, 0},       {BackOne, 5, 4},     {ForwardOne, 15, 15},  {ForwardOne, 14, 15},
        {BackPage, 0, 0},      {BackPage, 3, 0},    {BackPage, 12, 7},     {ForwardPage, 15, 15},
        {ForwardPage, 14, 15}, {ForwardPage, 3, 8}, {ForwardPage, 10, 15},
    };
    TRScrollBar bar(TRRect(0, 0, 16, 100), true);
    for (const auto& c : cases) {
        // Puts position and page back before each step, so no case depends on where the one before
        // ended.
        bar.setRange(0, 19, c.from, 5);
        switch (c.op) {
        case BackOne:
            bar.scrollBackByOne();
            break;
        case ForwardOne:
            bar.scrollForwardByOne();
            break;
        case BackPage:
            bar.scrollBackByPage();
            break;
        case ForwardPage:
            bar.scrollForwardByPage();
            break;
        }
        EXPECT_EQ(bar.position(), c.expected) << "op " << c.op << " from " << c.from;
    }
}

// The orientation given to the constructor fixes the arrows, and the buttons have their rectangles
// before any paint: the forward one starts at 100 - 16 = 84.
TEST(ScrollBarButtons, PointTheWayTheyScroll) {
    TRScrollBar vertical(TRRect(0, 0, 16, 100), true);
    EXPECT_EQ(vertical.backButton()->arrowDirection(), TRArrowButton::Up);
    EXPECT_EQ(vertical.forwardButton()->arrowDirection(), TRArrowButton::Down);
    EXPECT_EQ(vertical.forwardButton()->getRect(), TRRect(0, 84, 16, 16));
    TRScrollBar horizontal(TRRect(0, 0, 100, 16), false);
    EXPECT_EQ(horizontal.backButton()->arrowDirection(), TRArrowButton::Left);
    EXPECT_EQ(horizontal.forwardButton()->arrowDirection(), TRArrowButton::Right);
    EXPECT_EQ(horizontal.forwardButton()->getRect(), TRRect(84, 0, 16, 16));
}

// ---- list ----

TEST(ListRowAt, CountsRowsFromThePopupTop) {
    struct {
        int32_t y, top, rowHeight, topIndex, expected;
    } const cases[] = {
        {50, 50, 9, 0, 0},   {58, 50, 9, 0, 0}, {59, 50, 9, 0, 1}, {60, 50, 9, 3, 4},
        {149, 50, 9, 0, 11}, {55, 50, 0, 0, 5}, // a height never measured counts as one pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(listRowAt(c.y, c.top, c.rowHeight, c.topIndex), c.expected) << c.y;
}

// ---- arrow ----

TEST(ArrowTriangle, PointsEachWayWithAFlatTipOnOddWidths) {
    struct {
        TRRect r;
        int32_t direction;
        TRPoint p[4];
    } const cases[] = {
        {{10, 20, 13, 13}, TRArrowButton::Down, {{12, 22}, {21, 22}, {17, 31}, {16, 31}}},
        {{10, 20, 12, 12}, TRArrowButton::Down, {{12, 22}, {20, 22}, {16, 30}, {16, 30}}},
        {{10, 20, 13, 13}, TRArrowButton::Up, {{11, 30}, {20, 30}, {16, 21}, {15, 21}}},
        {{10, 20, 13, 13}, TRArrowButton::Left, {{12, 26}, {21, 22}, {21, 31}, {12, 26}}},
        {{10, 20, 13, 13}, TRArrowButton::Right, {{21, 26}, {12, 22}, {12, 31}, {21, 26}}},
    };
    for (const auto& c : cases) {
        TRPoint got[4];
        // The corners are read only after a true result, hence ASSERT: for a refused direction,
        // such as 4 or -1 below, nothing is promised about the array.
        ASSERT_TRUE(TRArrowButton::trianglePoints(c.r, c.direction, got));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], c.p[i]) << "direction " << c.direction << " corner " << i;
    }
    TRPoint unused[4];
    EXPECT_FALSE(TRArrowButton::trianglePoints(TRRect(0, 0, 13, 13), 4, unused));
    EXPECT_FALSE(TRArrowButton::trianglePoints(TRRect(0, 0, 13, 13), -1, unused));
}

// ---- combo box ----

TEST(ComboBoxItems, MissingIndicesReadAsNothing) {
    TRComboBox combo(TRRect(10, 10, 120, 20));
    EXPECT_EQ(combo.addItem("on"), 0);
    EXPECT_EQ(combo.addItem("off"), 1);
    EXPECT_EQ(combo.addItem("ASIO controlled"), 2);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_STREQ(combo.itemText(2), "ASIO controlled");
    EXPECT_STREQ(combo.itemText(3), "");
    EXPECT_STREQ(combo.itemText(-1), "");
    EXPECT_FALSE(combo.setItemValue(3, 1));
    EXPECT_TRUE(combo.setItemValue(1, 44));
    EXPECT_EQ(combo.itemValue(1), 44);
    EXPECT_EQ(combo.itemValue(9), 0);
}

// The box's index and the marks on the list's items are two records that setSelectedIndex keeps in
// step: going from 1 to 2 has to unmark item 1. They part when the index has no item, as with 7
// among three items.
TEST(ComboBoxItems, SelectionMarksExactlyOneItemOrNone) {
    TRComboBox combo(TRRect(10, 10, 120, 20));
    for (const char* t : {"a", "b", "c"})
        combo.addItem(t);
    TRListPopup* list = combo.listPopup();
    combo.setSelectedIndex(1);
    EXPECT_EQ(list->firstSelected(), 1);
    combo.setSelectedIndex(2);
    EXPECT_EQ(list->firstSelected(), 2);
    EXPECT_FALSE(list->item(1)->isSelected());
    // Out of range: kept, but no item is marked and the box shows no text.
    combo.setSelectedIndex(7);
    EXPECT_EQ(combo.selectedIndex(), 7);
    EXPECT_EQ(list->firstSelected(), -1);
    EXPECT_STREQ(combo.itemText(combo.selectedIndex()), "");

    combo.setItemValue(0, 5);
    combo.setItemValue(1, 6);
    combo.selectByValue(6);
    EXPECT_EQ(combo.selectedIndex(), 1);
    // A value that no item holds leaves the selection where it was instead of clearing it.
    combo.selectByValue(99);
    EXPECT_EQ(combo.selectedIndex(), 1);

    // The selection has to go with the items; an index kept across clear would pick whichever item
    // is later added in that place.
    combo.clear();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.selectedIndex(), -1);
}

TEST(ComboBoxItems, TheArrowButtonSitsInsideTheRightEnd) {
    TRComboBox combo(TRRect(10, 10, 120, 20));
    TRArrowButton* arrow = combo.arrowButton();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getId(), combo.arrowButtonId());
    // The button is a square one pixel inside the box: its side is 20 - 2 = 18 and its left edge
    // 10 + 120 - 1 - 18 = 111.
    EXPECT_EQ(arrow->getRect(), TRRect(111, 11, 18, 18));
    EXPECT_EQ(arrow->arrowDirection(), TRArrowButton::Down);
    EXPECT_TRUE(combo.isTabStop());
    EXPECT_FALSE(combo.reservedQuery());
}

} // namespace
