/*
 * Builds the benchmark corpus by appending blocks of text, records and noise in turn until the
 * full size is reached, then offers it as a vector or copied into a TRByteBuffer. One generator
 * with a constant seed runs through all the blocks, so a change in how many numbers one block
 * draws alters the random content of those after it.
 */
#include "MixedCorpus.h"

#include "base/TRByteBuffer.h"

#include <random>

namespace {

// 64 KiB, so the 1 MiB corpus takes 16 blocks: six of text, five of records and five of noise.
constexpr uint32_t kBlock = 64 << 10;

// Appends exactly n bytes; the last word is cut short where the block ends. The 20 in the modulus
// must match the number of words.
void appendText(std::vector<uint8_t>& out, std::mt19937& random, uint32_t n) {
    static const char* const words[] = {"the ",    "panel ",  "shows ",   "every ", "fader ",
                                        "level ",  "of ",     "input ",   "and ",   "output ",
                                        "mute ",   "gang ",   "monitor ", "sync, ", "card.\n",
                                        "source ", "driver ", "record ",  "-6 dB ", "channel "};
    const size_t end = out.size() + n;
    while (out.size() < end)
        for (const char* c = words[random() % 20]; *c && out.size() < end; ++c)
            out.push_back(static_cast<uint8_t>(*c));
}

// Fixed-layout records whose fields change slowly, the way a serialised table looks.
void appendRecords(std::vector<uint8_t>& out, std::mt19937& random, uint32_t n) {
    const size_t end = out.size() + n;
    // The id restarts at 0 in each block; 65536 bytes hold 4096 records of 16 bytes.
    for (uint32_t id = 0; out.size() < end; ++id) {
        // The id is stored low byte first: 300 gives 0x2C, 0x01, and 4 in the last byte.
        const uint8_t record[16] = {static_cast<uint8_t>(id),
                                    static_cast<uint8_t>(id >> 8),
                                    0,
                                    0,
                                    0x10,
                                    0x27,
                                    0,
                                    0,
                                    static_cast<uint8_t>(random() % 4),
                                    0xFF,
                                    0xFF,
                                    0xFF,
                                    'V',
                                    'L',
                                    'M',
                                    static_cast<uint8_t>(id % 8)};
        for (uint8_t b : record)
            if (out.size() < end)
                out.push_back(b);
    }
}

// One draw per byte, of which the cast keeps the low eight bits.
void appendNoise(std::vector<uint8_t>& out, std::mt19937& random, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(random()));
}

} // namespace

std::vector<uint8_t> mixedCorpusBytes() {
    std::mt19937 random(2024);
    std::vector<uint8_t> bytes;
    bytes.reserve(kCorpusSize);
    for (uint32_t block = 0; bytes.size() < kCorpusSize; ++block) {
        switch (block % 3) {
        case 0:
            appendText(bytes, random, kBlock);
            break;
        case 1:
            appendRecords(bytes, random, kBlock);
            break;
        default:
            appendNoise(bytes, random, kBlock);
            break;
        }
    }
    // Changes nothing while kBlock divides kCorpusSize; otherwise it trims the overshoot of the
    // last block.
    bytes.resize(kCorpusSize);
    return bytes;
}

// Generates the whole corpus anew on each call, so call it outside a timed loop.
TRByteBuffer mixedCorpus() {
    const std::vector<uint8_t> bytes = mixedCorpusBytes();
    TRByteBuffer buffer(kCorpusSize);
    buffer.write(bytes.data(), kCorpusSize);
    return buffer;
}
