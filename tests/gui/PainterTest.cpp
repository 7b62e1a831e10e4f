// The painter on a memory surface: exact pixels of its figures, the text format it asks
// for, and its bookkeeping of GDI objects.
#include "GuiTestSupport.h"

#include "gui/TRPainter.h"
#include "resources/TRResourceStore.h"
#include "tests/support/LeakGuard.h"

namespace {

using guitest::kBlack;
using guitest::kDarkGrey;
using guitest::kFrameBlue;
using guitest::kWhite;
using guitest::Surface;

constexpr uint32_t kGround = 0x123456; // a surface colour no figure draws in

// Gives each test a fresh store, palette and font; the tests add their own surface and painter.
class PainterTest : public ::testing::Test {
protected:
    // Must stay declared before palette: members are initialised in declaration order, and the
    // palette is built from the store.
    TRResourceStore store; // the default colour table
    TRPalette palette{store};
    TRFont font;
};

TEST_F(PainterTest, OutlineRectSetsEveryBorderPixelOnce) {
    Surface s(5, 5, kWhite);
    {
        // The painter gets a scope of its own here and in the tests below, so its destructor has
        // run and the device context has its own objects back before the picture is read.
        TRPainter p(&palette, s.dc(), font);
        p.setPenColor(TRColor(0, 0, 0));
        // A 3 x 3 rectangle at the origin covers columns and rows 0 to 2; the white cells at 3
        // show that the right and bottom edges are exclusive.
        p.outlineRect(TRRect(0, 0, 3, 3));
    }
    EXPECT_ART(s.picture(), 0, 0,
               (std::vector<std::string>{
                   "###..",
                   "#.#..",
                   "###..",
                   ".....",
               }),
               (std::map<char, uint32_t>{{'#', kBlack}, {'.', kWhite}}));
}

// One way to draw the bevel and the full 6 x 6 picture expected from it. The 4 x 4 bevel sits at
// (1, 1), so a pixel of ground on every side exposes drawing outside the rectangle.
struct BevelCase {
    const char* what;
    bool raised;
    std::vector<std::string> art;
};

// L is palette 1 (the light edge), D palette 2 (the dark edge). The top-right corner goes
// with the right column, the bottom-left one with the left column.
const BevelCase kBevels[] = {
    {"raised",
     true,
     {
         "......",
         ".LLLD.",
         ".L..D.",
         ".L..D.",
         ".LDDD.",
         "......",
     }},
    {"sunken",
     false,
     {
         "......",
         ".DDDL.",
         ".D..L.",
         ".D..L.",
         ".DLLL.",
         "......",
     }},
};

TEST_F(PainterTest, BevelCorners) {
    for (const BevelCase& c : kBevels) {
        SCOPED_TRACE(c.what);
        Surface s(6, 6, kGround);
        {
            TRPainter p(&palette, s.dc(), font);
            p.drawBevel(TRRect(1, 1, 4, 4), c.raised);
        }
        EXPECT_ART(s.picture(), 0, 0, c.art,
                   (std::map<char, uint32_t>{{'L', kWhite}, {'D', kDarkGrey}, {'.', kGround}}));
    }
}

TEST_F(PainterTest, RaisedBevelIsTheRaisedOne) {
    Surface a(6, 6, kGround), b(6, 6, kGround);
    {
        TRPainter p(&palette, a.dc(), font);
        p.drawRaisedBevel(TRRect(1, 1, 4, 4));
        TRPainter q(&palette, b.dc(), font);
        // The overload with explicit colours takes the light edge first and the dark one second;
        // 255 and 64 per channel are the same colours as kWhite and kDarkGrey.
        q.drawBevel(TRRect(1, 1, 4, 4), TRColor(255, 255, 255), TRColor(64, 64, 64));
    }
    EXPECT_EQ(a.picture(), b.picture());
}

TEST_F(PainterTest, FrameUsesPaletteNineOrTheGivenColour) {
    Surface s(8, 4, kGround);
    {
        TRPainter p(&palette, s.dc(), font);
        p.drawFrame(TRRect(0, 0, 3, 3));
        // Starts at x 4, one column past the first frame's last pixel column and the gap after it,
        // so each frame can be read apart from the other. The surface's fourth row is not
        // compared.
        p.drawFrame(TRRect(4, 0, 3, 3), TRColor(0, 0, 0));
    }
    EXPECT_ART(s.picture(), 0, 0,
               (std::vector<std::string>{
                   "fff.kkk.",
                   "f.f.k.k.",
                   "fff.kkk.",
               }),
               (std::map<char, uint32_t>{{'f', kFrameBlue}, {'k', kBlack}, {'.', kGround}}));
}

TEST_F(PainterTest, WithoutAStoreThePaletteFiguresDrawNothing) {
    Surface s(16, 16, kGround);
    {
        // Without a palette a colour role has no colour to resolve to. The calls below must then
        // leave the surface untouched rather than fall back to some default.
        TRPainter p(nullptr, s.dc(), font);
        p.drawFrame(TRRect(0, 0, 8, 8));
        p.drawBevel(TRRect(0, 0, 8, 8), true);
        p.drawCheckMark(TRRect(0, 0, 12, 12), TRColorRole::Text);
        p.fillRect(TRRect(0, 0, 8, 8), TRColorRole::Face);
        p.drawLine(TRPoint(0, 0), TRPoint(10, 10), TRColorRole::Text);
    }
    EXPECT_EQ(s.picture(), Surface(16, 16, kGround).picture());
}

// The check mark is four lines; the same lines drawn with plain GDI calls give the
// expected picture at every size.
TEST_F(PainterTest, CheckMarkIsTheFourLines) {
    // A square, an offset rectangle with odd sides, and one wider than it is high. The odd sides
    // make the halving round down: 9 / 2 is 4 and 13 / 2 is 6.
    for (const TRRect& r : {TRRect(0, 0, 12, 12), TRRect(3, 2, 9, 13), TRRect(1, 1, 16, 10)}) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.width << "x" << r.height);
        Surface actual(20, 20, kWhite), expected(20, 20, kWhite);
        {
            TRPainter p(&palette, actual.dc(), font);
            p.drawCheckMark(r, TRColorRole::Text);
        }
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(expected.dc(), pen);
        const int x = r.x, y = r.y, w = r.width, h = r.height;
        // At 12 x 12 from the origin the first stroke runs (3, 6) to (6, 9) to (9, 1), and the
        // second is the same one pixel to the left: (2, 6) to (5, 9) to (8, 1). LineTo omits its
        // end point, but the foot is still drawn because the next line starts there.
        const int lines[4][4] = {
            {x + 3, y + h / 2, x + w / 2, y + h - 3},
            {x + w / 2, y + h - 3, x + w - 3, y + 1},
            {x + 2, y + h / 2, x + w / 2 - 1, y + h - 3},
            {x + w / 2 - 1, y + h - 3, x + w - 4, y + 1},
        };
        for (const auto& l : lines) {
            MoveToEx(expected.dc(), l[0], l[1], nullptr);
            LineTo(expected.dc(), l[2], l[3]);
        }
        // The pen has to be selected out first, because GDI does not delete a pen that is still
        // selected into a device context.
        SelectObject(expected.dc(), old);
        DeleteObject(pen);
        EXPECT_EQ(actual.picture(), expected.picture());
    }
}

TEST_F(PainterTest, CheckMarkAtTwelvePixels) {
    Surface s(12, 12, kWhite);
    {
        TRPainter p(&palette, s.dc(), font);
        p.drawCheckMark(TRRect(0, 0, 12, 12), TRColorRole::Text);
    }
    // Two strokes side by side, down from (2..3, 6) to the foot at (5..6, 9) and up to
    // (8..9, 2); LineTo leaves out the end points at y 1.
    EXPECT_ART(s.picture(), 0, 0,
               (std::vector<std::string>{
                   "............",
                   "............",
                   "........##..",
                   ".......##...",
                   ".......##...",
                   "......##....",
                   "..##..##....",
                   "...##.##....",
                   "....###.....",
                   ".....##.....",
                   "............",
                   "............",
               }),
               (std::map<char, uint32_t>{{'#', kBlack}, {'.', kWhite}}));
}

TEST_F(PainterTest, FillRectLeavesOutTheRightAndBottomEdgeAndFollowsTheOrigin) {
    Surface s(6, 6, kWhite);
    {
        TRPainter p(&palette, s.dc(), font);
        p.fillRect(TRRect(0, 0, 2, 2), TRColor(0, 0, 0));
        // The offset applies to later figures only: the first square stays at 0 to 1, while the
        // same rectangle drawn now lands at 3 to 4 on both axes.
        p.offsetOrigin(TRPoint(3, 3));
        p.fillRect(TRRect(0, 0, 2, 2), TRColorRole::Shadow);
        EXPECT_EQ(p.origin(), TRPoint(3, 3));
    }
    EXPECT_ART(s.picture(), 0, 0,
               (std::vector<std::string>{
                   "##....",
                   "##....",
                   "......",
                   "...DD.",
                   "...DD.",
                   "......",
               }),
               (std::map<char, uint32_t>{{'#', kBlack}, {'D', kDarkGrey}, {'.', kWhite}}));
}

TEST_F(PainterTest, FillRectDoesNotDisturbTheSelectedBrush) {
    Surface s(4, 4);
    TRPainter p(&palette, s.dc(), font);
    HBRUSH mine = CreateSolidBrush(RGB(1, 2, 3));
    // The brush passes to the painter here, so the test does not delete it.
    // APainterWithoutADeviceContextLeavesNothing depends on the same hand-over.
    p.setBrush(mine);
    p.fillRect(TRRect(0, 0, 2, 2), TRColor(9, 9, 9));
    // fillRect needs a brush of another colour for its work; the one selected through setBrush
    // must still be current afterwards.
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), mine);
}

TEST_F(PainterTest, LinesLeaveOutTheirEndPointAndMoveWithTheOrigin) {
    Surface s(8, 3, kWhite);
    {
        TRPainter p(&palette, s.dc(), font);
        // From x 0 to x 4 gives four pixels, 0 to 3. The second line has length 3 and moves with
        // the origin, so it covers x 2 to 4 on row 2.
        p.drawLine(0, 0, 4, 0, TRColor(0, 0, 0));
        p.offsetOrigin(TRPoint(2, 2));
        p.drawLine(TRPoint(0, 0), TRPoint(3, 0), TRColorRole::Shadow);
    }
    EXPECT_ART(s.picture(), 0, 0,
               (std::vector<std::string>{
                   "####....",
                   "........",
                   "..DDD...",
               }),
               (std::map<char, uint32_t>{{'#', kBlack}, {'D', kDarkGrey}, {'.', kWhite}}));
}

TEST_F(PainterTest, FilledPolygonInsideAndOutline) {
    Surface s(12, 12, kWhite);
    const TRPoint triangle[] = {{1, 1}, {10, 1}, {1, 10}};
    {
        TRPainter p(&palette, s.dc(), font);
        // A zero offset must change nothing; the pixels checked below are at the triangle's
        // unshifted coordinates.
        p.offsetOrigin(TRPoint(0, 0));
        p.drawPolygon(triangle, 3, TRColor(0, 0, 0), true);
        // A null point array and, in the next call, a count of zero must both be tolerated. The
        // pixels checked below come from the first call alone.
        p.drawPolygon(nullptr, 3, TRColor(0, 0, 0), true);
        p.drawPolygon(triangle, 0, TRColor(0, 0, 0), false);
    }
    const host::Picture pic = s.picture();
    // The hypotenuse joins (10, 1) and (1, 10), where x + y is 11. The point (3, 3) sums to 6 and
    // lies inside, (9, 9) sums to 18 and lies beyond it.
    EXPECT_EQ(pic.at(3, 3), kBlack) << "filled";
    EXPECT_EQ(pic.at(1, 1), kBlack) << "outlined";
    EXPECT_EQ(pic.at(9, 9), kWhite) << "outside the hypotenuse";
}

TEST_F(PainterTest, OpenPolylineAndCircles) {
    Surface s(24, 12, kWhite);
    const TRPoint corner[] = {{0, 0}, {4, 0}, {4, 4}};
    {
        TRPainter p(&palette, s.dc(), font);
        // The last argument chooses between a filled, closed polygon and an open line through the
        // points.
        p.drawPolygon(corner, 3, TRColor(0, 0, 0), false);
        p.setPenColor(TRColor(0, 0, 0));
        p.fillCircle(10, 5, 4, TRColor(64, 64, 64));
        p.drawCircle(19, 5, 4);
    }
    const host::Picture pic = s.picture();
    EXPECT_EQ(pic.at(2, 0), kBlack);
    EXPECT_EQ(pic.at(4, 2), kBlack);
    // A closing line from (4, 4) back to (0, 0) would pass through this pixel too, so white also
    // shows that the figure was left open.
    EXPECT_EQ(pic.at(2, 2), kWhite) << "a polyline is not filled";
    EXPECT_EQ(pic.at(10, 5), kDarkGrey) << "the disc is filled";
    EXPECT_EQ(pic.at(19, 5), kWhite) << "the circle is only an outline";
    // Centre 19 less radius 4 is x 15. The disc around x 10 reaches only to 14, so this pixel
    // belongs to the outline.
    EXPECT_EQ(pic.at(15, 5), kBlack) << "its left-most point";
}

TEST(TRPainterFormat, TextFlagsTable) {
    struct Row {
        // Plain integers rather than the enum types, so that rows can carry values with no
        // enumerator, such as 7 and -1. Top and left add no flag of their own, because DT_TOP and
        // DT_LEFT are zero.
        int vAlign, hAlign;
        bool wordBreak, ellipsis;
        UINT flags;
    };
    // The alignments as numbers: 0 bottom, 1 centre, 2 top; 0 left, 1 centre, 2 right.
    const Row rows[] = {
        {0, 0, false, false, DT_NOCLIP | DT_SINGLELINE | DT_BOTTOM},
        {1, 1, false, true, DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS},
        {2, 0, false, true, DT_NOCLIP | DT_SINGLELINE | DT_END_ELLIPSIS},
        {2, 2, false, false, DT_NOCLIP | DT_SINGLELINE | DT_RIGHT},
        // Word breaking drops the vertical alignment, which needs a single line.
        {1, 1, true, false, DT_NOCLIP | DT_WORDBREAK | DT_CENTER},
        {0, 2, true, true, DT_NOCLIP | DT_WORDBREAK | DT_RIGHT | DT_END_ELLIPSIS},
        // Unknown alignments add nothing.
        {7, -1, false, false, DT_NOCLIP | DT_SINGLELINE},
        {-1, 3, true, false, DT_NOCLIP | DT_WORDBREAK},
    };
    // The whole flag word is compared, so a flag too many fails just as a missing one does.
    for (const Row& r : rows)
        EXPECT_EQ(
            TRPainter::textFormat(static_cast<TRVerticalAlign>(r.vAlign),
                                  static_cast<TRHorizontalAlign>(r.hAlign),
                                  r.wordBreak ? TRTextWrap::WordBreak : TRTextWrap::SingleLine,
                                  r.ellipsis ? TREllipsis::End : TREllipsis::None),
            r.flags)
            << r.vAlign << " " << r.hAlign << " " << r.wordBreak << " " << r.ellipsis;
}

// The box of pixels text drew into (its cells are filled with the back colour).
struct Box {
    // Starts inside out: any real pixel lowers left and top and raises right and bottom. If
    // nothing was drawn, right stays at -1, which is how a blank picture is recognised.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right and bottom exclusive
};

// Grows the box over every pixel that differs from the ground. A single such pixel at (4, 7) gives
// left 4, top 7, right 5 and bottom 8.
Box inkBox(const host::Picture& pic, uint32_t ground) {
    Box b;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (pic.at(x, y) != ground) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

// A combination of alignment and wrapping, with the place the text must take on each axis.
struct AlignCase {
    const char* what;
    TRVerticalAlign vAlign;
    TRHorizontalAlign hAlign;
    TRTextWrap wrap;
    // Where the ink must sit in the 60 x 30 box at (10, 10): 0 at the start, 1 centred,
    // 2 at the end, for each axis.
    int expectedX, expectedY;
};

// The word-break rows ask for centre and bottom but expect 0 vertically, since vertical alignment
// works only on a single line; the horizontal alignment still counts.
const AlignCase kAlignments[] = {
    {"top left", TRVerticalAlign::Top, TRHorizontalAlign::Left, TRTextWrap::SingleLine, 0, 0},
    {"centred", TRVerticalAlign::Center, TRHorizontalAlign::Center, TRTextWrap::SingleLine, 1, 1},
    {"bottom right", TRVerticalAlign::Bottom, TRHorizontalAlign::Right, TRTextWrap::SingleLine, 2,
     2},
    {"word break ignores the vertical centring", TRVerticalAlign::Center, TRHorizontalAlign::Left,
     TRTextWrap::WordBreak, 0, 0},
    {"word break keeps the horizontal centring", TRVerticalAlign::Bottom, TRHorizontalAlign::Center,
     TRTextWrap::WordBreak, 1, 0},
};

TEST_F(PainterTest, TextAlignment) {
    const TRRect box(10, 10, 60, 30);
    for (const AlignCase& c : kAlignments) {
        SCOPED_TRACE(c.what);
        // Larger than the box on all sides, so text placed outside it still shows up and is
        // measured.
        Surface s(80, 50, kWhite);
        {
            TRPainter p(&palette, s.dc(), font);
            // A red background makes the whole text cell count as ink. Measured by the black
            // strokes alone, the blank margins around the letters would spoil the exact
            // comparisons with the box edges.
            p.setBackColor(TRColor(255, 0, 0));
            p.setTextColor(TRColor(0, 0, 0));
            p.drawText(box, "Mix", c.vAlign, c.hAlign, c.wrap, TREllipsis::None);
        }
        const Box ink = inkBox(s.picture(), kWhite);
        // Stops here on a blank picture, because the gaps worked out from an inside-out box would
        // mean nothing.
        ASSERT_GE(ink.right, 0) << "nothing drawn";
        const int leftGap = ink.left - box.x, rightGap = box.right() - ink.right;
        const int topGap = ink.top - box.y, bottomGap = box.bottom() - ink.bottom;
        switch (c.expectedX) {
        case 0:
            EXPECT_EQ(leftGap, 0);
            break;
        case 1:
            // An odd remainder cannot be split evenly: text 21 pixels wide in a box of 60 leaves
            // 39, so the gaps are 19 and 20. One pixel of difference is therefore accepted, here
            // and vertically.
            EXPECT_LE(std::abs(leftGap - rightGap), 1) << leftGap << " " << rightGap;
            break;
        default:
            EXPECT_EQ(rightGap, 0);
            break;
        }
        switch (c.expectedY) {
        case 0:
            EXPECT_EQ(topGap, 0);
            break;
        case 1:
            EXPECT_LE(std::abs(topGap - bottomGap), 1) << topGap << " " << bottomGap;
            break;
        default:
            EXPECT_EQ(bottomGap, 0);
            break;
        }
    }
}

TEST_F(PainterTest, TextIsNotClippedToItsRectangle) {
    Surface s(60, 20, kWhite);
    {
        TRPainter p(&palette, s.dc(), font);
        p.drawText(TRRect(2, 2, 4, 4), "Output", TRVerticalAlign::Top, TRHorizontalAlign::Left,
                   TRTextWrap::SingleLine, TREllipsis::None);
    }
    // The box ends at 2 + 4 = 6, so ink beyond that shows that the text ran on past its rectangle.
    EXPECT_GT(inkBox(s.picture(), kWhite).right, 6);
}

TEST_F(PainterTest, TextMeasures) {
    Surface s(4, 4);
    TRPainter p(&palette, s.dc(), font);
    // Only the order of the widths is compared, as exact values depend on the font that gets
    // selected. Empty and null strings, by contrast, must measure exactly 0.
    EXPECT_GT(p.textWidth("Mute"), p.textWidth("M"));
    EXPECT_EQ(p.textWidth(""), 0);
    EXPECT_EQ(p.textWidth(nullptr), 0);
    EXPECT_GT(p.textHeight("M"), 0);
    EXPECT_EQ(p.textHeight(nullptr), 0);
    p.drawText(TRRect(0, 0, 4, 4), nullptr, TRVerticalAlign::Center, TRHorizontalAlign::Center,
               TRTextWrap::SingleLine, TREllipsis::End); // nothing, and no crash
}

TEST_F(PainterTest, TheFontIsCreatedFromItsDescription) {
    Surface s(4, 4);
    TRFont italic;
    italic.setFaceName("Arial");
    italic.setHeight(12);
    italic.setBold(false);
    italic.setItalic(true);
    italic.setUnderline(true);
    // Built with the fixture's default font, so the first readings below describe that one; the
    // Arial font takes over only at selectFont.
    TRPainter p(&palette, s.dc(), font);
    LOGFONTA lf{};
    ASSERT_GT(GetObjectA(GetCurrentObject(s.dc(), OBJ_FONT), sizeof lf, &lf), 0);
    // The description's height of 8 arrives negated. In a LOGFONT a negative height asks for that
    // character height, while a positive one would mean the height of the whole cell.
    EXPECT_EQ(lf.lfHeight, -8);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    p.selectFont(italic);
    ASSERT_GT(GetObjectA(GetCurrentObject(s.dc(), OBJ_FONT), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_FALSE(lf.lfStrikeOut);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
}

TEST(TRFontTest, DefaultsAndCopies) {
    TRFont f;
    EXPECT_STREQ(f.faceName(), "MS Sans Serif");
    EXPECT_EQ(f.height(), 8);
    EXPECT_TRUE(f.bold());
    // Joined with || so that a single one of the three set by default is enough to fail.
    EXPECT_FALSE(f.italic() || f.underline() || f.strikeout());
    f.setStrikeout(true);
    f.setFaceName("Courier");
    // Copy construction and assignment are separate paths, so both are tried. h starts with the
    // default name and no strikeout, which the assignment has to overwrite.
    TRFont g(f);
    TRFont h;
    h = f;
    for (const TRFont* copy : {&g, &h}) {
        EXPECT_STREQ(copy->faceName(), "Courier");
        EXPECT_TRUE(copy->strikeout());
    }
}

// GDI bookkeeping.

class PainterObjects : public PainterTest {
protected:
    void SetUp() override {
        before = host::gdiCounts();
        leaks_.start();
    }
    // Runs after the test body's locals are gone, so surfaces and painters have already released
    // their objects when the guard looks.
    void TearDown() override { leaks_.expectNothingLeft(); }
    // Taken before the test makes a surface. Tests that compare counts while a surface exists take
    // a count of their own after creating it.
    host::GdiCounts before;

private:
    testsupport::LeakGuard leaks_;
};

TEST_F(PainterObjects, TheDeviceContextGetsItsOwnObjectsBack) {
    Surface s(8, 8);
    const host::GdiCounts start = host::gdiCounts();
    // The handles themselves are kept, because equal counts alone would not show that the original
    // objects were selected again.
    HGDIOBJ pen = GetCurrentObject(s.dc(), OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(s.dc(), OBJ_BRUSH);
    HGDIOBJ fontObject = GetCurrentObject(s.dc(), OBJ_FONT);
    {
        TRPainter p(&palette, s.dc(), font);
        p.setPenColor(TRColor(1, 1, 1));
        p.fillCircle(4, 4, 2, TRColor(2, 2, 2));
        p.selectFont(font);
        // Checked while the painter is alive: without a real change of pen and brush, the
        // restoring checked after the scope would prove nothing.
        EXPECT_NE(GetCurrentObject(s.dc(), OBJ_PEN), pen);
        EXPECT_NE(GetCurrentObject(s.dc(), OBJ_BRUSH), brush);
    }
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_FONT), fontObject);
    EXPECT_EQ(host::gdiCounts(), start);
}

TEST_F(PainterObjects, APainterThatNeverSelectedABrushLeavesTheBrushAlone) {
    Surface s(8, 8);
    HBRUSH own = CreateSolidBrush(RGB(5, 5, 5));
    HGDIOBJ previous = SelectObject(s.dc(), own);
    {
        TRPainter p(&palette, s.dc(), font);
        p.setPenColor(TRColor(1, 1, 1));
        // A null brush must not count as a selection. If it did, the painter would have something
        // to undo at the end and might replace or delete the brush that was there before it.
        p.setBrush(nullptr);
        p.fillRect(TRRect(0, 0, 4, 4), TRColor(3, 3, 3));
    }
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), own);
    // GetObjectType returns 0 for a handle that no longer exists, so this tells a live brush from
    // a stale handle that merely still compares equal.
    EXPECT_EQ(GetObjectType(own), static_cast<DWORD>(OBJ_BRUSH)) << "not deleted";
    // The device context must let go of the brush before it can be deleted, and TearDown would
    // report it if it were left behind.
    SelectObject(s.dc(), previous);
    DeleteObject(own);
}

TEST_F(PainterObjects, EachReplacedObjectIsDeletedAtOnce) {
    Surface s(8, 8);
    const host::GdiCounts start = host::gdiCounts();
    // On the heap so that the test decides when the destructor runs and can count the objects
    // right after it.
    TRPainter* p = new TRPainter(&palette, s.dc(), font);
    EXPECT_EQ(host::gdiCounts().fonts, start.fonts + 1);
    p->setPenColor(TRColor(1, 1, 1));
    EXPECT_EQ(host::gdiCounts().pens, start.pens + 1);
    p->setPenColor(TRColor(2, 2, 2)); // the first pen goes now
    EXPECT_EQ(host::gdiCounts().pens, start.pens + 1);
    // Repeats the figures that need pens, brushes and fonts. One object left behind per round
    // would put a count 50 too high, far from the single one allowed below.
    for (int i = 0; i < 50; ++i) {
        p->drawBevel(TRRect(0, 0, 6, 6), i % 2 == 0);
        // The temporary vector lives until the end of the full statement, so the pointer from
        // data() is valid throughout the call.
        p->drawPolygon(std::vector<TRPoint>{{0, 0}, {5, 0}, {0, 5}}.data(), 3, TRColor(4, 4, 4),
                       true);
        p->fillCircle(3, 3, 2, TRColor(5, 5, 5));
        p->fillRect(TRRect(0, 0, 3, 3), TRColorRole::DisabledText);
        p->selectFont(font);
    }
    const host::GdiCounts during = host::gdiCounts();
    // One of each kind remains because the latest pen, brush and font stay with the painter until
    // they are replaced or it is destroyed.
    EXPECT_EQ(during.pens, start.pens + 1);
    EXPECT_EQ(during.brushes, start.brushes + 1);
    EXPECT_EQ(during.fonts, start.fonts + 1);
    delete p; // the second pen goes now
    EXPECT_EQ(host::gdiCounts(), start);
}

// A painter on no device context must not strand what it creates: nothing can take the
// objects, so nothing may be left of them.
TEST_F(PainterObjects, APainterWithoutADeviceContextLeavesNothing) {
    TRPainter p(&palette, nullptr, font);
    p.setPenColor(TRColor(1, 1, 1));
    // The brush has no device context to go into, yet the painter has taken it over and so has to
    // delete it itself.
    p.setBrush(CreateSolidBrush(RGB(1, 1, 1)));
    p.fillCircle(1, 1, 1, TRColor(1, 1, 1));
    p.fillRect(TRRect(0, 0, 1, 1), TRColor(1, 1, 1));
    p.drawImage(nullptr, TRRect(0, 0, 1, 1));
    p.drawText(TRRect(0, 0, 9, 9), "x", TRVerticalAlign::Center, TRHorizontalAlign::Center,
               TRTextWrap::SingleLine, TREllipsis::None);
    // Counted while the painter still exists, so its destructor cannot be what cleans up: each
    // object must be gone by the time its call returns. No surface is made here, which is why the
    // fixture's own count serves.
    EXPECT_EQ(host::gdiCounts().total(), before.total());
}

} // namespace

// ---- at other DPIs ----

namespace scaled {

struct ScaleCase {
    unsigned dpi;
    int line; // pixels of a line one unit wide: round(dpi / 96)
};

// The ratios are 1.25, 1.5 and 2, so the line width is once rounded down, once rounded up from a
// half and once exact.
const ScaleCase kScales[] = {{120, 1}, {144, 2}, {192, 2}};

// Runs each test once for every entry of kScales, with the painter told the DPI and the expected
// pixels worked out by at().
class ScaledPainterTest : public ::testing::TestWithParam<ScaleCase> {
protected:
    TRResourceStore store; // the default colour table
    TRPalette palette{store};
    TRFont font;
    // Where unit u starts: round(u * dpi / 96).
    int at(int u) const { return (u * int(GetParam().dpi) + 48) / 96; }
};

// Rectangles side by side meet without a gap or an overlap, at whole pixels.
TEST_P(ScaledPainterTest, RectanglesMeetEdgeToEdge) {
    Surface s(60, 20, kGround);
    {
        TRPainter p(&palette, s.dc(), font, GetParam().dpi);
        // At 120 DPI the edges 0, 3, 6, 9, 12 and 15 fall on pixels 0, 4, 8, 11, 15 and 19. The
        // rectangles are then 4, 4, 3, 4 and 4 pixels wide, so scaling one fixed width would leave
        // gaps or overlaps.
        for (int i = 0; i < 5; ++i)
            p.fillRect(TRRect(i * 3, 0, 3, 4), i % 2 ? TRColor(255, 255, 255) : TRColor(0, 0, 0));
    }
    const host::Picture pic = s.picture();
    for (int i = 0; i < 5; ++i)
        for (int x = at(i * 3); x < at(i * 3 + 3); ++x)
            EXPECT_EQ(pic.at(x, 0), i % 2 ? kWhite : kBlack) << "x " << x;
    EXPECT_EQ(pic.at(at(15), 0), kGround) << "the last rectangle ends at its edge";
    EXPECT_EQ(pic.at(0, at(4)), kGround);
    // The last row still inside; with the check before it, this fixes the bottom edge to the exact
    // pixel.
    EXPECT_EQ(pic.at(0, at(4) - 1), kBlack);
}

// A raised bevel: each edge a line width thick on the inside of the rectangle's device
// edges, the corners owned as at 96 DPI (top-right with the right column, bottom-left with
// the left one).
TEST_P(ScaledPainterTest, BevelEdgesAreWholeLinesInsideTheRectangle) {
    const uint32_t light = 0xFFFFFF, dark = 0x404040;
    const int t = GetParam().line;
    Surface s(60, 60, kGround);
    {
        TRPainter p(&palette, s.dc(), font, GetParam().dpi);
        // These are the components of kGround, so the fill blends into the surface and any pixel
        // of another colour has to come from the bevel.
        p.fillRect(TRRect(2, 2, 12, 10), TRColor(0x12, 0x34, 0x56));
        p.drawBevel(TRRect(2, 2, 12, 10), true);
    }
    const host::Picture pic = s.picture();
    // Right and bottom are converted as positions, 2 + 12 and 2 + 10, not as scaled sizes. At 120
    // DPI the top is 3 and the bottom 15, a height of 12, whereas scaling the height of 10 by
    // itself would give 13.
    const int left = at(2), top = at(2), right = at(14), bottom = at(12);
    for (int k = 0; k < t; ++k) {
        // Sampling 3 pixels along the edge stays clear of the corner, as an edge is at most 2
        // pixels thick; the corners have checks of their own.
        EXPECT_EQ(pic.at(left + k, top + 3), light) << "left column " << k;
        EXPECT_EQ(pic.at(left + 3, top + k), light) << "top row " << k;
        EXPECT_EQ(pic.at(right - 1 - k, top + 3), dark) << "right column " << k;
        EXPECT_EQ(pic.at(left + 3, bottom - 1 - k), dark) << "bottom row " << k;
        // The right column owns the whole corner, so all of its t columns must be dark right up to
        // the top row, where the light edge ends.
        EXPECT_EQ(pic.at(right - 1 - k, top), dark) << "the top-right corner";
        EXPECT_EQ(pic.at(left, bottom - 1 - k), light) << "the bottom-left corner";
    }
    EXPECT_EQ(pic.at(left + t, top + t), kGround) << "inside the edges";
    EXPECT_EQ(pic.at(right, top + 3), kGround) << "nothing past the right edge";
    EXPECT_EQ(pic.at(left + 3, bottom), kGround) << "nothing past the bottom edge";
}

// A line along an axis covers the unit pixels it runs over, its end left out, a line width
// thick.
TEST_P(ScaledPainterTest, LinesAreALineWidthThickAndLeaveOutTheirEnd) {
    const int t = GetParam().line;
    Surface s(60, 60, kGround);
    {
        TRPainter p(&palette, s.dc(), font, GetParam().dpi);
        p.drawLine(2, 5, 12, 5, TRColor(0, 0, 0));
        p.drawLine(20, 2, 20, 12, TRColor(255, 255, 255));
    }
    const host::Picture pic = s.picture();
    // The thickness grows downwards for the horizontal line and to the right for the vertical one.
    // At 144 DPI unit 5 starts at pixel 8, so the horizontal line fills rows 8 and 9.
    for (int k = 0; k < t; ++k) {
        EXPECT_EQ(pic.at(at(2), at(5) + k), kBlack);
        EXPECT_EQ(pic.at(at(12) - 1, at(5) + k), kBlack);
        EXPECT_EQ(pic.at(at(20) + k, at(12) - 1), kWhite);
    }
    // At 144 DPI unit 12 starts at pixel 18: pixel 17 is the last one drawn and 18 must still show
    // the ground.
    EXPECT_EQ(pic.at(at(12), at(5)), kGround) << "the end point is left out";
    EXPECT_EQ(pic.at(at(2), at(5) + t), kGround) << "no thicker than a line width";
    EXPECT_EQ(pic.at(at(20), at(12)), kGround);
}

// The lambda names the runs At120, At144 and At192, so a failure shows its DPI instead of a
// position in the table.
INSTANTIATE_TEST_SUITE_P(Dpis, ScaledPainterTest, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return "At" + std::to_string(info.param.dpi); });

} // namespace scaled
