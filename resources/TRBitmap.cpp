/*
 * Holds, stores and paints 32-bit images. Pixels arrive through readPayload or loadFile, and both
 * get their buffer from allocatePixels, which sets buffer and sides together. An icon is the
 * exception: it leaves sides without a buffer, so code that touches pixel memory tests pixels_ and
 * not the sides. draw copies pixels one to one, while drawResampled averages them into a temporary
 * image first; both describe their rows to GDI through the same header helper.
 */
#include "resources/TRBitmap.h"

#include "base/TRByteBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

TRBitmap::TRBitmap(const char* name, uint32_t id) : TRResource(id) {
    setName(name);
}

TRBitmap::~TRBitmap() {
    freePixels();
}

// The name the constructor makes from the id is provisional: copyFrom replaces it with this
// entry's own name. The caller owns the new object.
TRBitmap* TRBitmap::clone() const {
    auto* copy = new TRBitmap(nullptr, id());
    copy->copyFrom(*this);
    return copy;
}

void TRBitmap::freePixels() {
    std::free(pixels_);
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
}

// The old pixels go first, so a refused size or a failed allocation leaves an empty image and not
// the previous one. The sides are set only once the buffer exists, which keeps byteCount in step
// with it.
bool TRBitmap::allocatePixels(int32_t width, int32_t height) {
    freePixels();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    // kMaxSide keeps width x height x 4 within 32 bits.
    pixels_ = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width) * height, 4));
    if (!pixels_)
        return false;
    width_ = width;
    height_ = height;
    return true;
}

void TRBitmap::readPayload(TRByteBuffer& b) {
    const int32_t width = b.readInt32();
    const int32_t height = b.readInt32();
    if (allocatePixels(width, height))
        b.read(pixels_, byteCount());
}

// An image with sides but no pixels writes the sides alone.
void TRBitmap::writePayload(TRByteBuffer& b) const {
    b.writeInt32(width_);
    b.writeInt32(height_);
    if (pixels_)
        b.write(pixels_, byteCount());
}

namespace {

// At 32 bits a row is a multiple of four bytes whatever its width, so DIB rows need no padding and
// the stride is width * 4, as the pixel addressing here assumes. GDI accepts a sizeImage of 0 for
// BI_RGB.
void describe(BITMAPINFOHEADER& header, int32_t width, int32_t height, uint32_t sizeImage) {
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height; // positive: bottom-up rows
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = sizeImage;
}

} // namespace

void TRBitmap::draw(HDC dc, const TRRect& r) const {
    if (!dc)
        return;
    const int32_t w = width_ < r.width ? width_ : r.width;
    const int32_t h = height_ < r.height ? height_ : r.height;
    // A negative extent would reach GDI as a huge unsigned one.
    if (!pixels_ || w <= 0 || h <= 0)
        return;
    BITMAPINFO info{};
    describe(info.bmiHeader, width_, height_, byteCount());
    // Source rows count from the bottom of a bottom-up DIB: the top h rows start at
    // height - h.
    SetDIBitsToDevice(dc, r.x, r.y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, height_ - h, 0,
                      static_cast<UINT>(height_), pixels_, &info, DIB_RGB_COLORS);
}

// Each target pixel averages the source area it covers (a box filter), which blurs nothing
// when shrinking and blends neighbours when growing: what "scaled smoothly" asks for.
void TRBitmap::drawResampled(HDC dc, int32_t width, int32_t height, const TRRect& visible) const {
    if (!dc || !pixels_ || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return;
    // Only the visible part is computed, but the scale below comes from the full width and height,
    // so cutting off does not change the size of the picture.
    const int32_t w = width < visible.width ? width : visible.width;
    const int32_t h = height < visible.height ? height : visible.height;
    if (w <= 0 || h <= 0)
        return;
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    // A source 3 pixels wide shown 2 wide gives sx = 1.5. Target 0 spans 0 to 1.5 and takes pixel
    // 0 with weight 1 and pixel 1 with weight 0.5; target 1 takes pixel 1 with 0.5 and pixel 2
    // with 1.
    const double sx = double(width_) / width;
    const double sy = double(height_) / height;
    for (int32_t ty = 0; ty < h; ++ty) {
        const double y0 = ty * sy, y1 = (ty + 1) * sy;
        for (int32_t tx = 0; tx < w; ++tx) {
            const double x0 = tx * sx, x1 = (tx + 1) * sx;
            double sum[3] = {0, 0, 0};
            double area = 0;
            for (int32_t y = int32_t(y0); y < height_ && y < y1; ++y) {
                const double cover_y = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
                // Rows are stored bottom first.
                const unsigned char* row = pixels_ + size_t(height_ - 1 - y) * width_ * 4;
                for (int32_t x = int32_t(x0); x < width_ && x < x1; ++x) {
                    const double cover =
                        cover_y * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
                    for (int c = 0; c < 3; ++c)
                        sum[c] += cover * row[size_t(x) * 4 + size_t(c)];
                    area += cover;
                }
            }
            // The result is bottom-up too, so ty 0 lands in the last row of out. Dividing by the
            // covered area normalises the weights, and adding 0.5 rounds to the nearest value; the
            // fourth byte stays 0.
            unsigned char* target = out.data() + (size_t(h - 1 - ty) * w + tx) * 4;
            for (int c = 0; c < 3; ++c)
                target[c] = static_cast<unsigned char>(area > 0 ? sum[c] / area + 0.5 : 0);
        }
    }
    BITMAPINFO info{};
    describe(info.bmiHeader, w, h, static_cast<uint32_t>(out.size()));
    SetDIBitsToDevice(dc, visible.x, visible.y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0,
                      0, static_cast<UINT>(h), out.data(), &info, DIB_RGB_COLORS);
}

// Tries the file as a bitmap first and as an icon second. True means that one of the two loads
// worked, not that there are pixels: a caller that needs them checks pixels().
bool TRBitmap::loadFile(const char* path) {
    HANDLE image = LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (image) {
        auto* bitmap = static_cast<HBITMAP>(image);
        // GetDIBits wants a bitmap that is not selected into any device context, so the
        // display context only lends its format.
        HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        BITMAP record{};
        if (GetObjectA(bitmap, sizeof(record), &record) == static_cast<int>(sizeof(record)) &&
            allocatePixels(record.bmWidth, record.bmHeight)) {
            BITMAPINFO info{};
            // Asking for 32 bits and a positive height makes GetDIBits convert the file's own
            // colour depth into the layout kept here.
            describe(info.bmiHeader, width_, height_, 0);
            if (GetDIBits(display, bitmap, 0, static_cast<UINT>(height_), pixels_, &info,
                          DIB_RGB_COLORS) == 0)
                freePixels();
        }
        if (display)
            DeleteDC(display);
        DeleteObject(bitmap);
        return true;
    }
    image = LoadImageA(nullptr, path, IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    if (!image)
        return false;
    SIZE size{};
    GetBitmapDimensionEx(static_cast<HBITMAP>(image), &size);
    freePixels();
    width_ = size.cx;
    height_ = size.cy;
    // An icon is a USER object: DeleteObject does not free it.
    DestroyIcon(static_cast<HICON>(image));
    return true;
}
