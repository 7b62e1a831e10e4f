// A small canvas for GDI tests: a memory DC on a white top-down 32-bit DIB section, read back
// pixel by pixel, and pictures written as rows of characters so a failing case shows what
// was drawn.
#pragma once

#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "tests/support/LeakGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace gditest {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000; // surface pixels are 0x00RRGGBB
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info;
        std::memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i)
            bits_[i] = kWhite;
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t at(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }
    int count(uint32_t color) const {
        int n = 0;
        for (int i = 0; i < width_ * height_; ++i)
            n += (bits_[i] & 0xFFFFFF) == color;
        return n;
    }

    // One character per pixel: '.' white, '#' black, 'R', 'G', 'B', '?' anything else.
    std::string picture() const {
        std::string s;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                switch (at(x, y)) {
                case kWhite:
                    s += '.';
                    break;
                case kBlack:
                    s += '#';
                    break;
                case kRed:
                    s += 'R';
                    break;
                case kGreen:
                    s += 'G';
                    break;
                case kBlue:
                    s += 'B';
                    break;
                default:
                    s += '?';
                }
            }
            s += '\n';
        }
        return s;
    }

    // The smallest rectangle holding every pixel of one colour; empty when there is none.
    RECT bounds(uint32_t color) const {
        RECT r = {width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) == color) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        if (r.right <= r.left)
            r = RECT{0, 0, 0, 0};
        return r;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Rows of a picture joined with newlines, for comparing with Canvas::picture.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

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

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_;
    HGDIOBJ oldBrush_;
};

// Every test starts on a fresh desktop, so counts start from nothing, and leaves nothing.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::reset();
        leaks_.start();
    }
    void TearDown() override {
        leaks_.expectNothingLeft();
        host::reset();
    }

private:
    testsupport::LeakGuard leaks_;
};

} // namespace gditest
