// The built-in face and DrawTextA: metrics, extents, alignment, the opaque text cell,
// clipping, ellipsis, word breaking and mnemonic prefixes.
#include "GdiFixture.h"

#include "platform/host/font.h"

using namespace gditest;

namespace {

// Draws short strings on small white canvases and checks the result by counting coloured pixels,
// comparing whole pictures or reading back extents. Tests that need the broken or shortened lines
// themselves call the layout function directly, without a device context. Expected positions and
// widths are mostly built from measured extents, so they depend on whichever font is selected in
// the context at that moment. A font from the helper belongs to the test, which has to select it
// out before deleting it.
class GdiTextTest : public GdiTest {
protected:
    // The font the toolkit's painter asks for.
    HFONT makeFont(bool bold = true) {
        // The negative height asks for the size of the characters rather than of the cell; -8
        // gives the 9-pixel cell that the tests expect.
        return CreateFontA(-8, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           0, 0, "MS Sans Serif");
    }
    // Measures with the font selected in dc at the time of the call, so select the font first. The
    // size starts at zero, so a refused call reads as width 0.
    int extent(HDC dc, const char* s) {
        SIZE size{};
        GetTextExtentPoint32A(dc, s, int(std::strlen(s)), &size);
        return size.cx;
    }
};

TEST_F(GdiTextTest, EveryPrintableCharacterHasItsOwnInkAndOtherBytesTheBox) {
    // 33 to 126 is printable ASCII without the space, which is checked separately below because it
    // must leave no ink.
    for (int c = 33; c < 127; ++c) {
        Canvas canvas(16, 12);
        SetBkMode(canvas.dc(), TRANSPARENT);
        char s[2] = {char(c), 0};
        TextOutA(canvas.dc(), 1, 1, s, 1);
        EXPECT_GT(canvas.count(kBlack), 0) << "'" << char(c) << "' draws nothing";
    }
    // One byte above the printable range and one below it; whole pictures are compared, so the
    // shape and its position must both match.
    Canvas a(16, 12), b(16, 12);
    TextOutA(a.dc(), 1, 1, "\x80", 1);
    TextOutA(b.dc(), 1, 1, "\x01", 1);
    EXPECT_EQ(a.picture(), b.picture()) << "unknown bytes share the replacement box";
    Canvas space(16, 12);
    SetBkMode(space.dc(), TRANSPARENT);
    TextOutA(space.dc(), 1, 1, " ", 1);
    EXPECT_EQ(space.count(kBlack), 0);
}

TEST_F(GdiTextTest, DistinctCharactersLookDistinct) {
    // A face where two letters share a drawing would make labels ambiguous.
    std::map<std::string, char> seen;
    // The picture is the map key, so emplace fails when an earlier character already produced the
    // same pixels, and the entry it returns names that character for the message.
    for (int c = 33; c < 127; ++c) {
        Canvas canvas(16, 12);
        char s[2] = {char(c), 0};
        TextOutA(canvas.dc(), 1, 1, s, 1);
        auto [it, inserted] = seen.emplace(canvas.picture(), char(c));
        EXPECT_TRUE(inserted) << "'" << char(c) << "' looks like '" << it->second << "'";
    }
}

TEST_F(GdiTextTest, MetricsAndExtentsFollowTheFaceAndWeight) {
    Canvas c(10, 10);
    HFONT regular = makeFont(false);
    HFONT bold = makeFont(true);
    // The original font is kept so that it can go back before the two fonts are deleted; GDI does
    // not free an object that is still selected in a context.
    HGDIOBJ old = SelectObject(c.dc(), regular);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 9);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    int regularWidth = extent(c.dc(), "Volume 100%");
    SelectObject(c.dc(), bold);
    GetTextMetricsA(c.dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // The string has 11 characters, counting the space, so bold is exactly 11 pixels wider than
    // regular.
    EXPECT_EQ(extent(c.dc(), "Volume 100%"), regularWidth + 11) << "bold adds a pixel a character";
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc(), "Ab", 2, &s));
    EXPECT_EQ(s.cx, host::font::width("Ab", 2, true));
    EXPECT_EQ(s.cy, 9);
    // A count of 0 succeeds and must overwrite the size left by the previous call, height
    // included, whereas the null string and the negative count below make the call fail.
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc(), "Ab", 0, &s));
    EXPECT_EQ(s.cx, 0);
    EXPECT_EQ(s.cy, 0) << "an empty string measures nothing";
    EXPECT_FALSE(GetTextExtentPoint32A(c.dc(), nullptr, 3, &s));
    EXPECT_FALSE(GetTextExtentPoint32A(c.dc(), "Ab", -1, &s));
    SelectObject(c.dc(), old);
    DeleteObject(regular);
    DeleteObject(bold);
}

TEST_F(GdiTextTest, AnyFaceNameDrawsTheSameFace) {
    Canvas a(40, 12), b(40, 12);
    HFONT f1 = CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    HFONT f2 = CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Comic Whatever");
    SelectObject(a.dc(), f1);
    SelectObject(b.dc(), f2);
    TextOutA(a.dc(), 0, 0, "Same", 4);
    TextOutA(b.dc(), 0, 0, "Same", 4);
    EXPECT_EQ(a.picture(), b.picture());
    // Selecting the stock font releases f1 and f2 from the contexts, so the deletions below can
    // take effect.
    SelectObject(a.dc(), GetStockObject(SYSTEM_FONT));
    SelectObject(b.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(f1);
    DeleteObject(f2);
}

// A height above the face's own grows every pixel of the 8-pixel drawing into a block of
// whole pixels: nothing blends, and the extents grow by the same factor, rounded.
TEST_F(GdiTextTest, TallerHeightsGrowTheFaceInWholePixels) {
    struct Case {
        int height;
        int cell;
    };
    // The cell is 9 * height / 8, rounded to the nearest pixel: 10 gives 11.25 and so 11, 12 gives
    // 13.5 and so 14, 16 gives exactly 18.
    const Case cases[] = {{-8, 9}, {-10, 11}, {-12, 14}, {-16, 18}};
    Canvas base(80, 24);
    HFONT small = makeFont();
    HGDIOBJ old = SelectObject(base.dc(), small);
    const int baseWidth = extent(base.dc(), "Mute");
    for (const Case& c : cases) {
        Canvas canvas(80, 24);
        HFONT font = CreateFontA(c.height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 "MS Sans Serif");
        HGDIOBJ previous = SelectObject(canvas.dc(), font);
        SIZE size{};
        GetTextExtentPoint32A(canvas.dc(), "Mute", 4, &size);
        EXPECT_EQ(size.cy, c.cell) << c.height;
        // This is width * height / 8 in integers, with halves rounded up. A base width of 21 at
        // height -10 gives (21 * 10 * 2 + 8) / 16 = 26, from 26.25.
        EXPECT_EQ(size.cx, (baseWidth * -c.height * 2 + 8) / 16) << c.height;
        SetBkMode(canvas.dc(), TRANSPARENT);
        TextOutA(canvas.dc(), 0, 0, "Mute", 4);
        // Black and white together must account for all 1920 pixels; a single grey one at a glyph
        // edge would make the sum fall short.
        EXPECT_EQ(canvas.count(kBlack) + canvas.count(kWhite), 80 * 24)
            << c.height << ": a blended pixel";
        SelectObject(canvas.dc(), previous);
        DeleteObject(font);
    }
    SelectObject(base.dc(), old);
    DeleteObject(small);
}

// One set of flags with the expected top left corner; the opposite corner follows from the
// measured width and the 9-pixel height.
struct AlignCase {
    const char* name;
    UINT format;
    int x; // expected left of the cell, from the rectangle (2, 3, 52, 24) and the width
    int y;
};

TEST_F(GdiTextTest, DrawTextPlacesTheCellByItsAlignmentFlags) {
    HFONT font = makeFont();
    const RECT rect{2, 3, 52, 24}; // 50 wide, 21 high
    // This canvas serves to measure the text, because the table below needs the width before
    // anything is drawn.
    Canvas probe(4, 4);
    HGDIOBJ o = SelectObject(probe.dc(), font);
    const int w = extent(probe.dc(), "Mix");
    SelectObject(probe.dc(), o);
    // Vertical centring gives 3 + (21 - 9 + 1) / 2 = 9 and bottom alignment gives 24 - 9 = 15. In
    // the last two rows DT_SINGLELINE is absent, so the vertical flag has no effect and the text
    // stays at the top, y = 3.
    const AlignCase cases[] = {
        {"top left", DT_SINGLELINE, 2, 3},
        {"centre", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 2 + (50 - w) / 2, 3 + (21 - 9 + 1) / 2},
        {"right bottom", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 52 - w, 24 - 9},
        {"vertical centre needs a single line", DT_WORDBREAK | DT_VCENTER | DT_CENTER,
         2 + (50 - w) / 2, 3},
        {"bottom needs a single line", DT_BOTTOM, 2, 3},
    };
    for (const AlignCase& a : cases) {
        SCOPED_TRACE(a.name);
        Canvas c(60, 30);
        HGDIOBJ old = SelectObject(c.dc(), font);
        // Green cells and red ink can be told apart from each other and from the white canvas.
        SetBkColor(c.dc(), RGB(0, 255, 0));
        SetTextColor(c.dc(), RGB(255, 0, 0));
        RECT r = rect;
        int h = DrawTextA(c.dc(), "Mix", -1, &r, a.format);
        RECT cell = c.bounds(kGreen);
        RECT ink = c.bounds(kRed);
        // The extremes of both colours are combined because a glyph may cover the edge of its
        // cell, where the green alone would stop short.
        EXPECT_EQ(std::min(cell.left, ink.left), a.x);
        EXPECT_EQ(std::min(cell.top, ink.top), a.y);
        EXPECT_EQ(std::max(cell.right, ink.right), a.x + w);
        EXPECT_EQ(std::max(cell.bottom, ink.bottom), a.y + 9);
        // With a vertical offset the return value runs from the top of the rectangle to the bottom
        // of the text: 9 + 9 - 3 = 15 when centred, 15 + 9 - 3 = 21 at the bottom. Otherwise it is
        // the line height, 9.
        bool offset = (a.format & DT_SINGLELINE) && (a.format & (DT_VCENTER | DT_BOTTOM));
        EXPECT_EQ(h, offset ? a.y + 9 - rect.top : 9);
        SelectObject(c.dc(), old);
    }
    DeleteObject(font);
}

TEST_F(GdiTextTest, OpaqueTextFillsItsCellsTransparentTextOnlyInks) {
    Canvas opaque(40, 12), transparent(40, 12);
    for (Canvas* c : {&opaque, &transparent}) {
        SetBkColor(c->dc(), RGB(0, 255, 0));
        SetTextColor(c->dc(), RGB(255, 0, 0));
    }
    SetBkMode(transparent.dc(), TRANSPARENT);
    RECT r{1, 1, 39, 11};
    DrawTextA(opaque.dc(), "Hi!", -1, &r, DT_SINGLELINE);
    DrawTextA(transparent.dc(), "Hi!", -1, &r, DT_SINGLELINE);
    // An opaque line covers its full width times 9 rows, and a pixel in that block is either
    // background or ink. The rectangle is 10 rows high, so clipping takes nothing away.
    int cells = extent(opaque.dc(), "Hi!") * 9;
    EXPECT_EQ(opaque.count(kGreen) + opaque.count(kRed), cells);
    EXPECT_EQ(transparent.count(kGreen), 0);
    EXPECT_EQ(transparent.count(kRed), opaque.count(kRed));
}

TEST_F(GdiTextTest, TextIsClippedToItsRectangleUnlessNoClip) {
    Canvas clipped(80, 12), free(80, 12);
    SetBkColor(clipped.dc(), RGB(0, 255, 0));
    SetBkColor(free.dc(), RGB(0, 255, 0));
    // Only 10 pixels wide, far less than the text needs, so the two canvases differ in what lies
    // beyond x = 12.
    RECT r{2, 1, 12, 11};
    DrawTextA(clipped.dc(), "Clipped text", -1, &r, DT_SINGLELINE);
    RECT r2 = r;
    DrawTextA(free.dc(), "Clipped text", -1, &r2, DT_SINGLELINE | DT_NOCLIP);
    // The right bound is exclusive, so 12 still means the last green column is 11. It may be less,
    // because ink can cover the final columns.
    EXPECT_LE(clipped.bounds(kGreen).right, 12);
    EXPECT_EQ(free.bounds(kGreen).right, 2 + extent(free.dc(), "Clipped text"));
}

TEST_F(GdiTextTest, EndEllipsisKeepsWhatFitsAndAddsThreeDots) {
    Canvas c(10, 10);
    const char* text = "Monitor Input 4";
    // These widths come from the canvas's default font while the layout below is asked for bold,
    // so the comparisons rely on both measuring alike.
    const int whole = extent(c.dc(), text);
    const int dots = extent(c.dc(), "...");
    // The widths go from an exact fit, through one pixel too few, down to room for the dots alone
    // and then a mere 4 pixels.
    for (int room : {whole, whole - 1, whole / 2, dots + 3, dots, 4}) {
        SCOPED_TRACE(room);
        host::font::Layout l = host::font::layout(text, int(std::strlen(text)), 0, 0, room, 20,
                                                  DT_SINGLELINE | DT_END_ELLIPSIS, true);
        ASSERT_EQ(l.lines.size(), 1u);
        const std::string& shown = l.lines[0].text;
        if (room >= whole) {
            EXPECT_EQ(shown, text);
            continue;
        }
        // This has to stop the test, because size() - 3 would wrap around on a shorter string.
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(std::string(text).substr(0, kept.size()), kept) << "the start is kept";
        // Below the width of the dots they are still shown whole, so the line may then be wider
        // than its room.
        if (room >= dots) {
            EXPECT_LE(l.lines[0].width, room);
        }
        // One more character would not have fitted.
        std::string longer = std::string(text).substr(0, kept.size() + 1) + "...";
        // Shows that the kept part is as long as possible: the next character plus the dots would
        // overflow the room.
        EXPECT_GT(extent(c.dc(), longer.c_str()), room);
    }
}

TEST_F(GdiTextTest, WordBreakingKeepsTheBreakingSpaceAndLongWordsWhole) {
    Canvas c(10, 10);
    // Lays the text out to the given width and returns just the strings, one for each line.
    auto lines = [&](const char* text, int limit) {
        std::vector<std::string> out;
        for (const auto& l :
             host::font::layout(text, int(std::strlen(text)), 0, 0, limit, 100, DT_WORDBREAK, true)
                 .lines)
            out.push_back(l.text);
        return out;
    };
    using V = std::vector<std::string>;
    int oneTwo = extent(c.dc(), "one two ");
    // The breaking space stays at the end of its line and counts towards the width, so the limit
    // is measured with it included.
    EXPECT_EQ(lines("one two three", oneTwo), (V{"one two ", "three"}));
    EXPECT_EQ(lines("one two three", oneTwo - 1), (V{"one ", "two ", "three"}))
        << "the space after a word must fit too";
    // A word wider than the limit gets a line to itself, uncut. The space after it does not fit
    // and is dropped.
    EXPECT_EQ(lines("Supercalifragilistic end", 10), (V{"Supercalifragilistic", "end"}));
    // A line feed, a carriage return and the pair of them each make one break; the pair must not
    // leave an empty line between b and c.
    EXPECT_EQ(lines("a\nb\r\nc\rd", 100), (V{"a", "b", "c", "d"}));
    // Empty text still gives one empty line.
    EXPECT_EQ(lines("", 100), (V{""}));
    EXPECT_EQ(lines("one   two", extent(c.dc(), "one ")), (V{"one ", "two"}))
        << "spaces after the break are dropped";
    RECT r{0, 0, oneTwo, 100};
    // Two lines of 9 make 18. The rectangle shrinks to the widest line, whose trailing space is
    // part of its width.
    EXPECT_EQ(DrawTextA(c.dc(), "one two three", -1, &r, DT_WORDBREAK | DT_CALCRECT), 18);
    EXPECT_EQ(r.right, oneTwo);
    EXPECT_EQ(r.bottom, 18);
}

TEST_F(GdiTextTest, SingleLineIgnoresLineBreaksAndWordBreaking) {
    // A width of 4 and the line feed would both split this text if DT_SINGLELINE did not override
    // them; the line feed stays in the line as a character.
    host::font::Layout l =
        host::font::layout("a b\nc", 5, 0, 0, 4, 100, DT_SINGLELINE | DT_WORDBREAK, true);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].text, "a b\nc");
}

TEST_F(GdiTextTest, PrefixesUnderlineTheirLetterUnlessNoPrefix) {
    // The doubled ampersand becomes one literal ampersand without an underline. The underline
    // positions index the text as shown, so O is 0 although it was at 1 in the source.
    host::font::Layout l =
        host::font::layout("&Open && close", 14, 0, 0, 200, 20, DT_SINGLELINE, true);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].text, "Open & close");
    EXPECT_EQ(l.lines[0].underlined, std::vector<int>{0});
    host::font::Layout raw =
        host::font::layout("&Open", 5, 0, 0, 200, 20, DT_SINGLELINE | DT_NOPREFIX, true);
    EXPECT_EQ(raw.lines[0].text, "&Open");

    Canvas plain(40, 12), marked(40, 12);
    RECT r{0, 0, 40, 12};
    DrawTextA(plain.dc(), "Open", -1, &r, DT_SINGLELINE);
    DrawTextA(marked.dc(), "&Open", -1, &r, DT_SINGLELINE);
    // Both canvases show the same four letters, so the extra black pixels can only be the
    // underline.
    EXPECT_GT(marked.count(kBlack), plain.count(kBlack)) << "the O is underlined";
}

TEST_F(GdiTextTest, CalcRectMeasuresWithoutDrawing) {
    Canvas c(60, 20);
    // The rectangle starts empty at (5, 5); measuring keeps the left and top and moves the right
    // and bottom.
    RECT r{5, 5, 5, 5};
    EXPECT_EQ(DrawTextA(c.dc(), "Input", -1, &r, DT_SINGLELINE | DT_CALCRECT), 9);
    EXPECT_EQ(r.right - r.left, extent(c.dc(), "Input"));
    EXPECT_EQ(r.bottom - r.top, 9);
    EXPECT_EQ(c.count(kWhite), 60 * 20);
    RECT empty{5, 5, 5, 5};
    // Empty text returns the height of a line, yet the rectangle gets no height and its bottom
    // stays at 5.
    EXPECT_EQ(DrawTextA(c.dc(), "", -1, &empty, DT_CALCRECT), 9);
    EXPECT_EQ(empty.bottom, 5);
}

TEST_F(GdiTextTest, DrawTextRefusesMissingArguments) {
    Canvas c(10, 10);
    RECT r{0, 0, 10, 10};
    // A missing string, rectangle or context makes the call return 0, which differs from the 9
    // returned for a line that was measured.
    EXPECT_EQ(DrawTextA(c.dc(), nullptr, 3, &r, 0), 0);
    EXPECT_EQ(DrawTextA(c.dc(), "x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(c.dc(), "xyz", 1, &r, DT_CALCRECT), 9);
    EXPECT_EQ(r.right, extent(c.dc(), "x")) << "a count limits the text";
}

} // namespace
