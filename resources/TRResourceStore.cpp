/*
 * Keeps strings and bitmaps in two lists and turns them into generated files and back. load undoes
 * the layers of save in reverse order: it decodes the text, decompresses the codes, then parses
 * the string section before the bitmap section, the order in which save writes them. Both kinds
 * draw on one id counter, nextId_, which load raises from the ids it reads and the add methods
 * advance. writeSection emits the binary records and the matching #define lines in one pass, so
 * the ids in header and stream agree.
 */
#include "resources/TRResourceStore.h"

#include "base/TRByteBuffer.h"
#include "base/TRLzwCodec.h"

#include <cstdlib>
#include <cstring>

namespace {

// The identification in the banner lines of the generated files; its length keeps the
// header's banner as wide as the rules around it.
constexpr const char* kIdentification = "Velmar Card";
constexpr const char* kRule = "////////////////////////////////\n";

struct PaletteEntry {
    uint8_t red, green, blue;
};

constexpr PaletteEntry kDefaultPalette[TRResourceStore::kPaletteSize] = {
    {192, 192, 192}, {255, 255, 255}, {64, 64, 64},    {0, 0, 0},       {128, 128, 128},
    {0, 0, 128},     {128, 128, 128}, {255, 255, 255}, {192, 192, 192}, {64, 64, 192},
    {0, 0, 0},       {64, 64, 64},    {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
};

// fclose even after a failed write, and report either failure.
bool closeFile(FILE* file, bool ok) {
    ok = ok && !std::ferror(file);
    return std::fclose(file) == 0 && ok;
}

TRString withSuffix(const char* baseName, const char* suffix) {
    TRString path(baseName);
    path.append(suffix);
    return path;
}

} // namespace

TRResourceStore::TRResourceStore() {
    setDefaultPalette();
}

TRResourceStore::~TRResourceStore() {
    clear();
}

void TRResourceStore::setDefaultPalette() {
    for (int i = 0; i < kPaletteSize; ++i)
        palette_[i].set(kDefaultPalette[i].red, kDefaultPalette[i].green, kDefaultPalette[i].blue);
}

void TRResourceStore::freeStream() {
    std::free(stream_);
    stream_ = nullptr;
    streamLength_ = 0;
}

// The palette is left as it is; load resets it separately.
void TRResourceStore::clear() {
    freeStream();
    nextId_ = 1;
    strings_.removeAll();
    bitmaps_.removeAll();
}

bool TRResourceStore::load(TRByteBuffer& text) {
    clear();
    setDefaultPalette();

    TRByteBuffer codes;
    codes.decodeText(text);
    TRByteBuffer decoded;
    TRLzwCodec codec;
    codec.decompress(codes, decoded);

    // The copy in stream_ outlives this call and is what stream() hands out. A decoded length of 0
    // leaves stream_ null, and the load still succeeds with whatever the sections yield.
    streamLength_ = decoded.writePos();
    if (streamLength_ > 0) {
        stream_ = static_cast<unsigned char*>(std::malloc(streamLength_));
        if (!stream_) {
            streamLength_ = 0;
            return false;
        }
        std::memcpy(stream_, decoded.data(), streamLength_);
    }

    TRByteBuffer in(stream_, streamLength_);
    // The prototype only tells parseSection which kind to create; its id 0 and its name are
    // overwritten by each record read.
    parseSection(in, strings_, TRStringResource(nullptr, 0));
    parseSection(in, bitmaps_, TRBitmap(nullptr, 0));
    return true;
}

// Reads one section and adds its entries to list. Each record is cut out into its own buffer
// first, so a kind that reads too little or too much of its payload cannot shift the start of the
// next record.
void TRResourceStore::parseSection(TRByteBuffer& in, TRSortedArray& list,
                                   const TRResource& prototype) {
    TRByteBuffer section;
    in.readBuffer(section);
    // Every pass consumes at least the bytes of a record's count, so the loop ends on any
    // data; a count beyond the bytes left gives an empty record.
    while (!section.atEnd()) {
        TRByteBuffer record;
        section.readBuffer(record);
        if (record.size() == 0)
            continue;
        // The clone supplies the right derived type, and readFrom then fills in name, id and
        // payload. An entry the list refuses still belongs to this method, hence the delete.
        TRResource* entry = prototype.clone();
        entry->readFrom(record);
        if (!list.append(entry))
            delete entry;
    }
    list.setSorted(true);
    if (list.count() == 0)
        return;
    // Taking the last entry as the highest id relies on the list being in id order. With string
    // ids 1 and 3 and bitmap ids 72 to 75, nextId_ goes from 1 to 4 after the strings and to 76
    // after the bitmaps. A section with lower ids leaves it alone.
    const uint32_t highest = static_cast<TRResource*>(list.at(list.count() - 1))->id();
    // The largest id leaves no next one; wrapping to 0 would hand out the id that means
    // "none".
    if (highest >= nextId_ && highest != UINT32_MAX)
        nextId_ = highest + 1;
}

TRColor& TRResourceStore::colour(int index) {
    return palette_[index >= 0 && index < kPaletteSize ? index : 0];
}

const TRColor& TRResourceStore::colour(int index) const {
    return palette_[index >= 0 && index < kPaletteSize ? index : 0];
}

const char* TRResourceStore::getString(uint32_t id) const {
    const TRStringResource* entry = findString(id);
    return entry ? entry->text().text() : "";
}

TRStringResource* TRResourceStore::findString(uint32_t id) const {
    // Resources compare by id alone, so a probe with the wanted id is enough and its name plays no
    // part.
    const TRStringResource probe(nullptr, id);
    return dynamic_cast<TRStringResource*>(strings_.findObject(&probe));
}

TRBitmap* TRResourceStore::findBitmap(uint32_t id) const {
    const TRBitmap probe(nullptr, id);
    return dynamic_cast<TRBitmap*>(bitmaps_.findObject(&probe));
}

namespace {

// True for base's name followed by an underscore and at least one digit, with nothing else after
// it. For IDB_HEADER that accepts IDB_HEADER_150 but neither IDB_HEADER_ nor IDB_HEADER_OLD.
bool isScaledDrawingOf(const TRBitmap& candidate, const TRBitmap& base) {
    const TRString& name = candidate.name();
    const TRString& stem = base.name();
    const int n = stem.length();
    if (n == 0 || name.length() <= n + 1 ||
        std::strncmp(name.text(), stem.text(), size_t(n)) != 0 || name.text()[n] != '_')
        return false;
    for (const char* p = name.text() + n + 1; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

} // namespace

const TRBitmap* TRResourceStore::bitmapForSize(const TRBitmap* base, int32_t width,
                                               int32_t height) const {
    if (!base)
        return nullptr;
    const TRBitmap* larger = nullptr; // the smallest that covers the size
    const TRBitmap* largest = nullptr;
    // Images without pixels are passed over. Covering means both sides are large enough; among
    // those the smallest area wins. For a request of 120 x 30 with drawings of 100 x 25, 125 x 32
    // and 150 x 38, larger ends as 125 x 32 and largest as 150 x 38.
    auto consider = [&](const TRBitmap* b) {
        if (!b->pixels())
            return;
        if (b->width() >= width && b->height() >= height &&
            (!larger ||
             b->width() * int64_t(b->height()) < larger->width() * int64_t(larger->height())))
            larger = b;
        if (!largest ||
            b->width() * int64_t(b->height()) > largest->width() * int64_t(largest->height()))
            largest = b;
    };
    if (base->width() == width && base->height() == height)
        return base;
    // base is considered first, and the strict comparisons keep the earlier candidate on equal
    // areas, so base wins a tie.
    consider(base);
    for (int i = 0; i < bitmaps_.count(); ++i) {
        const auto* b = dynamic_cast<const TRBitmap*>(bitmaps_.at(i));
        if (!b || b == base || !isScaledDrawingOf(*b, *base))
            continue;
        if (b->width() == width && b->height() == height)
            return b;
        consider(b);
    }
    if (larger)
        return larger;
    return largest ? largest : base;
}

TRStringResource* TRResourceStore::addString(const char* name) {
    // The id is used up even when the list refuses the entry, so the next add gets a fresh one.
    auto* entry = new TRStringResource(name, nextId_++);
    if (!strings_.add(entry)) {
        delete entry;
        return nullptr;
    }
    return entry;
}

TRBitmap* TRResourceStore::addBitmap(const char* name) {
    auto* entry = new TRBitmap(name, nextId_++);
    if (!bitmaps_.add(entry)) {
        delete entry;
        return nullptr;
    }
    return entry;
}

void TRResourceStore::removeString(TRStringResource* entry) {
    strings_.remove(entry);
}

void TRResourceStore::removeBitmap(TRBitmap* entry) {
    bitmaps_.remove(entry);
}

void TRResourceStore::writeSection(TRByteBuffer& stream, TRSortedArray& list, const char* title,
                                   FILE* header) {
    if (header)
        std::fprintf(header, "\n// %s\n", title);
    TRByteBuffer section;
    // The loop stops at the first null that at() returns. An entry that is not a resource is
    // skipped in the stream and in the header alike.
    for (int i = 0; list.at(i); ++i) {
        const auto* entry = dynamic_cast<const TRResource*>(list.at(i));
        if (!entry)
            continue;
        TRByteBuffer record;
        entry->writeTo(record);
        section.writeBuffer(record);
        if (header)
            std::fprintf(header, "#define %-40s %9u\n", entry->name().text(), entry->id());
    }
    stream.writeBuffer(section);
    if (header)
        std::fprintf(header, "// END of %s\n\n", title);
}

// Both files are opened before anything is written, so a path that cannot be opened ends the save
// early. Later failures are collected in ok while the remaining steps still run.
bool TRResourceStore::save(const char* baseName) {
    FILE* header = std::fopen(withSuffix(baseName, ".h").text(), "wt");
    if (!header)
        return false;
    FILE* textFile = std::fopen(withSuffix(baseName, ".xrc").text(), "wb");
    if (!textFile) {
        std::fclose(header);
        return false;
    }

    TRByteBuffer stream(3);
    std::fputs(kRule, header);
    std::fprintf(header, "// %s Resource Header//\n", kIdentification);
    std::fputs(kRule, header);
    std::fputs("class TRByteBuffer;\n", header);
    std::fputs("extern void mrc_buildResources(TRByteBuffer &cBuffer);\n\n", header);
    writeSection(stream, strings_, "String resources", header);
    writeSection(stream, bitmaps_, "Bitmap resources", header);
    std::fputs(kRule, header);
    std::fputs("// END of Resource Header     //\n", header);
    std::fputs(kRule, header);
    bool ok = closeFile(header, true);

    // Resizing to the write position drops spare capacity, so that the next layer, which goes by
    // the buffer's size, does not encode unused bytes. The same holds for codes and text below.
    stream.resize(stream.writePos());
    TRByteBuffer codes;
    TRLzwCodec codec;
    ok = codec.compress(stream, codes) && ok;
    codes.resize(codes.writePos());
    TRByteBuffer text;
    ok = text.encodeText(codes) && ok;
    text.resize(text.writePos());

    const bool textWritten = std::fwrite(text.data(), 1, text.size(), textFile) == text.size();
    ok = closeFile(textFile, textWritten) && ok;
    // The call stands left of && so that the sources are written even when an earlier step failed.
    return writeSourceFiles(text, baseName) && ok;
}

// Splits the text into C++ files, each with one function that appends its lines to cBuffer and, if
// more files follow, calls the next file's function. baseName.cpp calls mrc_buildResources_1,
// which is defined in baseName_1.cpp, and so on.
bool TRResourceStore::writeSourceFiles(TRByteBuffer& text, const char* baseName) {
    // The extra 1 makes room for a partly filled last line; for an exact multiple of kLineLength
    // the count is one too high.
    int lines = static_cast<int>(text.size() / kLineLength) + 1;
    text.rewind();
    bool ok = true;
    for (int k = 1; !text.atEnd(); ++k) {
        // lines counts what is still to be written. At 12000 the first file chains and takes 5000;
        // the 7000 left fit under kFileLines, so the second file takes them all. A chaining file
        // leaves more than 5000 lines by this count, so the function it calls does get written.
        const bool chains = lines > kFileLines;
        int budget = chains ? kChainedFileLines : kFileLines;

        TRString path;
        if (k == 1)
            path.format("%s.cpp", baseName);
        else
            path.format("%s_%d.cpp", baseName, k - 1);
        FILE* file = std::fopen(path.text(), "wt");
        if (!file)
            return false;

        std::fputs(kRule, file);
        std::fprintf(file, "// %s Resource File %d\n", kIdentification, k - 1);
        std::fputs(kRule, file);
        std::fputs("#include \"base/TRByteBuffer.h\"\n", file);
        if (chains)
            std::fprintf(file, "extern void mrc_buildResources_%d(TRByteBuffer &cBuffer);\n\n", k);
        if (k == 1)
            std::fputs("void mrc_buildResources(TRByteBuffer &cBuffer){\n", file);
        else
            std::fprintf(file, "void mrc_buildResources_%d(TRByteBuffer &cBuffer){\n", k - 1);

        while (!text.atEnd() && budget > 0) {
            // The extra zeroed byte ends the string even when a full line of kLineLength
            // characters is read.
            char line[kLineLength + 1] = {};
            const uint32_t n = text.read(line, kLineLength);
            if (n > 0)
                std::fprintf(file, "cBuffer.write(\"%s\",%u);\n", line, n);
            --budget;
            --lines;
        }

        if (chains)
            std::fprintf(file, "   mrc_buildResources_%d(cBuffer);\n", k);
        std::fputs("}\n", file);
        std::fputs(kRule, file);
        std::fputs("// END of Resource File       //\n", file);
        std::fputs(kRule, file);
        ok = closeFile(file, true) && ok;
    }
    return ok;
}
