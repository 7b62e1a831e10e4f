// Pixel primitives on a 32-bit framebuffer (0x00RRGGBB per pixel), with the pixel choices
// of Windows GDI: lines leave out their end point, fills include the top and left edges
// and exclude the right and bottom ones. Every primitive writes only inside the clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::raster {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

Rect intersect(const Rect& a, const Rect& b);

struct Point {
    int x = 0;
    int y = 0;
};

// A view of pixels in top-down order: row y starts at pixels + y * stride. A bottom-up
// DIB is seen through its last row and a negative stride.
struct Surface {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    uint32_t* row(int y) const { return pixels + y * stride; }
};

// Where a drawing call may write: the surface and the visible rectangles (disjoint,
// already inside the surface). Without a surface nothing is drawn.
class Canvas {
public:
    Canvas() = default;
    // The whole surface, or the surface seen through clip rectangles.
    explicit Canvas(const Surface& surface);
    Canvas(const Surface& surface, const std::vector<Rect>& clip);

    const Surface& surface() const { return surface_; }
    const std::vector<Rect>& clip() const { return clip_; }
    Rect bounds() const;

    // A canvas whose clip is this one's cut by r.
    Canvas clippedTo(const Rect& r) const;

    void plot(int x, int y, uint32_t color) const;
    // Pixels x0 <= x < x1 of row y.
    void span(int y, int x0, int x1, uint32_t color) const;
    void fill(const Rect& r, uint32_t color) const;

private:
    Surface surface_;
    std::vector<Rect> clip_;
};

// A cosmetic line from (x0, y0) to (x1, y1) without its end point. Where the ideal line
// passes exactly between two pixels, the one with the smaller minor coordinate is taken.
void line(const Canvas& canvas, int x0, int y0, int x1, int y1, uint32_t color);

// Fills the interior of the closed polygon: pixel (x, y) is inside when its top-left corner
// is, counting an edge from its upper end (inclusive) to its lower end (exclusive) and a
// span from its left crossing (inclusive) to its right crossing (exclusive).
void fillPolygon(const Canvas& canvas, const Point* points, int count, bool winding,
                 uint32_t color);

// The pixels of the outline of the ellipse inscribed in [left, right) x [top, bottom), in
// drawing order (counter-clockwise from the rightmost point, as GDI's arcs run).
std::vector<Point> ellipseOutline(const Rect& box);

// The interior spans of that ellipse: one entry per row from box.top, [x0, x1).
struct Span {
    int y;
    int x0;
    int x1;
};
std::vector<Span> ellipseInterior(const Rect& box, bool outlined);

// The part of the ellipse outline from the ray through (xs, ys) counter-clockwise to the
// ray through (xe, ye), both rays starting at the centre of the box; equal rays draw the
// whole ellipse.
void arc(const Canvas& canvas, const Rect& box, int xs, int ys, int xe, int ye, uint32_t color);

} // namespace host::raster
