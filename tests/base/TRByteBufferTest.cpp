#include "base/TRByteBuffer.h"

#include "base/TRString.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// An owned buffer holding exactly these bytes: size and writePos both equal their count.
TRByteBuffer bufferOf(const Bytes& bytes) {
    TRByteBuffer buffer;
    buffer.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    buffer.resize(buffer.writePos());
    return buffer;
}

Bytes written(const TRByteBuffer& buffer) {
    return Bytes(buffer.data(), buffer.data() + buffer.writePos());
}

Bytes whole(const TRByteBuffer& buffer) {
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

Bytes symbols(std::initializer_list<uint32_t> values) {
    Bytes text;
    for (uint32_t v : values)
        text.push_back(static_cast<uint8_t>(TRByteBuffer::textSymbol(v)));
    return text;
}

// A 10-byte buffer with its cursors placed, for the cursor tables below.
struct Cursors {
    uint32_t readPos, writePos;
};

TRByteBuffer tenBytesAt(Cursors at) {
    TRByteBuffer buffer = bufferOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    buffer.rewind();
    for (uint32_t i = 0; i < at.writePos; ++i)
        buffer.writeByte(static_cast<unsigned char>(i));
    for (uint32_t i = 0; i < at.readPos; ++i)
        buffer.readByte();
    return buffer;
}

// --- memory -------------------------------------------------------------------------------

TEST(TRByteBufferMemory, NewBuffersAreEmptyOrZeroFilled) {
    TRByteBuffer empty;
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_FALSE(empty.external());
    EXPECT_TRUE(empty.atEnd());

    TRByteBuffer sized(10);
    EXPECT_EQ(whole(sized), Bytes(10, 0));
    EXPECT_EQ(sized.readPos(), 0u);
    EXPECT_EQ(sized.writePos(), 0u);
}

TEST(TRByteBufferMemory, ExternalMemoryIsNeverFreedMovedOrGrown) {
    unsigned char bytes[4] = {1, 2, 3, 4};
    {
        TRByteBuffer buffer(bytes, 4);
        EXPECT_TRUE(buffer.external());
        EXPECT_FALSE(buffer.allocate(8));
        EXPECT_FALSE(buffer.resize(2));
        EXPECT_EQ(buffer.data(), bytes);
        EXPECT_EQ(buffer.size(), 4u);

        const unsigned char six[6] = {9, 8, 7, 6, 5, 4};
        EXPECT_EQ(buffer.write(six, 6), 4u);
        EXPECT_EQ(buffer.writePos(), 4u);
        EXPECT_EQ(buffer.size(), 4u);
    }
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{9, 8, 7, 6}));
}

TEST(TRByteBufferMemory, WrappingNoMemoryGivesAnEmptyBuffer) {
    TRByteBuffer buffer(nullptr, 16);
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(buffer.peek(3), 0);
    EXPECT_EQ(buffer.readUInt32(), 0u);
}

TEST(TRByteBufferMemory, AttachReleasesOwnedMemoryAndDetachHandsItOver) {
    TRByteBuffer buffer(8);
    buffer.writeUInt32(0x01020304);
    unsigned char* bytes = buffer.detach();
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(buffer.writePos(), 0u);
    EXPECT_FALSE(buffer.external());
    EXPECT_EQ(bytes[0], 4);

    TRByteBuffer other(32);
    other.attach(bytes, 8);
    EXPECT_TRUE(other.external());
    EXPECT_EQ(other.readUInt32(), 0x01020304u);
    std::free(bytes);
}

TEST(TRByteBufferMemory, ResizeKeepsBytesAndZeroFillsTheRest) {
    TRByteBuffer buffer = bufferOf({1, 2, 3});
    ASSERT_TRUE(buffer.resize(6));
    EXPECT_EQ(whole(buffer), (Bytes{1, 2, 3, 0, 0, 0}));
    ASSERT_TRUE(buffer.resize(2));
    EXPECT_EQ(whole(buffer), (Bytes{1, 2}));
    ASSERT_TRUE(buffer.resize(0));
    EXPECT_EQ(buffer.size(), 0u);
}

TEST(TRByteBufferMemory, ResizeLowersOnlyCursorsBeyondTheNewSize) {
    struct Case {
        Cursors at;
        uint32_t newSize;
        Cursors expected;
    };
    const Case cases[] = {
        {{8, 9}, 5, {5, 5}}, {{2, 9}, 5, {2, 5}},   {{9, 2}, 5, {5, 2}},
        {{3, 4}, 5, {3, 4}}, {{10, 10}, 0, {0, 0}}, {{6, 7}, 20, {6, 7}},
    };
    for (const Case& c : cases) {
        TRByteBuffer buffer = tenBytesAt(c.at);
        ASSERT_TRUE(buffer.resize(c.newSize));
        EXPECT_EQ(buffer.readPos(), c.expected.readPos) << "new size " << c.newSize;
        EXPECT_EQ(buffer.writePos(), c.expected.writePos) << "new size " << c.newSize;
    }
}

TEST(TRByteBufferMemory, WriteGrowsToTwiceWhatItNeeds) {
    TRByteBuffer buffer;
    const Bytes chunk(78, 0x5A);
    const uint32_t expected[] = {156, 156, 468};
    for (uint32_t size : expected) {
        buffer.write(chunk.data(), 78);
        EXPECT_EQ(buffer.size(), size);
    }
    EXPECT_EQ(buffer.writePos(), 234u);
    EXPECT_EQ(whole(buffer), [] {
        Bytes b(234, 0x5A);
        b.resize(468, 0);
        return b;
    }());
}

TEST(TRByteBufferMemory, GrowthArithmeticNeverWrapsAround) {
    struct Case {
        uint32_t size, writePos, n, expected;
    };
    const Case cases[] = {
        {0, 0, 78, 156},
        {156, 78, 78, 156}, // fits: no growth
        {156, 156, 78, 468},
        {0, 0, 0, 0},
        // (size + n) * 2 is beyond 32 bits: the largest size is asked for instead.
        {0x80000000u, 0x80000000u, 0x10u, UINT32_MAX},
        {0x7FFFFFFFu, 0x7FFFFFFFu, 1, UINT32_MAX},
        // writePos + n wraps in 32 bits to a small number that would look as if it fitted.
        {16, 10, 0xFFFFFFF8u, UINT32_MAX},
        {UINT32_MAX, UINT32_MAX, 1, UINT32_MAX},
        {0x7FFFFFFEu, 0, 1, 0x7FFFFFFEu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRByteBuffer::grownSize(c.size, c.writePos, c.n), c.expected)
            << c.size << " " << c.writePos << " " << c.n;
}

TEST(TRByteBufferMemory, WriteOfMoreThanFitsTakesOnlyTheRoom) {
    unsigned char bytes[8] = {};
    TRByteBuffer buffer(bytes, 8);
    buffer.skip(6);
    const unsigned char source[2] = {0xAA, 0xBB};
    // A count this large would wrap writePos + n; only the two bytes of room may be read.
    EXPECT_EQ(buffer.write(source, UINT32_MAX), 2u);
    EXPECT_EQ(buffer.writePos(), 8u);
    EXPECT_EQ(bytes[7], 0xBB);
}

TEST(TRByteBufferMemory, WritingItsOwnBytesSurvivesGrowth) {
    TRByteBuffer buffer = bufferOf({1, 2, 3, 4});
    buffer.write(buffer.data() + 1, 3);
    EXPECT_EQ(written(buffer), (Bytes{1, 2, 3, 4, 2, 3, 4}));
    buffer.writeBuffer(buffer);
    EXPECT_EQ(written(buffer), (Bytes{1, 2, 3, 4, 2, 3, 4, 7, 0, 0, 0, 1, 2, 3, 4, 2, 3, 4}));
}

TEST(TRByteBufferMemory, MovingHandsOverTheMemory) {
    TRByteBuffer source = bufferOf({1, 2, 3});
    const unsigned char* bytes = source.data();
    TRByteBuffer moved(std::move(source));
    EXPECT_EQ(moved.data(), bytes);
    EXPECT_EQ(moved.writePos(), 3u);
    EXPECT_EQ(source.data(), nullptr); // NOLINT(bugprone-use-after-move): the point of the test
    TRByteBuffer assigned(4);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.data(), bytes);
    EXPECT_EQ(moved.size(), 0u); // NOLINT(bugprone-use-after-move): the point of the test
}

// --- cursors ------------------------------------------------------------------------------

TEST(TRByteBufferCursors, SkipStaysInsideTheBuffer) {
    struct Case {
        Cursors at;
        uint32_t n;
        Cursors expected;
    };
    const Case cases[] = {
        {{0, 0}, 4, {4, 4}},
        {{3, 3}, 7, {10, 10}},          // exactly what remains
        {{3, 3}, 8, {10, 10}},          // more than remains: to the end
        {{4, 1}, UINT32_MAX, {10, 10}}, // readPos + n would wrap to 3
        {{0, 8}, 5, {5, 10}},           // the write cursor stops at the end
        {{2, 0}, 0, {2, 0}},
    };
    for (const Case& c : cases) {
        TRByteBuffer buffer = tenBytesAt(c.at);
        buffer.skip(c.n);
        EXPECT_EQ(buffer.readPos(), c.expected.readPos) << "skip " << c.n;
        EXPECT_EQ(buffer.writePos(), c.expected.writePos) << "skip " << c.n;
    }
}

TEST(TRByteBufferCursors, BackStopsAtTheStart) {
    struct Case {
        Cursors at;
        uint32_t n;
        Cursors expected;
    };
    const Case cases[] = {
        {{5, 7}, 2, {3, 5}},
        {{5, 7}, 6, {0, 1}},
        {{5, 7}, UINT32_MAX, {0, 0}},
    };
    for (const Case& c : cases) {
        TRByteBuffer buffer = tenBytesAt(c.at);
        buffer.back(c.n);
        EXPECT_EQ(buffer.readPos(), c.expected.readPos) << "back " << c.n;
        EXPECT_EQ(buffer.writePos(), c.expected.writePos) << "back " << c.n;
    }
}

TEST(TRByteBufferCursors, PeekLooksAheadWithoutMoving) {
    TRByteBuffer buffer = bufferOf({10, 11, 12, 13});
    buffer.readByte();
    const struct {
        uint32_t offset;
        unsigned char expected;
    } cases[] = {{0, 11}, {2, 13}, {3, 0}, {UINT32_MAX, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(buffer.peek(c.offset), c.expected) << "offset " << c.offset;
    EXPECT_EQ(buffer.readPos(), 1u);
}

TEST(TRByteBufferCursors, RewindAndSeekEndMoveBothCursors) {
    TRByteBuffer buffer = tenBytesAt({4, 6});
    buffer.seekEnd();
    EXPECT_EQ(buffer.readPos(), 10u);
    EXPECT_EQ(buffer.writePos(), 10u);
    EXPECT_TRUE(buffer.atEnd());
    buffer.rewind();
    EXPECT_EQ(buffer.readPos(), 0u);
    EXPECT_EQ(buffer.writePos(), 0u);
    EXPECT_EQ(buffer.remaining(), 10u);
}

TEST(TRByteBufferCursors, ReadCopiesWhatIsLeftAndNothingAtTheEnd) {
    TRByteBuffer buffer = bufferOf({1, 2, 3});
    unsigned char dest[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(buffer.read(dest, 5), 3u);
    EXPECT_EQ(Bytes(dest, dest + 5), (Bytes{1, 2, 3, 0xEE, 0xEE}));
    EXPECT_EQ(buffer.read(dest, 5), 0u);
    EXPECT_EQ(dest[0], 1);
    EXPECT_EQ(buffer.read(nullptr, 5), 0u);

    buffer.rewind();
    unsigned char* copy = nullptr;
    EXPECT_EQ(buffer.readAlloc(&copy, 2), 2u);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Bytes(copy, copy + 2), (Bytes{1, 2}));
    std::free(copy);
}

// --- typed values -------------------------------------------------------------------------

TEST(TRByteBufferValues, AreWrittenLittleEndian) {
    struct Case {
        const char* name;
        std::function<void(TRByteBuffer&)> write;
        Bytes expected;
    };
    const Case cases[] = {
        {"int32 1", [](TRByteBuffer& b) { b.writeInt32(1); }, {1, 0, 0, 0}},
        {"int16 -2", [](TRByteBuffer& b) { b.writeInt16(-2); }, {0xFE, 0xFF}},
        {"uint32", [](TRByteBuffer& b) { b.writeUInt32(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        {"int32 min", [](TRByteBuffer& b) { b.writeInt32(INT32_MIN); }, {0, 0, 0, 0x80}},
        {"uint16", [](TRByteBuffer& b) { b.writeUInt16(0xBEEF); }, {0xEF, 0xBE}},
        {"bools", [](TRByteBuffer& b) { b.writeBool(true), b.writeBool(false); }, {1, 0}},
        {"char", [](TRByteBuffer& b) { b.writeChar('\xF0'); }, {0xF0}},
        {"empty string", [](TRByteBuffer& b) { b.writeString(TRString()); }, {1, 0, 0, 0, 0}},
        {"string", [](TRByteBuffer& b) { b.writeString("ab"); }, {3, 0, 0, 0, 'a', 'b', 0}},
        {"buffer",
         [](TRByteBuffer& b) {
             TRByteBuffer inner(16);
             inner.writeUInt16(0x0102);
             b.writeBuffer(inner); // its writePos counts, not its size
         },
         {2, 0, 0, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        TRByteBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(written(buffer), c.expected) << c.name;
    }
}

TEST(TRByteBufferValues, ReadBackWhatWasWritten) {
    TRByteBuffer buffer;
    const int32_t ints[] = {0, 1, -1, INT32_MIN, INT32_MAX, 0x01020304};
    const int16_t shorts[] = {0, -2, INT16_MIN, INT16_MAX};
    for (int32_t v : ints)
        buffer.writeInt32(v);
    for (int16_t v : shorts)
        buffer.writeInt16(v);
    buffer.writeUInt32(UINT32_MAX);
    buffer.writeUInt16(UINT16_MAX);
    buffer.writeChar('z');
    buffer.writeByte(200);
    buffer.writeBool(true);
    buffer.rewind();
    for (int32_t v : ints)
        EXPECT_EQ(buffer.readInt32(), v);
    for (int16_t v : shorts)
        EXPECT_EQ(buffer.readInt16(), v);
    EXPECT_EQ(buffer.readUInt32(), UINT32_MAX);
    EXPECT_EQ(buffer.readUInt16(), UINT16_MAX);
    EXPECT_EQ(buffer.readChar(), 'z');
    EXPECT_EQ(buffer.readByte(), 200);
    EXPECT_TRUE(buffer.readBool());
}

TEST(TRByteBufferValues, BoolIsTrueOnlyForOne) {
    const struct {
        unsigned char byte;
        bool expected;
    } cases[] = {{0, false}, {1, true}, {2, false}, {0xFF, false}};
    for (const auto& c : cases) {
        TRByteBuffer buffer = bufferOf({c.byte});
        EXPECT_EQ(buffer.readBool(), c.expected) << int{c.byte};
    }
}

// A value whose bytes run out takes the bytes that are there as its low part and zero for
// the rest; the cursor ends at the end of the buffer.
TEST(TRByteBufferValues, ShortReadsFillTheMissingBytesWithZero) {
    struct Case {
        const char* name;
        Bytes left;
        std::function<int64_t(TRByteBuffer&)> read;
        int64_t expected;
    };
    const Case cases[] = {
        {"int32 of 2", {0x34, 0x12}, [](TRByteBuffer& b) { return b.readInt32(); }, 0x1234},
        {"int32 of 3", {0xFF, 0xFF, 0xFF}, [](TRByteBuffer& b) { return b.readInt32(); }, 0xFFFFFF},
        {"uint32 of 1", {0x80}, [](TRByteBuffer& b) { return b.readUInt32(); }, 0x80},
        {"int16 of 1", {0xFE}, [](TRByteBuffer& b) { return b.readInt16(); }, 0xFE},
        {"uint16 of 0", {}, [](TRByteBuffer& b) { return b.readUInt16(); }, 0},
        {"int32 of 0", {}, [](TRByteBuffer& b) { return b.readInt32(); }, 0},
        {"byte of 0", {}, [](TRByteBuffer& b) { return b.readByte(); }, 0},
        {"bool of 0", {}, [](TRByteBuffer& b) { return b.readBool(); }, 0},
    };
    for (const Case& c : cases) {
        Bytes stream = {0xAA};
        stream.insert(stream.end(), c.left.begin(), c.left.end());
        TRByteBuffer buffer = bufferOf(stream);
        buffer.readByte();
        EXPECT_EQ(c.read(buffer), c.expected) << c.name;
        EXPECT_TRUE(buffer.atEnd()) << c.name;
    }
}

// --- counted strings and buffers ----------------------------------------------------------

Bytes counted(uint32_t count, const Bytes& body) {
    Bytes stream = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                    static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    stream.insert(stream.end(), body.begin(), body.end());
    return stream;
}

struct CountCase {
    const char* name;
    Bytes stream;
    std::string expected;
    uint32_t readPos;
};

const CountCase kCountCases[] = {
    {"terminated", counted(3, {'a', 'b', 0}), std::string("ab\0", 3), 7},
    {"zero count", counted(0, {'x'}), "", 4},
    {"unterminated", counted(2, {'a', 'b', 'c'}), "ab", 6},
    {"exactly what is left", counted(3, {'x', 'y', 'z'}), "xyz", 7},
    {"one more than is left", counted(4, {'x', 'y', 'z'}), "", 4},
    {"count beyond the buffer", counted(1000, {'x'}), "", 4},
    // readPos + count wraps to a small number in 32 bits; the count still exceeds what is left.
    {"count wrapping to 1", counted(0xFFFFFFFDu, {'a', 'b', 'c'}), "", 4},
    {"largest count", counted(UINT32_MAX, {'a', 'b', 'c'}), "", 4},
    {"top bit count", counted(0x80000000u, {'a'}), "", 4},
};

TEST(TRByteBufferStrings, CountsAreCheckedAgainstWhatIsLeft) {
    for (const CountCase& c : kCountCases) {
        TRByteBuffer buffer = bufferOf(c.stream);
        TRString s("previous contents that are longer");
        buffer.readString(s);
        const std::string expected(c.expected.c_str()); // a string ends at its first NUL
        EXPECT_STREQ(s.text(), expected.c_str()) << c.name;
        EXPECT_EQ(s.length(), static_cast<int>(expected.size())) << c.name;
        EXPECT_EQ(buffer.readPos(), c.readPos) << c.name;
    }
}

TEST(TRByteBufferStrings, LengthEndsAtTheFirstNul) {
    TRByteBuffer buffer = bufferOf(counted(5, {'a', 0, 'b', 'c', 0}));
    TRString s;
    buffer.readString(s);
    EXPECT_EQ(s.length(), 1);
    EXPECT_STREQ(s.text(), "a");
    EXPECT_EQ(buffer.readPos(), 9u);
}

TEST(TRByteBufferStrings, RoundTripOverNastyTexts) {
    const std::string texts[] = {
        "",
        "a",
        "\xFF\x80\x01\x7F",
        "%s%n%%",
        "line\r\n\ttab\x1B",
        std::string(300, 'x'),
        std::string(70000, 'q'),
        "\"quoted\" \\ back ?? '",
    };
    TRByteBuffer buffer;
    for (const std::string& t : texts)
        buffer.writeString(t.c_str());
    buffer.rewind();
    for (const std::string& t : texts) {
        TRString s("junk");
        buffer.readString(s);
        EXPECT_EQ(std::string(s.text(), s.length()), t);
    }
}

#ifdef __linux__
// Address space for a buffer larger than any TRString can be; never touched beyond the count.
struct HugeMapping {
    static constexpr size_t kBytes = size_t{1} << 31 | 64;
    void* bytes = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ~HugeMapping() {
        if (bytes != MAP_FAILED)
            munmap(bytes, kBytes);
    }
};

TEST(TRByteBufferStrings, CountBeyondTheIntRangeGivesTheEmptyString) {
    HugeMapping mapping;
    if (mapping.bytes == MAP_FAILED)
        GTEST_SKIP() << "no address space for a 2 GiB mapping";
    TRByteBuffer buffer(mapping.bytes, static_cast<uint32_t>(HugeMapping::kBytes));
    buffer.writeUInt32(INT32_MAX); // fewer than that are left, but more than an int can grow by
    TRString s("previous");
    buffer.readString(s);
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(buffer.readPos(), 4u);
}
#endif

TEST(TRByteBufferBuffers, CountsAreCheckedAgainstWhatIsLeft) {
    for (const CountCase& c : kCountCases) {
        TRByteBuffer buffer = bufferOf(c.stream);
        TRByteBuffer inner = bufferOf({9, 9, 9, 9, 9, 9, 9, 9});
        buffer.readBuffer(inner);
        const Bytes expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(whole(inner), expected) << c.name;
        EXPECT_EQ(inner.writePos(), inner.size()) << c.name;
        EXPECT_EQ(inner.readPos(), 0u) << c.name;
        EXPECT_EQ(buffer.readPos(), c.readPos) << c.name;
    }
}

TEST(TRByteBufferBuffers, RoundTripOverNastyContents) {
    const Bytes contents[] = {
        {}, {0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, randomBytes(100000, 7), Bytes(3, 0),
    };
    TRByteBuffer outer;
    for (const Bytes& c : contents)
        outer.writeBuffer(bufferOf(c));
    outer.writeUInt32(0xC0FFEE); // a field behind the buffers must still line up
    outer.rewind();
    for (const Bytes& c : contents) {
        TRByteBuffer inner;
        outer.readBuffer(inner);
        EXPECT_EQ(whole(inner), c);
        EXPECT_EQ(inner.writePos(), c.size());
    }
    EXPECT_EQ(outer.readUInt32(), 0xC0FFEEu);
}

TEST(TRByteBufferBuffers, ExternalTargetIsLeftAloneAndTheBytesPassedOver) {
    TRByteBuffer buffer = bufferOf(counted(6, {1, 2, 3, 4, 5, 6, 0x2A}));
    unsigned char bytes[2] = {0xEE, 0xEE};
    TRByteBuffer target(bytes, 2);
    buffer.readBuffer(target);
    EXPECT_EQ(Bytes(bytes, bytes + 2), (Bytes{0xEE, 0xEE}));
    EXPECT_EQ(buffer.readByte(), 0x2A);

    buffer.rewind();
    buffer.readBuffer(buffer);
    EXPECT_EQ(buffer.readByte(), 0x2A);
}

// --- text codec ---------------------------------------------------------------------------

// The generator writes the text into C++ string literals, so every symbol must stand for
// itself there: no escapes, no quote, no trigraph.
TEST(TRByteBufferText, AlphabetNeedsNoEscapingInALiteral) {
    std::string seen;
    for (uint32_t v = 0; v < 64; ++v) {
        const char c = TRByteBuffer::textSymbol(v);
        EXPECT_TRUE(std::isgraph(static_cast<unsigned char>(c))) << "value " << v;
        EXPECT_EQ(std::string("\"\\?'").find(c), std::string::npos) << "value " << v;
        EXPECT_EQ(seen.find(c), std::string::npos) << "value " << v << " repeats";
        EXPECT_EQ(TRByteBuffer::textValue(c), v);
        seen += c;
    }
    int outside = 0;
    for (int c = 0; c < 256; ++c)
        if (seen.find(static_cast<char>(c)) == std::string::npos) {
            EXPECT_EQ(TRByteBuffer::textValue(static_cast<char>(c)), 255) << "char " << c;
            ++outside;
        }
    EXPECT_EQ(outside, 256 - 64);
    EXPECT_EQ(TRByteBuffer::textSymbol(64), '\0');
    EXPECT_EQ(TRByteBuffer::textSymbol(UINT32_MAX), '\0');
}

TEST(TRByteBufferText, EncodesGroupsOfThreeBytesAsFourSymbols) {
    const struct {
        Bytes bytes;
        Bytes text;
    } cases[] = {
        {{0x00, 0x10, 0x83}, symbols({0, 1, 2, 3})},
        {{0xFF, 0xFF, 0xFF}, symbols({63, 63, 63, 63})},
        {{}, {}},
        // Bytes missing from the last group count as zero.
        {{0xFF}, symbols({63, 48, 0, 0})},
        {{0x00, 0x10, 0x83, 0xFF, 0xFF}, symbols({0, 1, 2, 3, 63, 63, 60, 0})},
    };
    for (const auto& c : cases) {
        TRByteBuffer source = bufferOf(c.bytes);
        TRByteBuffer text;
        ASSERT_TRUE(text.encodeText(source));
        EXPECT_EQ(whole(text), c.text);
        EXPECT_EQ(text.writePos(), text.size());
        EXPECT_TRUE(source.atEnd());
    }
}

TEST(TRByteBufferText, DecodesEveryGroupIncludingAShortLastOne) {
    const struct {
        const char* name;
        Bytes text;
        Bytes bytes;
    } cases[] = {
        {"four", symbols({0, 1, 2, 3}), {0x00, 0x10, 0x83}},
        // A missing fourth symbol counts 255 in the sum, and carries into the second byte.
        {"three", symbols({0, 1, 2}), {0x00, 0x11}},
        {"two", symbols({63, 48}), {0xFF}},
        {"one", symbols({5}), {}},
        {"four then one", symbols({0, 1, 2, 3, 9}), {0x00, 0x10, 0x83}},
        {"empty", {}, {}},
        // Outside the alphabet each symbol is 255, summed rather than masked.
        {"foreign", {'!', '!', '!', '!'}, {0x0C, 0x30, 0xBF}},
    };
    for (const auto& c : cases) {
        TRByteBuffer text = bufferOf(c.text);
        TRByteBuffer bytes;
        ASSERT_TRUE(bytes.decodeText(text));
        EXPECT_EQ(whole(bytes), c.bytes) << c.name;
        EXPECT_EQ(bytes.writePos(), bytes.size()) << c.name;
    }
}

TEST(TRByteBufferText, RoundTripOverNastyInputs) {
    Bytes everyByte(256);
    for (int i = 0; i < 256; ++i)
        everyByte[i] = static_cast<uint8_t>(i);
    const Bytes inputs[] = {
        {},
        {0},
        {0xFF},
        {1, 2},
        {0, 0, 0},
        {0xFF, 0, 1},
        Bytes(7, 0xFF),
        everyByte,
        Bytes(1000, 0),
        randomBytes(3 << 20, 11),
        randomBytes(3 * 1000 + 1, 12),
    };
    for (const Bytes& input : inputs) {
        TRByteBuffer source = bufferOf(input);
        TRByteBuffer text;
        ASSERT_TRUE(text.encodeText(source));
        EXPECT_EQ(text.size(), (input.size() + 2) / 3 * 4);
        for (uint32_t i = 0; i < text.size(); ++i)
            if (TRByteBuffer::textValue(static_cast<char>(text.data()[i])) == 255) {
                ADD_FAILURE() << "symbol outside the alphabet at " << i;
                break;
            }
        TRByteBuffer decoded;
        ASSERT_TRUE(decoded.decodeText(text));
        // The last group comes back whole: the padding bytes decode as zeros.
        Bytes expected = input;
        expected.resize((input.size() + 2) / 3 * 3, 0);
        EXPECT_EQ(whole(decoded), expected) << input.size() << " bytes";
    }
}

TEST(TRByteBufferText, CodecReadsTheSourceUpToItsSize) {
    TRByteBuffer source;
    source.writeByte(0xFF); // grows to two bytes; the second, unwritten, is encoded as zero
    ASSERT_EQ(source.size(), 2u);
    TRByteBuffer text;
    ASSERT_TRUE(text.encodeText(source));
    EXPECT_EQ(whole(text), symbols({63, 48, 0, 0}));
}

TEST(TRByteBufferText, RefusesToWorkOnItself) {
    TRByteBuffer buffer = bufferOf({1, 2, 3});
    EXPECT_FALSE(buffer.encodeText(buffer));
    EXPECT_FALSE(buffer.decodeText(buffer));
    EXPECT_EQ(whole(buffer), (Bytes{1, 2, 3}));
}

} // namespace
