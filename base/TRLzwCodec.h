// Lempel-Ziv-Welch coding of a byte buffer: codes of 9 to 12 bits packed most significant bit
// first, a dictionary of 4096 codes that starts afresh when it is full, and no header, clear
// code or end code: the code stream simply ends with its last byte.
#pragma once

#include <cstdint>

class TRByteBuffer;

class TRLzwCodec {
public:
    TRLzwCodec() = default;
    TRLzwCodec(const TRLzwCodec&) = delete;
    TRLzwCodec& operator=(const TRLzwCodec&) = delete;
    virtual ~TRLzwCodec();

    // Both leave dest's size equal to its writePos, so no unwritten zero bytes follow the
    // result for the next stage to mistake for data. source and dest must differ.

    // dest receives the code stream of source's bytes 0 to size(). False only when memory
    // for the dictionary cannot be had; dest then holds the codes written up to then.
    bool compress(TRByteBuffer& source, TRByteBuffer& dest);
    // dest receives the bytes source's code stream stands for. A code the dictionary cannot
    // know yet (a corrupt or cut stream) ends decoding with what was produced so far.
    void decompress(TRByteBuffer& source, TRByteBuffer& dest);

    static constexpr uint32_t kTableSize = 4096;

private:
    struct CompressNode {
        uint32_t value;
        uint32_t code;
        CompressNode* firstChild;
        CompressNode* nextSibling;
    };
    struct DecompressNode {
        uint32_t value;
        DecompressNode* prefix;
    };
    // What one direction keeps while it runs; set up afresh by every call.
    struct State {
        uint32_t outBits;
        uint8_t outCount;
        uint32_t inBits;
        uint8_t inCount;
        uint8_t initialWidth;
        uint8_t width;
        uint32_t literalCount;
        uint32_t highestLiteral;
        uint32_t nextCode;
    };

    static void begin(State& state);
    static void writeCode(State& state, uint32_t code, TRByteBuffer& dest);
    static void flushCode(State& state, TRByteBuffer& dest);
    void releaseCompressNodes();

    State compressState_{};
    CompressNode** compressTable_ = nullptr;
    State decompressState_{};
};
