#include "platform/host/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace host::raster {

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.empty())
        return Rect{};
    return r;
}

Canvas::Canvas(const Surface& surface) : surface_(surface) {
    if (surface.pixels && surface.width > 0 && surface.height > 0)
        clip_.push_back(Rect{0, 0, surface.width, surface.height});
}

Canvas::Canvas(const Surface& surface, const std::vector<Rect>& clip) : surface_(surface) {
    if (!surface.pixels)
        return;
    Rect whole{0, 0, surface.width, surface.height};
    for (const Rect& r : clip) {
        Rect c = intersect(r, whole);
        if (!c.empty())
            clip_.push_back(c);
    }
}

Rect Canvas::bounds() const {
    if (clip_.empty())
        return Rect{};
    Rect b = clip_.front();
    for (const Rect& r : clip_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

Canvas Canvas::clippedTo(const Rect& r) const {
    Canvas c;
    c.surface_ = surface_;
    for (const Rect& own : clip_) {
        Rect part = intersect(own, r);
        if (!part.empty())
            c.clip_.push_back(part);
    }
    return c;
}

void Canvas::plot(int x, int y, uint32_t color) const {
    for (const Rect& r : clip_) {
        if (r.contains(x, y)) {
            surface_.row(y)[x] = color;
            return;
        }
    }
}

void Canvas::span(int y, int x0, int x1, uint32_t color) const {
    for (const Rect& r : clip_) {
        if (y < r.top || y >= r.bottom)
            continue;
        int a = std::max(x0, r.left);
        int b = std::min(x1, r.right);
        if (a < b)
            std::fill(surface_.row(y) + a, surface_.row(y) + b, color);
    }
}

void Canvas::fill(const Rect& area, uint32_t color) const {
    // Below this width a row is stored faster pixel by pixel than copied.
    constexpr int kCopiedWidth = 16;
    for (const Rect& r : clip_) {
        Rect part = intersect(r, area);
        if (part.left >= part.right || part.top >= part.bottom)
            continue;
        const int width = part.right - part.left;
        const uint32_t* first = surface_.row(part.top) + part.left;
        std::fill_n(surface_.row(part.top) + part.left, width, color);
        // The other rows are copies of the first, which the C library makes much faster than
        // a loop stores single pixels: the panel's background is most of what gets painted.
        for (int y = part.top + 1; y < part.bottom; ++y) {
            uint32_t* row = surface_.row(y) + part.left;
            if (width >= kCopiedWidth)
                std::memcpy(row, first, std::size_t(width) * sizeof(uint32_t));
            else
                std::fill_n(row, width, color);
        }
    }
}

namespace {

// floor(n / d) for d > 0.
long long floorDiv(long long n, long long d) {
    long long q = n / d;
    if ((n % d != 0) && (n < 0))
        --q;
    return q;
}

// The nearest integer to n / d (d > 0), halves going to the smaller value.
long long roundHalfDown(long long n, long long d) {
    // ceil((2n - d) / 2d)
    return -floorDiv(-(2 * n - d), 2 * d);
}

} // namespace

void line(const Canvas& canvas, int x0, int y0, int x1, int y1, uint32_t color) {
    long long dx = (long long)x1 - x0;
    long long dy = (long long)y1 - y0;
    long long adx = std::llabs(dx);
    long long ady = std::llabs(dy);
    if (adx == 0 && ady == 0)
        return;
    Rect b = canvas.bounds();
    if (b.empty())
        return;
    // Horizontal and vertical lines (frames, bevels) are filled as one-pixel rectangles.
    if (dy == 0 || dx == 0) {
        long long lo = dx > 0 || dy > 0 ? 0 : 1; // the end point is left out
        long long x = dx > 0 ? x0 : dx < 0 ? (long long)x1 + lo : x0;
        long long y = dy > 0 ? y0 : dy < 0 ? (long long)y1 + lo : y0;
        long long w = dx == 0 ? 1 : adx;
        long long h = dy == 0 ? 1 : ady;
        long long left = std::max<long long>(x, b.left), top = std::max<long long>(y, b.top);
        long long right = std::min<long long>(x + w, b.right);
        long long bottom = std::min<long long>(y + h, b.bottom);
        if (left < right && top < bottom)
            canvas.fill(Rect{int(left), int(top), int(right), int(bottom)}, color);
        return;
    }
    if (adx >= ady) {
        int step = dx > 0 ? 1 : -1;
        for (long long i = 0; i < adx; ++i) {
            long long x = x0 + i * step;
            long long y = y0 + roundHalfDown(i * dy, adx);
            if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
                canvas.plot(int(x), int(y), color);
        }
    } else {
        int step = dy > 0 ? 1 : -1;
        for (long long i = 0; i < ady; ++i) {
            long long y = y0 + i * step;
            long long x = x0 + roundHalfDown(i * dx, ady);
            if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
                canvas.plot(int(x), int(y), color);
        }
    }
}

void fillPolygon(const Canvas& canvas, const Point* points, int count, bool winding,
                 uint32_t color) {
    if (!points || count < 3)
        return;
    Rect b = canvas.bounds();
    if (b.empty())
        return;
    int top = points[0].y;
    int bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    top = std::max(top, b.top);
    bottom = std::min(bottom, b.bottom);

    struct Crossing {
        long long x; // ceil of the exact crossing: the first pixel at or right of it
        int direction;
    };
    std::vector<Crossing> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const Point& p = points[i];
            const Point& q = points[(i + 1) % count];
            if (p.y == q.y)
                continue;
            const Point& upper = p.y < q.y ? p : q;
            const Point& lower = p.y < q.y ? q : p;
            if (y < upper.y || y >= lower.y)
                continue;
            // x = upper.x + (y - upper.y) * (lower.x - upper.x) / (lower.y - upper.y)
            long long num = (long long)(y - upper.y) * (lower.x - upper.x);
            long long den = lower.y - upper.y;
            long long x = upper.x - floorDiv(-num, den);
            crossings.push_back({x, p.y < q.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& c) { return a.x < c.x; });
        int inside = 0;
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            inside += winding ? crossings[k].direction : 1;
            bool filled = winding ? inside != 0 : (inside & 1) != 0;
            if (!filled)
                continue;
            long long x0 = std::max<long long>(crossings[k].x, b.left);
            long long x1 = std::min<long long>(crossings[k + 1].x, b.right);
            if (x0 < x1)
                canvas.span(y, int(x0), int(x1), color);
        }
    }
}

namespace {

// The upper right quarter of the outline, from the rightmost pixel towards the top, by the
// error-stepping ellipse of Alois Zingl's "A Rasterizing Algorithm for Drawing Curves"
// (the rectangle variant, which also fits boxes of even width and height).
std::vector<Point> upperRightQuarter(const Rect& box) {
    std::vector<Point> pts;
    const long long a = box.right - box.left - 1;
    const long long b = box.bottom - box.top - 1;
    const long long b1 = b & 1;
    long long dx = 4 * (1 - a) * b * b;
    long long dy = 4 * (b1 + 1) * a * a;
    long long err = dx + dy + b1 * a * a;
    const long long stepX = 8 * b * b;
    const long long stepY = 8 * a * a;
    int x0 = box.left;
    int x1 = box.right - 1;
    int y0 = box.top + int((b + 1) / 2);
    int y1 = y0 - int(b1);
    do {
        pts.push_back({x1, y1});
        long long e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            dy += stepY;
            err += dy;
        }
        if (e2 >= dx) {
            ++x0;
            --x1;
            dx += stepX;
            err += dx;
        }
    } while (x0 <= x1);
    // A flat ellipse stops early; its tip is finished straight up.
    while (y0 - y1 < b) {
        pts.push_back({x1 + 1, y1});
        ++y0;
        --y1;
    }
    return pts;
}

} // namespace

std::vector<Point> ellipseOutline(const Rect& box) {
    std::vector<Point> out;
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    if (w <= 0 || h <= 0 || (w == 1 && h == 1))
        return out;
    // A box one pixel thin is a straight line, and one two pixels wide is its two columns
    // whole (the stepping would leave out their ends). Listed from the top right down.
    if (w <= 2 || h == 1) {
        for (int x = box.right - 1; x >= box.left; --x)
            for (int y = box.top; y < box.bottom; ++y)
                out.push_back({x, y});
        return out;
    }
    std::vector<Point> q = upperRightQuarter(box);
    const int mirrorX = box.left + box.right - 1;
    const int mirrorY = box.top + box.bottom - 1;
    auto emit = [&](int x, int y) {
        if (out.empty() || out.back().x != x || out.back().y != y)
            out.push_back({x, y});
    };
    // Counter-clockwise on screen (y grows downwards): right, top, left, bottom.
    for (const Point& p : q)
        emit(p.x, p.y);
    for (auto it = q.rbegin(); it != q.rend(); ++it)
        emit(mirrorX - it->x, it->y);
    for (const Point& p : q)
        emit(mirrorX - p.x, mirrorY - p.y);
    for (auto it = q.rbegin(); it != q.rend(); ++it)
        emit(it->x, mirrorY - it->y);
    while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y)
        out.pop_back();
    return out;
}

std::vector<Span> ellipseInterior(const Rect& box, bool outlined) {
    std::vector<Span> spans;
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    // Without a pen, an ellipse two pixels across fills the box less its right column and
    // bottom row, as GDI's elliptic regions do at that size.
    if (w < 2 || h < 2)
        return spans;
    if (!outlined && (w == 2 || h == 2)) {
        for (int y = box.top; y < box.bottom - 1; ++y)
            spans.push_back({y, box.left, box.right - 1});
        return spans;
    }
    std::vector<Point> outline = ellipseOutline(box);
    if (outline.empty())
        return spans;
    std::vector<int> minX(h, box.right), maxX(h, box.left - 1);
    for (const Point& p : outline) {
        int r = p.y - box.top;
        minX[r] = std::min(minX[r], p.x);
        maxX[r] = std::max(maxX[r], p.x);
    }
    for (int r = 0; r < h; ++r) {
        if (maxX[r] < minX[r])
            continue;
        // With a pen the outline covers its own pixels; without one the fill takes them.
        int x0 = outlined ? minX[r] + 1 : minX[r];
        int x1 = outlined ? maxX[r] : maxX[r] + 1;
        if (x0 < x1)
            spans.push_back({box.top + r, x0, x1});
    }
    return spans;
}

void arc(const Canvas& canvas, const Rect& box, int xs, int ys, int xe, int ye, uint32_t color) {
    std::vector<Point> outline = ellipseOutline(box);
    if (outline.empty())
        return;
    double cx = (box.left + box.right - 1) / 2.0;
    double cy = (box.top + box.bottom - 1) / 2.0;
    auto angleOf = [&](double x, double y) {
        double a = std::atan2(cy - y, x - cx); // counter-clockwise on screen
        return a < 0 ? a + 2 * M_PI : a;
    };
    double start = angleOf(xs, ys);
    double end = angleOf(xe, ye);
    double sweep = end - start;
    if (sweep <= 0)
        sweep += 2 * M_PI;
    // Start and end on one ray make the whole ellipse, drawn as GDI draws it: from the
    // start round to the start again, the last pixel left out, as LineTo leaves out its end.
    const bool whole = start == end;
    const Point* last = nullptr;
    double lastD = -1;
    if (whole) {
        for (const Point& p : outline) {
            double d = angleOf(p.x, p.y) - start;
            if (d < 0)
                d += 2 * M_PI;
            if (d > lastD) {
                lastD = d;
                last = &p;
            }
        }
    }
    for (const Point& p : outline) {
        double d = angleOf(p.x, p.y) - start;
        if (d < 0)
            d += 2 * M_PI;
        if (d <= sweep && &p != last)
            canvas.plot(p.x, p.y, color);
    }
}

} // namespace host::raster
