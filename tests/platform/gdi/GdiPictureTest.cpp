// Pictures as PNG files and their comparison; image files through LoadImageA (.bmp of 24 and
// 32 bits, .ico in its DIB and PNG forms), malformed ones included.
#include "GdiFixture.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace gditest;

namespace {

// These tests build image files byte by byte, load them through LoadImageA and check the pixels or
// the refusal. Each test has its own temporary directory, which write fills and VELMAR_PICTURE_DIR
// names as the place for the files a failed comparison leaves. bmpFile and icoFile take their
// colours from sample, so a bitmap read back through readBack can be compared with the same
// formula. The malformed files are valid ones with a few bytes changed, which keeps each refusal
// tied to one cause.
class GdiPictureTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/velmar-gdi-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // The variable belongs to the whole process, and the final 1 overwrites a value already
        // set outside; TearDown removes it again.
        setenv("VELMAR_PICTURE_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VELMAR_PICTURE_DIR");
        std::string cmd = "rm -rf '" + dir_ + "'";
        // A non-fatal failure, so the base TearDown below still runs its leak check and resets the
        // desktop.
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << dir_;
        GdiTest::TearDown();
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // Replaces a file of the same name, which the icon test relies on when it writes i.ico twice.
    // The stream closes on return, so the file is complete before anything loads it.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

    std::string dir_;
};

// Low byte first, as BMP and ICO files need, whatever the byte order of the machine. Bits above
// the sixteenth are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BITMAPINFOHEADER of 40 bytes.
void putHeader(std::vector<uint8_t>& b, int32_t w, int32_t h, int bits) {
    put32(b, 40);
    put32(b, uint32_t(w));
    // A negative height, meaning top-down rows, passes through the cast as its two's complement
    // bits.
    put32(b, uint32_t(h));
    put16(b, 1);
    put16(b, uint32_t(bits));
    // Six zero fields of four bytes complete the header: 16 bytes above and 24 here make 40. The
    // compression field is among them, and zero is BI_RGB.
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
}

// A colour that tells where the pixel belongs, so swapped rows, columns or channels show up:
// sample(1, 1) is 0x283C33. The channels stay apart up to x = 6 and y = 4; beyond that they run
// into each other, so pictures compared by pixel must be small.
uint32_t sample(int x, int y) {
    return uint32_t((x * 40) << 16 | (y * 60) << 8 | 0x33);
}

// A .bmp of w x h pixels, rows bottom-up (or top-down), padded to four bytes.
std::vector<uint8_t> bmpFile(int w, int h, int bits, bool topDown = false) {
    std::vector<uint8_t> pixels;
    // Rounds the row up to whole 32-bit units. Three pixels of 24 bits are 72 bits, and 103 / 32 *
    // 4 gives 12 bytes for 9 bytes of colour.
    int stride = (w * bits + 31) / 32 * 4;
    for (int row = 0; row < h; ++row) {
        // The loop counts rows in file order, while y is the row in the picture. With h = 3 and
        // bottom-up storage, the first row written is y = 2.
        int y = topDown ? row : h - 1 - row;
        std::size_t start = pixels.size();
        for (int x = 0; x < w; ++x) {
            uint32_t p = sample(x, y);
            // Blue, green, red is the order in the file, so sample(1, 1) is written as 33 3C 28.
            pixels.push_back(uint8_t(p));
            pixels.push_back(uint8_t(p >> 8));
            pixels.push_back(uint8_t(p >> 16));
            if (bits == 32)
                pixels.push_back(0);
        }
        pixels.resize(start + std::size_t(stride), 0);
    }
    std::vector<uint8_t> f = {'B', 'M'};
    // A file header of 14 bytes and an info header of 40 put the pixels at 54. A 4 x 4 picture of
    // 24 bits has 48 bytes of pixels, 102 in the whole file.
    put32(f, uint32_t(54 + pixels.size()));
    put32(f, 0);
    put32(f, 54);
    putHeader(f, w, topDown ? -h : h, bits);
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

TEST_F(GdiPictureTest, PngRoundTripKeepsEveryPixel) {
    host::Picture p(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            p.set(x, y, sample(x, y));
    ASSERT_TRUE(host::writePng(p, path("p.png")));
    host::Picture back;
    ASSERT_TRUE(host::readPng(path("p.png"), back));
    EXPECT_EQ(back, p);
    EXPECT_FALSE(host::writePng(host::Picture(), path("empty.png")));
    EXPECT_FALSE(host::readPng(path("missing.png"), back));
    write("junk.png", {1, 2, 3, 4});
    EXPECT_FALSE(host::readPng(path("junk.png"), back));
    // The picture still holds the first, successful read after two failed ones, so a caller may
    // keep its old picture when a read fails.
    EXPECT_EQ(back, p) << "a failed read leaves the picture alone";
}

TEST_F(GdiPictureTest, AMatchLeavesNothingOnDiskAMismatchLeavesTheEvidence) {
    host::Picture a(4, 4, kWhite);
    host::Picture b = a;
    host::PictureComparison same = host::comparePictures(a, b, "same");
    EXPECT_TRUE(same.same);
    EXPECT_FALSE(exists(path("same.actual.png")));

    b.set(1, 2, kBlack);
    b.set(3, 3, kRed);
    // The first argument is the expected picture and the second the actual one, which is the one
    // saved below.
    host::PictureComparison diff = host::comparePictures(a, b, "diff");
    EXPECT_FALSE(diff.same);
    EXPECT_EQ(diff.differing, 2);
    EXPECT_EQ(diff.actualPath, path("diff.actual.png"));
    host::Picture actual, difference;
    ASSERT_TRUE(host::readPng(diff.actualPath, actual));
    EXPECT_EQ(actual, b);
    ASSERT_TRUE(host::readPng(diff.differencePath, difference));
    // This pixel is the real proof of the marking: it is black in the actual picture, so red must
    // come from the comparison. The pixel at (3, 3) was red already.
    EXPECT_EQ(difference.at(1, 2), kRed);
    EXPECT_EQ(difference.at(3, 3), kRed);
    EXPECT_NE(difference.at(0, 0), kRed);

    host::PictureComparison size = host::comparePictures(a, host::Picture(4, 5, kWhite), "size");
    EXPECT_FALSE(size.same);
    // The 16 pixels the two pictures share are equal, yet the count is 20, the whole area of the 4
    // x 5 picture.
    EXPECT_EQ(size.differing, 20);
}

TEST_F(GdiPictureTest, ComparingWithAMissingGoldenFileFails) {
    // A missing golden file must not count as a match, or a forgotten file would pass unnoticed.
    // The actual picture is still saved for someone to look at.
    host::PictureComparison c =
        host::compareWithPng(path("nothing.png"), host::Picture(2, 2, kWhite), "golden");
    EXPECT_FALSE(c.same);
    EXPECT_TRUE(exists(path("golden.actual.png")));
    ASSERT_TRUE(host::writePng(host::Picture(2, 2, kWhite), path("g.png")));
    EXPECT_TRUE(host::compareWithPng(path("g.png"), host::Picture(2, 2, kWhite), "g").same);
}

// Reads a loaded bitmap back the way the resource bitmap does: a display DC and GetDIBits.
host::Picture readBack(HBITMAP bitmap) {
    BITMAP bm{};
    if (GetObjectA(bitmap, sizeof bm, &bm) != int(sizeof bm))
        return {};
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // Negative to ask for top-down rows, so that the first row lands at the start of the picture
    // and no flip is needed.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // The size must be set before the call, because GetDIBits writes straight into this buffer.
    host::Picture p(bm.bmWidth, bm.bmHeight);
    int lines =
        GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), p.pixels.data(), &info, DIB_RGB_COLORS);
    // Released before either return below, as the callers count GDI objects afterwards.
    DeleteDC(screen);
    // A short read gives an empty picture, which then fails the size checks of the caller instead
    // of passing as partly black.
    return lines == bm.bmHeight ? p : host::Picture();
}

TEST_F(GdiPictureTest, LoadImageReadsBitmapFilesOf24And32Bits) {
    struct Case {
        const char* name;
        int w, h, bits;
        bool topDown;
    };
    const Case cases[] = {{"a.bmp", 5, 3, 24, false}, // rows padded to 16 bytes
                          {"b.bmp", 4, 2, 32, false},
                          {"c.bmp", 3, 4, 24, true},
                          {"d.bmp", 1, 1, 32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, bmpFile(c.w, c.h, c.bits, c.topDown));
        HANDLE h = LoadImageA(nullptr, path(c.name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        ASSERT_NE(h, nullptr);
        host::Picture p = readBack(static_cast<HBITMAP>(h));
        // The sizes are fatal checks because the loop below reads pixels by position and must stay
        // inside the picture.
        ASSERT_EQ(p.width, c.w);
        ASSERT_EQ(p.height, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(p.at(x, y), sample(x, y)) << x << "," << y;
        // The loaded bitmap is the only one left, so neither the loader nor readBack keeps a
        // working copy.
        EXPECT_EQ(host::gdiCounts().bitmaps, 1);
        EXPECT_TRUE(DeleteObject(h));
    }
    EXPECT_EQ(host::gdiCounts().total(), 0);
}

TEST_F(GdiPictureTest, LoadImageRefusesMalformedAndUnsupportedFiles) {
    std::vector<uint8_t> good = bmpFile(4, 4, 24);
    // The headers still promise 48 bytes of pixels, but the file ends five bytes early.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    std::vector<uint8_t> eightBit = bmpFile(4, 4, 24);
    // Byte 28 is the low byte of the bit count: 14 bytes of file header and 14 into the info
    // header.
    eightBit[28] = 8;
    std::vector<uint8_t> huge = good;
    huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F; // width 2^31 - 1
    std::vector<uint8_t> offset = good;
    // The pixel offset becomes 0xFFFFFFF0. Adding the 48 bytes of pixels in 32 bits would wrap
    // round to 32, which looks like a place inside the file, so the bounds check must not
    // overflow.
    offset[10] = 0xF0, offset[11] = 0xFF, offset[12] = 0xFF, offset[13] = 0xFF;
    std::vector<uint8_t> tiny = {'B', 'M', 0, 0};
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"truncated.bmp", truncated}, {"magic.bmp", magic},   {"8bit.bmp", eightBit},
        {"huge.bmp", huge},           {"offset.bmp", offset}, {"tiny.bmp", tiny}};
    for (const auto& [name, bytes] : files) {
        write(name, bytes);
        EXPECT_EQ(LoadImageA(nullptr, path(name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
                  nullptr)
            << name;
    }
    EXPECT_EQ(LoadImageA(nullptr, path("none.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    write("ok.bmp", good);
    // The same bytes load when the flag is given, so it is the missing flag that causes this
    // refusal.
    EXPECT_EQ(LoadImageA(nullptr, path("ok.bmp").c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr)
        << "without LR_LOADFROMFILE the name is a resource, and the host has none";
    EXPECT_EQ(host::gdiCounts().total(), 0);
}

TEST_F(GdiPictureTest, LoadImageScalesToARequestedSize) {
    write("s.bmp", bmpFile(2, 2, 32));
    HANDLE h = LoadImageA(nullptr, path("s.bmp").c_str(), IMAGE_BITMAP, 4, 6, LR_LOADFROMFILE);
    host::Picture p = readBack(static_cast<HBITMAP>(h));
    ASSERT_EQ(p.width, 4);
    ASSERT_EQ(p.height, 6);
    // Scaling by position sends (3, 5) to (3 * 2 / 4, 5 * 2 / 6), which is (1, 1). The exact
    // comparison also demands that corner colours are not blended.
    EXPECT_EQ(p.at(3, 5), sample(1, 1));
    EXPECT_EQ(p.at(0, 0), sample(0, 0));
    DeleteObject(h);
}

TEST_F(GdiPictureTest, ABitmapLoadedAsADibSectionShowsItsBits) {
    write("dib.bmp", bmpFile(3, 2, 24));
    HANDLE h = LoadImageA(nullptr, path("dib.bmp").c_str(), IMAGE_BITMAP, 0, 0,
                          LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(h, sizeof bm, &bm), int(sizeof bm));
    ASSERT_NE(bm.bmBits, nullptr);
    // A bottom-up section: the first row in memory is the bottom of the picture.
    EXPECT_EQ(static_cast<uint32_t*>(bm.bmBits)[0] & 0xFFFFFF, sample(0, 1));
    DeleteObject(h);
}

// An icon file with one image: a 32-bit DIB (colour rows then the AND mask), or 4-bit with a
// palette where the AND mask makes pixels transparent.
std::vector<uint8_t> icoFile(int size, int bits) {
    std::vector<uint8_t> image;
    // The DIB in an icon gives twice the height, since it counts the colour rows and the mask rows
    // together: 32 for a 16 pixel icon.
    putHeader(image, size, size * 2, bits);
    if (bits == 4)
        for (uint32_t c : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu}) {
            put32(image, c);
            (void)c;
        }
    // The header leaves the number of colours at zero, which means a full palette, so the four
    // entries above are filled up to 16. Otherwise the pixels would be read from the wrong place.
    if (bits == 4)
        for (int i = 4; i < 16; ++i)
            put32(image, 0);
    // For 16 pixels a colour row takes 64 bytes at 32 bits or 8 bytes at 4 bits, and a mask row of
    // 2 bytes is padded to 4.
    int xorStride = (size * bits + 31) / 32 * 4;
    int andStride = (size + 31) / 32 * 4;
    for (int row = 0; row < size; ++row) {
        std::size_t start = image.size();
        for (int x = 0; x < size; ++x) {
            if (bits == 32) {
                // Rows are stored bottom-up, and the top byte is the alpha, set to opaque.
                put32(image, 0xFF000000u | sample(x, size - 1 - row));
            } else if (x % 2 == 0) {
                // One byte holds two pixels, the left one in the high half, so odd x adds nothing.
                // The palette indexes run 1, 3, 2, 3 across the row.
                image.push_back(uint8_t((x % 4 == 0 ? 1 : 2) << 4 | 3));
            }
        }
        image.resize(start + std::size_t(xorStride), 0);
    }
    for (int row = 0; row < size; ++row) {
        std::size_t start = image.size();
        // The last row stored is the top of the picture, and the highest bit of a byte is its
        // leftmost pixel.
        image.push_back(row == size - 1 ? 0x80 : 0x00); // top-left pixel transparent
        image.resize(start + std::size_t(andStride), 0);
    }
    std::vector<uint8_t> f;
    put16(f, 0);
    put16(f, 1);
    put16(f, 1);
    f.push_back(uint8_t(size));
    f.push_back(uint8_t(size));
    f.push_back(0);
    f.push_back(0);
    put16(f, 1);
    put16(f, uint32_t(bits));
    put32(f, uint32_t(image.size()));
    // The image starts after a directory header of 6 bytes and one entry of 16.
    put32(f, 22);
    f.insert(f.end(), image.begin(), image.end());
    return f;
}

TEST_F(GdiPictureTest, LoadImageReadsIconsAndDestroyIconFreesThem) {
    for (int bits : {32, 4}) {
        SCOPED_TRACE(bits);
        write("i.ico", icoFile(16, bits));
        HANDLE h = LoadImageA(nullptr, path("i.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(host::gdiCounts().icons, 1);
        HICON icon = static_cast<HICON>(h);
        SIZE s{5, 5};
        EXPECT_FALSE(GetBitmapDimensionEx(reinterpret_cast<HBITMAP>(icon), &s))
            << "an icon is not a bitmap";
        EXPECT_FALSE(DeleteObject(icon)) << "icons go through DestroyIcon";
        // Success here also shows that the refused DeleteObject left the icon alive.
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_FALSE(DestroyIcon(icon));
    }
    EXPECT_EQ(host::gdiCounts().total(), 0);
}

TEST_F(GdiPictureTest, LoadImageReadsAnIconStoredAsPng) {
    host::Picture p(8, 8, 0x123456);
    ASSERT_TRUE(host::writePng(p, path("png-image.png")));
    std::ifstream in(path("png-image.png"), std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. The whole PNG
    // file, signature included, becomes the image of the icon.
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::vector<uint8_t> f;
    put16(f, 0);
    put16(f, 1);
    put16(f, 1);
    f.insert(f.end(), {8, 8, 0, 0});
    put16(f, 1);
    put16(f, 32);
    put32(f, uint32_t(png.size()));
    put32(f, 22);
    f.insert(f.end(), png.begin(), png.end());
    write("png.ico", f);
    HANDLE h = LoadImageA(nullptr, path("png.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(h)));
}

TEST_F(GdiPictureTest, LoadImageRefusesMalformedIcons) {
    std::vector<uint8_t> good = icoFile(16, 32);
    // Sixty bytes end inside the DIB header, which runs from byte 22 to 62.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 60);
    std::vector<uint8_t> noImages = good;
    noImages[4] = 0;
    std::vector<uint8_t> badOffset = good;
    // Bytes 18 to 21 hold the image offset of the first entry; 0x7FFFFFFF lies far beyond the 1150
    // bytes of the file.
    badOffset[18] = 0xFF, badOffset[19] = 0xFF, badOffset[20] = 0xFF, badOffset[21] = 0x7F;
    std::vector<uint8_t> manyEntries = good;
    // 65535 entries of 16 bytes would need about a megabyte of directory, so the count must be
    // checked against the file size before the entries are read.
    manyEntries[4] = 0xFF, manyEntries[5] = 0xFF; // more entries than the file holds
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"t.ico", truncated}, {"n.ico", noImages}, {"o.ico", badOffset}, {"m.ico", manyEntries}};
    for (const auto& [name, bytes] : files) {
        write(name, bytes);
        EXPECT_EQ(LoadImageA(nullptr, path(name).c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE),
                  nullptr)
            << name;
    }
    EXPECT_EQ(host::gdiCounts().total(), 0);
}

} // namespace
