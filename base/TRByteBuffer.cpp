#include "base/TRByteBuffer.h"

#include "base/TRString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// 64 characters that a C++ string literal takes as they are: no quote, no backslash, and no
// question mark, so the generated text can never hold a trigraph.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(sizeof(kAlphabet) == 65, "the text alphabet has 64 symbols");

struct ValueTable {
    unsigned char value[256];
    constexpr ValueTable() : value() {
        for (unsigned i = 0; i < 256; ++i)
            value[i] = 255;
        for (unsigned i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    }
};
constexpr ValueTable kValues;

// A TRString keeps its length and its growth slack in an int; a count this close to the int
// range cannot become a string without overflowing it.
constexpr uint32_t kLongestString = INT32_MAX - 64;

unsigned char* allocateZeroed(uint32_t n) {
    return n == 0 ? nullptr : static_cast<unsigned char*>(std::calloc(n, 1));
}

} // namespace

TRByteBuffer::TRByteBuffer(uint32_t n) {
    data_ = allocateZeroed(n);
    size_ = data_ ? n : 0;
}

TRByteBuffer::TRByteBuffer(void* bytes, uint32_t n) {
    attach(bytes, n);
}

TRByteBuffer::TRByteBuffer(TRByteBuffer&& other) noexcept {
    *this = std::move(other);
}

TRByteBuffer& TRByteBuffer::operator=(TRByteBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = other.data_;
        size_ = other.size_;
        readPos_ = other.readPos_;
        writePos_ = other.writePos_;
        external_ = other.external_;
        other.data_ = nullptr;
        other.size_ = other.readPos_ = other.writePos_ = 0;
        other.external_ = false;
    }
    return *this;
}

TRByteBuffer::~TRByteBuffer() {
    release();
}

void TRByteBuffer::release() {
    if (!external_)
        std::free(data_);
    data_ = nullptr;
    size_ = readPos_ = writePos_ = 0;
    external_ = false;
}

bool TRByteBuffer::allocate(uint32_t n) {
    if (external_)
        return size_ == n;
    release();
    data_ = allocateZeroed(n);
    size_ = data_ ? n : 0;
    return size_ == n;
}

bool TRByteBuffer::resize(uint32_t n) {
    if (external_)
        return size_ == n;
    if (n == size_)
        return true;
    unsigned char* bigger = allocateZeroed(n);
    if (n != 0 && !bigger)
        return false;
    if (data_ && bigger)
        std::memcpy(bigger, data_, n < size_ ? n : size_);
    std::free(data_);
    data_ = bigger;
    size_ = n;
    if (readPos_ > n)
        readPos_ = n;
    if (writePos_ > n)
        writePos_ = n;
    return true;
}

void TRByteBuffer::attach(void* bytes, uint32_t n) {
    release();
    data_ = static_cast<unsigned char*>(bytes);
    // Wrapping no memory must not leave a size that peek or read would trust.
    size_ = data_ ? n : 0;
    external_ = true;
}

unsigned char* TRByteBuffer::detach() {
    unsigned char* bytes = data_;
    data_ = nullptr;
    size_ = readPos_ = writePos_ = 0;
    external_ = false;
    return bytes;
}

void TRByteBuffer::skip(uint32_t n) {
    if (n > remaining()) {
        seekEnd();
        return;
    }
    readPos_ += n;
    writePos_ = n > size_ - writePos_ ? size_ : writePos_ + n;
}

void TRByteBuffer::back(uint32_t n) {
    readPos_ = n > readPos_ ? 0 : readPos_ - n;
    writePos_ = n > writePos_ ? 0 : writePos_ - n;
}

uint32_t TRByteBuffer::read(void* dest, uint32_t n) {
    if (!dest || !data_)
        return 0;
    const uint32_t count = n < remaining() ? n : remaining();
    if (count != 0)
        std::memcpy(dest, data_ + readPos_, count);
    readPos_ += count;
    return count;
}

uint32_t TRByteBuffer::readAlloc(unsigned char** dest, uint32_t n) {
    if (!dest)
        return 0;
    // One byte at least, so that a successful call never hands back null.
    *dest = static_cast<unsigned char*>(std::calloc(n == 0 ? 1 : n, 1));
    return *dest ? read(*dest, n) : 0;
}

uint32_t TRByteBuffer::grownSize(uint32_t size, uint32_t writePos, uint32_t n) {
    const uint64_t needed = uint64_t{writePos} + n;
    if (needed <= size)
        return size;
    const uint64_t wanted = (uint64_t{size} + n) * 2;
    return wanted > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(wanted);
}

uint32_t TRByteBuffer::write(const void* src, uint32_t n) {
    if (!src)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(src);
    if (!external_ && uint64_t{writePos_} + n > size_) {
        // The source may lie inside this very buffer (writeBuffer of itself); find it again
        // in the new memory after the move.
        const auto from = reinterpret_cast<uintptr_t>(bytes);
        const auto base = reinterpret_cast<uintptr_t>(data_);
        const bool inside = data_ && from >= base && from - base < size_;
        if (resize(grownSize(size_, writePos_, n)) && inside)
            bytes = data_ + (from - base);
    }
    const uint32_t room = size_ - writePos_;
    const uint32_t count = n < room ? n : room;
    if (count != 0)
        std::memmove(data_ + writePos_, bytes, count);
    writePos_ += count;
    return count;
}

uint16_t TRByteBuffer::readUInt16() {
    unsigned char b[2] = {};
    read(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t TRByteBuffer::readUInt32() {
    unsigned char b[4] = {};
    read(b, 4);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

void TRByteBuffer::writeUInt16(uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    write(b, 2);
}

void TRByteBuffer::writeUInt32(uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    write(b, 4);
}

void TRByteBuffer::readString(TRString& s) {
    const uint32_t n = readUInt32();
    if (n > remaining() || n > kLongestString) {
        s.setLength(0);
        return;
    }
    s.setLength(static_cast<int>(n));
    read(s.text(), n);
    s.updateLength();
}

void TRByteBuffer::writeString(const TRString& s) {
    const uint32_t n = static_cast<uint32_t>(s.length()) + 1;
    writeUInt32(n);
    write(s.text(), n);
}

void TRByteBuffer::readBuffer(TRByteBuffer& b) {
    const uint32_t n = readUInt32();
    if (n > remaining()) {
        b.allocate(0);
        return;
    }
    // Filling an external target or this buffer itself would write where it must not; the
    // bytes are passed over so that the fields behind them still read correctly.
    if (&b == this || b.external_ || !b.allocate(n)) {
        skip(n);
        return;
    }
    read(b.data_, n);
    b.writePos_ = b.size_;
}

void TRByteBuffer::writeBuffer(const TRByteBuffer& b) {
    const uint32_t n = b.writePos_;
    writeUInt32(n);
    write(b.data_, n);
}

char TRByteBuffer::textSymbol(uint32_t value) {
    return value < 64 ? kAlphabet[value] : '\0';
}

unsigned char TRByteBuffer::textValue(char symbol) {
    return kValues.value[static_cast<unsigned char>(symbol)];
}

bool TRByteBuffer::encodeText(TRByteBuffer& source) {
    if (&source == this)
        return false;
    allocate(0);
    source.rewind();
    const uint64_t length = (uint64_t{source.size_} + 2) / 3 * 4;
    if (length > UINT32_MAX || !allocate(static_cast<uint32_t>(length)))
        return false;
    const unsigned char* in = source.data_;
    const uint32_t whole = source.size_ / 3 * 3;
    unsigned char* out = data_;
    for (uint32_t i = 0; i < whole; i += 3, out += 4) {
        const uint32_t v = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[v >> 12 & 63];
        out[2] = kAlphabet[v >> 6 & 63];
        out[3] = kAlphabet[v & 63];
    }
    if (whole < source.size_) {
        // The bytes a final group lacks are taken as zero; decoding gives them back as zero
        // bytes behind the data.
        const uint32_t b1 = whole + 1 < source.size_ ? in[whole + 1] : 0;
        const uint32_t v = uint32_t{in[whole]} << 16 | b1 << 8;
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[v >> 12 & 63];
        out[2] = kAlphabet[v >> 6 & 63];
        out[3] = kAlphabet[v & 63];
    }
    source.readPos_ = source.size_;
    writePos_ = size_;
    return true;
}

bool TRByteBuffer::decodeText(TRByteBuffer& source) {
    if (&source == this)
        return false;
    allocate(0);
    source.rewind();
    // Four characters give three bytes; a final group of k + 1 characters gives k bytes.
    const uint32_t tail = source.size_ % 4;
    const uint32_t length = source.size_ / 4 * 3 + (tail == 0 ? 0 : tail - 1);
    if (!allocate(length))
        return false;
    const unsigned char* in = source.data_;
    const uint32_t whole = source.size_ / 4 * 4;
    unsigned char* out = data_;
    // The mapped values are summed, not packed: a character outside the alphabet (255) spills
    // into the neighbouring byte instead of being masked away. encodeText never writes one.
    for (uint32_t i = 0; i < whole; i += 4, out += 3) {
        const uint32_t v = (uint32_t{kValues.value[in[i]]} << 18) +
                           (uint32_t{kValues.value[in[i + 1]]} << 12) +
                           (uint32_t{kValues.value[in[i + 2]]} << 6) + kValues.value[in[i + 3]];
        out[0] = static_cast<unsigned char>(v >> 16);
        out[1] = static_cast<unsigned char>(v >> 8);
        out[2] = static_cast<unsigned char>(v);
    }
    if (tail > 1) {
        // Characters missing from the final group count 255 each.
        const uint32_t v2 = tail > 2 ? kValues.value[in[whole + 2]] : 255;
        const uint32_t v = (uint32_t{kValues.value[in[whole]]} << 18) +
                           (uint32_t{kValues.value[in[whole + 1]]} << 12) + (v2 << 6) + 255;
        out[0] = static_cast<unsigned char>(v >> 16);
        if (tail > 2)
            out[1] = static_cast<unsigned char>(v >> 8);
    }
    source.readPos_ = source.size_;
    writePos_ = size_;
    return true;
}
