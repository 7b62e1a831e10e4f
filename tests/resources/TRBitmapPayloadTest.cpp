/*
 * Checks how TRBitmap reads its payload, two 32-bit sizes followed by four bytes per pixel, and
 * how it writes it back. The tests build such bytes with payload(), read them through a buffer,
 * and look at the sizes, the pixels and in places how far the buffer was read. Sizes that cannot
 * be used must leave the image empty, while pixels that are merely absent must come out as zero.
 * The last test covers clone(), which leaves the pixels behind.
 */
#include "resources/TRBitmap.h"

#include "StreamFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using fixture::Bytes;

// The pixels go in as given, without a check against the sizes, so a test can promise more than it
// delivers. A negative size keeps its bits: -3 is stored as 0xFFFFFFFD.
Bytes payload(int32_t width, int32_t height, const Bytes& pixels) {
    Bytes p;
    fixture::appendUInt32(p, static_cast<uint32_t>(width));
    fixture::appendUInt32(p, static_cast<uint32_t>(height));
    p.insert(p.end(), pixels.begin(), pixels.end());
    return p;
}

// Counts from 1 so that, for the small n used here, no byte is zero and a zero in the result can
// only be filling.
Bytes counting(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i + 1);
    return b;
}

TEST(BitmapPayload, ThreeByTwoIsThirtyTwoBytes) {
    // 3 x 2 pixels of 4 bytes make 24, and the two sizes add 8, hence the 32 bytes in all.
    const Bytes pixels = counting(24);
    TRByteBuffer in = fixture::bufferOf(payload(3, 2, pixels));
    TRBitmap b("pic", 1);
    b.readPayload(in);
    ASSERT_EQ(b.width(), 3);
    ASSERT_EQ(b.height(), 2);
    EXPECT_EQ(Bytes(b.pixels(), b.pixels() + 24), pixels);
    EXPECT_TRUE(in.atEnd());

    TRByteBuffer out;
    b.writePayload(out);
    EXPECT_EQ(out.writePos(), 32u);
    EXPECT_EQ(fixture::written(out), payload(3, 2, pixels));
}

struct EmptyCase {
    const char* what;
    int32_t width;
    int32_t height;
};

// Sizes that must not produce pixels: nothing is allocated and no pixel byte is read, so
// the bytes behind the two sizes are still there for whoever reads on.
TEST(BitmapPayload, UnusableSizesGiveTheEmptyImage) {
    // Several rows pass a careless check: -2 x -3 gives 6, 65536 x 16384 x 4 is 2^32 and wraps to
    // 0, and 0x40000001 x 4 wraps to 4. Each side therefore has to be judged before anything is
    // multiplied in 32 bits.
    const EmptyCase cases[] = {
        {"zero width", 0, 5},
        {"zero height", 5, 0},
        {"negative width", -3, 2},
        {"both negative, positive product", -2, -3},
        {"product x 4 wraps to zero in 32 bits", 65536, 16384},
        {"product wraps to a small number", 0x40000001, 4},
        {"width beyond the limit", TRBitmap::kMaxSide + 1, 1},
        {"height beyond the limit", 1, TRBitmap::kMaxSide + 1},
        {"largest values", 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const EmptyCase& c : cases) {
        TRByteBuffer in = fixture::bufferOf(payload(c.width, c.height, counting(16)));
        TRBitmap b("pic", 1);
        b.readPayload(in);
        EXPECT_EQ(b.width(), 0) << c.what;
        EXPECT_EQ(b.height(), 0) << c.what;
        EXPECT_EQ(b.pixels(), nullptr) << c.what;
        EXPECT_EQ(in.readPos(), 8u) << c.what;
    }
}

TEST(BitmapPayload, PixelsTheRecordLacksAreZero) {
    TRByteBuffer in = fixture::bufferOf(payload(2, 2, counting(5)));
    TRBitmap b("pic", 1);
    b.readPayload(in);
    ASSERT_EQ(b.width(), 2);
    ASSERT_EQ(b.height(), 2);
    Bytes expected = counting(5);
    expected.resize(16, 0);
    EXPECT_EQ(Bytes(b.pixels(), b.pixels() + 16), expected);
}

TEST(BitmapPayload, SidesAtTheLimitAreKept) {
    for (const auto& [w, h] :
         {std::pair{TRBitmap::kMaxSide, 1}, std::pair{1, TRBitmap::kMaxSide}}) {
        TRByteBuffer in = fixture::bufferOf(payload(w, h, {}));
        TRBitmap b("pic", 1);
        b.readPayload(in);
        EXPECT_EQ(b.width(), w);
        EXPECT_EQ(b.height(), h);
        ASSERT_NE(b.pixels(), nullptr);
        // The payload brought no pixels, so the very last byte of the image has to be zero
        // filling.
        EXPECT_EQ(b.pixels()[4 * w * h - 1], 0);
    }
}

TEST(BitmapPayload, LargestImageIsAllocatedZeroed) {
    TRByteBuffer in = fixture::bufferOf(payload(TRBitmap::kMaxSide, TRBitmap::kMaxSide, {7, 7}));
    TRBitmap b("pic", 1);
    b.readPayload(in);
    ASSERT_EQ(b.width(), TRBitmap::kMaxSide);
    ASSERT_EQ(b.height(), TRBitmap::kMaxSide);
    ASSERT_NE(b.pixels(), nullptr);
    // Starting with size_t keeps the whole product in that type instead of int.
    const size_t last = size_t{4} * TRBitmap::kMaxSide * TRBitmap::kMaxSide - 1;
    EXPECT_EQ(b.pixels()[0], 7);
    EXPECT_EQ(b.pixels()[2], 0);
    EXPECT_EQ(b.pixels()[last], 0);
}

TEST(BitmapPayload, ReadingAgainReplacesThePixels) {
    TRBitmap b("pic", 1);
    TRByteBuffer first = fixture::bufferOf(payload(2, 1, counting(8)));
    b.readPayload(first);
    // 0 x 9 is unusable, so the 2 x 1 image read before must be dropped, not kept as a fallback.
    TRByteBuffer second = fixture::bufferOf(payload(0, 9, {}));
    b.readPayload(second);
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 0);
    EXPECT_EQ(b.pixels(), nullptr);
}

TEST(BitmapPayload, SizesCutShortReadTheirMissingBytesAsZero) {
    // The width is whole, but only the low byte of the height is there. With its three missing
    // bytes as zero it still reads as 2, and all 24 pixel bytes are filling.
    TRByteBuffer in = fixture::bufferOf(Bytes{3, 0, 0, 0, 2});
    TRBitmap b("pic", 1);
    b.readPayload(in);
    ASSERT_EQ(b.width(), 3);
    ASSERT_EQ(b.height(), 2);
    EXPECT_EQ(Bytes(b.pixels(), b.pixels() + 24), Bytes(24, 0));
}

TEST(BitmapPayload, EmptyImageWritesOnlyItsSizes) {
    TRBitmap b("pic", 1);
    TRByteBuffer out;
    b.writePayload(out);
    EXPECT_EQ(fixture::written(out), payload(0, 0, {}));
}

TEST(Bitmap, CloneHasIdAndNameWithoutPixels) {
    TRByteBuffer record = fixture::bufferOf(fixture::bitmapEntry("logo", 72, 2, 1, counting(8)));
    TRBitmap original(nullptr, 0);
    original.readFrom(record);
    ASSERT_EQ(original.width(), 2);
    std::unique_ptr<TRBitmap> copy(original.clone());
    EXPECT_EQ(copy->id(), 72u);
    EXPECT_STREQ(copy->name().text(), "logo");
    EXPECT_EQ(copy->width(), 0);
    EXPECT_EQ(copy->height(), 0);
    EXPECT_EQ(copy->pixels(), nullptr);
}

} // namespace
