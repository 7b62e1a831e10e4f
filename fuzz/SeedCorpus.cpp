// Writes the seeds of the fuzz targets that read a format: the program's own resource text
// and the layers inside it, the codecs' textbook cases, and small hand-made resource
// streams. The targets that read a program of operations are seeded from runs instead.
//
//   fuzz_seeds <corpus directory>     (the committed one is fuzz/corpus/)
#include "base/TRByteBuffer.h"
#include "base/TRLzwCodec.h"
#include "base/TRString.h"
#include "card/VirtualCard.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

bool writeSeed(const std::string& dir, const char* target, const char* name, const Bytes& bytes) {
    const std::string path = dir + "/" + target + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// What was written; for a buffer that was read to its end (text and codes), all of it.
Bytes bytesOf(const TRByteBuffer& b) {
    return Bytes(b.data(), b.data() + b.writePos());
}
Bytes wholeOf(const TRByteBuffer& b) {
    return Bytes(b.data(), b.data() + b.size());
}

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes withPrefix(std::initializer_list<uint8_t> prefix, const Bytes& rest) {
    Bytes bytes(prefix);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

std::string symbols(std::initializer_list<uint32_t> values) {
    std::string text;
    for (uint32_t v : values)
        text += TRByteBuffer::textSymbol(v);
    return text;
}

void writeStringRecord(TRByteBuffer& section, const char* name, uint32_t id, const char* text) {
    TRByteBuffer record;
    record.writeString(TRString(name));
    record.writeUInt32(id);
    record.writeString(TRString(text));
    section.writeBuffer(record);
}

void writeBitmapRecord(TRByteBuffer& section, const char* name, uint32_t id, int32_t width,
                       int32_t height, uint32_t pixelBytes) {
    TRByteBuffer record;
    record.writeString(TRString(name));
    record.writeUInt32(id);
    record.writeInt32(width);
    record.writeInt32(height);
    for (uint32_t i = 0; i < pixelBytes; ++i)
        record.writeByte(static_cast<unsigned char>(i * 37));
    section.writeBuffer(record);
}

// Ids out of order, an empty record, a duplicate id, the largest id, a bitmap short of
// pixels and one of a hostile size.
Bytes handMadeStream() {
    TRByteBuffer strings;
    writeStringRecord(strings, "IDS_SEVEN", 7, "seven");
    writeStringRecord(strings, "IDS_THREE", 3, "three");
    strings.writeUInt32(0);
    writeStringRecord(strings, "IDS_FIVE", 5, "five");
    writeStringRecord(strings, "IDS_AGAIN", 5, "five again");
    writeStringRecord(strings, "IDS_LAST", UINT32_MAX, "");
    TRByteBuffer bitmaps;
    writeBitmapRecord(bitmaps, "IDB_SMALL", 40, 3, 2, 24);
    writeBitmapRecord(bitmaps, "IDB_SHORT", 72, 5, 4, 10);
    writeBitmapRecord(bitmaps, "IDB_HUGE", 9, -1, 70000, 0);
    TRByteBuffer stream;
    stream.writeBuffer(strings);
    stream.writeBuffer(bitmaps);
    return bytesOf(stream);
}

// Deterministic bytes for the seeds' programs of user actions.
Bytes noise(size_t n, uint32_t seed) {
    Bytes bytes(n);
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

Bytes recordOf(const MixerState& state) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&state);
    return Bytes(bytes, bytes + sizeof state);
}

// Every preset's record, each followed by a program of user actions, and the typical one
// with the answers a misbehaving driver gives.
bool writePanelSeeds(const std::string& dir) {
    struct Faulty {
        CardFault fault;
        const char* name;
    };
    const Faulty faulty[] = {{CardFault::CountsAboveLimit, "typical-counts-above-limit"},
                             {CardFault::CountsBelowLimit, "typical-counts-below-limit"},
                             {CardFault::UnterminatedNames, "typical-unterminated-names"},
                             {CardFault::EmptyRanges, "typical-empty-ranges"},
                             {CardFault::UnknownDisplayMode, "typical-unknown-display-mode"}};
    bool ok = true;
    uint32_t seed = 1;
    auto write = [&](const char* name, const MixerState& record) {
        Bytes bytes = recordOf(record);
        const Bytes program = noise(80, seed++);
        bytes.insert(bytes.end(), program.begin(), program.end());
        ok &= writeSeed(dir, "fuzz_panel_record", name, bytes);
    };
    for (CardPreset preset : kAllCardPresets)
        write(cardPresetName(preset), presetState(preset));
    for (const Faulty& f : faulty) {
        VirtualCard card(CardPreset::Typical);
        card.setFault(f.fault);
        write(f.name, card.answer());
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus directory>\n");
        return 2;
    }
    const std::string dir = argv[1];

    TRByteBuffer text;
    mrc_buildResources(text);
    text.resize(text.writePos());
    TRByteBuffer codes;
    codes.decodeText(text);
    TRByteBuffer stream;
    TRLzwCodec codec;
    codec.decompress(codes, stream);
    // The program's strings without its header image, whose pixels would make the seed
    // longer than the fuzzer lets inputs grow.
    TRByteBuffer programStrings;
    stream.rewind();
    TRByteBuffer section;
    stream.readBuffer(section);
    programStrings.writeBuffer(section);
    programStrings.writeUInt32(0);

    // Bytes without repeats worth a code: enough codes to fill the dictionary once.
    Bytes mixed(4600);
    uint32_t state = 12345;
    for (uint8_t& byte : mixed) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    TRByteBuffer mixedSource(mixed.data(), static_cast<uint32_t>(mixed.size()));
    TRByteBuffer mixedCodes;
    codec.compress(mixedSource, mixedCodes);

    const std::string firstLine(reinterpret_cast<const char*>(text.data()),
                                TRResourceStore::kLineLength);
    bool ok = true;
    ok &= writeSeed(dir, "fuzz_text_codec", "program-first-line", bytesOf(firstLine));
    ok &= writeSeed(dir, "fuzz_text_codec", "values-0-1-2-3", bytesOf(symbols({0, 1, 2, 3})));
    ok &= writeSeed(dir, "fuzz_text_codec", "three-characters", bytesOf(symbols({0, 1, 2})));
    ok &= writeSeed(dir, "fuzz_text_codec", "outside-alphabet", bytesOf(std::string("A*B\"C\n?")));
    ok &= writeSeed(dir, "fuzz_text_codec", "bytes-ff", Bytes{0xFF, 0xFF, 0xFF, 0x00, 0x10, 0x83});

    ok &= writeSeed(dir, "fuzz_lzw", "ababab-codes", Bytes{0x20, 0x90, 0xA0, 0x10, 0x20});
    ok &= writeSeed(dir, "fuzz_lzw", "one-byte-codes", Bytes{0x20, 0x80});
    // 65, then 300: a code the dictionary cannot know yet.
    ok &= writeSeed(dir, "fuzz_lzw", "unknown-second-code", Bytes{0x20, 0xCB, 0x00});
    ok &= writeSeed(dir, "fuzz_lzw", "program-codes", wholeOf(codes));
    ok &= writeSeed(dir, "fuzz_lzw", "codes-past-reset", bytesOf(mixedCodes));
    ok &= writeSeed(dir, "fuzz_lzw", "ababab-long",
                    withPrefix({0x01}, bytesOf(std::string("ABABABA"))));

    ok &= writeSeed(dir, "fuzz_resource_store", "program-text",
                    withPrefix({0x00, 0x55}, wholeOf(text)));
    ok &= writeSeed(dir, "fuzz_resource_store", "program-strings",
                    withPrefix({0x01, 0x44}, bytesOf(programStrings)));
    ok &= writeSeed(dir, "fuzz_resource_store", "hand-made-stream",
                    withPrefix({0x01, 0x23}, handMadeStream()));
    ok &= writeSeed(dir, "fuzz_resource_store", "empty-text", Bytes{0x00, 0x00});
    ok &= writePanelSeeds(dir);
    return ok ? 0 : 1;
}
