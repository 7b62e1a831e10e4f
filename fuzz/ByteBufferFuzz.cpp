// The byte buffer driven by the input as a little program: three buffers (owned, wrapped
// caller memory, grown by writing) and a sequence of reads, writes, cursor moves and
// transfers between them. A model written here from the buffer's rules runs alongside,
// and after every operation the results, the cursors and every byte must agree with it.
#include "FuzzCheck.h"

#include "base/TRByteBuffer.h"
#include "base/TRString.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int kSlots = 3;
// Sizes the program may allocate; counts beyond these still reach the readers as numbers.
constexpr uint32_t kLargestAllocation = 1u << 16;

// The state a buffer should have, kept in a plain vector. Both cursors stay within 0 and size()
// and move apart from each other: take moves only readPos, write only writePos, while skip and
// back move both. Wrapped memory keeps its size, so allocate and resize leave an external model
// alone.
struct Model {
    std::vector<uint8_t> data;
    uint32_t readPos = 0;
    uint32_t writePos = 0;
    bool external = false;
    unsigned char* memory = nullptr; // the wrapped memory while external

    uint32_t size() const { return static_cast<uint32_t>(data.size()); }
    uint32_t remaining() const { return size() - readPos; }

    void allocate(uint32_t n) {
        if (external)
            return;
        data.assign(n, 0);
        readPos = writePos = 0;
    }
    // Unlike allocate, this keeps the bytes that still fit and zeroes the new ones; a cursor
    // beyond the new end is pulled back to it. Shrinking 10 bytes to 4 with readPos 2 and writePos
    // 9 leaves the cursors at 2 and 4.
    void resize(uint32_t n) {
        if (external || n == size())
            return;
        data.resize(n, 0);
        readPos = std::min(readPos, n);
        writePos = std::min(writePos, n);
    }
    // Bytes read past the end count as absent: the result holds only what was there.
    std::vector<uint8_t> take(uint32_t n) {
        const uint32_t count = std::min(n, remaining());
        std::vector<uint8_t> bytes(data.begin() + readPos, data.begin() + readPos + count);
        readPos += count;
        return bytes;
    }
    // Little-endian, with missing high bytes as zero: the bytes 0x34 0x12 give 0x1234, and a lone
    // 0x34 read as two bytes gives 0x34 and leaves the cursor at the end.
    uint32_t takeValue(uint32_t bytes) {
        const std::vector<uint8_t> b = take(bytes);
        uint32_t v = 0;
        for (size_t i = 0; i < b.size(); ++i)
            v |= uint32_t(b[i]) << (8 * i);
        return v;
    }
    // An owned buffer grows to twice the sum of its size and the new bytes: 4 bytes at writePos 8
    // of 10 make it (10 + 4) * 2 = 28 long, with writePos 12. Wrapped memory cannot grow, so the
    // write is cut to the room left and the result tells how much went in.
    uint32_t write(const std::vector<uint8_t>& src) {
        const uint32_t n = static_cast<uint32_t>(src.size());
        if (!external && uint64_t(writePos) + n > size())
            resize(
                static_cast<uint32_t>(std::min<uint64_t>((uint64_t(size()) + n) * 2, UINT32_MAX)));
        const uint32_t count = std::min(n, size() - writePos);
        std::copy_n(src.begin(), count, data.begin() + writePos);
        writePos += count;
        return count;
    }
    void writeValue(uint32_t v, int bytes) {
        std::vector<uint8_t> b;
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        write(b);
    }
    // A skip past the end sends both cursors there. Otherwise writePos moves along but stops at
    // the end: with size 10, readPos 2 and writePos 7, skipping 5 gives 7 and 10.
    void skip(uint32_t n) {
        if (n > remaining()) {
            readPos = writePos = size();
            return;
        }
        readPos += n;
        writePos = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(writePos) + n, size()));
    }
    // Each cursor stops at 0 on its own, so the distance between them may shrink: 3 and 9 moved
    // back by 5 become 0 and 4.
    void back(uint32_t n) {
        readPos = n > readPos ? 0 : readPos - n;
        writePos = n > writePos ? 0 : writePos - n;
    }
};

struct Machine {
    TRByteBuffer buffers[kSlots];
    Model models[kSlots];
    // Caller memory that wrapped buffers point into; it outlives every buffer of the run.
    std::deque<std::vector<unsigned char>> memories;

    void check(int slot) const {
        const TRByteBuffer& b = buffers[slot];
        const Model& m = models[slot];
        FUZZ_CHECK(b.size() == m.size());
        FUZZ_CHECK(b.readPos() == m.readPos);
        FUZZ_CHECK(b.writePos() == m.writePos);
        FUZZ_CHECK(b.external() == m.external);
        FUZZ_CHECK(b.readPos() <= b.size() && b.writePos() <= b.size());
        FUZZ_CHECK(b.remaining() == m.remaining());
        FUZZ_CHECK(b.atEnd() == (m.remaining() == 0));
        if (m.external && m.size() > 0)
            FUZZ_CHECK(b.data() == m.memory);
        // An empty buffer or vector may have a null data pointer, which memcmp must not be given
        // even for zero bytes, so the size is tested first.
        FUZZ_CHECK(m.size() == 0 || std::memcmp(b.data(), m.data.data(), m.size()) == 0);
    }

    // The buffer works directly on the stored vector while the model keeps a copy, so a write that
    // reaches only one of them shows in check. Adding to a deque leaves its earlier elements in
    // place, so pointers from earlier wraps stay valid.
    void wrap(int slot, std::vector<unsigned char> bytes) {
        memories.push_back(std::move(bytes));
        std::vector<unsigned char>& memory = memories.back();
        unsigned char* at = memory.empty() ? nullptr : memory.data();
        buffers[slot].attach(at, static_cast<uint32_t>(memory.size()));
        models[slot] = Model{};
        models[slot].data.assign(memory.begin(), memory.end());
        models[slot].external = true;
        models[slot].memory = at;
    }
};

// The text codec's grouping, with the alphabet taken from the buffer itself.
std::vector<uint8_t> modelEncode(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> text;
    // Every started group of three bytes yields four symbols, with zeros for the missing bytes and
    // no padding mark. A single 0xFF becomes 0xFF0000 and so the values 63, 48, 0, 0.
    for (size_t i = 0; i < in.size(); i += 3) {
        const uint32_t v = uint32_t(in[i]) << 16 |
                           uint32_t(i + 1 < in.size() ? in[i + 1] : 0) << 8 |
                           (i + 2 < in.size() ? in[i + 2] : 0);
        for (int shift = 18; shift >= 0; shift -= 6)
            text.push_back(static_cast<uint8_t>(TRByteBuffer::textSymbol(v >> shift & 63)));
    }
    return text;
}

// Four symbols give three bytes, and each symbol missing from the last group takes one byte away:
// three give 2, two give 1, one gives none.
std::vector<uint8_t> modelDecode(const std::vector<uint8_t>& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int k = 3;
        for (size_t j = 0; j < 4; ++j) {
            uint32_t value = 255;
            if (i + j < text.size())
                value = TRByteBuffer::textValue(static_cast<char>(text[i + j]));
            else
                --k;
            // Added, not or-ed: 255 is wider than six bits, so a missing symbol can carry into the
            // bytes that are kept. Two missing ones add 255 * 64 + 255 = 0x40BF, which turns
            // 0xF000 into 0x130BF and raises the first byte by one.
            v += value << (18 - 6 * j);
        }
        for (int byte = 0; byte < k; ++byte)
            out.push_back(static_cast<uint8_t>(v >> (16 - 8 * byte)));
    }
    return out;
}

// A count the way hostile data gives them: small, about the bytes left, or enormous.
uint32_t pickCount(FuzzedDataProvider& in, const Model& m) {
    const uint32_t delta = in.ConsumeIntegralInRange<uint32_t>(0, 8);
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return in.ConsumeIntegralInRange<uint32_t>(0, 16);
    case 1:
        // Runs from 4 below to 4 above the bytes left. With fewer than 4 left it can wrap: 0 left
        // and delta 0 give 4294967292, one more enormous count.
        return m.remaining() + delta - 4;
    case 2:
        return UINT32_MAX - delta;
    default:
        return in.ConsumeIntegral<uint32_t>();
    }
}

// The count is consumed even when it is refused; the cursor then stays right behind it and the old
// text must be gone. An accepted count moves the cursor over all its bytes, though the string ends
// at the first NUL: count 5 with a, b, NUL, c, d reads as "ab" and consumes 9 bytes.
void readString(Machine& mc, int slot) {
    Model& m = mc.models[slot];
    TRString s("left over");
    mc.buffers[slot].readString(s);
    const uint32_t n = m.takeValue(4);
    std::string expected;
    if (n <= m.remaining() && n <= uint32_t(INT32_MAX - 64)) {
        const std::vector<uint8_t> bytes = m.take(n);
        expected.assign(bytes.begin(), bytes.end());
        expected = expected.c_str();
    }
    FUZZ_CHECK(s.length() == static_cast<int>(expected.size()));
    FUZZ_CHECK(std::memcmp(s.text(), expected.c_str(), expected.size() + 1) == 0);
}

// A count larger than the bytes left empties an owned target, even when the target is the buffer
// being read. Otherwise the target holds exactly the n bytes, with readPos at 0 and writePos at n,
// so that writing appends and writeBuffer passes on all of them.
void readBuffer(Machine& mc, int slot, int target) {
    Model& m = mc.models[slot];
    mc.buffers[slot].readBuffer(mc.buffers[target]);
    const uint32_t n = m.takeValue(4);
    Model& t = mc.models[target];
    if (n > m.remaining()) {
        t.allocate(0);
    } else if (target == slot || t.external) {
        // Passed over: only a buffer of its own can take the bytes.
        m.skip(n);
    } else {
        t.allocate(n);
        t.data = m.take(n);
        t.writePos = n;
    }
}

void writeString(Machine& mc, int slot, const std::vector<uint8_t>& bytes) {
    // Characters that may hold NULs: the count covers the whole length all the same.
    TRString s;
    s.setLength(static_cast<int>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(s.text(), bytes.data(), bytes.size());
    mc.buffers[slot].writeString(s);
    Model& m = mc.models[slot];
    // The count includes the terminating NUL: "ab" is written as 3, 0, 0, 0, a, b, NUL, seven
    // bytes in all.
    m.writeValue(static_cast<uint32_t>(bytes.size() + 1), 4);
    std::vector<uint8_t> withNul = bytes;
    withNul.push_back(0);
    m.write(withNul);
}

void writeBuffer(Machine& mc, int slot, int source) {
    mc.buffers[slot].writeBuffer(mc.buffers[source]);
    Model& m = mc.models[slot];
    // What is sent is the part before the source's write cursor. It must be taken before the count
    // is written, since a buffer writing itself moves that cursor: at writePos 3 the count fills
    // bytes 3 to 6, the first three bytes are repeated at 7 to 9, and writePos ends at 10.
    const uint32_t n = mc.models[source].writePos;
    m.writeValue(n, 4);
    // The count is written first; a buffer writing itself then copies its bytes as they are.
    const std::vector<uint8_t>& from = mc.models[source].data;
    m.write(std::vector<uint8_t>(from.begin(), from.begin() + n));
}

// encodeText and decodeText into slot from source.
void transcode(Machine& mc, int slot, int source, bool encode) {
    TRByteBuffer& b = mc.buffers[slot];
    const bool ok = encode ? b.encodeText(mc.buffers[source]) : b.decodeText(mc.buffers[source]);
    if (slot == source) {
        FUZZ_CHECK(!ok);
        return;
    }
    Model& m = mc.models[slot];
    Model& s = mc.models[source];
    const std::vector<uint8_t> result = encode ? modelEncode(s.data) : modelDecode(s.data);
    // These effects remain even when the result does not fit: an owned target is emptied and the
    // source is rewound. The whole source is converted, wherever its cursors stood.
    m.allocate(0);
    s.readPos = s.writePos = 0;
    // Wrapped memory takes a result only of exactly its size.
    const bool fits = !m.external || m.size() == result.size();
    FUZZ_CHECK(ok == fits);
    if (!fits)
        return;
    // Does nothing to wrapped memory, whose read cursor therefore stays where it was; an owned
    // target starts again at 0.
    m.allocate(static_cast<uint32_t>(result.size()));
    m.data = result;
    m.writePos = m.size();
    s.readPos = s.size();
}

// Runs one operation on the buffer and its model, then compares both slots, since transfers change
// the other one too. The slots are drawn independently, so a buffer can be its own partner in a
// transfer.
void step(Machine& mc, FuzzedDataProvider& in) {
    const int slot = in.ConsumeIntegralInRange<int>(0, kSlots - 1);
    const int other = in.ConsumeIntegralInRange<int>(0, kSlots - 1);
    TRByteBuffer& b = mc.buffers[slot];
    Model& m = mc.models[slot];
    const int op = in.ConsumeIntegralInRange<int>(0, 29);
    // A buffer that writes itself doubles; past this size writing stops, reading goes on.
    const bool writes = op >= 16 && op <= 22;
    if (writes && m.size() > kLargestAllocation)
        return;
    switch (op) {
    case 0:
        FUZZ_CHECK(b.readByte() == uint8_t(m.takeValue(1)));
        break;
    case 1:
        FUZZ_CHECK(b.readChar() == char(m.takeValue(1)));
        break;
    case 2:
        // Only a byte of exactly 1 is true; a 2 is consumed and reads as false. At the end nothing
        // is consumed.
        FUZZ_CHECK(b.readBool() == (m.remaining() > 0 && m.takeValue(1) == 1));
        break;
    case 3:
        FUZZ_CHECK(b.readInt16() == int16_t(m.takeValue(2)));
        break;
    case 4:
        FUZZ_CHECK(b.readUInt16() == uint16_t(m.takeValue(2)));
        break;
    case 5:
        FUZZ_CHECK(b.readInt32() == int32_t(m.takeValue(4)));
        break;
    case 6:
        FUZZ_CHECK(b.readUInt32() == m.takeValue(4));
        break;
    case 7:
        readString(mc, slot);
        break;
    case 8:
        readBuffer(mc, slot, other);
        break;
    case 9: {
        const uint32_t n = pickCount(in, m);
        // Exactly as much room as the bytes that are there: a read beyond them shows.
        std::vector<unsigned char> dest(std::min(n, m.remaining()) + 1, 0xEE);
        FUZZ_CHECK(b.read(dest.data(), n) == dest.size() - 1);
        const std::vector<uint8_t> expected = m.take(n);
        FUZZ_CHECK(std::equal(expected.begin(), expected.end(), dest.begin()));
        // The extra last byte must keep its fill value, however far the requested count exceeds
        // the bytes left.
        FUZZ_CHECK(dest.back() == 0xEE);
        break;
    }
    case 10: {
        const uint32_t n = in.ConsumeIntegralInRange<uint32_t>(0, kLargestAllocation);
        unsigned char* dest = nullptr;
        const uint32_t count = b.readAlloc(&dest, n);
        const std::vector<uint8_t> expected = m.take(n);
        // A pointer is expected even when no bytes are read, and the caller owns it and releases
        // it with free.
        FUZZ_CHECK(dest && count == expected.size());
        FUZZ_CHECK(std::equal(expected.begin(), expected.end(), dest));
        std::free(dest);
        break;
    }
    case 11: {
        const uint32_t n = pickCount(in, m);
        b.skip(n);
        m.skip(n);
        break;
    }
    case 12: {
        const uint32_t n = pickCount(in, m);
        b.back(n);
        m.back(n);
        break;
    }
    case 13: {
        const uint32_t offset = pickCount(in, m);
        // Peeking past the end gives 0. The model's cursors are left alone, so the check after the
        // step also proves that peek moved nothing.
        FUZZ_CHECK(b.peek(offset) == (offset < m.remaining() ? m.data[m.readPos + offset] : 0));
        break;
    }
    case 14:
        b.rewind();
        m.readPos = m.writePos = 0;
        break;
    case 15:
        b.seekEnd();
        m.readPos = m.writePos = m.size();
        break;
    case 16: {
        const std::vector<uint8_t> bytes =
            in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 64));
        const unsigned char none = 0;
        // An empty vector may give a null pointer, so a zero-length write points at a real byte
        // instead.
        FUZZ_CHECK(b.write(bytes.empty() ? &none : bytes.data(),
                           static_cast<uint32_t>(bytes.size())) == m.write(bytes));
        break;
    }
    case 17: {
        const uint8_t v = in.ConsumeIntegral<uint8_t>();
        b.writeByte(v);
        m.writeValue(v, 1);
        break;
    }
    case 18: {
        const bool v = in.ConsumeBool();
        b.writeBool(v);
        m.writeValue(v ? 1 : 0, 1);
        break;
    }
    case 19: {
        const int16_t v = in.ConsumeIntegral<int16_t>();
        b.writeInt16(v);
        m.writeValue(uint16_t(v), 2);
        break;
    }
    case 20: {
        const uint32_t v = in.ConsumeIntegral<uint32_t>();
        b.writeUInt32(v);
        m.writeValue(v, 4);
        break;
    }
    case 21:
        writeString(mc, slot, in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 40)));
        break;
    case 22:
        writeBuffer(mc, slot, other);
        break;
    case 23: {
        const uint32_t n = in.ConsumeIntegralInRange<uint32_t>(0, 512);
        FUZZ_CHECK(b.resize(n) == (!m.external || m.size() == n));
        m.resize(n);
        break;
    }
    case 24: {
        const uint32_t n = in.ConsumeIntegralInRange<uint32_t>(0, 512);
        // Wrapped memory accepts only the size it already has and keeps its bytes and cursors. An
        // owned buffer is cleared and rewound even when the size stays the same.
        FUZZ_CHECK(b.allocate(n) == (!m.external || m.size() == n));
        m.allocate(n);
        break;
    }
    case 25:
        mc.wrap(slot, in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange(0, 48)));
        break;
    case 26: {
        // The caller takes over the memory: an owned block is freed here, while wrapped memory
        // must come back as the same pointer and stays with the machine. The buffer is left empty
        // and no longer external.
        unsigned char* bytes = b.detach();
        FUZZ_CHECK(m.size() == 0 || bytes == (m.external ? m.memory : bytes));
        if (!m.external)
            std::free(bytes);
        m = Model{};
        break;
    }
    case 27:
    case 28:
        // Encoding grows a buffer by a third each time; past the limit it stops as writing does.
        if (mc.models[other].size() <= kLargestAllocation)
            transcode(mc, slot, other, in.ConsumeBool());
        break;
    default:
        // Moving hands over bytes, cursors and the external state, and must leave the source like
        // a new buffer. Moving a buffer onto itself is left out.
        if (slot != other) {
            b = std::move(mc.buffers[other]);
            m = mc.models[other];
            mc.models[other] = Model{};
        }
        break;
    }
    mc.check(slot);
    if (other != slot)
        mc.check(other);
}

} // namespace

// Each input gets a fresh machine, so no state passes from one run to the next. Every step draws
// at least its slot number from the input, so the loop ends once the bytes are used up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Machine mc;
    // The first buffer starts with bytes: its own copy, caller memory or bytes written.
    std::vector<unsigned char> start =
        in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange(0, 256));
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        // The bytes are placed without write, so both cursors stay at 0: everything can be read,
        // yet writeBuffer would send nothing until the write cursor moves.
        mc.buffers[0].allocate(static_cast<uint32_t>(start.size()));
        mc.models[0].allocate(static_cast<uint32_t>(start.size()));
        if (!start.empty())
            std::memcpy(mc.buffers[0].data(), start.data(), start.size());
        mc.models[0].data.assign(start.begin(), start.end());
        break;
    case 1:
        mc.wrap(0, start);
        break;
    default:
        if (!start.empty()) {
            // Starts with the write cursor behind the bytes and a zeroed tail: 100 bytes make a
            // buffer of (0 + 100) * 2 = 200 with writePos 100.
            mc.buffers[0].write(start.data(), static_cast<uint32_t>(start.size()));
            mc.models[0].write(std::vector<uint8_t>(start.begin(), start.end()));
        }
        break;
    }
    mc.check(0);
    while (in.remaining_bytes() > 0)
        step(mc, in);
    return 0;
}
