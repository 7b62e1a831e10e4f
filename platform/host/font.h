// The simulated desktop's one font: a bitmap face of our own drawing, in the spirit of the
// classic 8-pixel bold dialog sans-serif. Every face name a program asks for is drawn with
// it; the weight picks the regular cut or the bold one (the regular strokes doubled one
// pixel to the right, one pixel wider per character, as GDI emboldens raster faces).
// Cells are 9 pixels high: ascent 7 (capitals fill it), descent 2, internal leading 1.
// A font asked for with a character height above 8 pixels gets the same face grown by
// height / 8, each pixel of the drawing becoming a block of whole pixels, so text at a
// high DPI is as sharp as the 8-pixel face and sized as the DPI asks.
#pragma once

#include "platform/host/raster.h"

#include <string>
#include <vector>

namespace host::font {

struct Metrics {
    int height = 9;
    int ascent = 7;
    int descent = 2;
    int internalLeading = 1;
    int averageWidth = 0;
    int maxWidth = 0;
};

// size is the character height asked for; up to 8 the face keeps its own size.
constexpr int kBaseSize = 8;
Metrics metrics(bool bold, int size = kBaseSize);

// Advance of one byte; bytes outside printable ASCII draw the replacement box.
int advance(unsigned char c, bool bold, int size = kBaseSize);
int width(const char* text, int count, bool bold, int size = kBaseSize);

struct TextStyle {
    bool bold = false;
    bool underline = false;
    bool strikeout = false;
    uint32_t color = 0;
    bool opaque = true;
    uint32_t back = 0xFFFFFF;
    int size = kBaseSize;
};

// Draws count bytes with the cell's top-left corner at (x, y); in opaque mode every cell is
// first filled with the back colour. underlined lists byte indices to underline (mnemonics).
void drawRun(const raster::Canvas& canvas, int x, int y, const char* text, int count,
             const TextStyle& style, const std::vector<int>& underlined = {});

// DrawTextA's layout: the lines to draw and where, for a format of DT_ flags.
struct Line {
    std::string text;
    std::vector<int> underlined;
    int x = 0;
    int y = 0;
    int width = 0;
};
struct Layout {
    std::vector<Line> lines;
    int height = 0;   // DrawTextA's result
    int maxWidth = 0; // the widest line
    int top = 0;      // where the first line starts
};
Layout layout(const char* text, int count, int left, int top, int right, int bottom,
              unsigned format, bool bold, int size = kBaseSize);

} // namespace host::font
