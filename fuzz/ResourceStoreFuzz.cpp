// The resource store loading arbitrary data. An even first byte hands the rest to load as
// the compiled-in text; an odd one takes the rest for a resource stream and compresses and
// encodes it first, so that the fuzzer reaches the section and record readers directly.
//
// Whatever loads must be a consistent store: lists in id order, every entry found by its
// id, nextId beyond every id, bitmaps that draw exactly their pixels; written back and
// loaded again it gives the same entries, and loading the same text twice gives the same
// store.
#include "FuzzCheck.h"

#include "base/TRByteBuffer.h"
#include "base/TRLzwCodec.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "resources/TRBitmap.h"
#include "resources/TRResourceStore.h"
#include "resources/TRStringResource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Entry {
    uint32_t id;
    std::string name;
    std::string text; // a string's text, or a bitmap's size and pixels
    bool operator<(const Entry& o) const {
        return std::tie(id, name, text) < std::tie(o.id, o.name, o.text);
    }
    bool operator==(const Entry& o) const {
        return std::tie(id, name, text) == std::tie(o.id, o.name, o.text);
    }
};

// Bitmaps beyond this many pixel bytes are not written back: the stream the writer builds
// would be as large, and compressing it would take the fuzzer's whole time slice.
constexpr uint64_t kLargestWrittenBack = 1u << 20;

uint64_t pixelBytes(const TRBitmap& bitmap) {
    return uint64_t(bitmap.width()) * uint64_t(bitmap.height()) * 4;
}

std::string bitmapText(const TRBitmap& bitmap) {
    std::string text = std::to_string(bitmap.width()) + "x" + std::to_string(bitmap.height());
    if (bitmap.pixels() && pixelBytes(bitmap) <= kLargestWrittenBack)
        text.append(reinterpret_cast<const char*>(bitmap.pixels()), pixelBytes(bitmap));
    return text;
}

// Entries with equal ids may come in either order after sorting, so they are compared as
// sets.
struct Snapshot {
    std::vector<Entry> strings;
    std::vector<Entry> bitmaps;
    uint32_t nextId = 0;
    bool operator==(const Snapshot& o) const {
        return strings == o.strings && bitmaps == o.bitmaps && nextId == o.nextId;
    }
};

const TRResource* entryAt(TRSortedArray& list, int i) {
    return static_cast<const TRResource*>(list.at(i));
}

Snapshot snapshot(TRResourceStore& store) {
    Snapshot s;
    for (int i = 0; i < store.strings().count(); ++i) {
        const auto* entry = static_cast<const TRStringResource*>(entryAt(store.strings(), i));
        s.strings.push_back({entry->id(), entry->name().text(), entry->text().text()});
    }
    for (int i = 0; i < store.bitmaps().count(); ++i) {
        const auto* entry = static_cast<const TRBitmap*>(entryAt(store.bitmaps(), i));
        s.bitmaps.push_back({entry->id(), entry->name().text(), bitmapText(*entry)});
    }
    std::sort(s.strings.begin(), s.strings.end());
    std::sort(s.bitmaps.begin(), s.bitmaps.end());
    s.nextId = store.nextId();
    return s;
}

void checkOrderAndLookup(TRResourceStore& store, TRSortedArray& list, bool strings,
                         uint32_t& highest) {
    for (int i = 0; i < list.count(); ++i) {
        const uint32_t id = entryAt(list, i)->id();
        if (i > 0)
            FUZZ_CHECK(entryAt(list, i - 1)->id() <= id);
        highest = std::max(highest, id);
        if (strings) {
            const TRStringResource* found = store.findString(id);
            FUZZ_CHECK(found && found->id() == id);
            FUZZ_CHECK(std::string(store.getString(id)) == found->text().text());
        } else {
            const TRBitmap* found = store.findBitmap(id);
            FUZZ_CHECK(found && found->id() == id);
        }
    }
}

void checkBitmap(const TRBitmap& bitmap, int x, int y) {
    FUZZ_CHECK(bitmap.width() >= 0 && bitmap.height() >= 0);
    FUZZ_CHECK(bitmap.width() <= TRBitmap::kMaxSide && bitmap.height() <= TRBitmap::kMaxSide);
    FUZZ_CHECK((bitmap.pixels() != nullptr) == (bitmap.width() > 0 && bitmap.height() > 0));

    // Drawn onto a marked surface: the image's top-left part lands at (x, y), nothing else
    // changes.
    constexpr int kSide = 24;
    constexpr uint32_t kMark = 0x123456;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FUZZ_CHECK(dc && surface && bits);
    std::fill_n(static_cast<uint32_t*>(bits), kSide * kSide, kMark);
    HGDIOBJ old = SelectObject(dc, surface);
    bitmap.draw(dc, TRRect(x, y, kSide, kSide));
    SelectObject(dc, old);
    const host::Picture picture = host::bitmapPicture(surface);
    DeleteObject(surface);
    DeleteDC(dc);

    FUZZ_CHECK(picture.width == kSide && picture.height == kSide);
    for (int py = 0; py < kSide; ++py) {
        for (int px = 0; px < kSide; ++px) {
            const int ix = px - x;
            const int iy = py - y;
            uint32_t expected = kMark;
            // The rectangle drawn into is as large as the surface, from (x, y).
            if (bitmap.pixels() && ix >= 0 && iy >= 0 && ix < std::min(bitmap.width(), kSide) &&
                iy < std::min(bitmap.height(), kSide)) {
                // Bottom-up rows of blue, green, red and an unused byte.
                const unsigned char* p =
                    bitmap.pixels() + (size_t(bitmap.height() - 1 - iy) * bitmap.width() + ix) * 4;
                expected = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
            if (picture.at(px, py) != expected)
                std::fprintf(stderr,
                             "%dx%d image drawn at (%d, %d): pixel (%d, %d) is %06x, not %06x\n",
                             bitmap.width(), bitmap.height(), x, y, px, py,
                             unsigned(picture.at(px, py)), unsigned(expected));
            FUZZ_CHECK(picture.at(px, py) == expected);
        }
    }
}

void checkStore(TRResourceStore& store, int x, int y) {
    uint32_t highest = 0;
    checkOrderAndLookup(store, store.strings(), true, highest);
    checkOrderAndLookup(store, store.bitmaps(), false, highest);
    FUZZ_CHECK(store.nextId() >= 1);
    if (highest != UINT32_MAX)
        FUZZ_CHECK(store.nextId() == highest + 1);
    for (int i = 0; i < store.bitmaps().count(); ++i)
        checkBitmap(*static_cast<const TRBitmap*>(entryAt(store.bitmaps(), i)), x, y);
}

bool encode(TRByteBuffer& stream, TRByteBuffer& text) {
    TRByteBuffer codes;
    TRLzwCodec codec;
    return codec.compress(stream, codes) && text.encodeText(codes);
}

bool writable(TRResourceStore& store) {
    for (int i = 0; i < store.bitmaps().count(); ++i)
        if (pixelBytes(*static_cast<const TRBitmap*>(entryAt(store.bitmaps(), i))) >
            kLargestWrittenBack)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const bool asStream = data[0] % 2 == 1;
    // Where the bitmaps are drawn, from a little outside the surface to well inside it.
    const int x = data[1] % 16 - 4;
    const int y = data[1] / 16 - 4;
    std::vector<uint8_t> rest(data + 2, data + size);

    TRByteBuffer text;
    if (asStream) {
        TRByteBuffer stream(rest.data(), static_cast<uint32_t>(rest.size()));
        FUZZ_CHECK(encode(stream, text));
    } else {
        text.write(rest.data(), static_cast<uint32_t>(rest.size()));
        text.resize(text.writePos());
    }

    host::reset();
    TRResourceStore store;
    FUZZ_CHECK(store.load(text));
    checkStore(store, x, y);
    const Snapshot loaded = snapshot(store);

    FUZZ_CHECK(store.load(text));
    FUZZ_CHECK(snapshot(store) == loaded);

    if (writable(store)) {
        TRByteBuffer written;
        store.writeSection(written, store.strings(), "String resources", nullptr);
        store.writeSection(written, store.bitmaps(), "Bitmap resources", nullptr);
        written.resize(written.writePos());
        TRByteBuffer again;
        FUZZ_CHECK(encode(written, again));
        TRResourceStore reloaded;
        FUZZ_CHECK(reloaded.load(again));
        FUZZ_CHECK(snapshot(reloaded) == loaded);
    }
    return 0;
}
