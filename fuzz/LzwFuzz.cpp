// The LZW codec on arbitrary bytes. The input is decompressed as a code stream and compared
// with a decoder written here from the code stream's rules; it is also compressed, compared
// with an encoder written the same way, and must come back whole. An odd first byte adds a
// long input derived from the data, so that the dictionary fills and starts afresh.
#include "FuzzCheck.h"

#include "base/TRByteBuffer.h"
#include "base/TRLzwCodec.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t kFirstFree = 256;
constexpr uint32_t kCodes = 4096;

class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), bits_(uint64_t{size} * 8) {}

    bool canRead(uint32_t width) const { return bits_ - position_ >= width; }
    uint32_t read(uint32_t width) {
        uint32_t code = 0;
        for (uint32_t i = 0; i < width; ++i, ++position_)
            code = code << 1 | (data_[position_ / 8] >> (7 - position_ % 8) & 1);
        return code;
    }

private:
    const uint8_t* data_;
    uint64_t bits_;
    uint64_t position_ = 0;
};

class BitWriter {
public:
    void write(uint32_t code, uint32_t width) {
        for (uint32_t i = width; i-- > 0;) {
            if (count_ % 8 == 0)
                bytes.push_back(0);
            if (code >> i & 1)
                bytes.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
            ++count_;
        }
    }
    std::vector<uint8_t> bytes;

private:
    uint64_t count_ = 0;
};

// Each entry is an earlier entry and one byte; the decoder learns an entry one code after
// the encoder made it, so its dictionary starts afresh at 4094, the encoder's at 4096.
std::vector<uint8_t> referenceDecompress(const uint8_t* data, size_t size) {
    std::vector<uint32_t> prefix(kCodes), value(kCodes);
    for (uint32_t i = 0; i < kFirstFree; ++i)
        value[i] = i;
    std::vector<uint8_t> out;
    auto emit = [&](uint32_t code) {
        std::vector<uint8_t> reversed;
        for (;; code = prefix[code]) {
            reversed.push_back(static_cast<uint8_t>(value[code]));
            if (code < kFirstFree)
                break;
        }
        out.insert(out.end(), reversed.rbegin(), reversed.rend());
        return reversed.back();
    };

    BitReader in(data, size);
    uint32_t width = 9;
    uint32_t next = kFirstFree;
    if (!in.canRead(width))
        return out;
    uint32_t prev = in.read(width);
    if (prev >= kFirstFree)
        return out;
    uint8_t first = emit(prev);
    while (in.canRead(width)) {
        uint32_t code = in.read(width);
        if (code > next)
            break;
        if (code < next) {
            first = emit(code);
        } else {
            emit(prev);
            out.push_back(first);
        }
        if (next == kCodes - 2) {
            next = kFirstFree;
            width = 9;
            if (!in.canRead(width))
                break;
            code = in.read(width);
            if (code >= kFirstFree)
                break;
            first = emit(code);
        } else {
            prefix[next] = prev;
            value[next] = first;
            if (++next + 1 == 1u << width)
                ++width;
        }
        prev = code;
    }
    return out;
}

std::vector<uint8_t> referenceCompress(const std::vector<uint8_t>& data) {
    BitWriter out;
    if (data.empty())
        return out.bytes;
    std::unordered_map<uint32_t, uint32_t> children; // (code << 8 | byte) -> code
    uint32_t width = 9;
    uint32_t next = kFirstFree;
    uint32_t current = data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        const uint32_t key = current << 8 | data[i];
        auto found = children.find(key);
        if (found != children.end()) {
            current = found->second;
            continue;
        }
        out.write(current, width);
        children[key] = next;
        if (++next == 1u << width)
            ++width;
        if (next == kCodes) {
            children.clear();
            next = kFirstFree;
            width = 9;
        }
        current = data[i];
    }
    out.write(current, width);
    return out.bytes;
}

void checkDecompress(TRLzwCodec& codec, const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    TRByteBuffer codes(copy.data(), static_cast<uint32_t>(size));
    TRByteBuffer bytes;
    codec.decompress(codes, bytes);
    FUZZ_CHECK(bytes.size() == bytes.writePos());
    FUZZ_CHECK(fuzzcheck::sameBytes(bytes, referenceDecompress(data, size)));
}

void checkRoundTrip(TRLzwCodec& codec, std::vector<uint8_t> data) {
    const std::vector<uint8_t> original = data;
    TRByteBuffer source(data.data(), static_cast<uint32_t>(data.size()));
    TRByteBuffer codes;
    FUZZ_CHECK(codec.compress(source, codes));
    FUZZ_CHECK(fuzzcheck::sameBytes(codes, referenceCompress(original)));
    TRByteBuffer back;
    codec.decompress(codes, back);
    FUZZ_CHECK(fuzzcheck::sameBytes(back, original));
    FUZZ_CHECK(data == original);
}

// Near-random bytes steered by the input: enough distinct pairs to fill the dictionary
// more than once.
std::vector<uint8_t> longInput(const uint8_t* data, size_t size) {
    constexpr size_t kLength = 12000;
    std::vector<uint8_t> bytes(kLength);
    for (size_t i = 0; i < kLength; ++i)
        bytes[i] = static_cast<uint8_t>(data[i % size] ^ (i * 131 + (i >> 7) * 29));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One codec for the whole run, as a program keeps one: its tables are reused by every call.
    static TRLzwCodec codec;
    checkDecompress(codec, data, size);
    checkRoundTrip(codec, std::vector<uint8_t>(data, data + size));
    if (size > 0 && data[0] % 2 == 1)
        checkRoundTrip(codec, longInput(data, size));
    return 0;
}
