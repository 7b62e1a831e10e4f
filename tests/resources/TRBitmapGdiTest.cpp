// Drawing and loading bitmaps through GDI on the simulated desktop.
#include "resources/TRBitmap.h"

#include "platform/host/HostDesktop.h"
#include "platform/host/HostGdi.h"
#include "tests/support/LeakGuard.h"
#include "tests/support/Surface.h"

#include "BmpFile.h"
#include "StreamFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using fixture::Bytes;

constexpr uint32_t kPaper = 0x123456;

// The drawing canvas on kPaper, so that what the bitmap leaves alone shows.
class Surface : public testsupport::Surface {
public:
    Surface(int width, int height) : testsupport::Surface(width, height, kPaper) {}
};

// A bitmap whose pixel at (x, y), counted from the top, is colour(x, y) as 0x00RRGGBB.
void fill(TRBitmap& b, int width, int height, const std::function<uint32_t(int, int)>& colour) {
    Bytes p;
    fixture::appendUInt32(p, static_cast<uint32_t>(width));
    fixture::appendUInt32(p, static_cast<uint32_t>(height));
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // bottom row first
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            p.insert(p.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                               static_cast<uint8_t>(c >> 16), 0});
        }
    }
    TRByteBuffer in = fixture::bufferOf(p);
    b.readPayload(in);
}

uint32_t pattern(int x, int y) {
    return static_cast<uint32_t>(((x * 5 + 1) & 0xFF) << 16 | ((y * 9 + 2) & 0xFF) << 8 |
                                 ((x ^ y) & 0xFF));
}

class BitmapGdi : public ::testing::Test {
protected:
    void SetUp() override {
        host::reset();
        leaks_.start();
    }
    void TearDown() override { leaks_.expectNothingLeft(); }

private:
    testsupport::LeakGuard leaks_;
};

TEST_F(BitmapGdi, DrawPutsTheTopLeftCornerOnTheRectangle) {
    TRBitmap b("pic", 1);
    fill(b, 4, 2, pattern);
    Surface s(20, 20);
    b.draw(s.dc(), TRRect(5, 7, 10, 10));
    const host::Picture p = s.picture();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool covered = x >= 5 && x <= 8 && y >= 7 && y <= 8;
            EXPECT_EQ(p.at(x, y), covered ? pattern(x - 5, y - 7) : kPaper) << x << "," << y;
        }
}

TEST_F(BitmapGdi, DrawCutsWhatDoesNotFitAtTheRightAndBottom) {
    TRBitmap b("pic", 1);
    fill(b, 422, 41, pattern);
    Surface s(120, 30);
    b.draw(s.dc(), TRRect(3, 2, 100, 20));
    const host::Picture p = s.picture();
    long wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool covered = x >= 3 && x < 103 && y >= 2 && y < 22;
            wrong += p.at(x, y) != (covered ? pattern(x - 3, y - 2) : kPaper);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(BitmapGdi, DrawingThatPaintsNothing) {
    TRBitmap empty("none", 1);
    TRBitmap b("pic", 2);
    fill(b, 4, 2, pattern);
    Surface s(10, 10);
    const host::Picture blank = s.picture();
    empty.draw(s.dc(), TRRect(0, 0, 10, 10));
    b.draw(s.dc(), TRRect(0, 0, 0, 5));
    b.draw(s.dc(), TRRect(0, 0, -4, 5));
    b.draw(s.dc(), TRRect(0, 0, 5, -1));
    b.draw(nullptr, TRRect(0, 0, 10, 10));
    EXPECT_TRUE(s.picture() == blank);
}

TEST_F(BitmapGdi, DrawIsClippedAtTheSurface) {
    TRBitmap b("pic", 1);
    fill(b, 4, 4, pattern);
    Surface s(6, 6);
    b.draw(s.dc(), TRRect(-2, 4, 10, 10));
    const host::Picture p = s.picture();
    EXPECT_EQ(p.at(0, 4), pattern(2, 0));
    EXPECT_EQ(p.at(1, 5), pattern(3, 1));
    EXPECT_EQ(p.at(2, 4), kPaper);
    EXPECT_EQ(p.at(0, 3), kPaper);
}

fixture::Image sample() {
    fixture::Image image;
    image.width = 3;
    image.height = 2;
    image.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x010203, 0x808080, 0xFFFFFF};
    return image;
}

struct FileCase {
    const char* what;
    int bits;
    bool topDown;
};

TEST_F(BitmapGdi, LoadFileReadsTheImageBottomUp) {
    const FileCase cases[] = {{"24-bit", 24, false}, {"32-bit", 32, false}, {"top-down", 24, true}};
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::TempDir dir;
        const fixture::Image image = sample();
        ASSERT_TRUE(
            fixture::writeFile(dir.file("s.bmp"), fixture::bmpFile(image, c.bits, c.topDown)));
        TRBitmap b("pic", 1);
        ASSERT_TRUE(b.loadFile(dir.file("s.bmp").c_str()));
        ASSERT_EQ(b.width(), 3);
        ASSERT_EQ(b.height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const unsigned char* p = b.pixels() + 4 * ((1 - y) * 3 + x);
                const uint32_t rgb = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
                EXPECT_EQ(rgb, image.at(x, y)) << x << "," << y;
            }
    }
}

TEST_F(BitmapGdi, LoadedImageDrawsAsTheFileShowsIt) {
    fixture::TempDir dir;
    const fixture::Image image = sample();
    ASSERT_TRUE(fixture::writeFile(dir.file("s.bmp"), fixture::bmpFile(image, 24)));
    TRBitmap b("pic", 1);
    ASSERT_TRUE(b.loadFile(dir.file("s.bmp").c_str()));
    Surface s(3, 2);
    b.draw(s.dc(), TRRect(0, 0, 3, 2));
    const host::Picture p = s.picture();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(p.at(x, y), image.at(x, y)) << x << "," << y;
}

TEST_F(BitmapGdi, LoadFileThatFailsKeepsTheImage) {
    fixture::TempDir dir;
    ASSERT_TRUE(fixture::writeFile(dir.file("junk.bmp"), "BM this is no image"));
    TRBitmap b("pic", 1);
    fill(b, 2, 2, pattern);
    EXPECT_FALSE(b.loadFile(dir.file("missing.bmp").c_str()));
    EXPECT_FALSE(b.loadFile(dir.file("junk.bmp").c_str()));
    EXPECT_EQ(b.width(), 2);
    EXPECT_NE(b.pixels(), nullptr);
}

TEST_F(BitmapGdi, LoadFileOfAnIconDestroysTheIconAndTakesNoPixels) {
    fixture::TempDir dir;
    const std::string icon = std::string(VELMAR_SOURCE_DIR) + "/resources/assets/velmar.ico";
    TRBitmap b("pic", 1);
    fill(b, 2, 2, pattern);
    ASSERT_TRUE(b.loadFile(icon.c_str()));
    EXPECT_EQ(b.pixels(), nullptr);
    // TearDown finds no icon left behind: DeleteObject would not have freed it.
    Surface s(4, 4);
    const host::Picture blank = s.picture();
    b.draw(s.dc(), TRRect(0, 0, 4, 4));
    EXPECT_TRUE(s.picture() == blank);
}

} // namespace
