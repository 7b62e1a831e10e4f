#include "platform/host/font.h"
#include "platform/host/gdi32_internal.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace host::font {
namespace {

constexpr int kRows = 9;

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

long long floorDiv(long long n, long long d) {
    long long q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}

} // namespace

Metrics metrics(bool bold) {
    Metrics m;
    m.averageWidth = advance('x', bold);
    for (int c = 32; c < 127; ++c)
        m.maxWidth = std::max(m.maxWidth, advance(static_cast<unsigned char>(c), bold));
    return m;
}

int advance(unsigned char c, bool bold) {
    return glyph(c).width + 1 + (bold ? 1 : 0);
}

int width(const char* text, int count, bool bold) {
    int w = 0;
    for (int i = 0; i < count; ++i)
        w += advance(static_cast<unsigned char>(text[i]), bold);
    return w;
}

void drawRun(const raster::Canvas& canvas, int x, int y, const char* text, int count,
             const TextStyle& style, const std::vector<int>& underlined) {
    Metrics m;
    for (int i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        const Glyph& g = glyph(c);
        int adv = advance(c, style.bold);
        if (style.opaque)
            canvas.fill(raster::Rect{x, y, x + adv, y + m.height}, style.back);
        for (int r = 0; r < kRows; ++r) {
            uint32_t bits = g.rows[std::size_t(r)];
            if (style.bold)
                bits |= bits << 1;
            for (int col = 0; bits >> col; ++col)
                if (bits & (1u << col))
                    canvas.plot(x + col, y + r, style.color);
        }
        bool mnemonic = std::find(underlined.begin(), underlined.end(), i) != underlined.end();
        if (style.underline || mnemonic)
            canvas.span(y + m.height - 1, x, x + adv - (style.underline ? 0 : 1), style.color);
        if (style.strikeout)
            canvas.span(y + m.ascent - 3, x, x + adv, style.color);
        x += adv;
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
    for (int u : l.underlined)
        if (std::size_t(u) >= from && std::size_t(u) < to)
            s.underlined.push_back(int(std::size_t(u) - from));
    return s;
}

int widthOf(const std::string& s, bool bold) {
    return width(s.data(), int(s.size()), bold);
}

// Breaks between words: a word joins the line while it still fits together with the one
// space after it, which stays on the line (and counts in its width); a word too wide for a
// line of its own is kept whole on it, without that space, to be clipped or ellipsised.
void wrap(const Line& para, int limit, bool bold, std::vector<Line>& out) {
    const std::string& t = para.text;
    if (t.empty()) {
        out.push_back(para);
        return;
    }
    std::size_t start = 0;
    while (start < t.size()) {
        std::size_t lineEnd = start;
        std::size_t pos = start;
        while (pos < t.size()) {
            std::size_t wordEnd = pos;
            while (wordEnd < t.size() && t[wordEnd] == ' ')
                ++wordEnd;
            while (wordEnd < t.size() && t[wordEnd] != ' ')
                ++wordEnd;
            std::size_t withSpace = wordEnd < t.size() ? wordEnd + 1 : wordEnd;
            bool fits = widthOf(t.substr(start, withSpace - start), bold) <= limit;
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
        while (start < t.size() && t[start] == ' ')
            ++start;
    }
}

void ellipsise(Line& line, int limit, bool bold) {
    if (widthOf(line.text, bold) <= limit)
        return;
    const int dots = widthOf("...", bold);
    std::size_t keep = line.text.size();
    while (keep > 0 && widthOf(line.text.substr(0, keep), bold) + dots > limit)
        --keep;
    line.text = line.text.substr(0, keep) + "...";
    line.underlined.erase(std::remove_if(line.underlined.begin(), line.underlined.end(),
                                         [keep](int u) { return std::size_t(u) >= keep; }),
                          line.underlined.end());
}

} // namespace

Layout layout(const char* text, int count, int left, int top, int right, int bottom,
              unsigned format, bool bold) {
    Layout result;
    std::string all(text, text + count);
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    const int limit = right - left;
    const int cy = metrics(bold).height;

    std::vector<std::string> paragraphs;
    if (single) {
        paragraphs.push_back(all);
    } else {
        std::string cur;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\r' || all[i] == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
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
        Line para = stripPrefixes(p, prefixes);
        if (!single && (format & DT_WORDBREAK))
            wrap(para, limit, bold, result.lines);
        else
            result.lines.push_back(para);
    }
    // The measured width is the text's own; the ellipsis only changes what is drawn.
    for (Line& l : result.lines) {
        result.maxWidth = std::max(result.maxWidth, widthOf(l.text, bold));
        if (ellipsis)
            ellipsise(l, limit, bold);
        l.width = widthOf(l.text, bold);
    }

    int y = top;
    if (single && (format & DT_VCENTER))
        y = top + int(floorDiv((long long)(bottom - top) - cy + 1, 2));
    else if (single && (format & DT_BOTTOM))
        y = bottom - cy;
    result.top = y;
    for (Line& l : result.lines) {
        l.y = y;
        y += cy;
        if (format & DT_CENTER)
            l.x = left + int(floorDiv((long long)limit - l.width, 2));
        else if (format & DT_RIGHT)
            l.x = right - l.width;
        else
            l.x = left;
    }
    result.height = int(result.lines.size()) * cy;
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        result.height = result.top + cy - top;
    return result;
}

} // namespace host::font

using namespace host::gdi;

namespace {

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
    if (count < 0)
        count = text ? int(std::strlen(text)) : 0;
    host::font::Layout l = host::font::layout(text, count, rect->left, rect->top, rect->right,
                                              rect->bottom, format, t.style.bold);
    if (format & DT_CALCRECT) {
        // An empty text measures nothing, though the result still counts one line.
        int lines = count > 0 ? int(l.lines.size()) : 0;
        rect->right = rect->left + l.maxWidth;
        rect->bottom = rect->top + lines * host::font::metrics(t.style.bold).height;
        return l.height;
    }
    host::raster::Canvas canvas = canvasOf(*t.dc);
    if (!(format & DT_NOCLIP))
        canvas = canvas.clippedTo({rect->left, rect->top, rect->right, rect->bottom});
    for (const host::font::Line& line : l.lines)
        host::font::drawRun(canvas, line.x, line.y, line.text.data(), int(line.text.size()),
                            t.style, line.underlined);
    return l.height;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    DcText t = textOf(hdc);
    if (!t.dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    // An empty string measures nothing at all, not even a line's height.
    size->cx = host::font::width(text, count, t.style.bold);
    size->cy = count > 0 ? host::font::metrics(t.style.bold).height : 0;
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    DcText t = textOf(hdc);
    if (!t.dc || !tm)
        return FALSE;
    host::font::Metrics m = host::font::metrics(t.style.bold);
    *tm = TEXTMETRICA{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmAveCharWidth = m.averageWidth;
    tm->tmMaxCharWidth = m.maxWidth;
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

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    DcText t = textOf(hdc);
    if (!t.dc || count < 0 || (!text && count > 0))
        return FALSE;
    host::font::drawRun(canvasOf(*t.dc), x, y, text, count, t.style);
    return TRUE;
}
