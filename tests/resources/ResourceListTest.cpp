#include "tools/ResourceList.h"

#include "resources/TRResourceStore.h"

#include "BmpFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using Kind = ResourceEntry::Kind;

TEST(ResourceList, ReadsKindsNamesIdsAndValues) {
    ResourceList list;
    std::string error;
    ASSERT_TRUE(list.parse("# a comment\n"
                           "\n"
                           "string  IDS_TITLE  1  \"Velmar Control Panel\"\r\n"
                           "  string IDS_Q 2 \"say \\\"hi\\\" \\\\ # not a comment\"  # one\n"
                           "string IDS_EMPTY 5 \"\"\n"
                           "bitmap\tIDB_HEADER\t72\theader.bmp\n",
                           error))
        << error;
    const auto& e = list.entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, Kind::String);
    EXPECT_EQ(e[0].name, "IDS_TITLE");
    EXPECT_EQ(e[0].id, 1u);
    EXPECT_EQ(e[0].value, "Velmar Control Panel");
    EXPECT_EQ(e[1].value, "say \"hi\" \\ # not a comment");
    EXPECT_EQ(e[2].value, "");
    EXPECT_EQ(e[3].kind, Kind::Bitmap);
    EXPECT_EQ(e[3].id, 72u);
    EXPECT_EQ(e[3].value, "header.bmp");
    EXPECT_EQ(e[3].line, 6);
}

TEST(ResourceList, RejectsMalformedLinesNamingTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"icon IDI_X 1 x.ico\n", "line 1: unknown kind"},
        {"string\n", "line 1: a symbolic name is missing"},
        {"\nstring IDS_X\n", "line 2: the id"},
        {"string IDS_X 0 \"x\"\n", "line 1: the id \"0\""},
        {"string IDS_X -4 \"x\"\n", "line 1: the id"},
        {"string IDS_X 4294967296 \"x\"\n", "line 1: the id"},
        {"string IDS_X 12a \"x\"\n", "line 1: the id"},
        {"string IDS_X 1 x\n", "line 1: the text must stand in double quotes"},
        {"string IDS_X 1 \"open\n", "line 1: the text must stand in double quotes"},
        {"string IDS_X 1 \"x\" y\n", "line 1: unexpected text"},
        {"bitmap IDB_X 1\n", "line 1: the image file is missing"},
        // One counter gives ids to both kinds, so an id may appear only once.
        {"string IDS_X 7 \"x\"\nbitmap IDB_Y 7 y.bmp\n", "line 2: the id 7 is used twice"},
    };
    for (const auto& c : cases) {
        ResourceList list;
        std::string error;
        EXPECT_FALSE(list.parse(c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(ResourceList, FillsTheStoreWithExactlyTheListedIds) {
    fixture::TempDir dir;
    fixture::Image image;
    image.width = 2;
    image.height = 1;
    image.pixels = {0x102030, 0x405060};
    ASSERT_TRUE(fixture::writeFile(dir.file("pic.bmp"), fixture::bmpFile(image, 24)));
    ASSERT_TRUE(fixture::writeFile(dir.file("list.txt"), "string title 9 \"T\"\n"
                                                         "bitmap pic 4 pic.bmp\n"
                                                         "string close 3 \"Close\"\n"));
    ResourceList list;
    std::string error;
    ASSERT_TRUE(list.read(dir.file("list.txt"), error)) << error;
    TRResourceStore store;
    ASSERT_TRUE(list.fill(store, error)) << error;

    ASSERT_NE(store.findString(9), nullptr);
    EXPECT_STREQ(store.findString(9)->name().text(), "IDS_TITLE");
    EXPECT_STREQ(store.getString(9), "T");
    EXPECT_STREQ(store.getString(3), "Close");
    TRBitmap* pic = store.findBitmap(4);
    ASSERT_NE(pic, nullptr);
    EXPECT_STREQ(pic->name().text(), "IDB_PIC");
    EXPECT_EQ(pic->width(), 2);
    EXPECT_EQ(pic->pixels()[0], 0x30);
    EXPECT_EQ(pic->pixels()[4], 0x60);
}

TEST(ResourceList, ImageThatCannotBeReadIsAnError) {
    fixture::TempDir dir;
    ASSERT_TRUE(fixture::writeFile(dir.file("bad.bmp"), "not a bitmap"));
    for (const char* line : {"bitmap pic 4 bad.bmp\n", "bitmap pic 4 missing.bmp\n"}) {
        ASSERT_TRUE(fixture::writeFile(dir.file("list.txt"), line));
        ResourceList list;
        std::string error;
        ASSERT_TRUE(list.read(dir.file("list.txt"), error)) << error;
        TRResourceStore store;
        EXPECT_FALSE(list.fill(store, error)) << line;
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
}

TEST(ResourceList, CommandLineNeedsTwoArguments) {
    std::string err;
    const char* argv[] = {"velmar-rc", "only-one"};
    EXPECT_EQ(runResourceGenerator(2, argv, err), 2);
    EXPECT_NE(err.find("usage"), std::string::npos);
}

} // namespace
