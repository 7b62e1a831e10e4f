// The bitmap resource and the toolkit's only image type: 32-bit pixels held in the layout
// of a bottom-up BI_RGB DIB (rows bottom first, each pixel blue, green, red, unused), so
// that one SetDIBitsToDevice call puts it on a device context.
#pragma once

#include "base/TRRect.h"
#include "platform/win32.h"
#include "resources/TRResource.h"

#include <cstdint>

class TRBitmap : public TRResource {
public:
    // Larger sides come only from damaged or hostile data; they read as an empty image.
    static constexpr int32_t kMaxSide = 16384;

    TRBitmap(const char* name, uint32_t id);
    TRBitmap(const TRBitmap&) = delete;
    TRBitmap& operator=(const TRBitmap&) = delete;
    ~TRBitmap() override;

    // Same id and name, no pixels.
    TRBitmap* clone() const override;
    const char* prefix() const override { return "IDB_"; }
    // Pixel bytes the record does not hold read as zero.
    void readPayload(TRByteBuffer& b) override;
    void writePayload(TRByteBuffer& b) const override;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const unsigned char* pixels() const { return pixels_; }

    // The picture's top-left corner at r's top-left; what does not fit into r is cut off at
    // the right and the bottom, and the rest of r stays untouched.
    void draw(HDC dc, const TRRect& r) const;
    // The picture resampled smoothly to width x height with its top-left corner at
    // visible's, cut off where it leaves visible.
    void drawResampled(HDC dc, int32_t width, int32_t height, const TRRect& visible) const;
    // A .bmp gives size and pixels; an icon gives only a size.
    bool loadFile(const char* path);

private:
    void freePixels();
    // Zeroed pixels for a width x height image; false, with an empty image, for a size that
    // is not positive, beyond kMaxSide or cannot be had.
    bool allocatePixels(int32_t width, int32_t height);
    uint32_t byteCount() const { return static_cast<uint32_t>(width_) * height_ * 4; }

    unsigned char* pixels_ = nullptr;
    int32_t height_ = 0;
    int32_t width_ = 0;
};
