// The library's serialisation medium: a block of bytes with separate read and write cursors,
// little-endian typed values, counted strings and nested counted buffers, and the 64-symbol
// text form in which binary data is compiled into the program.
//
// Reading is bounded by size(), not by writePos(): a buffer that grew by writing holds zero
// bytes behind what was written, and a reader that runs to the end consumes them as data.
// Memory the buffer allocates comes from std::calloc; detach() and readAlloc() hand such
// memory to the caller, who releases it with std::free.
#pragma once

#include <cstdint>

class TRString;

class TRByteBuffer {
public:
    TRByteBuffer() = default;
    explicit TRByteBuffer(uint32_t n);
    // Wraps memory the caller owns; the buffer never frees, moves or grows it.
    TRByteBuffer(void* bytes, uint32_t n);
    TRByteBuffer(const TRByteBuffer&) = delete;
    TRByteBuffer& operator=(const TRByteBuffer&) = delete;
    TRByteBuffer(TRByteBuffer&& other) noexcept;
    TRByteBuffer& operator=(TRByteBuffer&& other) noexcept;
    ~TRByteBuffer();

    // Both return whether size() is now n. An external buffer is left alone (false unless
    // it already has that size).
    bool allocate(uint32_t n);
    bool resize(uint32_t n);
    void attach(void* bytes, uint32_t n);
    unsigned char* detach();

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    uint32_t size() const { return size_; }
    uint32_t readPos() const { return readPos_; }
    uint32_t writePos() const { return writePos_; }
    bool external() const { return external_; }

    uint32_t remaining() const { return size_ - readPos_; }
    bool atEnd() const { return readPos_ == size_; }
    void rewind() { readPos_ = writePos_ = 0; }
    void seekEnd() { readPos_ = writePos_ = size_; }
    // Moves both cursors; the write cursor stops at size().
    void skip(uint32_t n);
    void back(uint32_t n);
    unsigned char peek(uint32_t offset) const {
        return offset < remaining() ? data_[readPos_ + offset] : 0;
    }

    // Both return the number of bytes transferred.
    uint32_t read(void* dest, uint32_t n);
    uint32_t readAlloc(unsigned char** dest, uint32_t n);
    uint32_t write(const void* src, uint32_t n);

    // A value whose bytes run out reads the missing bytes as zero: readInt32 with two bytes
    // left gives those two as the low half and zero above, readByte at the end gives 0.
    char readChar() { return static_cast<char>(readByte()); }
    unsigned char readByte() { return readPos_ < size_ ? data_[readPos_++] : 0; }
    bool readBool() { return readByte() == 1; }
    int16_t readInt16() { return static_cast<int16_t>(readUInt16()); }
    uint16_t readUInt16();
    int32_t readInt32() { return static_cast<int32_t>(readUInt32()); }
    uint32_t readUInt32();
    void readString(TRString& s);
    void readBuffer(TRByteBuffer& b);

    void writeChar(char c) { writeByte(static_cast<unsigned char>(c)); }
    void writeByte(unsigned char b) {
        if (writePos_ < size_)
            data_[writePos_++] = b;
        else
            write(&b, 1);
    }
    void writeBool(bool b) { writeByte(b ? 1 : 0); }
    void writeInt16(int16_t v) { writeUInt16(static_cast<uint16_t>(v)); }
    void writeUInt16(uint16_t v);
    void writeInt32(int32_t v) { writeUInt32(static_cast<uint32_t>(v)); }
    void writeUInt32(uint32_t v);
    void writeString(const TRString& s);
    void writeBuffer(const TRByteBuffer& b);

    // Replace this buffer's contents with the text form of the whole of source (up to its
    // size), or with the bytes the whole of source's text stands for. Afterwards size()
    // equals writePos(). False, with this buffer empty, when the result cannot be held.
    bool encodeText(TRByteBuffer& source);
    bool decodeText(TRByteBuffer& source);

    // The text alphabet: value 0..63 to its character (NUL for any other value), and a
    // character to its value (255 for a character outside the alphabet).
    static char textSymbol(uint32_t value);
    static unsigned char textValue(char symbol);

    // The size that write() asks for when writePos + n bytes do not fit into size bytes:
    // twice what is needed, at most the largest 32-bit size. size itself when they fit.
    static uint32_t grownSize(uint32_t size, uint32_t writePos, uint32_t n);

private:
    void release();

    unsigned char* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t readPos_ = 0;
    uint32_t writePos_ = 0;
    bool external_ = false;
};
