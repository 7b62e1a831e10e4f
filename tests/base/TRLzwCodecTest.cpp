#include "base/TRLzwCodec.h"

#include "base/TRByteBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TRByteBuffer bufferOf(const Bytes& bytes) {
    TRByteBuffer buffer;
    buffer.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    buffer.resize(buffer.writePos());
    return buffer;
}

Bytes whole(const TRByteBuffer& buffer) {
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes compressed(const Bytes& input, TRLzwCodec& codec) {
    TRByteBuffer source = bufferOf(input);
    TRByteBuffer dest;
    EXPECT_TRUE(codec.compress(source, dest));
    EXPECT_EQ(dest.writePos(), dest.size());
    return whole(dest);
}

Bytes compressed(const Bytes& input) {
    TRLzwCodec codec;
    return compressed(input, codec);
}

Bytes decompressed(const Bytes& stream, TRLzwCodec& codec) {
    TRByteBuffer source = bufferOf(stream);
    TRByteBuffer dest;
    codec.decompress(source, dest);
    EXPECT_EQ(dest.writePos(), dest.size());
    return whole(dest);
}

Bytes decompressed(const Bytes& stream) {
    TRLzwCodec codec;
    return decompressed(stream, codec);
}

Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

Bytes wordText(size_t n, uint32_t seed) {
    static const char* const words[] = {"fader ",   "mute ",    "gang ",  "input ", "output ",
                                        "monitor ", "channel ", "level ", "sync\n", "-12 dB "};
    std::mt19937 random(seed);
    Bytes text;
    while (text.size() < n)
        for (const char* c = words[random() % 10]; *c && text.size() < n; ++c)
            text.push_back(static_cast<uint8_t>(*c));
    return text;
}

// A sequence in which no two neighbouring bytes repeat a pair seen before (a de Bruijn
// sequence over byte pairs), so the compressor never finds a dictionary match and sends
// every byte as its own literal code: the code stream can be written down by hand.
Bytes literalOnly(size_t n) {
    Bytes sequence;
    std::vector<int> a(3, 0);
    // Lyndon-word construction for alphabet 256, order 2.
    std::function<void(int, int)> build = [&](int t, int p) {
        if (sequence.size() >= n)
            return;
        if (t > 2) {
            if (2 % p == 0)
                for (int j = 1; j <= p; ++j)
                    sequence.push_back(static_cast<uint8_t>(a[j]));
            return;
        }
        a[t] = a[t - p];
        build(t + 1, p);
        for (int j = a[t - p] + 1; j < 256; ++j) {
            a[t] = j;
            build(t + 1, t);
        }
    };
    build(1, 1);
    sequence.resize(n);
    return sequence;
}

// The width of the i-th code of a stream in which every code defines an entry. The
// compressor widens once it has defined entries 511, 1023 and 2047, and starts a fresh
// dictionary once it has defined entry 4095: 3840 codes after a generation began.
int widthOfCode(size_t i) {
    const size_t inGeneration = i % 3840;
    return inGeneration < 256 ? 9 : inGeneration < 768 ? 10 : inGeneration < 1792 ? 11 : 12;
}

// Codes packed most significant bit first, the last byte padded with zero bits.
Bytes packCodes(const std::vector<uint32_t>& codes, int (*width)(size_t)) {
    Bytes packed;
    uint64_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        bits = bits << width(i) | codes[i];
        count += width(i);
        for (; count >= 8; count -= 8)
            packed.push_back(static_cast<uint8_t>(bits >> (count - 8)));
    }
    if (count > 0)
        packed.push_back(static_cast<uint8_t>(bits << (8 - count)));
    return packed;
}

Bytes packNineBit(const std::vector<uint32_t>& codes) {
    return packCodes(codes, [](size_t) { return 9; });
}

TEST(TRLzwCodec, WorkedExamples) {
    const struct {
        const char* name;
        Bytes input;
        Bytes stream;
    } cases[] = {
        {"ABABABA", bytesOf("ABABABA"), {0x20, 0x90, 0xA0, 0x10, 0x20}},
        {"one byte", {0x41}, {0x20, 0x80}},
        {"nothing", {}, {}},
        // The second code names the entry the decompressor is about to define.
        {"run", bytesOf("AAA"), packNineBit({65, 256})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compressed(c.input), c.stream) << c.name;
        EXPECT_EQ(decompressed(c.stream), c.input) << c.name;
    }
}

// Literal-only streams of these lengths end just before, at and just after each change of
// code width (9 to 10, 10 to 11, 11 to 12) and each fresh dictionary, so a width or reset
// that comes one code early or late on either side changes the bytes.
TEST(TRLzwCodec, CodeWidthsChangeAtTheRightCodes) {
    const size_t lengths[] = {1,    2,    255,  256,  257,  767,  768,   769,  1791,
                              1792, 1793, 3839, 3840, 3841, 4095, 4096,  4097, 4351,
                              4352, 7679, 7680, 7681, 7682, 9000, 20000, 65536};
    for (size_t n : lengths) {
        const Bytes input = literalOnly(n);
        ASSERT_EQ(input.size(), n);
        const std::vector<uint32_t> codes(input.begin(), input.end());
        const Bytes stream = packCodes(codes, widthOfCode);
        EXPECT_EQ(compressed(input), stream) << n << " bytes";
        EXPECT_EQ(decompressed(stream), input) << n << " bytes";
    }
}

std::vector<Bytes> nastyInputs() {
    Bytes ascending(256), descending(256);
    for (int i = 0; i < 256; ++i) {
        ascending[i] = static_cast<uint8_t>(i);
        descending[i] = static_cast<uint8_t>(255 - i);
    }
    Bytes mixed = wordText(300000, 1);
    const Bytes noise = randomBytes(200000, 2);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), 100000, 0);
    return {
        {},
        {0},
        {0xFF},
        {0, 0},
        {7, 7, 7},
        bytesOf("ABABABA"),
        bytesOf("TOBEORNOTTOBEORTOBEORNOT"),
        ascending,
        descending,
        Bytes(200000, 'a'), // every code names the entry being defined
        wordText(1 << 20, 3),
        literalOnly(65536),      // seventeen dictionaries
        randomBytes(3 << 20, 4), // hundreds of dictionaries
        mixed,
    };
}

TEST(TRLzwCodec, RoundTripOverNastyInputs) {
    for (const Bytes& input : nastyInputs())
        EXPECT_EQ(decompressed(compressed(input)), input) << input.size() << " bytes";
}

// The node tables live as long as the codec; nothing of one call may leak into the next.
TEST(TRLzwCodec, ReusedCodecGivesTheSameResults) {
    TRLzwCodec shared;
    for (const Bytes& input : nastyInputs()) {
        const Bytes stream = compressed(input, shared);
        EXPECT_EQ(stream, compressed(input)) << input.size() << " bytes";
        EXPECT_EQ(decompressed(stream, shared), input) << input.size() << " bytes";
    }
}

TEST(TRLzwCodec, DecompressStopsAtCodesTheDictionaryCannotKnow) {
    const struct {
        const char* name;
        Bytes stream;
        std::string expected;
    } cases[] = {
        {"first code not a literal", packNineBit({256}), ""},
        {"first code far out", packNineBit({511, 65}), ""},
        {"second code beyond next", packNineBit({65, 257}), "A"},
        {"third code beyond next", packNineBit({65, 66, 258, 67}), "AB"},
        {"third code is next", packNineBit({65, 66, 257}), "ABBB"},
        {"fewer bits than a code", {0x20}, ""},
        {"pad bits only", {0x20, 0x80}, "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decompressed(c.stream), bytesOf(c.expected)) << c.name;
}

// After a fresh dictionary nothing but the literals is defined, whatever the previous one
// held, so the first code of the new generation must be a literal too.
TEST(TRLzwCodec, FirstCodeOfAFreshDictionaryIsChecked) {
    const Bytes input = literalOnly(3840);
    Bytes stream = compressed(input);
    // 3840 codes of the first generation fill exactly 5408 bytes.
    ASSERT_EQ(stream.size(), 5408u);
    const struct {
        uint32_t code;
        Bytes extra;
    } cases[] = {{0x41, {0x41}}, {0, {0}}, {255, {255}}, {256, {}}, {300, {}}, {511, {}}};
    for (const auto& c : cases) {
        Bytes corrupt = stream;
        const Bytes last = packNineBit({c.code});
        corrupt.insert(corrupt.end(), last.begin(), last.end());
        Bytes expected = input;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(decompressed(corrupt), expected) << "code " << c.code;
    }
}

bool isPrefixOf(const Bytes& part, const Bytes& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// A cut stream still holds the genuine codes before the cut, so it decodes to a prefix of
// the input. Cuts fall everywhere in a stream that widens its codes and starts a fresh
// dictionary, and inside a stream full of codes for the entry being defined.
TEST(TRLzwCodec, TruncatedStreamsGiveAPrefixOfTheInput) {
    const Bytes inputs[] = {literalOnly(4200), Bytes(20000, 'z'), wordText(6000, 5)};
    for (const Bytes& input : inputs) {
        const Bytes stream = compressed(input);
        TRLzwCodec codec;
        size_t longest = 0;
        for (size_t cut = 0; cut <= stream.size(); ++cut) {
            TRByteBuffer source(const_cast<uint8_t*>(stream.data()), static_cast<uint32_t>(cut));
            TRByteBuffer dest;
            codec.decompress(source, dest);
            const Bytes out = whole(dest);
            ASSERT_TRUE(isPrefixOf(out, input)) << "cut at " << cut;
            ASSERT_GE(out.size(), longest) << "cut at " << cut;
            longest = out.size();
        }
        EXPECT_EQ(longest, input.size());
    }
}

// Garbage must end in some output and never in a read or write out of bounds (the
// sanitizer build watches that).
TEST(TRLzwCodec, RandomAndDamagedStreamsAreSafe) {
    std::mt19937 random(99);
    TRLzwCodec codec;
    for (int i = 0; i < 400; ++i) {
        const Bytes stream = randomBytes(random() % 6000, random());
        TRByteBuffer source = bufferOf(stream);
        TRByteBuffer dest;
        codec.decompress(source, dest);
        EXPECT_EQ(dest.writePos(), dest.size());
    }
    const Bytes input = wordText(50000, 6);
    const Bytes stream = compressed(input);
    // The codes before the first damaged byte are still genuine and decode as before.
    for (int i = 0; i < 200; ++i) {
        Bytes damaged = stream;
        size_t first = damaged.size();
        for (int flips = 0; flips < 3; ++flips) {
            const size_t at = random() % damaged.size();
            damaged[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            first = std::min(first, at);
        }
        const Bytes intact = decompressed(Bytes(stream.begin(), stream.begin() + first), codec);
        EXPECT_TRUE(isPrefixOf(intact, decompressed(damaged, codec))) << "damage at " << first;
    }
}

TEST(TRLzwCodec, CompressReadsTheSourceUpToItsSize) {
    TRByteBuffer source;
    source.writeByte(0x41); // grows to two bytes; the unwritten one is compressed as zero
    ASSERT_EQ(source.size(), 2u);
    TRByteBuffer dest;
    TRLzwCodec codec;
    ASSERT_TRUE(codec.compress(source, dest));
    EXPECT_EQ(whole(dest), packNineBit({0x41, 0}));
}

} // namespace
