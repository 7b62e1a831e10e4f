/*
 * Checks the resource store from both ends: loading an encoded stream of strings and bitmaps, and
 * adding, finding and removing entries afterwards. A loaded stream is a string section followed by
 * a bitmap section, each a counted block of counted records, and load() takes it in its text form.
 * Both kinds draw their ids from one counter, which loading moves past the highest id found. The
 * damage tests feed cut, altered and invented input and then call expectUsable(), which walks
 * through whatever was kept.
 */
#include "resources/TRResourceStore.h"

#include "StreamFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using fixture::bitmapEntry;
using fixture::Bytes;
using fixture::stringEntry;

// Encodes the raw stream first, because the store only takes the text form. Tests that damage the
// text itself call store.load() directly.
bool load(TRResourceStore& store, const Bytes& resourceStream) {
    TRByteBuffer text = fixture::textOf(resourceStream);
    return store.load(text);
}

// Keeps the list's own order, so comparing the result also checks the sorting.
std::vector<uint32_t> idsOf(TRSortedArray& list) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < list.count(); ++i)
        ids.push_back(static_cast<TRResource*>(list.at(i))->id());
    return ids;
}

struct Rgb {
    int red, green, blue;
};

TEST(ResourceStore, StartsEmptyWithTheDefaultPalette) {
    TRResourceStore store;
    EXPECT_EQ(store.nextId(), 1u);
    EXPECT_EQ(store.strings().count(), 0);
    EXPECT_EQ(store.bitmaps().count(), 0);
    EXPECT_EQ(store.stream(), nullptr);
    const Rgb expected[TRResourceStore::kPaletteSize] = {
        {192, 192, 192}, {255, 255, 255}, {64, 64, 64},    {0, 0, 0},       {128, 128, 128},
        {0, 0, 128},     {128, 128, 128}, {255, 255, 255}, {192, 192, 192}, {64, 64, 192},
        {0, 0, 0},       {64, 64, 64},    {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
    };
    for (int i = 0; i < TRResourceStore::kPaletteSize; ++i) {
        const TRColor& c = store.colour(i);
        EXPECT_EQ(c.red(), expected[i].red) << "index " << i;
        EXPECT_EQ(c.green(), expected[i].green) << "index " << i;
        EXPECT_EQ(c.blue(), expected[i].blue) << "index " << i;
    }
}

TEST(ResourceStore, IndexOutsideThePaletteGivesEntryZero) {
    TRResourceStore store;
    // 15 is the first index past the defaults listed above. Addresses are compared, not colours,
    // because entries 8 and 13 have the same grey as entry 0 and would pass by accident.
    for (int index : {-1, 15, 1000, INT32_MIN})
        EXPECT_EQ(&store.colour(index), &store.colour(0)) << index;
}

TEST(ResourceStore, LoadSetsTheDefaultPaletteAgain) {
    TRResourceStore store;
    // colour() hands out a reference into the store, so this changes the store's own entry.
    store.colour(0).set(1, 2, 3);
    TRByteBuffer empty;
    store.load(empty);
    EXPECT_EQ(store.colour(0), TRColor(192, 192, 192));
}

TEST(ResourceStore, EmptyTextLoadsAsEmptyStore) {
    TRResourceStore store;
    store.addString("old");
    TRByteBuffer empty;
    EXPECT_TRUE(store.load(empty));
    EXPECT_EQ(store.strings().count(), 0);
    EXPECT_EQ(store.bitmaps().count(), 0);
    EXPECT_EQ(store.nextId(), 1u);
}

TEST(ResourceStore, FindsStringsStoredOutOfOrder) {
    TRResourceStore store;
    // Stored as 7, 3, 5, so a lookup that relies on sorted ids fails unless loading sorts them.
    ASSERT_TRUE(load(store, fixture::stream({stringEntry("IDS_SEVEN", 7, "seven"),
                                             stringEntry("IDS_THREE", 3, "three"),
                                             stringEntry("IDS_FIVE", 5, "five")},
                                            {})));
    EXPECT_EQ(idsOf(store.strings()), (std::vector<uint32_t>{3, 5, 7}));
    for (auto [id, text] : {std::pair{3u, "three"}, {5u, "five"}, {7u, "seven"}}) {
        ASSERT_NE(store.findString(id), nullptr) << id;
        EXPECT_STREQ(store.findString(id)->text().text(), text);
        EXPECT_STREQ(store.getString(id), text);
    }
    // 4 lies between two ids that exist. The find functions answer a missing id with null,
    // getString() with an empty string, so its result can be used without a check.
    EXPECT_EQ(store.findString(4), nullptr);
    EXPECT_STREQ(store.getString(4), "");
    EXPECT_EQ(store.findBitmap(3), nullptr);
    EXPECT_EQ(store.nextId(), 8u);
}

TEST(ResourceStore, NextIdFollowsTheHighestIdOfEitherKind) {
    TRResourceStore store;
    ASSERT_TRUE(
        load(store, fixture::stream({stringEntry("IDS_A", 40, "a"), stringEntry("IDS_B", 2, "b")},
                                    {bitmapEntry("IDB_C", 72, 1, 1, {1, 2, 3, 0})})));
    // The highest string id is 40 and the bitmap has 72, so the next id is 73 although the strings
    // alone would give 41.
    EXPECT_EQ(store.nextId(), 73u);
    TRStringResource* added = store.addString("more");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id(), 73u);
    EXPECT_EQ(store.nextId(), 74u);
    // Inserted in id order behind the loaded ones, and held by the list.
    EXPECT_EQ(idsOf(store.strings()), (std::vector<uint32_t>{2, 40, 73}));
    EXPECT_EQ(added->references(), 1);
}

TEST(ResourceStore, BitmapSectionAloneSetsNextId) {
    TRResourceStore store;
    // A bitmap of 0 x 0 has no pixels but is still an entry, with an id that counts.
    ASSERT_TRUE(load(store, fixture::stream({}, {bitmapEntry("IDB_C", 9, 0, 0, {})})));
    EXPECT_EQ(store.nextId(), 10u);
    ASSERT_NE(store.findBitmap(9), nullptr);
    EXPECT_EQ(store.findBitmap(9)->width(), 0);
}

TEST(ResourceStore, LargestIdDoesNotWrapNextIdToZero) {
    TRResourceStore store;
    // One more than this id is 0 in 32 bits. The test only rules out 0 and leaves open which id
    // comes next.
    ASSERT_TRUE(load(store, fixture::stream({stringEntry("IDS_A", 0xFFFFFFFFu, "a")}, {})));
    EXPECT_NE(store.nextId(), 0u);
    EXPECT_STREQ(store.getString(0xFFFFFFFFu), "a");
}

TEST(ResourceStore, EmptyRecordIsSkipped) {
    // The section is put together by hand to get a record of length 0 between two good ones. It
    // must neither become an entry nor end the section, or the string with id 2 would be lost.
    Bytes body;
    fixture::appendCounted(body, stringEntry("IDS_A", 1, "a"));
    fixture::appendUInt32(body, 0); // a record of length 0
    fixture::appendCounted(body, stringEntry("IDS_B", 2, "b"));
    Bytes s;
    fixture::appendCounted(s, body);
    const Bytes bitmaps = fixture::section({});
    s.insert(s.end(), bitmaps.begin(), bitmaps.end());

    TRResourceStore store;
    ASSERT_TRUE(load(store, s));
    EXPECT_EQ(idsOf(store.strings()), (std::vector<uint32_t>{1, 2}));
}

TEST(ResourceStore, DuplicateIdFindsTheFirstInLoadOrder) {
    TRResourceStore store;
    ASSERT_TRUE(load(
        store, fixture::stream({stringEntry("IDS_X", 5, "first"), stringEntry("IDS_Y", 1, "other"),
                                stringEntry("IDS_Z", 5, "second")},
                               {})));
    // Sorted by id the list is 1, 5, 5. Both fives stay in it, and the lookup has to settle on the
    // one that was loaded first, not on whichever a search happens to hit.
    EXPECT_STREQ(store.getString(5), "first");
    EXPECT_EQ(store.strings().count(), 3);
}

TEST(ResourceStore, BytesBehindPayloadsAndSectionsAreIgnored) {
    // The three extra bytes are inside the record's count, so the next record has to be found from
    // that count and not from where the reader stopped.
    Bytes padded = stringEntry("IDS_A", 1, "a");
    padded.insert(padded.end(), {9, 9, 9});
    // A 1 x 1 bitmap uses four pixel bytes; the two fives are surplus.
    Bytes s = fixture::stream({padded}, {bitmapEntry("IDB_B", 2, 1, 1, {1, 2, 3, 0, 5, 5})});
    s.insert(s.end(), {1, 2, 3, 4, 5, 6, 7, 8});

    TRResourceStore store;
    ASSERT_TRUE(load(store, s));
    EXPECT_STREQ(store.getString(1), "a");
    ASSERT_NE(store.findBitmap(2), nullptr);
    EXPECT_EQ(Bytes(store.findBitmap(2)->pixels(), store.findBitmap(2)->pixels() + 4),
              (Bytes{1, 2, 3, 0}));
}

TEST(ResourceStore, KeepsTheDecodedStream) {
    const Bytes s = fixture::stream({stringEntry("IDS_A", 1, "a")}, {});
    TRResourceStore store;
    ASSERT_TRUE(load(store, s));
    // The codec fills the last group of three, so the stream may run a byte or two longer.
    ASSERT_GE(store.streamLength(), s.size());
    EXPECT_EQ(Bytes(store.stream(), store.stream() + s.size()), s);
    store.clear();
    EXPECT_EQ(store.stream(), nullptr);
    EXPECT_EQ(store.streamLength(), 0u);
}

TEST(ResourceStore, SectionLongerThanTheStreamIsEmpty) {
    Bytes s;
    // The section claims 1000 bytes and far fewer follow. It counts as empty instead of being read
    // as far as it goes, and load() still succeeds.
    fixture::appendUInt32(s, 1000);
    const Bytes rest = stringEntry("IDS_A", 1, "a");
    s.insert(s.end(), rest.begin(), rest.end());
    TRResourceStore store;
    ASSERT_TRUE(load(store, s));
    EXPECT_EQ(store.strings().count(), 0);
    EXPECT_EQ(store.nextId(), 1u);
}

TEST(ResourceStore, AddBitmapNormalisesTheName) {
    TRResourceStore store;
    TRBitmap* b = store.addBitmap(" my pic");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->name().text(), "IDB_MY_PIC");
    EXPECT_EQ(b->id(), 1u);
    EXPECT_EQ(store.findBitmap(1), b);
    // The bitmap took id 1 from the shared counter, so the string gets 2. A null name is allowed
    // here.
    EXPECT_EQ(store.addString(nullptr)->id(), 2u);
}

TEST(ResourceStore, SetNextIdGivesTheNextEntryThatId) {
    TRResourceStore store;
    store.setNextId(72);
    EXPECT_EQ(store.addBitmap("header")->id(), 72u);
    // The counter may also be set back: after 72 the next entry gets 1, and counting goes on from
    // there.
    store.setNextId(1);
    EXPECT_EQ(store.addString("title")->id(), 1u);
    EXPECT_EQ(store.nextId(), 2u);
}

TEST(ResourceStore, RemoveReleasesTheEntry) {
    TRResourceStore store;
    TRStringResource* s = store.addString("a");
    s->retain(); // a second holder, as the image view is for bitmaps
    store.removeString(s);
    EXPECT_EQ(store.findString(s->id()), nullptr);
    // The list and the test each held one reference, and removal gives up only the list's. That
    // keeps s readable here, until the release() below drops the last one.
    EXPECT_EQ(s->references(), 1);
    s->release();

    TRBitmap* b = store.addBitmap("b");
    store.removeBitmap(b);
    EXPECT_EQ(store.bitmaps().count(), 0);
}

TEST(ResourceStore, HeldBitmapOutlivesClear) {
    TRResourceStore store;
    ASSERT_TRUE(load(store, fixture::stream({}, {bitmapEntry("IDB_B", 72, 1, 1, {4, 5, 6, 0})})));
    TRBitmap* b = store.findBitmap(72);
    ASSERT_NE(b, nullptr);
    b->retain();
    store.clear();
    EXPECT_EQ(store.findBitmap(72), nullptr);
    // findBitmap() adds no reference of its own: after retain() and the list letting go, exactly
    // one is left.
    EXPECT_EQ(b->references(), 1);
    EXPECT_EQ(b->pixels()[1], 5);
    b->release();
}

// A list stops taking entries at its size limit; the ones it refuses must not leak (the
// sanitizer build's leak check sees them).
TEST(ResourceStore, RecordsBeyondWhatAListHoldsAreDropped) {
    std::vector<Bytes> entries;
    // The bounds below are loose on purpose, since the exact limit is the list's affair. Id 1 is
    // loaded first and so must be among the entries kept.
    for (uint32_t id = 1; id <= 41000; ++id)
        entries.push_back(stringEntry("S", id, ""));
    TRResourceStore store;
    ASSERT_TRUE(load(store, fixture::stream(entries, {})));
    EXPECT_GT(store.strings().count(), 30000);
    EXPECT_LT(store.strings().count(), 41000);
    EXPECT_STREQ(store.findString(1)->name().text(), "S");
}

// Damaged input: whatever parses is kept, nothing is read or written out of bounds (the
// sanitizer build is what proves the latter), and the store stays usable.
void expectUsable(TRResourceStore& store) {
    for (int i = 0; i < store.strings().count(); ++i)
        (void)static_cast<TRStringResource*>(store.strings().at(i))->text().length();
    for (int i = 0; i < store.bitmaps().count(); ++i) {
        auto* b = static_cast<TRBitmap*>(store.bitmaps().at(i));
        if (b->pixels()) {
            const size_t n = size_t{4} * b->width() * b->height();
            // The volatile target keeps the compiler from dropping a read whose result nobody
            // uses.
            volatile uint8_t last = b->pixels()[n - 1];
            (void)last;
        }
    }
    EXPECT_GE(store.nextId(), 1u);
    store.addString("after")->setText("usable");
}

Bytes goodStream() {
    // 5 x 3 pixels of four bytes make 60. The values step by 7 and wrap at 256, so byte 37 is 259
    // - 256 = 3.
    Bytes pixels(4 * 5 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    return fixture::stream(
        {stringEntry("IDS_TITLE", 1, "Velmar Control Panel"), stringEntry("IDS_CLOSE", 3, "Close")},
        {bitmapEntry("IDB_HEADER", 72, 5, 3, pixels)});
}

TEST(ResourceStoreDamage, EveryCutOfAValidTextLoads) {
    const TRByteBuffer full = fixture::textOf(goodStream());
    const Bytes text = fixture::whole(full);
    // Runs from the empty text up to and including the whole one.
    for (size_t n = 0; n <= text.size(); ++n) {
        TRByteBuffer cut = fixture::bufferOf(Bytes(text.begin(), text.begin() + n));
        TRResourceStore store;
        EXPECT_TRUE(store.load(cut)) << n;
        expectUsable(store);
    }
}

TEST(ResourceStoreDamage, EveryCutOfAValidStreamLoads) {
    const Bytes s = goodStream();
    // Here the cut is made before encoding, so the text is well formed and the damage reaches the
    // section and record counts. Only the uncut stream has to deliver the bitmap.
    for (size_t n = 0; n <= s.size(); ++n) {
        TRResourceStore store;
        EXPECT_TRUE(load(store, Bytes(s.begin(), s.begin() + n))) << n;
        expectUsable(store);
        if (n == s.size()) {
            ASSERT_NE(store.findBitmap(72), nullptr);
            EXPECT_EQ(store.findBitmap(72)->width(), 5);
        }
    }
}

TEST(ResourceStoreDamage, FlippedCharactersAndRandomTextLoad) {
    // A fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    const Bytes text = fixture::whole(fixture::textOf(goodStream()));
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = text;
        // One to four positions per round, for example three in round 6. A position may be drawn
        // twice or get the character it had.
        const int flips = 1 + round % 4;
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        TRByteBuffer in = fixture::bufferOf(damaged);
        TRResourceStore store;
        EXPECT_TRUE(store.load(in));
        expectUsable(store);
    }
    for (int round = 0; round < 200; ++round) {
        // Between 0 and 599 characters. Odd rounds take any byte value; even rounds take only
        // symbols from textSymbol(), so that the noise gets through decoding and reaches the
        // record parser.
        Bytes noise(random() % 600);
        for (uint8_t& b : noise)
            b = static_cast<uint8_t>(round % 2 ? random()
                                               : TRByteBuffer::textSymbol(random() % 64));
        TRByteBuffer in = fixture::bufferOf(noise);
        TRResourceStore store;
        EXPECT_TRUE(store.load(in));
        expectUsable(store);
    }
}

// Streams that decode fine but whose records lie: counts past their ends, sizes that do
// not match the bytes, names without their NUL.
TEST(ResourceStoreDamage, LyingRecordsLoadWhatTheySay) {
    // Name count 4 with the letters ABCD, id 6, text count 3 with xyz. Neither text ends in a NUL,
    // so only the counts say where to stop; the end of the test expects "xyz" under id 6.
    Bytes noNul;
    fixture::appendUInt32(noNul, 4);
    noNul.insert(noNul.end(), {'A', 'B', 'C', 'D'});
    fixture::appendUInt32(noNul, 6);
    fixture::appendUInt32(noNul, 3);
    noNul.insert(noNul.end(), {'x', 'y', 'z'});

    Bytes hugeRecord;
    // Added to a 32-bit position this count wraps, for instance 0x20 + 0xFFFFFFF0 = 0x10. It is
    // put behind both sections.
    fixture::appendUInt32(hugeRecord, 0xFFFFFFF0u);

    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Bytes rubbish(random() % 64);
        for (uint8_t& b : rubbish)
            b = static_cast<uint8_t>(random() % 3 ? random() % 8 : random());
        const std::vector<Bytes> entries = {
            noNul,
            rubbish,
            bitmapEntry("IDB_BIG", 9, 4000, 4000, {1, 2, 3}),
            bitmapEntry("IDB_NEG", 10, -1, 7, {1, 2, 3}),
            bitmapEntry("IDB_SHORT", 11, 2, 2, {1}),
            Bytes{1, 0},
        };
        // The same records go into both sections, so bitmap records are also read as strings and
        // string records as bitmaps.
        Bytes s = fixture::stream(entries, entries);
        s.insert(s.end(), hugeRecord.begin(), hugeRecord.end());
        TRResourceStore store;
        ASSERT_TRUE(load(store, s));
        expectUsable(store);
        ASSERT_NE(store.findBitmap(11), nullptr);
        // 2 x 2 pixels need 16 bytes and the record has one: byte 0 is read, byte 15 is filling.
        EXPECT_EQ(store.findBitmap(11)->pixels()[0], 1);
        EXPECT_EQ(store.findBitmap(11)->pixels()[15], 0);
        EXPECT_STREQ(store.getString(6), "xyz");
    }
}

} // namespace
