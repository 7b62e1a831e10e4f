// A canvas for drawing tests: a memory DC on a top-down 32-bit DIB section, read back
// pixel by pixel, and pictures written as one character a pixel so that a failing case shows
// what was drawn. It starts white unless told another paper colour. Plain Win32: it builds
// against the real SDK and the simulated desktop.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace testsupport {

// The canvas's pixels are 0x00RRGGBB, the reverse of a COLORREF.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

class DibCanvas {
public:
    DibCanvas(int width, int height, uint32_t paper = kWhite) : width_(width), height_(height) {
        BITMAPINFO info;
        std::memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
        if (bits_)
            for (int i = 0; i < width * height; ++i)
                bits_[i] = paper;
    }
    ~DibCanvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return bits_ != nullptr; }

    // Windows may hold drawing calls back in a batch: the readers below flush it first.
    uint32_t at(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }

    int count(uint32_t color) const {
        GdiFlush();
        int n = 0;
        for (int i = 0; i < width_ * height_; ++i)
            n += (bits_[i] & 0xFFFFFF) == color;
        return n;
    }

    // The smallest rectangle holding every pixel of one colour; empty when there is none.
    RECT bounds(uint32_t color) const {
        GdiFlush();
        RECT r = {width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) == color) {
                    r.left = x < r.left ? x : r.left;
                    r.top = y < r.top ? y : r.top;
                    r.right = x + 1 > r.right ? x + 1 : r.right;
                    r.bottom = y + 1 > r.bottom ? y + 1 : r.bottom;
                }
        if (r.right <= r.left)
            r = RECT{0, 0, 0, 0};
        return r;
    }

    // '.' white, '#' black, 'R', 'G', 'B', '?' anything else.
    static char symbol(uint32_t pixel) {
        switch (pixel) {
        case kWhite:
            return '.';
        case kBlack:
            return '#';
        case kRed:
            return 'R';
        case kGreen:
            return 'G';
        case kBlue:
            return 'B';
        default:
            return '?';
        }
    }

    // Row after row, each followed by rowEnd.
    std::string picture(const char* rowEnd = "\n") const {
        GdiFlush();
        std::string s;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                s += symbol(at(x, y));
            s += rowEnd;
        }
        return s;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Selects a red pen and a blue brush for the life of the scope, and deletes them after.
class RedPenBlueBrush {
public:
    explicit RedPenBlueBrush(HDC dc) : dc_(dc) {
        pen_ = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        brush_ = CreateSolidBrush(RGB(0, 0, 255));
        oldPen_ = SelectObject(dc, pen_);
        oldBrush_ = SelectObject(dc, brush_);
    }
    ~RedPenBlueBrush() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    RedPenBlueBrush(const RedPenBlueBrush&) = delete;
    RedPenBlueBrush& operator=(const RedPenBlueBrush&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_;
    HGDIOBJ oldBrush_;
};

} // namespace testsupport
