// Raster conformance: figures drawn into a top-down 32-bit DIB section and compared pixel
// for pixel with expected pictures (lines in every octant, outlines, rectangles, polygons
// in both fill modes, ellipses, arcs, FillRect, SetDIBitsToDevice with its source origin
// and clipping), the layout of text (by extents, not by glyph shapes), and the rules of
// GDI objects. Run with --dump to print every picture as drawn.
#include "conformance.h"
#include "tests/support/DibCanvas.h"

#include <string>

using namespace conformance;

namespace {

// Draws with GDI into memory bitmaps and checks the result in three ways. runPicture takes the
// entries of kPictureCases, from the included raster_cases.inc, draws each on its own Canvas and
// compares the pixels as a string. The text tests measure where coloured pixels lie or what
// DrawTextA reports, and compare that with extents taken in the same font, so they do not depend
// on one face. testObjects checks selection, deletion and bitmap calls on device contexts. WinMain
// runs the pictures first; in dump mode they are printed and nothing is compared.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);

bool dumping = false;
int pictureCases = 0;
int identicalPictures = 0;

// The shared canvas with a red pen and a blue brush selected; pictures without row breaks.
class Canvas : public testsupport::DibCanvas {
public:
    // The DibCanvas base is built before tools_, so dc() can be used here; on destruction tools_
    // goes first, while the base is still whole.
    Canvas(int width, int height) : DibCanvas(width, height), tools_(dc()) {}
    std::string picture() const { return DibCanvas::picture(""); }

private:
    testsupport::RedPenBlueBrush tools_;
};

struct PictureCase {
    const char* name;
    int width;
    int height;
    void (*draw)(HDC dc);
    const char* expected;                 // width x height characters, row after row
    const char* wineDifference = nullptr; // why Wine draws this differently from Windows
    // A known fault of the simulated desktop, left open: on the host a mismatch is reported
    // but not counted as a failure, and a match there fails so that the mark goes.
    const char* hostDifference = nullptr;
};

// LineTo leaves out the end point: from (0,0) to (3,0) it sets x 0, 1 and 2.
void line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void printPicture(const char* name, int width, const std::string& picture) {
    std::printf("  // %s\n", name);
    // The picture has no row breaks, so it is cut every width characters: 12 characters at width 4
    // print as three rows.
    for (std::size_t at = 0; at < picture.size(); at += std::size_t(width))
        std::printf("  \"%s\"\n", picture.substr(at, std::size_t(width)).c_str());
}

void runPicture(const PictureCase& c) {
    Canvas canvas(c.width, c.height);
    if (!ok(canvas.valid(), "%s: no DIB section", c.name))
        return;
    c.draw(canvas.dc());
    std::string actual = canvas.picture();
    // Dump mode stops before the comparison, so a differing picture is printed without failing and
    // the counters stay at 0.
    if (dumping) {
        printPicture(c.name, c.width, actual);
        return;
    }
    ++pictureCases;
    bool same = actual == c.expected;
    // Counts the true match, whatever marks the case has, so the total printed by WinMain includes
    // marked cases.
    identicalPictures += same ? 1 : 0;
    auto check = [&] {
        if (!ok(same, "%s: the picture differs", c.name)) {
            printPicture("expected", c.width, c.expected);
            printPicture("drawn", c.width, actual);
        }
    };
    // wineDifference is looked at first, so in a case with both marks hostDifference has no
    // effect. On Wine a case with only hostDifference gets the ordinary check.
    if (c.wineDifference) {
        todo_wine(c.wineDifference) {
            check();
        }
    } else if (c.hostDifference && !runningOnWine()) {
        if (same)
            ok(false, "%s: matches although marked as a host difference: remove the mark", c.name);
        else
            std::printf("%s: known host difference: %s\n", c.name, c.hostDifference);
    } else {
        check();
    }
}

#include "raster_cases.inc"

// ---- text: compared by layout, since the faces differ ----

struct TextCase {
    const char* name;
    RECT rect;
    const char* text;
    UINT format;
    // Where the text cell (the back colour) must start, from the platform's own extents.
    enum Align { Left, Center, Right } horizontal;
    enum VAlign { Top, Middle, Bottom } vertical;
};

const TextCase kTextCases[] = {
    {"left top", {2, 2, 60, 30}, "Ab", DT_SINGLELINE | DT_NOCLIP, TextCase::Left, TextCase::Top},
    {"centred",
     {2, 2, 60, 30},
     "Ab",
     DT_SINGLELINE | DT_CENTER | DT_VCENTER,
     TextCase::Center,
     TextCase::Middle},
    {"centred, odd room",
     {3, 3, 60, 31},
     "Abc",
     DT_SINGLELINE | DT_CENTER | DT_VCENTER,
     TextCase::Center,
     TextCase::Middle},
    {"right bottom",
     {2, 2, 60, 30},
     "Ab",
     DT_SINGLELINE | DT_RIGHT | DT_BOTTOM,
     TextCase::Right,
     TextCase::Bottom},
    {"vertical centre needs a single line",
     {2, 2, 60, 30},
     "Ab",
     DT_WORDBREAK | DT_VCENTER,
     TextCase::Left,
     TextCase::Top},
};

void testTextLayout() {
    for (const TextCase& c : kTextCases) {
        Canvas canvas(64, 34);
        HDC dc = canvas.dc();
        // A negative height asks for a character height of 8 units, without the internal leading;
        // the cell height is therefore taken from the extent below and not assumed to be 8.
        HFONT font = CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 "MS Sans Serif");
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, kRed);
        // The measured cell relies on the background being filled with this colour, which OPAQUE
        // mode does.
        SetBkColor(dc, kGreen);
        SIZE size;
        GetTextExtentPoint32A(dc, c.text, (int)std::strlen(c.text), &size);
        RECT r = c.rect;
        int result = DrawTextA(dc, c.text, -1, &r, c.format);
        RECT cell = canvas.bounds(testsupport::kGreen);
        RECT ink = canvas.bounds(testsupport::kRed);
        int width = c.rect.right - c.rect.left;
        int height = c.rect.bottom - c.rect.top;
        // Example with a 15 by 13 text in {2,2,60,30}: centred, x is 2 + (58 - 15) / 2 = 23,
        // rounding down, while y is 2 + (28 - 13 + 1) / 2 = 10, rounding the odd pixel up.
        int x = c.horizontal == TextCase::Left     ? c.rect.left
                : c.horizontal == TextCase::Center ? c.rect.left + (width - size.cx) / 2
                                                   : c.rect.right - size.cx;
        int y = c.vertical == TextCase::Top      ? c.rect.top
                : c.vertical == TextCase::Middle ? c.rect.top + (height - size.cy + 1) / 2
                                                 : c.rect.bottom - size.cy;
        // The cell may be covered by ink at its edges, so the union of both is measured.
        RECT drawn = cell;
        // Without red pixels the cell alone counts; an empty ink rectangle must not widen it.
        if (ink.right > ink.left) {
            drawn.left = ink.left < drawn.left ? ink.left : drawn.left;
            drawn.top = ink.top < drawn.top ? ink.top : drawn.top;
            drawn.right = ink.right > drawn.right ? ink.right : drawn.right;
            drawn.bottom = ink.bottom > drawn.bottom ? ink.bottom : drawn.bottom;
        }
        ok(drawn.left == x && drawn.top == y && drawn.right == x + size.cx &&
               drawn.bottom == y + size.cy,
           "text %s: cell (%d,%d)-(%d,%d), expected (%d,%d)-(%d,%d)", c.name, (int)drawn.left,
           (int)drawn.top, (int)drawn.right, (int)drawn.bottom, x, y, (int)(x + size.cx),
           (int)(y + size.cy));
        // With DT_SINGLELINE and DT_VCENTER or DT_BOTTOM, DrawTextA returns the distance from the
        // rectangle's top to the bottom of the text, otherwise the text height. For the 13 high
        // text centred at y 10 that is 10 + 13 - 2 = 21.
        int expectedResult = (c.format & DT_SINGLELINE) && (c.format & (DT_VCENTER | DT_BOTTOM))
                                 ? y + size.cy - c.rect.top
                                 : size.cy;
        ok(result == expectedResult, "text %s: DrawTextA returned %d, expected %d", c.name, result,
           expectedResult);
        // The font has to leave the DC before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

void testTextClippingAndEllipsis() {
    Canvas canvas(64, 20);
    HDC dc = canvas.dc();
    HFONT font =
        CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkColor(dc, kGreen);
    SetTextColor(dc, kRed);
    const char* text = "Abcdefghijkl";
    SIZE whole, dots;
    GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &whole);
    GetTextExtentPoint32A(dc, "...", 3, &dots);

    RECT clipRect = {1, 1, 21, 15};
    DrawTextA(dc, text, -1, &clipRect, DT_SINGLELINE);
    RECT cell = canvas.bounds(testsupport::kGreen);
    ok(cell.left >= 1 && cell.right <= 21, "a clipped line stays inside x 1..21, drew %d..%d",
       (int)cell.left, (int)cell.right);

    Canvas wide(100, 20);
    SelectObject(dc, old);
    HGDIOBJ old2 = SelectObject(wide.dc(), font);
    SetBkColor(wide.dc(), kGreen);
    RECT noClip = {1, 1, 21, 15};
    DrawTextA(wide.dc(), text, -1, &noClip, DT_SINGLELINE | DT_NOCLIP);
    cell = wide.bounds(testsupport::kGreen);
    ok(cell.left == 1 && cell.right == 1 + whole.cx,
       "DT_NOCLIP draws the whole line: %d..%d, expected 1..%d", (int)cell.left, (int)cell.right,
       (int)(1 + whole.cx));
    SelectObject(wide.dc(), old2);

    // The ellipsis replaces the end that does not fit; what is left fits the rectangle.
    for (int room = dots.cx + 2; room < whole.cx; room += 5) {
        Canvas c(64, 20);
        HGDIOBJ o = SelectObject(c.dc(), font);
        SetBkColor(c.dc(), kGreen);
        RECT r = {0, 0, room, 15};
        DrawTextA(c.dc(), text, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
        RECT drawn = c.bounds(testsupport::kGreen);
        // The line must end inside the rectangle but fall short of it by less than a quarter of
        // the full width: with whole.cx 80 and room 40 it has to end in 21 to 40. The loop stops
        // short of whole.cx, where the text would fit without dots.
        ok(drawn.right <= room && drawn.right > room - whole.cx / 4,
           "ellipsis in %d pixels: the line ends at %d", room, (int)drawn.right);
        SelectObject(c.dc(), o);
    }

    SelectObject(dc, font);
    // DT_CALCRECT draws nothing and writes the measured size into the rectangle; as it starts at
    // 5,5, the size is the difference of the edges.
    RECT calc = {5, 5, 5, 5};
    int h = DrawTextA(dc, "Ab", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    SIZE ab;
    GetTextExtentPoint32A(dc, "Ab", 2, &ab);
    ok(calc.right - calc.left == ab.cx && calc.bottom - calc.top == ab.cy && h == ab.cy,
       "DT_CALCRECT measures the line: %dx%d, expected %dx%d", (int)(calc.right - calc.left),
       (int)(calc.bottom - calc.top), (int)ab.cx, (int)ab.cy);

    RECT two = {0, 0, 60, 40};
    h = DrawTextA(dc, "a\nb", -1, &two, 0);
    ok(h == 2 * ab.cy, "two lines are twice as high: %d, expected %d", h, (int)(2 * ab.cy));

    // Wide enough for one "Ab" with two pixels over, so a second word has to move to the next
    // line.
    RECT narrow = {0, 0, ab.cx + 2, 40};
    h = DrawTextA(dc, "Ab Ab Ab", -1, &narrow, DT_WORDBREAK);
    ok(h == 3 * ab.cy, "word breaking puts one word per line: height %d, expected %d", h,
       (int)(3 * ab.cy));

    SelectObject(dc, old);
    DeleteObject(font);
}

// Windows breaks a line before the word that, with the one space after it, would not fit;
// that space stays on the line and counts in its width, and a word wider than the line
// stays whole, without its space. Returns the lines and the widest line for DrawTextA's
// DT_CALCRECT.
int referenceLines(HDC dc, const std::string& text, int limit, int& widest) {
    auto width = [&](const std::string& s) {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, s.c_str(), (int)s.size(), &size);
        return (int)size.cx;
    };
    int lines = 0;
    widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        std::size_t pos = start;
        while (pos < text.size()) {
            // Spaces at pos count with the word after them: in "one  two" the first round ends at
            // 4, after one space, and the second skips the other space and runs to the end, 8.
            std::size_t word = text.find_first_not_of(' ', pos);
            word = word == std::string::npos ? text.size() : text.find(' ', word);
            // With only spaces left, word is text.size() and withSpace one more; substr cuts that
            // back to the end of the text.
            std::size_t withSpace = word == std::string::npos ? text.size() : word + 1;
            // Measures the whole line from its start, not the new word alone. For "one two three
            // four" with the limit one below width("one two "), "one " fits and "one two " does
            // not, so the first line ends at 4; with the exact limit it ends at 8.
            bool fits = width(text.substr(start, withSpace - start)) <= limit;
            if (!fits && end > start)
                break;
            if (!fits) { // alone on its line, without the space
                // Taking the word although it is too wide moves end past start; otherwise the
                // outer loop would not advance.
                end = word == std::string::npos ? text.size() : word;
                break;
            }
            end = pos = withSpace;
        }
        int w = width(text.substr(start, end - start));
        widest = w > widest ? w : widest;
        ++lines;
        // Spaces left over at the break are skipped and do not open a line; if only spaces remain,
        // the text is finished without another line.
        start = text.find_first_not_of(' ', end);
        if (start == std::string::npos)
            break;
    }
    return lines;
}

void testWordBreaking() {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font =
        CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    auto width = [&](const char* s) {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, s, (int)std::strlen(s), &size);
        return (int)size.cx;
    };
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    struct Case {
        const char* text;
        int limit;
    };
    // All limits but the 1000 are derived from widths in the selected font, so that they stay near
    // a break in whichever face the system supplies.
    const Case cases[] = {
        {"one two three four", width("one two ") - 1}, // the space after "two" does not fit
        {"one two three four", width("one two ")},
        {"one two three four", width("one two three") + 2},
        {"one two three four", 1000},
        {"Abcdefghijkl end", width("Abc")}, // a word wider than the line stays whole
        {"one  two", width("one ")},
    };
    for (const Case& c : cases) {
        int widest = 0;
        int lines = referenceLines(dc, c.text, c.limit, widest);
        RECT r = {3, 4, 3 + c.limit, 400};
        int h = DrawTextA(dc, c.text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
        ok(h == lines * tm.tmHeight && r.bottom - r.top == h && r.right - r.left == widest,
           "word breaking \"%s\" in %d: %d high, %d wide; expected %d lines, %d wide", c.text,
           c.limit, h, (int)(r.right - r.left), lines, widest);
    }
    RECT empty = {5, 5, 5, 5};
    int h = DrawTextA(dc, "", -1, &empty, DT_CALCRECT);
    ok(h == tm.tmHeight && empty.right == 5 && empty.bottom == 5,
       "an empty text measures nothing but counts a line: %d, %dx%d", h,
       (int)(empty.right - empty.left), (int)(empty.bottom - empty.top));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

// ---- objects ----

void testObjects() {
    HDC dc = CreateCompatibleDC(nullptr);
    ok(GetCurrentObject(dc, OBJ_PEN) == GetStockObject(BLACK_PEN), "a new DC holds the black pen");
    ok(GetCurrentObject(dc, OBJ_BRUSH) == GetStockObject(WHITE_BRUSH),
       "a new DC holds the white brush");
    ok(GetCurrentObject(dc, OBJ_FONT) == GetStockObject(SYSTEM_FONT),
       "a new DC holds the system font");
    ok(GetBkMode(dc) == OPAQUE, "the background mode starts opaque");
    ok(GetPolyFillMode(dc) == ALTERNATE, "the fill mode starts alternate");
    ok(GetTextColor(dc) == RGB(0, 0, 0) && GetBkColor(dc) == RGB(255, 255, 255),
       "black text on white");

    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ previous = SelectObject(dc, pen);
    ok(previous == GetStockObject(BLACK_PEN), "SelectObject returns the pen it displaces");
    todo_wine("Wine accepts deleting a selected pen and deletes it when it is deselected") {
        // Tried while the pen is still selected; the refusal leaves it usable, and the checks
        // below take it out and delete it.
        ok(!DeleteObject(pen), "a selected pen is not deleted");
    }
    ok(SelectObject(dc, previous) == pen, "the pen comes back out");
    todo_wine("Wine deleted the pen when it was deselected") {
        ok(DeleteObject(pen), "a deselected pen is deleted");
    }
    ok(DeleteObject(GetStockObject(BLACK_PEN)), "deleting a stock object is harmless");

    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 5;
    // A positive height makes the rows run bottom-up; five 32-bit pixels give rows of 20 bytes,
    // the bmWidthBytes checked later.
    info.bmiHeader.biHeight = 3;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ok(bitmap && bits, "a 32-bit DIB section");
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    ok(oldBitmap != nullptr, "a memory DC gives up its own bitmap");
    HDC other = CreateCompatibleDC(nullptr);
    // bitmap is still selected into dc, so this has to fail.
    ok(SelectObject(other, bitmap) == nullptr, "a bitmap goes into one DC at a time");
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ok(display != nullptr, "CreateDCA(\"DISPLAY\")");
    ok(SelectObject(display, bitmap) == nullptr, "a bitmap does not go into a display DC");

    BITMAP bm;
    int got = GetObjectA(bitmap, sizeof bm, &bm);
    ok(got == (int)sizeof(BITMAP) && bm.bmWidth == 5 && bm.bmHeight == 3 && bm.bmBitsPixel == 32 &&
           bm.bmWidthBytes == 20 && bm.bmBits == bits,
       "GetObjectA of a DIB section: %d bytes, %dx%d", got, (int)bm.bmWidth, (int)bm.bmHeight);

    // Bottom-up round trip: what SetDIBitsToDevice puts, GetDIBits reads back.
    DWORD in[15];
    // Fifteen different pixels, from 0x010203 and 0x020406 up to 0x0F1E2D, with the top byte zero,
    // so a swapped row or channel shows in the comparison.
    for (int i = 0; i < 15; ++i)
        in[i] = 0x010203u * (i + 1) & 0xFFFFFF;
    SetDIBitsToDevice(dc, 0, 0, 5, 3, 0, 0, 0, 3, in, &info, DIB_RGB_COLORS);
    // GetDIBits needs the bitmap out of any DC, hence the deselection between writing and reading.
    SelectObject(dc, oldBitmap);
    DWORD out[15] = {};
    BITMAPINFO query = info;
    query.bmiHeader.biSizeImage = 0;
    int lines = GetDIBits(display, bitmap, 0, 3, out, &query, DIB_RGB_COLORS);
    ok(lines == 3 && std::memcmp(in, out, sizeof in) == 0, "GetDIBits gives back %d lines", lines);

    // Starts as 7,7 so that zeros can only come from the call.
    SIZE dimension = {7, 7};
    ok(GetBitmapDimensionEx(bitmap, &dimension) && dimension.cx == 0 && dimension.cy == 0,
       "a new bitmap has no physical dimension: %dx%d", (int)dimension.cx, (int)dimension.cy);

    ok(DeleteObject(bitmap), "the deselected bitmap is deleted");
    DeleteDC(display);
    DeleteDC(other);
    DeleteDC(dc);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    // A substring search: --dump counts wherever it stands in the command line.
    dumping = commandLine && std::strstr(commandLine, "--dump") != nullptr;
    for (const PictureCase& c : kPictureCases)
        runPicture(c);
    // Dump mode ends with 0 here, before the text and object tests and without finish().
    if (dumping)
        return 0;
    std::printf("raster: %d of %d pictures identical to the expected ones\n", identicalPictures,
                pictureCases);
    testTextLayout();
    testTextClippingAndEllipsis();
    testWordBreaking();
    testObjects();
    return finish("raster");
}
