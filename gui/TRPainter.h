// The drawing context every widget paints with. The dialog makes one per paint or erase
// message on that message's device context; the painter moves every coordinate by its
// origin, creates the pens, brushes and font it is asked for, and gives the device context
// its own objects back when it dies. Colours are values, or roles of the dialog's palette;
// the controls paint with roles only.
//
// Object rule, the same for pens, brushes and fonts: the first object the painter selects
// pushes out the device context's own, which is kept; every later one pushes out the
// painter's previous object, which is deleted at once. So between drawing calls the
// painter owns at most one object of each kind, and it is the one selected. The device
// context keeps the last pen, brush and font until the painter dies, so a widget that sets
// no colour of its own draws with whatever the previous widget left selected.
//
// Coordinates are 96-DPI units; a painter made for another DPI turns them into whole device
// pixels where it meets GDI, so a picture stays sharp at every scale. Unit u starts at
// device pixel round(u * dpi / 96): rectangles meet edge to edge without gaps, a line one
// unit wide is round(dpi / 96) pixels wide, and the edges of frames and bevels lie on the
// inside of their rectangle's device edges. At 96 DPI every call reaches GDI unchanged.
#pragma once

#include "base/TRColor.h"
#include "base/TRRect.h"
#include "gui/TRFont.h"
#include "gui/TRPalette.h"
#include "gui/TRScale.h"
#include "gui/TRTextAlign.h"
#include "platform/win32.h"

class TRBitmap;
class TRResourceStore;

class TRPainter {
public:
    static constexpr unsigned kUnitDpi = trscale::kUnitDpi;

    // palette is not owned and may be null: everything drawn by role then draws nothing.
    // images (not owned, may be null) holds the drawings of pictures at other scales.
    TRPainter(const TRPalette* palette, HDC dc, const TRFont& font, unsigned dpi = kUnitDpi,
              const TRResourceStore* images = nullptr);
    TRPainter(const TRPainter&) = delete;
    TRPainter& operator=(const TRPainter&) = delete;
    virtual ~TRPainter();

    void selectFont(const TRFont& font);
    void setPenColor(const TRColor& c);
    void setPenColor(TRColorRole role);
    // The painter takes the brush over and deletes it when it is replaced or at the end.
    void setBrush(HBRUSH brush);
    void setTextColor(const TRColor& c);
    void setTextColor(TRColorRole role);
    // Text cells are filled with this colour: the background mode is never changed.
    void setBackColor(const TRColor& c);
    void setBackColor(TRColorRole role);
    void offsetOrigin(const TRPoint& d);

    const TRPoint& origin() const { return origin_; }
    HDC dc() const { return dc_; }
    const TRPalette* palette() const { return palette_; }
    // The device pixel where unit v (origin applied by the caller) starts.
    int toDevice(int v) const;
    // The width in pixels of a line one unit wide.
    int lineWidth() const;

    // With a brush made for this call; the selected brush is not touched.
    void fillRect(const TRRect& r, const TRColor& c);
    void fillRect(const TRRect& r, TRColorRole role);

    // Lines leave out their end point, as LineTo does.
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawLine(int x1, int y1, int x2, int y2, const TRColor& c);
    void drawLine(const TRPoint& a, const TRPoint& b, TRColorRole role);

    // Every border pixel of r exactly once, in the current pen.
    void outlineRect(const TRRect& r);
    // The focus outline.
    void drawFrame(const TRRect& r);
    void drawFrame(const TRRect& r, const TRColor& c);
    void drawFrame(const TRRect& r, TRColorRole role);
    // Left column and top row (but its last pixel) in topLeft; right column from the
    // top-right corner down and the bottom row in bottomRight. The bottom-left corner
    // belongs to the left column.
    void drawBevel(const TRRect& r, const TRColor& topLeft, const TRColor& bottomRight);
    void drawBevel(const TRRect& r, TRColorRole topLeft, TRColorRole bottomRight);
    // Light and Shadow: light at the top left when raised, at the bottom right when sunken.
    void drawBevel(const TRRect& r, bool raised);
    void drawRaisedBevel(const TRRect& r);
    // A tick two pixels thick.
    void drawCheckMark(const TRRect& r, TRColorRole role);

    // The vertical alignment needs a single line, so it is dropped when wrapping.
    void drawText(const TRRect& r, const char* s, TRVerticalAlign vAlign, TRHorizontalAlign hAlign,
                  TRTextWrap wrap, TREllipsis ellipsis);
    int textWidth(const char* s);
    int textHeight(const char* s);

    void drawPolygon(const TRPoint* points, int count, const TRColor& c, bool filled);
    void drawPolygon(const TRPoint* points, int count, TRColorRole role, bool filled);
    // Filled with c and outlined with the current pen.
    void fillCircle(int cx, int cy, int radius, const TRColor& c);
    void drawCircle(int cx, int cy, int radius);
    void drawImage(const TRBitmap* bitmap, const TRRect& r);

    // The drawText flags for these arguments; a value outside an enumeration adds no flag.
    static UINT textFormat(TRVerticalAlign vAlign, TRHorizontalAlign hAlign, TRTextWrap wrap,
                           TREllipsis ellipsis);

private:
    // Selects object, keeping the device context's own object of that kind the first time
    // and deleting the painter's previous one after that.
    void select(HGDIOBJ object, HGDIOBJ& saved);
    // Null without a palette.
    const TRColor* roleColor(TRColorRole role) const;
    TRRect moved(TRRect r) const;
    bool scaled() const { return dpi_ != kUnitDpi; }
    // r, moved by the origin, in device pixels.
    RECT deviceRect(TRRect r) const;
    void fillDevice(int left, int top, int right, int bottom, const TRColor& c);
    // A line of unit pixels from (x1, y1) towards (x2, y2), the end left out, at this DPI.
    void scaledLine(int x1, int y1, int x2, int y2);
    // The four edges of a device rectangle, one line width thick, inside it: left and top
    // (but the top's last line width) in a, right and bottom (but the bottom's first) in b.
    void deviceEdges(const RECT& d, const TRColor& a, const TRColor& b);

    TRPoint origin_;
    HDC dc_ = nullptr;
    HGDIOBJ savedPen_ = nullptr;
    HGDIOBJ savedFont_ = nullptr;
    HGDIOBJ savedBrush_ = nullptr;
    const TRPalette* palette_ = nullptr;
    const TRResourceStore* images_ = nullptr;
    unsigned dpi_ = kUnitDpi;
    // What GDI alone would remember at another DPI: the pen position in units and the
    // colour of the current pen (black, the device context's own, until one is set).
    TRPoint penPosition_;
    TRColor penColor_;
    // The brush of the last scaled fill, kept while fills go on in its colour: a dragged
    // fader's ticks and bevels are many fills of few colours on every move.
    HBRUSH fillBrush_ = nullptr;
    COLORREF fillColour_ = 0;
};
