/*
 * Checks what string and bitmap resources have in common, their names, ids and ordering, and then
 * the text of the string kind. Names given by a caller, through the constructor or setName(), are
 * normalised, while names read from a record stay as written. The record tests compare against
 * bytes built by the fixture, so they pin the stored layout as well.
 */
#include "resources/TRBitmap.h"
#include "resources/TRStringResource.h"

#include "StreamFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using fixture::Bytes;

enum class Kind { String, Bitmap };

// Returns either kind through the base class, so one table of cases can cover both. The name may
// be null.
std::unique_ptr<TRResource> make(Kind kind, const char* name, uint32_t id) {
    if (kind == Kind::String)
        return std::make_unique<TRStringResource>(name, id);
    return std::make_unique<TRBitmap>(name, id);
}

struct NameCase {
    Kind kind;
    const char* given;
    uint32_t id;
    const char* expected;
};

TEST(ResourceName, IsNormalisedOnConstruction) {
    // Blanks at the ends go, inner ones become underscores one for one, letters turn to upper
    // case, and the kind's prefix is put in front unless it is there. If nothing is left, the id
    // takes the name's place: "   " with id 7 gives IDS_7.
    const NameCase cases[] = {
        {Kind::Bitmap, " header image ", 72, "IDB_HEADER_IMAGE"},
        {Kind::Bitmap, " my pic", 9, "IDB_MY_PIC"},
        {Kind::String, "", 5, "IDS_5"},
        {Kind::String, nullptr, 12, "IDS_12"},
        {Kind::String, "   ", 7, "IDS_7"},
        {Kind::String, "ids_title", 1, "IDS_TITLE"},
        {Kind::String, "IDS_CLOSE", 3, "IDS_CLOSE"},
        {Kind::String, "IDS_", 3, "IDS_"},
        // The prefix is compared over its whole length, so a shorter name gets one.
        {Kind::String, "ids", 3, "IDS_IDS"},
        // Another kind's prefix is just part of the name.
        {Kind::String, "IDB_LOGO", 4, "IDS_IDB_LOGO"},
        {Kind::Bitmap, "a  b", 4, "IDB_A__B"},
        {Kind::Bitmap, "", 0, "IDB_0"},
    };
    for (const NameCase& c : cases) {
        const auto entry = make(c.kind, c.given, c.id);
        EXPECT_STREQ(entry->name().text(), c.expected)
            << "given \"" << (c.given ? c.given : "(null)") << "\"";
        EXPECT_EQ(entry->id(), c.id);
    }
}

TEST(ResourceName, SetNameNormalisesAgain) {
    TRStringResource s("first", 2);
    s.setName("second one");
    EXPECT_STREQ(s.name().text(), "IDS_SECOND_ONE");
    // The id from construction is used again for the replacement name.
    s.setName(nullptr);
    EXPECT_STREQ(s.name().text(), "IDS_2");
}

TEST(ResourceName, ReadFromKeepsTheNameAsWritten) {
    TRByteBuffer record = fixture::bufferOf(fixture::stringEntry("lower name", 8, "text"));
    // Null and 0 only fill the constructor's arguments; readFrom() replaces both name and id.
    TRStringResource s(nullptr, 0);
    s.readFrom(record);
    EXPECT_STREQ(s.name().text(), "lower name");
    EXPECT_EQ(s.id(), 8u);
    EXPECT_STREQ(s.text().text(), "text");
}

TEST(ResourceCompare, OrdersByIdAsUnsignedNumbers) {
    TRStringResource small(nullptr, 1);
    // As a signed number this id would be negative and sort before 1. The pair also mixes the two
    // kinds, since only ids are compared.
    TRBitmap large(nullptr, 0x80000000u);
    TRStringResource same(nullptr, 1);
    EXPECT_EQ(small.compare(&large), -1);
    EXPECT_EQ(large.compare(&small), 1);
    EXPECT_EQ(small.compare(&same), 0);
    // Not a resource: the root object's answer.
    TRString text("x");
    // The expected value is asked of a plain TRObject, so the test does not fix what that answer
    // is.
    EXPECT_EQ(small.compare(&text), TRObject().compare(&text));
}

TEST(ResourceKinds, HaveTheirPrefixes) {
    EXPECT_STREQ(TRStringResource(nullptr, 1).prefix(), "IDS_");
    EXPECT_STREQ(TRBitmap(nullptr, 1).prefix(), "IDB_");
}

TEST(StringResource, WritesNameIdAndText) {
    TRStringResource s("title", 1);
    s.setText("Velmar");
    TRByteBuffer b;
    s.writeTo(b);
    EXPECT_EQ(fixture::written(b), fixture::stringEntry("IDS_TITLE", 1, "Velmar"));
}

TEST(StringResource, CloneCopiesIdNameAndText) {
    // A lower-case name can only come from a record. Seeing it in the copy shows that clone() does
    // not normalise it again.
    TRByteBuffer record = fixture::bufferOf(fixture::stringEntry("lower", 4, "words"));
    TRStringResource original(nullptr, 0);
    original.readFrom(record);
    std::unique_ptr<TRStringResource> copy(original.clone());
    EXPECT_EQ(copy->id(), 4u);
    EXPECT_STREQ(copy->name().text(), "lower");
    EXPECT_STREQ(copy->text().text(), "words");
    // Nobody holds the copy yet, so the unique_ptr is its sole owner.
    EXPECT_EQ(copy->references(), 0);
}

TEST(StringResource, SetTextOfNullIsEmpty) {
    TRStringResource s(nullptr, 1);
    s.setText("x");
    s.setText(nullptr);
    EXPECT_STREQ(s.text().text(), "");
}

TEST(StringResource, TextCountBeyondTheRecordReadsEmpty) {
    Bytes e;
    fixture::appendText(e, "IDS_A");
    fixture::appendUInt32(e, 2);
    // The text is dropped whole instead of being cut to "abc", while the id read before it stays.
    fixture::appendUInt32(e, 50); // 50 characters promised, 3 present
    e.insert(e.end(), {'a', 'b', 'c'});
    TRByteBuffer record = fixture::bufferOf(e);
    TRStringResource s(nullptr, 0);
    s.readFrom(record);
    EXPECT_EQ(s.id(), 2u);
    EXPECT_STREQ(s.text().text(), "");
}

} // namespace
