/*
 * Turns drawing calls in 96-DPI units into GDI calls on one device context. The overloads that
 * take a role look up the palette and pass on to the ones that take a colour. At 96 DPI
 * coordinates only gain the origin and go to GDI. At another DPI, straight lines, frames and
 * bevels become filled pixel rectangles through fillDevice, while slanted lines, polygons and
 * circles still use the selected pen. Pens, fonts and selected brushes pass through select, whose
 * saved handles let the destructor restore the device context.
 */
#include "gui/TRPainter.h"

#include "gui/TRScale.h"
#include "gui/Win32Values.h"
#include "resources/TRBitmap.h"
#include "resources/TRResourceStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

TRPainter::TRPainter(const TRPalette* palette, HDC dc, const TRFont& font, unsigned dpi,
                     const TRResourceStore* images)
    : dc_(dc), palette_(palette), images_(images), dpi_(dpi ? dpi : kUnitDpi) {
    // Font height depends on dpi_, so this waits until the members are set. A dpi of 0 has become
    // 96 by now, which also keeps sizeToUnits from dividing by zero.
    selectFont(font);
}

int TRPainter::toDevice(int v) const {
    return trscale::toDevice(v, dpi_);
}

int TRPainter::lineWidth() const {
    return trscale::lineWidth(dpi_);
}

RECT TRPainter::deviceRect(TRRect r) const {
    r = moved(r);
    RECT d;
    d.left = toDevice(r.x);
    d.top = toDevice(r.y);
    // Convert the far edge, not the width, or neighbours would overlap or part. At 144 DPI the
    // unit rectangle at x = 1 runs from pixel 2 to 3 and the one at x = 0 from 0 to 2. Adding a
    // scaled width of 2 would end the former at 4, inside the next one.
    d.right = toDevice(r.x + r.width);
    d.bottom = toDevice(r.y + r.height);
    return d;
}

void TRPainter::fillDevice(int left, int top, int right, int bottom, const TRColor& c) {
    if (!dc_ || right <= left || bottom <= top)
        return;
    const COLORREF colour = toCOLORREF(c);
    // This brush is only passed to FillRect and never selected, so it can be deleted at once when
    // the colour changes. If creation fails the handle stays null and the next fill tries again.
    if (!fillBrush_ || colour != fillColour_) {
        if (fillBrush_)
            DeleteObject(fillBrush_);
        fillBrush_ = CreateSolidBrush(colour);
        fillColour_ = colour;
    }
    const RECT area{left, top, right, bottom};
    FillRect(dc_, &area, fillBrush_);
}

void TRPainter::deviceEdges(const RECT& d, const TRColor& a, const TRColor& b) {
    const int width = d.right - d.left;
    const int height = d.bottom - d.top;
    if (width <= 0 || height <= 0)
        return;
    // A rectangle thinner than a line gets edges of its own thickness, so nothing is painted
    // outside it.
    const int tx = std::min(lineWidth(), width);
    const int ty = std::min(lineWidth(), height);
    fillDevice(d.left, d.top, d.left + tx, d.bottom, a);
    fillDevice(d.left, d.top, d.right - tx, d.top + ty, a);
    fillDevice(d.right - tx, d.top, d.right, d.bottom, b);
    fillDevice(d.left + tx, d.bottom - ty, d.right, d.bottom, b);
}

// Lines along an axis become rectangles of whole pixels: the unit pixels they cover, a line
// width thick from the device edge where their row or column starts. Slanted lines (only
// the check mark has them) are drawn that many times side by side.
void TRPainter::scaledLine(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2)
        return;
    const int t = lineWidth();
    if (y1 == y2) {
        // The start unit is included and the end unit left out, whichever way the line runs. From
        // 2 to 5 covers units 2, 3 and 4; from 5 to 2 covers 5, 4 and 3, hence the + 1 on both
        // ends when going backwards.
        const int left = x2 > x1 ? toDevice(x1) : toDevice(x2 + 1);
        const int right = x2 > x1 ? toDevice(x2) : toDevice(x1 + 1);
        const int top = toDevice(y1);
        fillDevice(left, top, right, top + t, penColor_);
    } else if (x1 == x2) {
        const int top = y2 > y1 ? toDevice(y1) : toDevice(y2 + 1);
        const int bottom = y2 > y1 ? toDevice(y2) : toDevice(y1 + 1);
        const int left = toDevice(x1);
        fillDevice(left, top, left + t, bottom, penColor_);
    } else if (dc_) {
        // Copies of a mostly horizontal line are stacked downwards and those of a steep one to the
        // right, so that they lie against each other and thicken the line instead of running along
        // it.
        const bool shallow = std::abs(x2 - x1) >= std::abs(y2 - y1);
        for (int k = 0; k < t; ++k) {
            const int dx = shallow ? 0 : k;
            const int dy = shallow ? k : 0;
            MoveToEx(dc_, toDevice(x1) + dx, toDevice(y1) + dy, nullptr);
            LineTo(dc_, toDevice(x2) + dx, toDevice(y2) + dy);
        }
    }
    // Filled rectangles do not move GDI's current position and the side-by-side copies leave it
    // shifted, so it is set to the true end point, where a plain LineTo would have left it.
    if (dc_)
        MoveToEx(dc_, toDevice(x2), toDevice(y2), nullptr);
}

TRPainter::~TRPainter() {
    if (fillBrush_)
        DeleteObject(fillBrush_);
    if (!dc_)
        return;
    for (HGDIOBJ saved : {savedPen_, savedFont_, savedBrush_}) {
        if (!saved)
            continue;
        // The painter's object must be out of the device context before it is deleted, so the
        // original goes back first and the object it pushes out is the one to delete.
        HGDIOBJ mine = SelectObject(dc_, saved);
        if (mine && mine != HGDI_ERROR)
            DeleteObject(mine);
    }
}

void TRPainter::select(HGDIOBJ object, HGDIOBJ& saved) {
    if (!object)
        return;
    HGDIOBJ out = dc_ ? SelectObject(dc_, object) : nullptr;
    // An object that could not be selected would belong to nobody: without this, a
    // painter on a missing or broken device context leaks everything it creates.
    if (!out || out == HGDI_ERROR) {
        DeleteObject(object);
        return;
    }
    // saved is written once and then keeps the device context's own object until the destructor.
    // Later calls find it set, so what comes out is the painter's and is already deselected when
    // deleted.
    if (!saved)
        saved = out;
    else
        DeleteObject(out);
}

void TRPainter::selectFont(const TRFont& f) {
    // The character height grows with the DPI like everything else.
    const int height = scaled() ? std::max(1, toDevice(f.height())) : f.height();
    // The negative height asks GDI to match the character height rather than the taller cell
    // height.
    HFONT font =
        CreateFontA(-height, 0, 0, 0, f.bold() ? FW_BOLD : FW_NORMAL, f.italic(), f.underline(),
                    f.strikeout(), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.faceName());
    select(font, savedFont_);
}

void TRPainter::setPenColor(const TRColor& c) {
    // Remembered because scaled straight lines and outlines are filled with a brush in this
    // colour. The pen itself is still needed for slanted lines, polygons and circles.
    penColor_ = c;
    select(CreatePen(PS_SOLID, 1, toCOLORREF(c)), savedPen_);
}

void TRPainter::setPenColor(TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        setPenColor(*c);
}

void TRPainter::setBrush(HBRUSH brush) {
    // A null brush, such as one from a failed CreateSolidBrush, leaves the current brush selected.
    if (brush)
        select(brush, savedBrush_);
}

void TRPainter::setTextColor(const TRColor& c) {
    if (dc_)
        SetTextColor(dc_, toCOLORREF(c));
}

void TRPainter::setTextColor(TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        setTextColor(*c);
}

void TRPainter::setBackColor(const TRColor& c) {
    if (dc_)
        SetBkColor(dc_, toCOLORREF(c));
}

void TRPainter::setBackColor(TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        setBackColor(*c);
}

// Offsets are in units and add up, so nested ones combine and a caller undoes one by passing its
// negative.
void TRPainter::offsetOrigin(const TRPoint& d) {
    origin_.x += d.x;
    origin_.y += d.y;
}

const TRColor* TRPainter::roleColor(TRColorRole role) const {
    return palette_ ? &palette_->color(role) : nullptr;
}

TRRect TRPainter::moved(TRRect r) const {
    r.x += origin_.x;
    r.y += origin_.y;
    return r;
}

void TRPainter::fillRect(const TRRect& r, const TRColor& c) {
    if (!dc_)
        return;
    const RECT area = scaled() ? deviceRect(r) : toRECT(moved(r));
    HBRUSH brush = CreateSolidBrush(toCOLORREF(c));
    FillRect(dc_, &area, brush);
    // The brush was handed to FillRect without being selected, so it can go straight away and
    // select has nothing to track.
    DeleteObject(brush);
}

void TRPainter::fillRect(const TRRect& r, TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        fillRect(r, *c);
}

void TRPainter::moveTo(int x, int y) {
    if (!scaled()) {
        MoveToEx(dc_, x + origin_.x, y + origin_.y, nullptr);
        return;
    }
    // Kept in units because scaledLine works out which units a line covers. The origin is already
    // included, so a later offsetOrigin does not shift a position set earlier, just as with GDI's
    // own.
    penPosition_ = TRPoint(x + origin_.x, y + origin_.y);
    if (dc_)
        MoveToEx(dc_, toDevice(penPosition_.x), toDevice(penPosition_.y), nullptr);
}

void TRPainter::lineTo(int x, int y) {
    if (!scaled()) {
        LineTo(dc_, x + origin_.x, y + origin_.y);
        return;
    }
    const TRPoint to(x + origin_.x, y + origin_.y);
    scaledLine(penPosition_.x, penPosition_.y, to.x, to.y);
    penPosition_ = to;
}

void TRPainter::drawLine(int x1, int y1, int x2, int y2) {
    moveTo(x1, y1);
    lineTo(x2, y2);
}

void TRPainter::drawLine(int x1, int y1, int x2, int y2, const TRColor& c) {
    // The new pen stays selected after the line and serves later calls that name no colour.
    setPenColor(c);
    drawLine(x1, y1, x2, y2);
}

void TRPainter::drawLine(const TRPoint& a, const TRPoint& b, TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        drawLine(a.x, a.y, b.x, b.y, *c);
}

void TRPainter::outlineRect(const TRRect& r) {
    if (scaled()) {
        deviceEdges(deviceRect(r), penColor_, penColor_);
        return;
    }
    const int right = r.x + r.width - 1;
    const int bottom = r.y + r.height - 1;
    // A closed loop in which each line leaves out its end and the next one starts there. For a 3
    // by 3 rectangle the four lines draw two pixels each, the 8 border pixels.
    moveTo(r.x, bottom);
    lineTo(r.x, r.y);
    lineTo(right, r.y);
    lineTo(right, bottom);
    lineTo(r.x, bottom);
}

void TRPainter::drawFrame(const TRRect& r) {
    drawFrame(r, TRColorRole::Frame);
}

void TRPainter::drawFrame(const TRRect& r, const TRColor& c) {
    setPenColor(c);
    outlineRect(r);
}

void TRPainter::drawFrame(const TRRect& r, TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        drawFrame(r, *c);
}

void TRPainter::drawBevel(const TRRect& r, const TRColor& topLeft, const TRColor& bottomRight) {
    if (scaled()) {
        // The pens are made all the same: the next widget draws with the one left selected.
        setPenColor(topLeft);
        // bottomRight comes last, as in the unscaled path, so the same pen is left selected at
        // every DPI.
        setPenColor(bottomRight);
        deviceEdges(deviceRect(r), topLeft, bottomRight);
        return;
    }
    const int right = r.x + r.width - 1;
    const int bottom = r.y + r.height - 1;
    moveTo(r.x, bottom);
    setPenColor(topLeft);
    lineTo(r.x, r.y);
    lineTo(right, r.y);
    // The previous line left out the top-right pixel, so changing pens here gives that corner to
    // bottomRight. The current position survives the change.
    setPenColor(bottomRight);
    lineTo(right, bottom);
    lineTo(r.x, bottom);
}

void TRPainter::drawBevel(const TRRect& r, TRColorRole topLeft, TRColorRole bottomRight) {
    const TRColor* light = roleColor(topLeft);
    const TRColor* dark = roleColor(bottomRight);
    if (light && dark)
        drawBevel(r, *light, *dark);
}

void TRPainter::drawBevel(const TRRect& r, bool raised) {
    if (raised)
        drawBevel(r, TRColorRole::Light, TRColorRole::Shadow);
    else
        drawBevel(r, TRColorRole::Shadow, TRColorRole::Light);
}

void TRPainter::drawRaisedBevel(const TRRect& r) {
    drawBevel(r, true);
}

void TRPainter::drawCheckMark(const TRRect& r, TRColorRole role) {
    const TRColor* c = roleColor(role);
    if (!c)
        return;
    setPenColor(*c);
    const int x = r.x, y = r.y, w = r.width, h = r.height;
    // Two strokes meet at the low point and are then repeated one unit to the left for thickness.
    // In a 13 by 13 box at 0,0 they run (3,6) to (6,10) to (10,1), then (2,6) to (5,10) to (9,1).
    drawLine(x + 3, y + h / 2, x + w / 2, y + h - 3);
    drawLine(x + w / 2, y + h - 3, x + w - 3, y + 1);
    drawLine(x + 2, y + h / 2, x + w / 2 - 1, y + h - 3);
    drawLine(x + w / 2 - 1, y + h - 3, x + w - 4, y + 1);
}

UINT TRPainter::textFormat(TRVerticalAlign vAlign, TRHorizontalAlign hAlign, TRTextWrap wrap,
                           TREllipsis ellipsis) {
    // Top and left alignment add nothing below, because DT_TOP and DT_LEFT are zero.
    UINT format = DT_NOCLIP;
    if (ellipsis == TREllipsis::End)
        format |= DT_END_ELLIPSIS;
    if (wrap == TRTextWrap::WordBreak) {
        format |= DT_WORDBREAK;
    } else {
        format |= DT_SINGLELINE;
        if (vAlign == TRVerticalAlign::Bottom)
            format |= DT_BOTTOM;
        else if (vAlign == TRVerticalAlign::Center)
            format |= DT_VCENTER;
    }
    if (hAlign == TRHorizontalAlign::Center)
        format |= DT_CENTER;
    else if (hAlign == TRHorizontalAlign::Right)
        format |= DT_RIGHT;
    return format;
}

void TRPainter::drawText(const TRRect& r, const char* s, TRVerticalAlign vAlign,
                         TRHorizontalAlign hAlign, TRTextWrap wrap, TREllipsis ellipsis) {
    if (!s)
        return;
    RECT area = scaled() ? deviceRect(r) : toRECT(moved(r));
    DrawTextA(dc_, s, -1, &area, textFormat(vAlign, hAlign, wrap, ellipsis));
}

// Measured in device pixels, answered in units.
int TRPainter::textWidth(const char* s) {
    // Starts at zero, so a null string measures 0.
    SIZE size{};
    if (s)
        GetTextExtentPoint32A(dc_, s, static_cast<int>(strlen(s)), &size);
    // Rounding matches toDevice: at 144 DPI 15 pixels give 10 units, and 10 units give 15 pixels
    // again.
    return scaled() ? trscale::sizeToUnits(size.cx, dpi_) : size.cx;
}

int TRPainter::textHeight(const char* s) {
    SIZE size{};
    if (s)
        GetTextExtentPoint32A(dc_, s, static_cast<int>(strlen(s)), &size);
    return scaled() ? trscale::sizeToUnits(size.cy, dpi_) : size.cy;
}

void TRPainter::drawPolygon(const TRPoint* points, int count, const TRColor& c, bool filled) {
    if (!points || count <= 0)
        return;
    std::vector<POINT> moved(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        moved[i].x = points[i].x + origin_.x;
        moved[i].y = points[i].y + origin_.y;
        // Scaling follows the origin because rounding depends on the absolute position; the other
        // order could put a corner a pixel away from a rectangle drawn at the same units.
        if (scaled()) {
            moved[i].x = toDevice(moved[i].x);
            moved[i].y = toDevice(moved[i].y);
        }
    }
    setPenColor(c);
    if (filled) {
        setBrush(CreateSolidBrush(toCOLORREF(c)));
        // With ALTERNATE, areas that the outline encloses twice stay unfilled.
        SetPolyFillMode(dc_, ALTERNATE);
        Polygon(dc_, moved.data(), count);
    } else {
        // Polyline does not join the last point to the first as Polygon does, so a closed outline
        // needs its first point repeated.
        Polyline(dc_, moved.data(), count);
    }
}

void TRPainter::drawPolygon(const TRPoint* points, int count, TRColorRole role, bool filled) {
    if (const TRColor* c = roleColor(role))
        drawPolygon(points, count, *c, filled);
}

void TRPainter::fillCircle(int cx, int cy, int radius, const TRColor& c) {
    setBrush(CreateSolidBrush(toCOLORREF(c)));
    cx += origin_.x;
    cy += origin_.y;
    if (scaled()) {
        cx = toDevice(cx);
        cy = toDevice(cy);
        // A length, so it is scaled without the origin: radius 5 at 144 DPI becomes 8 pixels.
        radius = toDevice(radius);
    }
    Ellipse(dc_, cx - radius, cy - radius, cx + radius, cy + radius);
}

void TRPainter::drawCircle(int cx, int cy, int radius) {
    cx += origin_.x;
    cy += origin_.y;
    if (scaled()) {
        cx = toDevice(cx);
        cy = toDevice(cy);
        radius = toDevice(radius);
    }
    // Equal start and end points make Arc draw the whole ellipse, and unlike Ellipse it leaves the
    // inside alone.
    Arc(dc_, cx - radius, cy - radius, cx + radius, cy + radius, cx + radius, cy, cx + radius, cy);
}

// At another DPI the picture is drawn at its scaled size: from the store's drawing of it at
// that size when there is one, else from the nearest drawing, resampled smoothly.
void TRPainter::drawImage(const TRBitmap* bitmap, const TRRect& r) {
    if (!bitmap || !dc_)
        return;
    if (!scaled()) {
        bitmap->draw(dc_, moved(r));
        return;
    }
    const RECT area = deviceRect(r);
    const TRRect at = moved(r);
    // Measured between device edges, so the size can vary with position. At 144 DPI a picture 15
    // units wide takes 23 pixels at x = 0 but 22 at x = 1.
    const int width = toDevice(at.x + bitmap->width()) - area.left;
    const int height = toDevice(at.y + bitmap->height()) - area.top;
    const TRBitmap* source = images_ ? images_->bitmapForSize(bitmap, width, height) : bitmap;
    // r crops the picture and never stretches it: the visible part is the smaller of the two in
    // each direction.
    const TRRect visible(area.left, area.top, std::min<int>(width, area.right - area.left),
                         std::min<int>(height, area.bottom - area.top));
    if (source->width() == width && source->height() == height)
        source->draw(dc_, visible);
    else
        source->drawResampled(dc_, width, height, visible);
}
