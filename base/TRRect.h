// The toolkit's two geometry values: a point, and a rectangle given by position and size
// whose right and bottom edges are exclusive. Widget geometry is in the dialog window's
// client coordinates. They know nothing of the window system; gui/Win32Values.h turns them
// into RECTs where the toolkit meets it.
#pragma once

#include <cstdint>

class TRPoint {
public:
    TRPoint() = default;
    TRPoint(int32_t x, int32_t y) : x(x), y(y) {}
    TRPoint(const TRPoint& other) = default;
    TRPoint& operator=(const TRPoint& other) = default;
    virtual ~TRPoint() = default;

    bool operator==(const TRPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TRPoint& o) const { return !(*this == o); }

    int32_t x = 0;
    int32_t y = 0;
};

class TRRect {
public:
    TRRect() = default;
    TRRect(int32_t x, int32_t y, int32_t width, int32_t height)
        : x(x), y(y), width(width), height(height) {}
    TRRect(const TRRect& other) = default;
    TRRect& operator=(const TRRect& other) = default;
    virtual ~TRRect() = default;

    void set(int32_t nx, int32_t ny, int32_t nwidth, int32_t nheight) {
        x = nx;
        y = ny;
        width = nwidth;
        height = nheight;
    }
    void assign(const TRRect& other) { set(other.x, other.y, other.width, other.height); }

    // Negative amounts grow the rectangle.
    void inset(int32_t dx, int32_t dy) {
        x += dx;
        y += dy;
        width -= 2 * dx;
        height -= 2 * dy;
    }
    bool contains(int32_t px, int32_t py) const {
        return x <= px && px < int64_t(x) + width && y <= py && py < int64_t(y) + height;
    }
    // The answer IntersectRect gives for the two RECTs: an empty rectangle (no width or no
    // height, negative ones included) meets nothing. Worked out here rather than asked of
    // the system so that geometry stays free of the window layer; the sums are wide so
    // that hostile extents cannot wrap.
    bool intersects(const TRRect& o) const {
        const int64_t left = x > o.x ? x : o.x;
        const int64_t top = y > o.y ? y : o.y;
        const int64_t r1 = int64_t(x) + width, r2 = int64_t(o.x) + o.width;
        const int64_t b1 = int64_t(y) + height, b2 = int64_t(o.y) + o.height;
        if (width <= 0 || height <= 0 || o.width <= 0 || o.height <= 0)
            return false;
        return left < (r1 < r2 ? r1 : r2) && top < (b1 < b2 ? b1 : b2);
    }
    int32_t centerX() const { return x + width / 2; }
    int32_t centerY() const { return y + height / 2; }
    int32_t right() const { return x + width; }
    int32_t bottom() const { return y + height; }

    bool operator==(const TRRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const TRRect& o) const { return !(*this == o); }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
