// Builders for resource streams as load reads them, so a test can state a stream record by
// record (including damaged ones) and get the compiled-in text form of it.
#pragma once

#include "base/TRByteBuffer.h"
#include "base/TRLzwCodec.h"
#include "base/TRString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

using Bytes = std::vector<uint8_t>;

inline Bytes whole(const TRByteBuffer& b) {
    return Bytes(b.data(), b.data() + b.size());
}

inline Bytes written(const TRByteBuffer& b) {
    return Bytes(b.data(), b.data() + b.writePos());
}

inline TRByteBuffer bufferOf(const Bytes& bytes) {
    TRByteBuffer b;
    b.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    b.resize(b.writePos());
    return b;
}

inline TRByteBuffer bufferOf(const std::string& text) {
    return bufferOf(Bytes(text.begin(), text.end()));
}

inline void appendUInt32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void appendCounted(Bytes& out, const Bytes& body) {
    appendUInt32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// A string as writeString puts it: count of characters plus one, characters, NUL.
inline void appendText(Bytes& out, const std::string& s) {
    appendUInt32(out, static_cast<uint32_t>(s.size() + 1));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

inline Bytes stringEntry(const std::string& name, uint32_t id, const std::string& text) {
    Bytes e;
    appendText(e, name);
    appendUInt32(e, id);
    appendText(e, text);
    return e;
}

inline Bytes bitmapEntry(const std::string& name, uint32_t id, int32_t width, int32_t height,
                         const Bytes& pixels) {
    Bytes e;
    appendText(e, name);
    appendUInt32(e, id);
    appendUInt32(e, static_cast<uint32_t>(width));
    appendUInt32(e, static_cast<uint32_t>(height));
    e.insert(e.end(), pixels.begin(), pixels.end());
    return e;
}

// A section: its records (each a counted entry), the whole counted again.
inline Bytes section(const std::vector<Bytes>& entries) {
    Bytes body;
    for (const Bytes& e : entries)
        appendCounted(body, e);
    Bytes out;
    appendCounted(out, body);
    return out;
}

inline Bytes stream(const std::vector<Bytes>& strings, const std::vector<Bytes>& bitmaps) {
    Bytes out = section(strings);
    const Bytes second = section(bitmaps);
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

// The text that stands for a resource stream: LZW codes in the 64-symbol alphabet.
inline TRByteBuffer textOf(const Bytes& resourceStream) {
    TRByteBuffer source = bufferOf(resourceStream);
    TRByteBuffer codes;
    TRLzwCodec codec;
    codec.compress(source, codes);
    codes.resize(codes.writePos());
    TRByteBuffer text;
    text.encodeText(codes);
    text.resize(text.writePos());
    return text;
}

// The resource stream a text stands for.
inline Bytes streamOf(const Bytes& text) {
    TRByteBuffer source = bufferOf(text);
    TRByteBuffer codes;
    codes.decodeText(source);
    TRByteBuffer out;
    TRLzwCodec codec;
    codec.decompress(codes, out);
    return written(out);
}

} // namespace fixture
