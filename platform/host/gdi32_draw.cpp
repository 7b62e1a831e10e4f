// Lines, figures and fills on device contexts.
#include "platform/host/gdi32_internal.h"

#include <algorithm>
#include <vector>

using namespace host::gdi;
using host::raster::Canvas;
using host::raster::Point;
using host::raster::Rect;

namespace {

// The pen's colour, or nothing to draw with.
bool penColor(const Object& dc, uint32_t& color) {
    // On false, color keeps its previous value, so callers must test the result before drawing. A
    // missing pen and an invisible one are treated alike.
    Object* pen = find(dc.pen, Kind::Pen);
    if (!pen || pen->invisible)
        return false;
    color = toPixel(pen->color);
    return true;
}

bool brushColor(const Object& dc, uint32_t& color) {
    // Same contract as penColor, for the interior of figures.
    Object* brush = find(dc.brush, Kind::Brush);
    if (!brush || brush->invisible)
        return false;
    color = toPixel(brush->color);
    return true;
}

// Figures take their corners in any order.
Rect ordered(int left, int top, int right, int bottom) {
    // The result has left <= right and top <= bottom, with right and bottom exclusive; it can
    // still be empty.
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// Expects a box that is not empty. For (0, 0, 4, 3) the spans cover columns 0 to 3 of rows 0 and
// 2, and the loop adds columns 0 and 3 of row 1. Starting one row in avoids drawing the corners
// twice.
void outlineBox(const Canvas& canvas, const Rect& r, uint32_t color) {
    canvas.span(r.top, r.left, r.right, color);
    canvas.span(r.bottom - 1, r.left, r.right, color);
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        canvas.plot(r.left, y, color);
        canvas.plot(r.right - 1, y, color);
    }
}

} // namespace

// Sets the point from which the next LineTo starts; nothing is drawn.
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc || !position)
        return FALSE;
    *position = dc->position;
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    uint32_t color = 0;
    if (penColor(*dc, color))
        host::raster::line(canvasOf(*dc), dc->position.x, dc->position.y, x, y, color);
    // The position moves even when there is no visible pen, so a chain of LineTo calls stays
    // connected if a pen is selected halfway.
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc || !points || count < 2)
        return FALSE;
    uint32_t color = 0;
    // Takes its start from the first point and leaves the DC's current position alone, unlike
    // LineTo. An invisible pen still counts as success.
    if (penColor(*dc, color)) {
        Canvas canvas = canvasOf(*dc);
        for (int i = 0; i + 1 < count; ++i)
            host::raster::line(canvas, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                               color);
    }
    return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc || !points || count < 2)
        return FALSE;
    Canvas canvas = canvasOf(*dc);
    uint32_t color = 0;
    // The interior is filled before the outline is drawn, so that the pen's pixels end up on top.
    if (brushColor(*dc, color)) {
        std::vector<Point> pts(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            pts[std::size_t(i)] = Point{int(points[i].x), int(points[i].y)};
        host::raster::fillPolygon(canvas, pts.data(), count, dc->fillMode == WINDING, color);
    }
    if (penColor(*dc, color)) {
        for (int i = 0; i < count; ++i) {
            const POINT& p = points[i];
            // The modulo closes the figure: with 3 points the lines run 0 to 1, 1 to 2 and 2 to 0.
            const POINT& q = points[(i + 1) % count];
            host::raster::line(canvas, p.x, p.y, q.x, q.y, color);
        }
    }
    return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    // For corners (0, 0) and (10, 10) the outline runs along rows and columns 0 and 9 and the
    // brush fills 1 to 8. Without a pen the brush fills 0 to 8.
    Rect r = ordered(left, top, right, bottom);
    Canvas canvas = canvasOf(*dc);
    uint32_t pen = 0, brush = 0;
    bool outlined = penColor(*dc, pen);
    if (brushColor(*dc, brush)) {
        // Without a pen the figure still ends one pixel before its right and bottom edges.
        Rect inside = outlined ? Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                               : Rect{r.left, r.top, r.right - 1, r.bottom - 1};
        // A box one or two pixels wide has no room inside its outline, which leaves nothing to
        // fill.
        if (!inside.empty())
            canvas.fill(inside, brush);
    }
    if (outlined && !r.empty())
        outlineBox(canvas, r, pen);
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    Rect box = ordered(left, top, right, bottom);
    Canvas canvas = canvasOf(*dc);
    uint32_t pen = 0, brush = 0;
    bool outlined = penColor(*dc, pen);
    // Whether an outline follows is passed on to the interior calculation. The outline is plotted
    // afterwards, over the filled spans.
    if (brushColor(*dc, brush))
        for (const auto& s : host::raster::ellipseInterior(box, outlined))
            canvas.span(s.y, s.x0, s.x1, brush);
    if (outlined)
        for (const Point& p : host::raster::ellipseOutline(box))
            canvas.plot(p.x, p.y, pen);
    return TRUE;
}

BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    uint32_t pen = 0;
    // An arc has no interior, so the brush plays no part, and the DC's current position is neither
    // used nor moved.
    if (penColor(*dc, pen))
        host::raster::arc(canvasOf(*dc), ordered(left, top, right, bottom), xStart, yStart, xEnd,
                          yEnd, pen);
    return TRUE;
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
    Object* dc = find(hdc, Kind::Dc);
    // Fills with the brush passed in, not the one selected into the DC, and draws no outline. An
    // invisible brush is a success that paints nothing.
    Object* brush = find(hbrush, Kind::Brush);
    if (!dc || !rect || !brush)
        return 0;
    if (brush->invisible)
        return 1;
    // A rectangle given the wrong way round is filled as GDI fills a negative extent: the
    // edge that is left out moves to the other side.
    Rect r{int(rect->left), int(rect->top), int(rect->right), int(rect->bottom)};
    // A left of 10 with a right of 5 becomes 6 to 11 and fills columns 6 to 10, whereas 5 to 10
    // fills columns 5 to 9.
    if (r.right < r.left)
        r = Rect{r.right + 1, r.top, r.left + 1, r.bottom};
    if (r.bottom < r.top)
        r = Rect{r.left, r.bottom + 1, r.right, r.top + 1};
    canvasOf(*dc).fill(r, toPixel(brush->color));
    return 1;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return CLR_INVALID;
    Canvas canvas = canvasOf(*dc);
    // The clip is searched before plotting because the result has to tell a visible pixel from a
    // clipped one.
    bool visible = false;
    for (const Rect& r : canvas.clip())
        visible = visible || r.contains(x, y);
    if (!visible)
        return CLR_INVALID;
    canvas.plot(x, y, toPixel(color));
    return color & 0xFFFFFF;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return CLR_INVALID;
    Canvas canvas = canvasOf(*dc);
    // The clip test also guards the direct row access: a point outside the clip rectangles gives
    // CLR_INVALID and the surface is not read.
    for (const Rect& r : canvas.clip())
        if (r.contains(x, y))
            return toColorref(canvas.surface().row(y)[x]);
    return CLR_INVALID;
}
