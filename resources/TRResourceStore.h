// The program's strings and bitmaps by id, and the palette every widget takes its colours
// from. Filled at start-up from the compiled-in resource text (load); the resource
// generator writes that text, and the header and sources around it, from a filled store
// (save).
//
// The text is three layers deep: 64-symbol text, standing for an LZW code stream, standing
// for the resource stream: a string section and a bitmap section, each a counted buffer of
// counted records, one entry per record.
#pragma once

#include "base/TRColor.h"
#include "base/TRSortedArray.h"
#include "resources/TRBitmap.h"
#include "resources/TRStringResource.h"

#include <cstdint>
#include <cstdio>

class TRByteBuffer;

class TRResourceStore {
public:
    static constexpr int kPaletteSize = 15;
    // The generated sources hold the text in lines of this many characters, and a source
    // file at most this many lines before the rest is chained to further files.
    static constexpr uint32_t kLineLength = 78;
    static constexpr int kFileLines = 10000;
    static constexpr int kChainedFileLines = 5000;

    TRResourceStore();
    TRResourceStore(const TRResourceStore&) = delete;
    TRResourceStore& operator=(const TRResourceStore&) = delete;
    virtual ~TRResourceStore();

    void clear();
    // Whatever records parse are kept; false only when the decoded stream cannot be held.
    bool load(TRByteBuffer& text);

    // Writes baseName.h, baseName.xrc and baseName.cpp (with baseName_1.cpp and further
    // files for a long text); true when every file was written completely.
    bool save(const char* baseName);
    // Appends one section to stream and, unless header is null, its #define lines.
    void writeSection(TRByteBuffer& stream, TRSortedArray& list, const char* title, FILE* header);
    // The source files of save's last step, for a text that is already encoded.
    static bool writeSourceFiles(TRByteBuffer& text, const char* baseName);

    // An index outside the palette gives entry 0.
    TRColor& colour(int index);
    const TRColor& colour(int index) const;

    // The empty text when no string has this id.
    const char* getString(uint32_t id) const;
    // No reference is taken: a caller that keeps the entry retains it.
    TRStringResource* findString(uint32_t id) const;
    TRBitmap* findBitmap(uint32_t id) const;
    // The drawing of base to show at width x height: base itself or one of its drawings at
    // other scales (bitmaps named like base with a suffix, "IDB_HEADER_150"), the one of
    // that exact size if there is one, else the smallest larger one, else the largest.
    const TRBitmap* bitmapForSize(const TRBitmap* base, int32_t width, int32_t height) const;

    // New entries take nextId, which then grows by one; the list holds them.
    TRStringResource* addString(const char* name);
    TRBitmap* addBitmap(const char* name);
    void removeString(TRStringResource* entry);
    void removeBitmap(TRBitmap* entry);

    TRSortedArray& strings() { return strings_; }
    TRSortedArray& bitmaps() { return bitmaps_; }

    uint32_t nextId() const { return nextId_; }
    // For a tool that gives its entries fixed ids: the next add uses this one.
    void setNextId(uint32_t id) { nextId_ = id; }

    const unsigned char* stream() const { return stream_; }
    uint32_t streamLength() const { return streamLength_; }

private:
    void setDefaultPalette();
    void parseSection(TRByteBuffer& in, TRSortedArray& list, const TRResource& prototype);
    void freeStream();

    uint32_t nextId_ = 1;
    unsigned char* stream_ = nullptr;
    uint32_t streamLength_ = 0;
    TRColor palette_[kPaletteSize];
    TRSortedArray strings_;
    TRSortedArray bitmaps_;
};
