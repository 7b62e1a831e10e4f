// A colour as the toolkit passes it around: three 8-bit channels. The resource store's
// palette is a table of these, and the painter turns one into a GDI colour where it draws.
#pragma once

#include <cstdint>

class TRColor {
public:
    TRColor() = default;
    TRColor(uint8_t red, uint8_t green, uint8_t blue) : red_(red), green_(green), blue_(blue) {}
    TRColor(const TRColor& other) = default;
    TRColor& operator=(const TRColor& other) = default;
    virtual ~TRColor() = default;

    void set(uint8_t red, uint8_t green, uint8_t blue) {
        red_ = red;
        green_ = green;
        blue_ = blue;
    }
    void set(const TRColor& other) { assign(other); }
    void assign(const TRColor& other) { set(other.red_, other.green_, other.blue_); }

    uint8_t red() const { return red_; }
    uint8_t green() const { return green_; }
    uint8_t blue() const { return blue_; }

    bool operator==(const TRColor& o) const {
        return red_ == o.red_ && green_ == o.green_ && blue_ == o.blue_;
    }
    bool operator!=(const TRColor& o) const { return !(*this == o); }

private:
    uint8_t red_ = 0;
    uint8_t green_ = 0;
    uint8_t blue_ = 0;
};
