// The 64-symbol text codec on arbitrary bytes. The input is decoded as text and checked
// against a decoder written here from the codec's rules, and encoded as data and checked to
// come back whole.
#include "FuzzCheck.h"

#include "base/TRByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Four characters stand for three bytes; the mapped values are summed, not packed, and a
// character missing from the final group counts 255.
std::vector<uint8_t> referenceDecode(const uint8_t* text, size_t size) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < size; i += 4) {
        uint32_t values[4];
        int k = 3;
        for (size_t j = 0; j < 4; ++j) {
            if (i + j < size) {
                values[j] = TRByteBuffer::textValue(static_cast<char>(text[i + j]));
            } else {
                values[j] = 255;
                --k;
            }
        }
        const uint32_t v = (values[0] << 18) + (values[1] << 12) + (values[2] << 6) + values[3];
        if (k >= 1)
            bytes.push_back(static_cast<uint8_t>(v >> 16));
        if (k >= 2)
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        if (k >= 3)
            bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

void checkDecode(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    TRByteBuffer text(copy.data(), static_cast<uint32_t>(size));
    TRByteBuffer bytes;
    FUZZ_CHECK(bytes.decodeText(text));
    FUZZ_CHECK(text.atEnd());
    FUZZ_CHECK(bytes.size() == bytes.writePos());
    FUZZ_CHECK(fuzzcheck::sameBytes(bytes, referenceDecode(data, size)));
    FUZZ_CHECK(copy == std::vector<uint8_t>(data, data + size));
}

void checkRoundTrip(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    TRByteBuffer source(copy.data(), static_cast<uint32_t>(size));
    TRByteBuffer text;
    FUZZ_CHECK(text.encodeText(source));
    FUZZ_CHECK(text.size() == (size + 2) / 3 * 4);
    for (uint32_t i = 0; i < text.size(); ++i)
        FUZZ_CHECK(TRByteBuffer::textValue(static_cast<char>(text.data()[i])) < 64);

    TRByteBuffer back;
    FUZZ_CHECK(back.decodeText(text));
    FUZZ_CHECK(back.size() == (size + 2) / 3 * 3);
    for (size_t i = 0; i < size; ++i)
        FUZZ_CHECK(back.data()[i] == data[i]);
    // The bytes a final group lacked come back as zero behind the data.
    for (size_t i = size; i < back.size(); ++i)
        FUZZ_CHECK(back.data()[i] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkDecode(data, size);
    checkRoundTrip(data, size);
    return 0;
}
