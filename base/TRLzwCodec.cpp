#include "base/TRLzwCodec.h"

#include "base/TRByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t kInitialWidth = 9;
constexpr uint32_t kFirstFreeCode = 256;
// The decompressor learns each entry one code after the compressor made it, so it starts a
// fresh dictionary two codes earlier and never defines the last two codes of a generation.
constexpr uint32_t kDecompressResetCode = TRLzwCodec::kTableSize - 2;

// The longest string a dictionary can hold: every entry is one byte longer than an earlier one.
constexpr uint32_t kLongestString = TRLzwCodec::kTableSize;

// The decompressor's side of the code stream: codes of the current width, most significant
// bit first, from the bytes of source. The pending bits live here rather than in the codec so
// that the compiler can keep them in registers.
class CodeReader {
public:
    explicit CodeReader(TRByteBuffer& source) : source_(source) {}

    // Whether a whole code of width bits is still to come.
    bool canRead(uint32_t width) const {
        return count_ + uint64_t{source_.remaining()} * 8 >= width;
    }
    uint32_t read(uint32_t width) {
        while (count_ < width) {
            bits_ = bits_ << 8 | source_.readByte();
            count_ += 8;
        }
        count_ -= width;
        const uint32_t code = bits_ >> count_;
        bits_ &= (1u << count_) - 1;
        return code;
    }
    uint32_t bits() const { return bits_; }
    uint32_t count() const { return count_; }

private:
    TRByteBuffer& source_;
    uint32_t bits_ = 0;
    uint32_t count_ = 0;
};

// Where the decompressor's strings go on their way to dest: a block of its own, handed to
// dest a block at a time rather than a few bytes at a time, and the length of every string
// the dictionary holds, so that a string is written in one walk of its prefix links, from
// its last byte back to its first, straight into its place.
template <class Node>
class StringOutput {
public:
    explicit StringOutput(TRByteBuffer& dest) : dest_(dest) {
        for (uint32_t i = 0; i < kFirstFreeCode; ++i)
            lengths_[i] = 1;
    }
    StringOutput(const StringOutput&) = delete;
    StringOutput& operator=(const StringOutput&) = delete;

    uint32_t lengthOf(uint32_t code) const { return lengths_[code]; }
    // The entry code is the string of prefix and one byte more.
    void define(uint32_t code, uint32_t prefix) {
        lengths_[code] = static_cast<uint16_t>(lengths_[prefix] + 1);
    }

    // Writes the string that ends at node, length bytes, and returns its first byte.
    uint32_t string(const Node* node, uint32_t length) {
        if (length > kBlock - used_)
            flush();
        unsigned char* const start = block_ + used_;
        unsigned char* p = start + length;
        for (; node && p > start; node = node->prefix)
            *--p = static_cast<unsigned char>(node->value);
        if (p > start) {
            // A chain shorter than its length: only what the chain holds is the string.
            length = static_cast<uint32_t>(start + length - p);
            std::memmove(start, p, length);
        }
        used_ += length;
        return length ? *start : 0;
    }
    void byte(unsigned char b) {
        if (used_ == kBlock)
            flush();
        block_[used_++] = b;
    }
    void flush() {
        if (used_)
            dest_.write(block_, used_);
        used_ = 0;
    }

private:
    static constexpr uint32_t kBlock = 4 * kLongestString;

    TRByteBuffer& dest_;
    uint32_t used_ = 0;
    uint16_t lengths_[TRLzwCodec::kTableSize];
    unsigned char block_[kBlock];
};

} // namespace

TRLzwCodec::~TRLzwCodec() {
    if (compressTable_)
        releaseCompressNodes();
    delete[] compressTable_;
}

void TRLzwCodec::begin(State& state) {
    state.outBits = 0;
    state.outCount = 0;
    state.inBits = 0;
    state.inCount = 0;
    state.initialWidth = kInitialWidth;
    state.width = kInitialWidth;
    state.literalCount = 1u << (kInitialWidth - 1);
    state.highestLiteral = state.literalCount - 1;
    state.nextCode = kFirstFreeCode;
}

void TRLzwCodec::writeCode(State& state, uint32_t code, TRByteBuffer& dest) {
    state.outBits = state.outBits << state.width | code;
    state.outCount = static_cast<uint8_t>(state.outCount + state.width);
    while (state.outCount >= 8) {
        state.outCount -= 8;
        dest.writeByte(static_cast<unsigned char>(state.outBits >> state.outCount));
    }
    state.outBits &= (1u << state.outCount) - 1;
}

void TRLzwCodec::flushCode(State& state, TRByteBuffer& dest) {
    if (state.outCount > 0)
        dest.writeByte(static_cast<unsigned char>(state.outBits << (8 - state.outCount)));
    state.outBits = 0;
    state.outCount = 0;
}

void TRLzwCodec::releaseCompressNodes() {
    for (uint32_t i = 0; i < kTableSize; ++i) {
        delete compressTable_[i];
        compressTable_[i] = nullptr;
    }
}

bool TRLzwCodec::compress(TRByteBuffer& source, TRByteBuffer& dest) {
    if (&source == &dest)
        return false;
    source.rewind();
    dest.allocate(0);
    if (source.size() == 0)
        return true;
    if (!compressTable_)
        compressTable_ = new (std::nothrow) CompressNode*[kTableSize];
    if (!compressTable_)
        return false;
    std::fill_n(compressTable_, kTableSize, nullptr);
    for (uint32_t i = 0; i < kFirstFreeCode; ++i) {
        compressTable_[i] = new (std::nothrow) CompressNode{i, i, nullptr, nullptr};
        if (!compressTable_[i]) {
            releaseCompressNodes();
            return false;
        }
    }

    State& state = compressState_;
    begin(state);
    CompressNode* current = compressTable_[source.readByte()];
    while (!source.atEnd()) {
        const uint32_t c = source.readByte();
        CompressNode* child = current->firstChild;
        CompressNode* last = nullptr;
        while (child && child->value != c) {
            last = child;
            child = child->nextSibling;
        }
        if (child) {
            current = child;
            continue;
        }
        writeCode(state, current->code, dest);
        CompressNode*& entry = compressTable_[state.nextCode];
        if (!entry) {
            entry = new (std::nothrow) CompressNode{0, state.nextCode, nullptr, nullptr};
            if (!entry) {
                releaseCompressNodes();
                dest.resize(dest.writePos());
                return false;
            }
        }
        entry->value = c;
        entry->firstChild = nullptr;
        entry->nextSibling = nullptr;
        if (last)
            last->nextSibling = entry;
        else
            current->firstChild = entry;
        if (++state.nextCode == 1u << state.width)
            ++state.width;
        if (state.nextCode == kTableSize) {
            for (uint32_t i = 0; i < kTableSize; ++i) {
                if (compressTable_[i]) {
                    compressTable_[i]->firstChild = nullptr;
                    compressTable_[i]->nextSibling = nullptr;
                }
            }
            state.nextCode = kFirstFreeCode;
            state.width = state.initialWidth;
        }
        current = compressTable_[c];
    }
    writeCode(state, current->code, dest);
    flushCode(state, dest);
    releaseCompressNodes();
    dest.resize(dest.writePos());
    return true;
}

void TRLzwCodec::decompress(TRByteBuffer& source, TRByteBuffer& dest) {
    if (&source == &dest)
        return;
    source.rewind();
    dest.allocate(0);
    if (source.size() == 0)
        return;
    DecompressNode* nodes = new (std::nothrow) DecompressNode[kTableSize];
    if (!nodes)
        return;
    for (uint32_t i = 0; i < kTableSize; ++i) {
        nodes[i].value = i < kFirstFreeCode ? i : 0;
        nodes[i].prefix = nullptr;
    }

    // The loop works on locals, which the state receives at the end.
    State& state = decompressState_;
    begin(state);
    uint32_t nextCode = state.nextCode;
    uint32_t width = state.width;
    CodeReader in(source);
    StringOutput<DecompressNode> out(dest);
    // A stream, and every generation of its dictionary, begins with a literal: nothing else
    // is defined yet.
    uint32_t code = in.canRead(width) ? in.read(width) : kFirstFreeCode;
    if (code < kFirstFreeCode) {
        uint32_t prev = code;
        uint32_t first = out.string(&nodes[code], 1);
        while (in.canRead(width)) {
            code = in.read(width);
            if (code > nextCode)
                break;
            if (code < nextCode) {
                first = out.string(&nodes[code], out.lengthOf(code));
            } else {
                // The code being defined right now: the previous string and its own first byte.
                out.string(&nodes[prev], out.lengthOf(prev));
                out.byte(static_cast<unsigned char>(first));
            }
            if (nextCode == kDecompressResetCode) {
                for (uint32_t i = kFirstFreeCode; i < kTableSize; ++i)
                    nodes[i].prefix = nullptr;
                nextCode = kFirstFreeCode;
                width = state.initialWidth;
                if (!in.canRead(width))
                    break;
                code = in.read(width);
                if (code >= kFirstFreeCode)
                    break;
                first = out.string(&nodes[code], 1);
            } else {
                nodes[nextCode].value = first;
                nodes[nextCode].prefix = &nodes[prev];
                out.define(nextCode, prev);
                if (++nextCode + 1 == 1u << width)
                    ++width;
            }
            prev = code;
        }
    }
    out.flush();
    state.nextCode = nextCode;
    state.width = static_cast<uint8_t>(width);
    state.inBits = in.bits();
    state.inCount = static_cast<uint8_t>(in.count());
    delete[] nodes;
    dest.resize(dest.writePos());
}
