// Pictures and GDI accounting of the simulated desktop: the pixels of a window's client
// area or of a bitmap, PNG files of them, a comparison that leaves the evidence on disk,
// and the count of live GDI objects so a test can prove a painter leaves nothing behind.
#pragma once

#include "platform/host/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Top-down 0x00RRGGBB pixels, row after row without padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Picture() = default;
    Picture(int w, int h, uint32_t fill = 0);

    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void set(int x, int y, uint32_t p) { pixels[std::size_t(y) * width + x] = p; }
    bool operator==(const Picture& o) const {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
    bool operator!=(const Picture& o) const { return !(*this == o); }
};

// The client surface of hwnd as it is now; empty when the window has none.
Picture clientPicture(HWND hwnd);
// The pixels of a bitmap (a DIB section or a loaded bitmap), top row first.
Picture bitmapPicture(HBITMAP bitmap);

bool writePng(const Picture& picture, const std::string& path);
// Fails (false, picture untouched) on a missing or malformed file.
bool readPng(const std::string& path, Picture& picture);

struct PictureComparison {
    bool same = false;
    long differing = 0; // pixels that differ; every pixel when the sizes differ
    std::string actualPath;
    std::string differencePath;
};

// Compares actual with expected. On a mismatch writes <name>.actual.png and
// <name>.difference.png (differing pixels red over a faded copy of the expected picture)
// into pictureOutputDirectory() and prints both paths to stderr.
PictureComparison comparePictures(const Picture& expected, const Picture& actual,
                                  const std::string& name);
// The same against a reviewed PNG; a missing golden file is a mismatch too.
PictureComparison compareWithPng(const std::string& goldenPath, const Picture& actual,
                                 const std::string& name);

// $VELMAR_PICTURE_DIR when set, else "pictures" under the working directory (the test's
// build folder under CTest). Created on first use.
std::string pictureOutputDirectory();

// Live GDI objects made by the program; stock objects are not counted. DCs are memory and
// display DCs plus the window DCs that BeginPaint or GetDC handed out and are not returned.
struct GdiCounts {
    int pens = 0;
    int brushes = 0;
    int fonts = 0;
    int bitmaps = 0;
    int icons = 0;
    int dcs = 0;

    int total() const { return pens + brushes + fonts + bitmaps + icons + dcs; }
    bool operator==(const GdiCounts& o) const {
        return pens == o.pens && brushes == o.brushes && fonts == o.fonts && bitmaps == o.bitmaps &&
               icons == o.icons && dcs == o.dcs;
    }
};
GdiCounts gdiCounts();

// The bytes of pixel memory the desktop holds for the client surfaces of windows: those of
// live windows and those it keeps from windows that went away, for the next one. On Windows
// that is the window system's memory, so a figure of the program's own heap leaves it out.
std::size_t surfaceBytes();

} // namespace host
