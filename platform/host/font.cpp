/*
 * Measures and draws text with a built-in bitmap face, and answers the GDI text calls with it.
 * Each GDI call first turns the DC's font and colours into a style; DrawTextA then has the text
 * split, wrapped, shortened and placed as lines before each line is painted, while TextOutA paints
 * its run directly. The only shared state is the glyph table, built on first use and constant
 * afterwards. Measuring and painting both add up advances in unscaled drawing units and scale the
 * sum, which keeps measured extents and painted cells in agreement at every size.
 */
#include "platform/host/font.h"
#include "platform/host/gdi32_internal.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace host::font {
namespace {

constexpr int kRows = 9;

// The art lists rows from the top, separated by '|'. '#' is ink and any other character is a blank
// column.
struct GlyphSource {
    char ch;
    const char* art;
};

const GlyphSource kGlyphs[] = {
#include "platform/host/font_glyphs.inc"
};

// The stand-in for bytes the face has no drawing for: a hollow box as high as a capital.
const char* const kReplacement = "####|#..#|#..#|#..#|#..#|#..#|####";

struct Glyph {
    int width = 0;
    std::array<uint32_t, kRows> rows{}; // bit c set: ink in column c
};

// The width is taken from the top row alone, so that row must be padded to the full width even
// where it has no ink. "#.#|.#" gives width 3, rows[0] = 5 and rows[1] = 2. Rows after the ninth
// are ignored, and a row must stay well below 32 columns to fit its bit mask, with room for the
// bold shift.
Glyph parse(const char* art) {
    Glyph g;
    int row = 0;
    int col = 0;
    for (const char* p = art; *p && row < kRows; ++p) {
        if (*p == '|') {
            ++row;
            col = 0;
            continue;
        }
        if (*p == '#')
            g.rows[std::size_t(row)] |= 1u << col;
        ++col;
        if (row == 0)
            g.width = col;
    }
    return g;
}

struct Face {
    std::array<Glyph, 256> glyphs;

    Face() {
        Glyph replacement = parse(kReplacement);
        // Filling the table first gives every byte value a glyph, so lookups need no check. If the
        // source lists a character twice, the later entry wins.
        glyphs.fill(replacement);
        for (const GlyphSource& s : kGlyphs)
            glyphs[static_cast<unsigned char>(s.ch)] = parse(s.art);
    }
};

const Face& face() {
    static const Face f;
    return f;
}

const Glyph& glyph(unsigned char c) {
    return face().glyphs[c];
}

// Division rounding towards minus infinity, for a positive d: -3 / 2 gives -2, where the plain
// operator gives -1. Text larger than its rectangle leads to such negative values when it is
// centred.
long long floorDiv(long long n, long long d) {
    long long q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}

// Where pixel v of the 8-pixel drawing starts at a size: round(v * size / 8).
int grown(int v, int size) {
    // The face is not shrunk: sizes at or below the base use the drawing as it is.
    if (size <= kBaseSize)
        return v;
    // Doubling both sides adds the half needed for rounding without fractions: v = 5 at size 12 is
    // (120 + 8) / 16 = 8, for an exact 7.5.
    return int(floorDiv((long long)v * size * 2 + kBaseSize, 2LL * kBaseSize));
}

// One blank column separates characters; bold needs another for the ink it smears to the right.
int unitAdvance(unsigned char c, bool bold) {
    return glyph(c).width + 1 + (bold ? 1 : 0);
}

} // namespace

Metrics metrics(bool bold, int size) {
    Metrics base;
    Metrics m;
    m.height = grown(base.height, size);
    m.ascent = grown(base.ascent, size);
    // Taken as the remainder rather than scaled by itself, so ascent and descent still add up to
    // the height after rounding.
    m.descent = m.height - m.ascent;
    m.internalLeading = grown(base.internalLeading, size);
    m.averageWidth = advance('x', bold, size);
    for (int c = 32; c < 127; ++c)
        m.maxWidth = std::max(m.maxWidth, advance(static_cast<unsigned char>(c), bold, size));
    return m;
}

// Rounded for one character, so sums of advances can differ from width(). At size 12 an advance of
// 5 units becomes 8, but two of them measure 15, not 16. Use width() for runs.
int advance(unsigned char c, bool bold, int size) {
    return grown(unitAdvance(c, bold), size);
}

// Grown as a whole, so that a run measures what drawRun draws.
int width(const char* text, int count, bool bold, int size) {
    int w = 0;
    for (int i = 0; i < count; ++i)
        w += unitAdvance(static_cast<unsigned char>(text[i]), bold);
    return grown(w, size);
}

// The point (x, y) is the top left of the first cell. Entries of underlined are indexes into this
// run's text, not pixel positions.
void drawRun(const raster::Canvas& canvas, int x, int y, const char* text, int count,
             const TextStyle& style, const std::vector<int>& underlined) {
    const Metrics base;
    const int size = style.size;
    auto at = [size](int v) { return grown(v, size); };
    int pen = 0; // in pixels of the 8-pixel drawing
    for (int i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        const Glyph& g = glyph(c);
        const int adv = unitAdvance(c, style.bold);
        // Both edges come from the scaled running total, so one cell's right edge is exactly the
        // next one's left edge. Scaling each advance separately would leave gaps or overlaps in an
        // opaque background.
        const int left = x + at(pen);
        const int right = x + at(pen + adv);
        if (style.opaque)
            canvas.fill(raster::Rect{left, y, right, y + at(base.height)}, style.back);
        for (int r = 0; r < kRows; ++r) {
            uint32_t bits = g.rows[std::size_t(r)];
            // Bold is the glyph merged with itself moved one column right; unitAdvance reserves
            // that column.
            if (style.bold)
                bits |= bits << 1;
            // Stops as soon as no ink is left further right, so blank trailing columns cost
            // nothing.
            for (int col = 0; bits >> col; ++col) {
                if (!(bits & (1u << col)))
                    continue;
                // Above the base size each drawing pixel becomes a rectangle between two scaled
                // edges, so its size can vary by a pixel: at size 12 column 0 covers 0 to 2 and
                // column 1 covers 2 to 3.
                if (size <= kBaseSize)
                    canvas.plot(left + col, y + r, style.color);
                else
                    canvas.fill(raster::Rect{x + at(pen + col), y + at(r), x + at(pen + col + 1),
                                             y + at(r + 1)},
                                style.color);
            }
        }
        bool mnemonic = std::find(underlined.begin(), underlined.end(), i) != underlined.end();
        if (style.underline || mnemonic) {
            // A font underline runs through the gap to join the next character's; a mnemonic's
            // stops before the last unit, to stay under its own letter.
            const int end = style.underline ? right : x + at(pen + adv - 1);
            canvas.fill(raster::Rect{left, y + at(base.height - 1), end, y + at(base.height)},
                        style.color);
        }
        if (style.strikeout)
            canvas.fill(raster::Rect{left, y + at(base.ascent - 3), right, y + at(base.ascent - 2)},
                        style.color);
        pen += adv;
    }
}

namespace {

// Takes the mnemonic prefixes out: "&x" underlines x, "&&" is one ampersand.
Line stripPrefixes(const std::string& raw, bool prefixes) {
    Line line;
    if (!prefixes) {
        line.text = raw;
        return line;
    }
    // Underline positions refer to the text without its prefixes: "&Save && &Exit" becomes "Save &
    // Exit" with 0 and 7 underlined. A lone '&' at the very end is kept as text.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != '&')
                line.underlined.push_back(int(line.text.size()));
        }
        line.text += raw[i];
    }
    return line;
}

Line slice(const Line& l, std::size_t from, std::size_t to) {
    Line s;
    s.text = l.text.substr(from, to - from);
    // Underlines are shifted to count from the start of the piece, as drawRun expects.
    for (int u : l.underlined)
        if (std::size_t(u) >= from && std::size_t(u) < to)
            s.underlined.push_back(int(std::size_t(u) - from));
    return s;
}

int widthOf(const std::string& s, bool bold, int size) {
    return width(s.data(), int(s.size()), bold, size);
}

// Breaks between words: a word joins the line while it still fits together with the one
// space after it, which stays on the line (and counts in its width); a word too wide for a
// line of its own is kept whole on it, without that space, to be clipped or ellipsised.
void wrap(const Line& para, int limit, bool bold, int size, std::vector<Line>& out) {
    const std::string& t = para.text;
    // An empty paragraph still yields a line, so blank lines keep their height.
    if (t.empty()) {
        out.push_back(para);
        return;
    }
    std::size_t start = 0;
    while (start < t.size()) {
        // lineEnd is the last break accepted for this line and pos is where the next word is
        // sought. With room for "aa bb " but not "aa bb cc", the text "aa bb cc" becomes "aa bb "
        // and "cc".
        std::size_t lineEnd = start;
        std::size_t pos = start;
        while (pos < t.size()) {
            std::size_t wordEnd = pos;
            while (wordEnd < t.size() && t[wordEnd] == ' ')
                ++wordEnd;
            while (wordEnd < t.size() && t[wordEnd] != ' ')
                ++wordEnd;
            std::size_t withSpace = wordEnd < t.size() ? wordEnd + 1 : wordEnd;
            bool fits = widthOf(t.substr(start, withSpace - start), bold, size) <= limit;
            // When lineEnd is still at start, this is the line's first word, and it must be taken
            // even though it is too wide; otherwise the outer loop would make no progress.
            if (!fits && lineEnd > start)
                break;
            if (!fits) {
                lineEnd = wordEnd;
                break;
            }
            lineEnd = withSpace;
            pos = withSpace;
        }
        out.push_back(slice(para, start, lineEnd));
        start = lineEnd;
        // Further spaces at a break are dropped, so a following line starts with a word and
        // trailing spaces add no line of their own.
        while (start < t.size() && t[start] == ' ')
            ++start;
    }
}

void ellipsise(Line& line, int limit, bool bold, int size) {
    if (widthOf(line.text, bold, size) <= limit)
        return;
    const int dots = widthOf("...", bold, size);
    std::size_t keep = line.text.size();
    // Cuts from the end until the rest and the dots fit. If letters and the dots each took 6
    // pixels, "abcde" in 20 would become "ab...", 12 + 6. With no room even for the dots, they
    // remain alone and may exceed the limit.
    while (keep > 0 && widthOf(line.text.substr(0, keep), bold, size) + dots > limit)
        --keep;
    line.text = line.text.substr(0, keep) + "...";
    line.underlined.erase(std::remove_if(line.underlined.begin(), line.underlined.end(),
                                         [keep](int u) { return std::size_t(u) >= keep; }),
                          line.underlined.end());
}

} // namespace

Layout layout(const char* text, int count, int left, int top, int right, int bottom,
              unsigned format, bool bold, int size) {
    Layout result;
    std::string all(text, text + count);
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    const int limit = right - left;
    const int cy = metrics(bold, size).height;

    std::vector<std::string> paragraphs;
    if (single) {
        paragraphs.push_back(all);
    } else {
        std::string cur;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\r' || all[i] == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                // "\r\n" is one break, while a lone '\r' or '\n' also counts as one. A break at
                // the very end leaves an empty last paragraph, which becomes a line too.
                if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                    ++i;
            } else {
                cur += all[i];
            }
        }
        paragraphs.push_back(cur);
    }

    const bool ellipsis = (format & DT_END_ELLIPSIS) != 0;
    for (const std::string& p : paragraphs) {
        // Prefixes must go before wrapping, or the ampersands would count in the measured widths.
        Line para = stripPrefixes(p, prefixes);
        if (!single && (format & DT_WORDBREAK))
            wrap(para, limit, bold, size, result.lines);
        else
            result.lines.push_back(para);
    }
    // The measured width is the text's own; the ellipsis only changes what is drawn.
    for (Line& l : result.lines) {
        result.maxWidth = std::max(result.maxWidth, widthOf(l.text, bold, size));
        if (ellipsis)
            ellipsise(l, limit, bold, size);
        // Measured again because alignment below needs the width of what is drawn, dots included.
        l.width = widthOf(l.text, bold, size);
    }

    int y = top;
    // An odd spare pixel goes above: 9-pixel text in a height of 20 starts at (20 - 9 + 1) / 2 =
    // 6. Text that is too tall starts above the rectangle.
    if (single && (format & DT_VCENTER))
        y = top + int(floorDiv((long long)(bottom - top) - cy + 1, 2));
    else if (single && (format & DT_BOTTOM))
        y = bottom - cy;
    result.top = y;
    for (Line& l : result.lines) {
        l.y = y;
        y += cy;
        // Centring wins when both alignment flags are set. A line wider than the rectangle then
        // sticks out on both sides.
        if (format & DT_CENTER)
            l.x = left + int(floorDiv((long long)limit - l.width, 2));
        else if (format & DT_RIGHT)
            l.x = right - l.width;
        else
            l.x = left;
    }
    result.height = int(result.lines.size()) * cy;
    // With vertical alignment the height runs from the rectangle's top to the text's bottom: 6 + 9
    // = 15 in the example above, not 9.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        result.height = result.top + cy - top;
    return result;
}

} // namespace host::font

using namespace host::gdi;

namespace {

// A null dc marks a handle that is not a DC; callers must test it before using anything else.
struct DcText {
    Object* dc = nullptr;
    host::font::TextStyle style;
};

DcText textOf(HDC hdc) {
    DcText t;
    t.dc = find(hdc, Kind::Dc);
    if (!t.dc)
        return t;
    if (Object* f = find(t.dc->font, Kind::Font)) {
        t.style.bold = f->bold;
        t.style.underline = f->underline;
        t.style.strikeout = f->strikeout;
        // Heights are asked for as character heights (negative) or cell heights; the
        // face's 8-pixel characters sit in 9-pixel cells.
        const int asked = f->height < 0 ? -f->height : f->height * 8 / 9;
        // Asking for -12 gives size 12, and a cell height of 18 gives 16. Zero and small heights
        // end at the base size.
        t.style.size = std::max(asked, host::font::kBaseSize);
    }
    t.style.color = toPixel(t.dc->textColor);
    t.style.back = toPixel(t.dc->backColor);
    t.style.opaque = t.dc->backMode == OPAQUE;
    return t;
}

} // namespace

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    DcText t = textOf(hdc);
    if (!t.dc || !rect || (!text && count != 0))
        return 0;
    // A negative count means the text ends at its NUL.
    if (count < 0)
        count = text ? int(std::strlen(text)) : 0;
    host::font::Layout l = host::font::layout(text, count, rect->left, rect->top, rect->right,
                                              rect->bottom, format, t.style.bold, t.style.size);
    if (format & DT_CALCRECT) {
        // An empty text measures nothing, though the result still counts one line.
        int lines = count > 0 ? int(l.lines.size()) : 0;
        // Only the right and bottom edges are changed, and nothing is drawn. The width is that of
        // the widest line before any ellipsis.
        rect->right = rect->left + l.maxWidth;
        rect->bottom = rect->top + lines * host::font::metrics(t.style.bold, t.style.size).height;
        return l.height;
    }
    host::raster::Canvas canvas = canvasOf(*t.dc);
    // Layout can place lines outside the rectangle, so clipping is what holds the ink inside it.
    if (!(format & DT_NOCLIP))
        canvas = canvas.clippedTo({rect->left, rect->top, rect->right, rect->bottom});
    for (const host::font::Line& line : l.lines)
        host::font::drawRun(canvas, line.x, line.y, line.text.data(), int(line.text.size()),
                            t.style, line.underlined);
    return l.height;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    DcText t = textOf(hdc);
    // Null text is accepted with a count of zero, since measuring then reads no character.
    if (!t.dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    // An empty string measures nothing at all, not even a line's height.
    size->cx = host::font::width(text, count, t.style.bold, t.style.size);
    size->cy = count > 0 ? host::font::metrics(t.style.bold, t.style.size).height : 0;
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    DcText t = textOf(hdc);
    if (!t.dc || !tm)
        return FALSE;
    host::font::Metrics m = host::font::metrics(t.style.bold, t.style.size);
    *tm = TEXTMETRICA{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmAveCharWidth = m.averageWidth;
    tm->tmMaxCharWidth = m.maxWidth;
    // The style keeps only a bold flag, so the weight reported is one of these two, not the one
    // the font was created with.
    tm->tmWeight = t.style.bold ? FW_BOLD : FW_NORMAL;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = 127;
    tm->tmBreakChar = ' ';
    tm->tmUnderlined = t.style.underline;
    tm->tmStruckOut = t.style.strikeout;
    tm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

// Goes around layout: ampersands and line breaks are drawn as ordinary bytes, and no rectangle
// clips the run.
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    DcText t = textOf(hdc);
    if (!t.dc || count < 0 || (!text && count > 0))
        return FALSE;
    host::font::drawRun(canvasOf(*t.dc), x, y, text, count, t.style);
    return TRUE;
}
