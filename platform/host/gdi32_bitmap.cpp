// Bitmaps, DIB transfer and image files (.bmp and .ico) for the simulated desktop.
#include "platform/host/HostShell.h"
#include "platform/host/gdi32_internal.h"
#include "platform/host/kernel32.h"
#include "platform/host/menus.h"
#include "platform/host/user32.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace host::gdi;

namespace {

// Larger pictures are refused rather than risking overflow in size arithmetic.
constexpr long long kMaxSide = 16384;

// A DIB header boiled down to what the transfer loops need. It is filled by readFormat alone, so
// code that holds one after a true result can rely on sides of 1 to 16384 and a depth of 24 or 32.
struct DibFormat {
    int width = 0;
    int height = 0; // rows, always positive
    bool bottomUp = true;
    int bits = 0;
    long long stride = 0; // bytes per row, rows padded to 32 bits
};

// Leaves f untouched when it refuses a header. Limiting the height on both sides of zero also
// keeps the negation below from overflowing, and BI_BITFIELDS passes for 32 bits without its masks
// being looked at, so a caller that cares has to check them itself.
bool readFormat(const BITMAPINFOHEADER& h, DibFormat& f) {
    if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > kMaxSide ||
        h.biHeight > kMaxSide || h.biHeight < -kMaxSide)
        return false;
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount == 32))
        return false;
    if (h.biBitCount != 32 && h.biBitCount != 24)
        return false;
    f.width = h.biWidth;
    f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // A negative height marks a top-down picture; the sign survives only in this flag.
    f.bottomUp = h.biHeight > 0;
    f.bits = h.biBitCount;
    // Rows round up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes of which 9 hold pixels.
    f.stride = ((long long)f.width * f.bits + 31) / 32 * 4;
    return true;
}

// Builds 0x00RRGGBB from the blue, green, red byte order of a DIB. The fourth byte of a 32-bit
// pixel is dropped, so a caller that wants alpha has to fetch it separately, as decodeIconImage
// does.
uint32_t readPixel(const uint8_t* row, int x, int bits) {
    const uint8_t* p = row + (long long)x * (bits / 8);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// Counterpart of readPixel. The unused byte of a 32-bit pixel is cleared rather than left as the
// caller's buffer had it.
void writePixel(uint8_t* row, int x, int bits, uint32_t pixel) {
    uint8_t* p = row + (long long)x * (bits / 8);
    p[0] = uint8_t(pixel);
    p[1] = uint8_t(pixel >> 8);
    p[2] = uint8_t(pixel >> 16);
    if (bits == 32)
        p[3] = 0;
}

// Registers a zero-filled bitmap in the object table and hands back its handle. Sizes are not
// checked here; callers have already limited them, and the casts make the product in size_t rather
// than int.
HBITMAP newBitmap(int width, int height, bool bottomUp, bool dibSection) {
    Object o;
    o.kind = Kind::Bitmap;
    o.dibSection = dibSection;
    o.pixels.width = width;
    o.pixels.height = height;
    o.pixels.bottomUp = bottomUp;
    o.pixels.data.assign(std::size_t(width) * std::size_t(height), 0);
    return static_cast<HBITMAP>(add(std::move(o)));
}

// An empty result stands for a file that cannot be opened, has no content or is too large. The
// loaders need no separate error path, because their minimum size checks reject an empty vector.
std::vector<uint8_t> readFile(const char* path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return bytes;
    uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > (64u << 20)) { // no image this program loads comes near this
            bytes.clear();
            break;
        }
    }
    std::fclose(f);
    return bytes;
}

// Bytes are assembled one by one, so neither alignment nor the host's byte order matters. There is
// no bounds check: the caller must know that at + 4 lies within the vector.
uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, std::size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// Picks out the fields the decoders use and leaves the others zero. At least 20 bytes must be
// readable from at; both callers first make sure of 40.
BITMAPINFOHEADER headerAt(const std::vector<uint8_t>& b, std::size_t at) {
    BITMAPINFOHEADER h{};
    h.biSize = le32(b, at);
    h.biWidth = int32_t(le32(b, at + 4));
    h.biHeight = int32_t(le32(b, at + 8));
    h.biPlanes = le16(b, at + 12);
    h.biBitCount = le16(b, at + 14);
    h.biCompression = le32(b, at + 16);
    return h;
}

// Nearest-neighbour scaling for LoadImageA's requested size.
Pixels scaled(const Pixels& src, int width, int height) {
    // Each target pixel takes the source pixel at its proportional position, rounded down:
    // shrinking 4 columns to 2 picks columns 0 and 2, and enlarging 2 to 4 gives 0, 0, 1, 1.
    Pixels out;
    out.width = width;
    out.height = height;
    out.data.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.data[std::size_t(y) * width + x] =
                src.data[std::size_t(y * src.height / height) * src.width +
                         std::size_t(x * src.width / width)];
    return out;
}

// Works in three stages: validate the headers, decode into a top-down buffer, then copy that,
// scaled if asked, into a new bitmap. The bitmap is created last, so a rejected file leaves
// nothing behind in the object table.
HANDLE loadBitmapFile(const char* path, int cx, int cy, UINT flags) {
    std::vector<uint8_t> b = readFile(path);
    // 54 bytes are the 14 of the file header plus the smallest info header of 40, which makes the
    // fixed-offset reads below valid.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return nullptr;
    uint32_t offBits = le32(b, 10);
    BITMAPINFOHEADER h = headerAt(b, 14);
    DibFormat f;
    if (h.biSize > b.size() - 14 || !readFormat(h, f))
        return nullptr;
    if (h.biCompression == BI_BITFIELDS) {
        // Only the masks of the plain layout are understood.
        std::size_t masks = h.biSize >= 52 ? 14 + 40 : 14 + h.biSize;
        if (masks + 12 > b.size() || le32(b, masks) != 0xFF0000 || le32(b, masks + 4) != 0xFF00 ||
            le32(b, masks + 8) != 0xFF)
            return nullptr;
    }
    // The pixel offset comes from the file, so it is compared first; otherwise the unsigned
    // subtraction could wrap. The row size is computed in 64 bits for the same reason.
    if (offBits > b.size() || (long long)(b.size() - offBits) < f.stride * f.height)
        return nullptr;
    Pixels top;
    top.width = f.width;
    top.height = f.height;
    top.data.resize(std::size_t(f.width) * f.height);
    for (int y = 0; y < f.height; ++y) {
        // With 10 rows stored bottom-up, picture row 0 is file row 9.
        int fileRow = f.bottomUp ? f.height - 1 - y : y;
        const uint8_t* row = b.data() + offBits + fileRow * f.stride;
        for (int x = 0; x < f.width; ++x)
            top.data[std::size_t(y) * f.width + x] = readPixel(row, x, f.bits);
    }
    // A zero width or height keeps the file's own value for that side alone; the other side is not
    // adjusted to preserve the proportions.
    if ((cx > 0 && cx != f.width) || (cy > 0 && cy != f.height))
        top = scaled(top, cx > 0 ? cx : f.width, cy > 0 ? cy : f.height);
    bool dib = (flags & LR_CREATEDIBSECTION) != 0;
    HBITMAP bmp = newBitmap(top.width, top.height, dib, dib);
    Object* o = find(bmp, Kind::Bitmap);
    // Copying goes through the surface's row() because a DIB section is created bottom-up here and
    // an ordinary bitmap top-down. The top-down buffer therefore cannot simply be moved into the
    // object.
    host::raster::Surface s = o->pixels.surface();
    for (int y = 0; y < top.height; ++y)
        std::copy(top.data.begin() + std::ptrdiff_t(y) * top.width,
                  top.data.begin() + std::ptrdiff_t(y + 1) * top.width, s.row(y));
    return bmp;
}

// Uses libpng's simplified interface: the begin call reads the header and fills in the size, the
// finish call decodes. On failure out may already have been resized, so its content counts only
// after a true result.
bool decodePng(const uint8_t* data, std::size_t size, Pixels& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    // Blue, green, red, alpha in memory reads as 0xAARRGGBB in a little-endian 32-bit word, the
    // layout the DIB branch of decodeIconImage builds too.
    image.format = PNG_FORMAT_BGRA;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.data.assign(std::size_t(out.width) * out.height, 0);
    // A row stride of 0 asks libpng for tightly packed rows, which is how data was sized.
    if (!png_image_finish_read(&image, nullptr, out.data.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// One image of an icon file: a PNG stream, or a DIB of twice the height (colour rows, then
// the 1-bit AND mask), colour depths 1 to 32 bits.
bool decodeIconImage(const std::vector<uint8_t>& b, std::size_t at, std::size_t size, Pixels& out) {
    // The caller must have checked that [at, at + size) lies within b. The PNG signature is tested
    // first because such an entry has no DIB header to parse.
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && std::memcmp(b.data() + at, kPng, 8) == 0)
        return decodePng(b.data() + at, size, out);
    if (size < 40)
        return false;
    BITMAPINFOHEADER h = headerAt(b, at);
    int bits = h.biBitCount;
    if (h.biSize < 40 || h.biSize > size || h.biWidth <= 0 || h.biWidth > 256 || h.biHeight <= 0 ||
        h.biHeight > 512 || h.biCompression != BI_RGB ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return false;
    int w = h.biWidth;
    int rows = h.biHeight / 2;
    // A colour count of zero means the full palette of the depth, 16 entries for 4 bits. Depths
    // above 8 have no palette to skip.
    std::size_t colors = bits <= 8 ? (le32(b, at + 32) ? le32(b, at + 32) : 1u << bits) : 0;
    if (colors > 256)
        return false;
    std::size_t palette = at + h.biSize;
    std::size_t xorAt = palette + colors * 4;
    std::size_t xorStride = (std::size_t(w) * bits + 31) / 32 * 4;
    std::size_t andStride = (std::size_t(w) + 31) / 32 * 4;
    // The parts lie one after another. A 32 by 32 icon of 4 bits has a 40-byte header, 64 bytes of
    // palette, 32 rows of 16 bytes of colour and 32 rows of 4 bytes of mask: 744 bytes in total.
    // Checking the end of the last part covers the reads from the parts before it.
    std::size_t andAt = xorAt + xorStride * rows;
    if (andAt + andStride * rows > at + size)
        return false;
    out.width = w;
    out.height = rows;
    out.data.assign(std::size_t(w) * rows, 0);
    for (int y = 0; y < rows; ++y) {
        // Both the colour rows and the mask rows are stored bottom-up, while out is filled from
        // the top.
        const uint8_t* xr = b.data() + xorAt + std::size_t(rows - 1 - y) * xorStride;
        const uint8_t* ar = b.data() + andAt + std::size_t(rows - 1 - y) * andStride;
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            if (bits >= 24) {
                p = readPixel(xr, x, bits);
                if (bits == 32)
                    p |= uint32_t(xr[x * 4 + 3]) << 24;
            } else {
                // Pixels are packed from the high bits down. For 4 bits and x = 3 the byte is 12 /
                // 8 = 1 and the shift 8 - 4 - 4 = 0, the low half of byte 1; x = 2 has shift 4 and
                // takes the high half.
                int index = (xr[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1);
                // A short palette may have fewer entries than the depth can index; indexes past
                // its end become black instead of reading into the colour rows.
                p = std::size_t(index) < colors
                        ? le32(b, palette + std::size_t(index) * 4) & 0xFFFFFF
                        : 0;
            }
            // A set mask bit means transparent. It supplies the alpha for depths below 32, while a
            // 32-bit image keeps the alpha byte it was read with.
            bool transparent = (ar[x / 8] >> (7 - x % 8)) & 1;
            if (bits != 32)
                p |= transparent ? 0 : 0xFF000000u;
            out.data[std::size_t(y) * w + x] = p;
        }
    }
    return true;
}

// Chooses one directory entry by score, decodes that image alone, and scales it if its real size
// differs from the one asked for. There is no second try with another entry when decoding fails.
HANDLE loadIconFile(const char* path, int cx, int cy, UINT flags) {
    std::vector<uint8_t> b = readFile(path);
    if (b.size() < 6 || le16(b, 0) != 0 || (le16(b, 2) != 1 && le16(b, 2) != 2))
        return nullptr;
    int count = le16(b, 4);
    // The directory starts at byte 6 with 16 bytes per entry; this check covers the entry reads in
    // the loop below.
    if (count == 0 || b.size() < 6 + 16 * std::size_t(count))
        return nullptr;
    if ((flags & LR_DEFAULTSIZE) && cx == 0 && cy == 0)
        cx = cy = 32; // the classic large icon
    int best = 0;
    long bestScore = -1;
    for (int i = 0; i < count; ++i) {
        std::size_t e = 6 + 16 * std::size_t(i);
        // Directory sizes are single bytes, so 256 is written as 0.
        int w = b[e] ? b[e] : 256;
        int h = b[e + 1] ? b[e + 1] : 256;
        int depth = le16(b, e + 6);
        // A pixel of size difference costs 64. For a 32 by 32 request, a 32-bit entry of that size
        // scores 100032 and a 48 by 48 one 100000 - 2048 + 32 = 97984. With no size requested, the
        // first entry wins.
        long score =
            (cx || cy)
                ? 100000 - (std::abs(w - (cx ? cx : w)) + std::abs(h - (cy ? cy : h))) * 64 + depth
                : (i == 0 ? 1 : 0);
        // The strict comparison keeps the earlier entry on a tie.
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    std::size_t e = 6 + 16 * std::size_t(best);
    std::size_t size = le32(b, e + 8);
    std::size_t at = le32(b, e + 12);
    // Compared by subtraction so that a huge offset plus size from the file cannot wrap around.
    // This establishes the range decodeIconImage relies on.
    if (at > b.size() || size > b.size() - at)
        return nullptr;
    Pixels pixels;
    if (!decodeIconImage(b, at, size, pixels))
        return nullptr;
    if ((cx > 0 && cx != pixels.width) || (cy > 0 && cy != pixels.height))
        pixels = scaled(pixels, cx > 0 ? cx : pixels.width, cy > 0 ? cy : pixels.height);
    Object o;
    o.kind = Kind::Icon;
    o.pixels = std::move(pixels);
    return add(std::move(o));
}

} // namespace

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, VOID** bits,
                                HANDLE section, DWORD) {
    // Cleared before the checks, so a failed call does not leave the caller with a stale pointer.
    if (bits)
        *bits = nullptr;
    DibFormat f;
    // Only memory-backed 32-bit sections: the format every host surface has.
    if ((hdc && !find(hdc, Kind::Dc)) || !info || section || usage != DIB_RGB_COLORS ||
        !readFormat(info->bmiHeader, f) || f.bits != 32)
        return nullptr;
    HBITMAP bmp = newBitmap(f.width, f.height, f.bottomUp, true);
    // The program draws straight into the bitmap's own storage. The pointer holds as long as the
    // object exists and its pixel vector is not resized.
    if (bits)
        *bits = find(bmp, Kind::Bitmap)->pixels.data.data();
    return bmp;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // The host has no monochrome surfaces: every compatible bitmap is 32-bit colour.
    if (!find(hdc, Kind::Dc) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    return newBitmap(width, height, false, false);
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                             int ySrc, UINT startScan, UINT lines, const VOID* bitsIn,
                             const BITMAPINFO* info, UINT usage) {
    // Copies a rectangle of a DIB, possibly delivered in bands, pixel by pixel into the DC's clip
    // rectangles without scaling. Positions are worked out in 64 bits, since the scan numbers and
    // sizes come in as unsigned 32-bit values.
    Object* dc = find(hdc, Kind::Dc);
    DibFormat f;
    if (!dc || !bitsIn || !info || usage != DIB_RGB_COLORS || !readFormat(info->bmiHeader, f))
        return 0;
    const uint8_t* bits = static_cast<const uint8_t*>(bitsIn);
    long long w = std::min<long long>(width, kMaxSide * 2);
    long long h = std::min<long long>(height, kMaxSide * 2);
    long long first = startScan;
    long long count = std::min<long long>(lines, f.height);
    // Scan lines are numbered from the bottom of the picture whatever its orientation; the
    // rows handed over are scans [first, first + count), stored in the picture's order.
    long long lowScan = std::max<long long>(first, 0);
    long long highScan = std::min<long long>(first + count, f.height);
    host::raster::Canvas canvas = canvasOf(*dc);
    for (const host::raster::Rect& clip : canvas.clip()) {
        for (long long dy = 0; dy < h; ++dy) {
            long long y = yDest + dy;
            if (y < clip.top || y >= clip.bottom)
                continue;
            // The source y also counts from the bottom. With ySrc 0 and height 10, the top
            // destination row shows scan 9 and the last one scan 0.
            long long scan = ySrc + h - 1 - dy;
            if (scan < lowScan || scan >= highScan)
                continue;
            // Turns a scan number into a row of the caller's buffer. For a band of scans 20 to 29,
            // scan 29 is row 9 in a bottom-up picture and row 0 in a top-down one.
            long long memRow = f.bottomUp ? scan - first : first + count - 1 - scan;
            const uint8_t* row = bits + memRow * f.stride;
            uint32_t* out = canvas.surface().row(int(y));
            // The column range is cut to the request, the clip and the picture at once. With xDest
            // 5, xSrc 2, width 10, a clip of columns 0 to 8 and a picture 8 wide, x0 is 0 and x1
            // is min(10, 4, 6) = 4, so pixels 2 to 5 land in columns 5 to 8.
            long long x0 = std::max<long long>({0, clip.left - xDest, -(long long)xSrc});
            long long x1 = std::min<long long>({w, clip.right - xDest, f.width - (long long)xSrc});
            for (long long dx = x0; dx < x1; ++dx)
                out[xDest + dx] = readPixel(row, int(xSrc + dx), f.bits);
        }
    }
    // What GDI reports: all rows handed over for a top-down picture; for a bottom-up one,
    // the scans up to the top of the source rectangle.
    if (!f.bottomUp)
        return int(count);
    // Clipping does not reduce the result: a band from scan 0 with 50 lines, ySrc 10 and height 20
    // reports 30. A band that starts above the source rectangle would come out negative and
    // reports 0.
    long long set = std::min<long long>(ySrc + h, first + count) - first;
    return int(std::max<long long>(set, 0));
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbitmap, UINT startScan, UINT lines, LPVOID bitsOut,
                     LPBITMAPINFO info, UINT usage) {
    // Has two modes. Without a buffer it fills in the header, which the program can pass back in a
    // second call to fetch the pixels; with one, the header says which format to convert to.
    Object* bmp = find(hbitmap, Kind::Bitmap);
    if (!find(hdc, Kind::Dc) || !bmp || !info || usage != DIB_RGB_COLORS ||
        info->bmiHeader.biSize < 40)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (!bitsOut) {
        // Asked for the format only: describe the bitmap as a bottom-up 32-bit DIB.
        h.biWidth = bmp->pixels.width;
        h.biHeight = bmp->pixels.height;
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(bmp->pixels.width) * DWORD(bmp->pixels.height) * 4;
        return bmp->pixels.height;
    }
    DibFormat f;
    if (!readFormat(h, f))
        return 0;
    host::raster::Surface src = bmp->pixels.surface();
    long long first = startScan;
    // A start at or beyond the bitmap's height leaves an empty range, and the call returns 0.
    long long last = std::min<long long>(first + lines, src.height);
    uint8_t* out = static_cast<uint8_t*>(bitsOut);
    int copied = 0;
    for (long long scan = first; scan < last; ++scan) {
        // Scan 0 is the bottom row for a bottom-up request and the top row otherwise.
        int srcRow = f.bottomUp ? src.height - 1 - int(scan) : int(scan);
        // The first requested scan goes to the start of the buffer, whatever its number.
        uint8_t* row = out + (scan - first) * f.stride;
        // If the requested format is wider than the bitmap, the rest of each row in the buffer
        // stays as it was.
        for (int x = 0; x < std::min(f.width, src.width); ++x)
            writePixel(row, x, f.bits, src.row(srcRow)[x]);
        ++copied;
    }
    if (h.biSizeImage == 0)
        h.biSizeImage = DWORD(f.stride * f.height);
    return copied;
}

BOOL WINAPI GetBitmapDimensionEx(HBITMAP hbitmap, LPSIZE size) {
    // The dimension is a pair of numbers kept for the program; it is separate from the pixel size,
    // and setting it does not resize the bitmap.
    Object* bmp = find(hbitmap, Kind::Bitmap);
    if (!bmp || !size)
        return FALSE;
    *size = bmp->dimension;
    return TRUE;
}

BOOL WINAPI SetBitmapDimensionEx(HBITMAP hbitmap, int width, int height, LPSIZE previous) {
    Object* bmp = find(hbitmap, Kind::Bitmap);
    if (!bmp)
        return FALSE;
    // The old value must be handed out before it is overwritten below.
    if (previous)
        *previous = bmp->dimension;
    bmp->dimension = SIZE{width, height};
    return TRUE;
}

namespace {

// The program's icon resource at the size asked for (the system's icon size for 0): an icon
// of its own, which the caller destroys. The host program has no resource section, so it
// carries no pixels; what it is and its size are what the desktop can tell.
HANDLE loadModuleIcon(HINSTANCE instance, LPCSTR name, int width, int height, UINT flags) {
    constexpr UINT kProgramIcon = 101;
    // Accepts the program's own module and one resource number; other requests fail with an error
    // code set.
    if (!instance || instance != GetModuleHandleA(nullptr) ||
        static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) != kProgramIcon) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // A shared icon comes from LoadIconA and gets no object of its own here.
    if (flags & LR_SHARED)
        return LoadIconA(instance, name);
    Object o;
    o.kind = Kind::Icon;
    o.resource = kProgramIcon;
    o.dimension = SIZE{width > 0 ? width : GetSystemMetrics(SM_CXICON),
                       height > 0 ? height : GetSystemMetrics(SM_CYICON)};
    return add(std::move(o));
}

} // namespace

namespace host {

SIZE iconSize(HICON icon) {
    // A non-null handle that is not an icon in the object table is reported at the system's icon
    // size; a null one has size 0 by 0.
    if (const Object* o = find(icon, Kind::Icon))
        return o->dimension;
    return icon ? SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)} : SIZE{0, 0};
}

UINT loadedIconResource(HICON icon) {
    // Returns 0 for a handle that is not an icon in the table, so callers can ask about an
    // arbitrary handle.
    const Object* o = find(icon, Kind::Icon);
    return o ? o->resource : 0;
}

} // namespace host

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height,
                         UINT flags) {
    // Numbered icon resources are handled first, with a limit of 256 a side. A larger request
    // falls through to the next test and fails there, because it lacks LR_LOADFROMFILE.
    if (!(flags & LR_LOADFROMFILE) && type == IMAGE_ICON && name && IS_INTRESOURCE(name) &&
        width >= 0 && height >= 0 && width <= 256 && height <= 256) {
        ensureRegistered();
        return loadModuleIcon(instance, name, width, height, flags);
    }
    // Otherwise images come from files only.
    if (!(flags & LR_LOADFROMFILE) || !name || IS_INTRESOURCE(name) || width < 0 || height < 0 ||
        width > 1024 || height > 1024)
        return nullptr;
    // Has to come before the loaders, which add objects to the table.
    ensureRegistered();
    switch (type) {
    case IMAGE_BITMAP:
        return loadBitmapFile(name, width, height, flags);
    case IMAGE_ICON:
    // Cursor files go through the icon loader and come back as icon objects.
    case IMAGE_CURSOR:
        return loadIconFile(name, width, height, flags);
    default:
        return nullptr;
    }
}

BOOL WINAPI DestroyIcon(HICON icon) {
    // The kind is checked so that a bitmap or DC handle passed by mistake is not destroyed.
    if (!find(icon, Kind::Icon))
        return FALSE;
    return host::gdi::destroy(icon);
}
