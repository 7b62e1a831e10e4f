// What tests see of GDI: the objects alive per kind, the memory the surfaces hold, the
// pixels of windows and bitmaps, those pictures as PNG files and their comparison.
#include "platform/host/HostGdi.h"

#include "platform/host/gdi32_internal.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace host {

// ---- accounting ----

GdiCounts gdiCounts() {
    GdiCounts c;
    for (auto& [h, o] : gdi::objectTable().objects) {
        (void)h;
        // Stock objects belong to the system, not the program, so counting them would look like a
        // leak.
        if (o->stock)
            continue;
        switch (o->kind) {
        case gdi::Kind::Pen:
            ++c.pens;
            break;
        case gdi::Kind::Brush:
            ++c.brushes;
            break;
        case gdi::Kind::Font:
            ++c.fonts;
            break;
        case gdi::Kind::Bitmap:
            ++c.bitmaps;
            break;
        case gdi::Kind::Icon:
            ++c.icons;
            break;
        case gdi::Kind::Dc:
            ++c.dcs;
            break;
        }
    }
    return c;
}

// Counts capacity rather than size, since a vector keeps its memory when it shrinks. Spare buffers
// count as well, because they hold memory without a window. A capacity of 5000 pixels makes 20,000
// bytes.
std::size_t surfaceBytes() {
    const gdi::SurfaceTable& s = gdi::surfaces();
    std::size_t pixels = 0;
    for (const auto& [hwnd, surface] : s.windows)
        pixels += surface.data.capacity();
    for (const std::vector<uint32_t>& kept : s.spare)
        pixels += kept.capacity();
    return pixels * sizeof(uint32_t);
}

Picture clientPicture(HWND hwnd) {
    Picture p;
    // A window without a surface gives an empty picture. Otherwise the pixels are copied, so later
    // painting does not change the picture.
    if (gdi::Pixels* s = gdi::windowSurface(hwnd)) {
        p.width = s->width;
        p.height = s->height;
        p.pixels = s->data;
    }
    return p;
}

Picture bitmapPicture(HBITMAP bitmap) {
    Picture p;
    gdi::Object* o = gdi::find(bitmap, gdi::Kind::Bitmap);
    if (!o)
        return p;
    p = Picture(o->pixels.width, o->pixels.height);
    // Rows are reached through row(), so this loop need not know how the bitmap orders them in
    // memory. The mask drops the top byte, which is not part of the colour and would upset
    // comparisons.
    raster::Surface s = o->pixels.surface();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            p.set(x, y, s.row(y)[x] & 0xFFFFFF);
    return p;
}

// ---- pictures ----

Picture::Picture(int w, int h, uint32_t fill)
    : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h),
      pixels(std::size_t(width) * std::size_t(height), fill) {}

bool writePng(const Picture& picture, const std::string& path) {
    if (picture.empty())
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    // 0x00RRGGBB in memory on a little-endian machine is the byte order B, G, R, X.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> opaque(picture.pixels.size());
    // The top byte is the alpha in the file, and zero would make the picture transparent:
    // 0x00336699 is written as 0xFF336699.
    for (std::size_t i = 0; i < opaque.size(); ++i)
        opaque[i] = picture.pixels[i] | 0xFF000000u;
    return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

bool readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set after the header is read, because beginning the read fills in the file's own format.
    // libpng then converts the pixels to this one.
    image.format = PNG_FORMAT_BGRA;
    // Decoding goes into a local picture, so the caller's picture is untouched when reading fails.
    Picture p(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    for (uint32_t& px : p.pixels)
        px &= 0xFFFFFF;
    picture = std::move(p);
    return true;
}

std::string pictureOutputDirectory() {
    const char* env = std::getenv("VELMAR_PICTURE_DIR");
    // An unset or empty variable falls back to "pictures" under the working directory. mkdir()
    // makes only the last part of the path, so its parents must exist.
    std::string dir = env && *env ? env : "pictures";
    ::mkdir(dir.c_str(), 0755);
    return dir;
}

namespace {

// Differences in red over a faded copy of the expected picture, so the place stands out.
Picture difference(const Picture& expected, const Picture& actual, long& differing) {
    int w = std::max(expected.width, actual.width);
    int h = std::max(expected.height, actual.height);
    // The picture starts all red and only matching pixels are painted over. What lies outside one
    // or both pictures therefore stays red.
    Picture d(w, h, 0xFF0000);
    differing = 0;
    bool sameSize = expected.width == actual.width && expected.height == actual.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool inE = x < expected.width && y < expected.height;
            bool inA = x < actual.width && y < actual.height;
            if (inE && inA && expected.at(x, y) == actual.at(x, y)) {
                uint32_t p = expected.at(x, y);
                // One quarter of the colour and three quarters white: 0 becomes 191, 100 becomes
                // 216 and 255 stays 255.
                uint32_t r = ((p >> 16 & 0xFF) + 3 * 255) / 4;
                uint32_t g = ((p >> 8 & 0xFF) + 3 * 255) / 4;
                uint32_t b = ((p & 0xFF) + 3 * 255) / 4;
                d.set(x, y, r << 16 | g << 8 | b);
            } else if (inE || inA) {
                ++differing;
            }
        }
    }
    // With different sizes the whole covering area counts as differing, whatever matched: 10 x 5
    // against 8 x 6 gives 10 x 6, so 60.
    if (!sameSize)
        differing = long(w) * h;
    return d;
}

} // namespace

PictureComparison comparePictures(const Picture& expected, const Picture& actual,
                                  const std::string& name) {
    PictureComparison c;
    // Two empty pictures are equal but do not pass here; otherwise a missing golden picture and a
    // failed capture would count as a match.
    if (expected == actual && !actual.empty()) {
        c.same = true;
        return c;
    }
    Picture d = difference(expected, actual, c.differing);
    std::string dir = pictureOutputDirectory();
    c.actualPath = dir + "/" + name + ".actual.png";
    c.differencePath = dir + "/" + name + ".difference.png";
    // A path is cleared when its file could not be written, so a path that remains names a written
    // picture.
    if (!writePng(actual, c.actualPath))
        c.actualPath.clear();
    if (!writePng(d, c.differencePath))
        c.differencePath.clear();
    std::fprintf(stderr, "picture %s differs in %ld pixels: actual %s, difference %s\n",
                 name.c_str(), c.differing, c.actualPath.empty() ? "(none)" : c.actualPath.c_str(),
                 c.differencePath.empty() ? "(none)" : c.differencePath.c_str());
    return c;
}

PictureComparison compareWithPng(const std::string& goldenPath, const Picture& actual,
                                 const std::string& name) {
    Picture expected;
    // An unreadable golden picture leaves expected empty and the comparison goes on, so the actual
    // picture is still written out for inspection. A 4 x 3 picture then differs in 12 pixels.
    if (!readPng(goldenPath, expected))
        std::fprintf(stderr, "golden picture %s is missing or unreadable\n", goldenPath.c_str());
    return comparePictures(expected, actual, name);
}

} // namespace host
