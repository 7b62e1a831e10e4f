#include "base/TRLzwCodec.h"

#include "base/TRByteBuffer.h"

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

} // namespace

TRLzwCodec::~TRLzwCodec() {
    if (compressTable_)
        releaseCompressNodes();
    delete[] compressTable_;
    delete[] decompressTable_;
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

bool TRLzwCodec::canReadCode(const State& state, const TRByteBuffer& source) {
    return state.inCount + uint64_t{source.remaining()} * 8 >= state.width;
}

uint32_t TRLzwCodec::readCode(State& state, TRByteBuffer& source) {
    while (state.inCount < state.width) {
        state.inBits = state.inBits << 8 | source.readByte();
        state.inCount = static_cast<uint8_t>(state.inCount + 8);
    }
    state.inCount = static_cast<uint8_t>(state.inCount - state.width);
    const uint32_t code = state.inBits >> state.inCount;
    state.inBits &= (1u << state.inCount) - 1;
    return code;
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
    std::memset(compressTable_, 0, kTableSize * sizeof(CompressNode*));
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

uint32_t TRLzwCodec::writeString(uint32_t code, TRByteBuffer& dest) const {
    // Prefix links run from the end of the string back to its literal; collect the bytes
    // backwards so the string goes out in one piece.
    unsigned char bytes[kLongestString];
    uint32_t start = kLongestString;
    for (const DecompressNode* node = decompressTable_[code]; node && start > 0;
         node = node->prefix)
        bytes[--start] = static_cast<unsigned char>(node->value);
    dest.write(bytes + start, kLongestString - start);
    return start < kLongestString ? bytes[start] : 0;
}

void TRLzwCodec::decompress(TRByteBuffer& source, TRByteBuffer& dest) {
    if (&source == &dest)
        return;
    source.rewind();
    dest.allocate(0);
    if (source.size() == 0)
        return;
    if (!decompressTable_)
        decompressTable_ = new (std::nothrow) DecompressNode*[kTableSize];
    if (!decompressTable_)
        return;
    DecompressNode* nodes = new (std::nothrow) DecompressNode[kTableSize];
    if (!nodes)
        return;
    for (uint32_t i = 0; i < kTableSize; ++i) {
        nodes[i].value = i < kFirstFreeCode ? i : 0;
        nodes[i].prefix = nullptr;
        decompressTable_[i] = &nodes[i];
    }

    State& state = decompressState_;
    begin(state);
    // A stream, and every generation of its dictionary, begins with a literal: nothing else
    // is defined yet.
    uint32_t code = canReadCode(state, source) ? readCode(state, source) : kFirstFreeCode;
    if (code < kFirstFreeCode) {
        uint32_t prev = code;
        uint32_t first = writeString(code, dest);
        while (canReadCode(state, source)) {
            code = readCode(state, source);
            if (code > state.nextCode)
                break;
            if (code < state.nextCode) {
                first = writeString(code, dest);
            } else {
                // The code being defined right now: the previous string and its own first byte.
                writeString(prev, dest);
                dest.writeByte(static_cast<unsigned char>(first));
            }
            if (state.nextCode == kDecompressResetCode) {
                for (uint32_t i = kFirstFreeCode; i < kTableSize; ++i)
                    nodes[i].prefix = nullptr;
                state.nextCode = kFirstFreeCode;
                state.width = state.initialWidth;
                if (!canReadCode(state, source))
                    break;
                code = readCode(state, source);
                if (code >= kFirstFreeCode)
                    break;
                first = writeString(code, dest);
            } else {
                nodes[state.nextCode].value = first;
                nodes[state.nextCode].prefix = &nodes[prev];
                if (++state.nextCode + 1 == 1u << state.width)
                    ++state.width;
            }
            prev = code;
        }
    }
    delete[] nodes;
    std::memset(decompressTable_, 0, kTableSize * sizeof(DecompressNode*));
    dest.resize(dest.writePos());
}
