#include "resources/TRResourceStore.h"

#include "StreamFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using fixture::Bytes;
using fixture::readFile;
using fixture::TempDir;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One generated source file, taken apart.
struct SourceFile {
    std::string text;
    std::vector<std::string> writes; // the characters of each cBuffer.write line
    bool lengthsMatch = true;        // every write line's count equals its characters
};

SourceFile sourceFile(const std::string& path) {
    SourceFile f;
    f.text = readFile(path);
    const std::string head = "cBuffer.write(\"";
    for (const std::string& line : linesOf(f.text)) {
        const size_t comma = line.rfind("\",");
        if (line.rfind(head, 0) != 0 || comma == std::string::npos || comma < head.size() ||
            line.size() < comma + 4 || line.compare(line.size() - 2, 2, ");") != 0)
            continue;
        const std::string characters = line.substr(head.size(), comma - head.size());
        const std::string count = line.substr(comma + 2, line.size() - 2 - (comma + 2));
        f.writes.push_back(characters);
        f.lengthsMatch = f.lengthsMatch && count == std::to_string(characters.size());
    }
    return f;
}

std::string sourcePath(const std::string& base, int k) {
    return k == 0 ? base + ".cpp" : base + "_" + std::to_string(k) + ".cpp";
}

TEST(ResourceGenerator, EmptyStoreWritesTwoEmptySections) {
    TempDir dir;
    const std::string base = dir.file("Empty");
    TRResourceStore store;
    ASSERT_TRUE(store.save(base.c_str()));

    EXPECT_EQ(readFile(base + ".h"), "////////////////////////////////\n"
                                     "// Velmar Card Resource Header//\n"
                                     "////////////////////////////////\n"
                                     "class TRByteBuffer;\n"
                                     "extern void mrc_buildResources(TRByteBuffer &cBuffer);\n"
                                     "\n"
                                     "\n"
                                     "// String resources\n"
                                     "// END of String resources\n"
                                     "\n"
                                     "\n"
                                     "// Bitmap resources\n"
                                     "// END of Bitmap resources\n"
                                     "\n"
                                     "////////////////////////////////\n"
                                     "// END of Resource Header     //\n"
                                     "////////////////////////////////\n");

    const std::string text = readFile(base + ".xrc");
    const Bytes stream = fixture::streamOf(Bytes(text.begin(), text.end()));
    ASSERT_GE(stream.size(), 8u);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 8), Bytes(8, 0));

    const SourceFile source = sourceFile(base + ".cpp");
    ASSERT_EQ(source.writes.size(), 1u);
    EXPECT_EQ(source.writes[0], text);
    EXPECT_FALSE(std::filesystem::exists(sourcePath(base, 1)));
}

TEST(ResourceGenerator, SourceFileLayout) {
    TempDir dir;
    const std::string base = dir.file("Layout");
    TRResourceStore store;
    ASSERT_TRUE(store.save(base.c_str()));
    const std::string text = readFile(base + ".xrc");
    EXPECT_EQ(readFile(base + ".cpp"), "////////////////////////////////\n"
                                       "// Velmar Card Resource File 0\n"
                                       "////////////////////////////////\n"
                                       "#include \"base/TRByteBuffer.h\"\n"
                                       "void mrc_buildResources(TRByteBuffer &cBuffer){\n"
                                       "cBuffer.write(\"" +
                                           text + "\"," + std::to_string(text.size()) +
                                           ");\n"
                                           "}\n"
                                           "////////////////////////////////\n"
                                           "// END of Resource File       //\n"
                                           "////////////////////////////////\n");
}

TEST(ResourceGenerator, DefinesArePaddedToFortyAndNineColumns) {
    TempDir dir;
    const std::string base = dir.file("Defines");
    TRResourceStore store;
    store.addString("title")->setText("Velmar Control Panel");
    store.setNextId(72);
    store.addBitmap("header");
    store.setNextId(3);
    store.addString("close")->setText("Close");
    ASSERT_TRUE(store.save(base.c_str()));

    const std::vector<std::string> lines = linesOf(readFile(base + ".h"));
    // Name padded to 40 columns, a space, the id right-aligned in 9.
    const auto define = [](const std::string& name, const std::string& id) {
        return "#define " + name + std::string(40 - name.size(), ' ') + " " +
               std::string(9 - id.size(), ' ') + id;
    };
    const std::vector<std::string> defines = {
        define("IDS_TITLE", "1"),
        define("IDS_CLOSE", "3"),
        define("IDB_HEADER", "72"),
    };
    EXPECT_EQ(defines[0], "#define IDS_TITLE                                        1");
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind("#define", 0) == 0)
            found.push_back(line);
    EXPECT_EQ(found, defines);
    // Strings come first, each section in id order, inside its own banner.
    const auto at = [&](const std::string& s) {
        return std::find(lines.begin(), lines.end(), s) - lines.begin();
    };
    EXPECT_LT(at("// String resources"), at(defines[0]));
    EXPECT_LT(at(defines[1]), at("// END of String resources"));
    EXPECT_LT(at("// Bitmap resources"), at(defines[2]));
    EXPECT_LT(at(defines[2]), at("// END of Bitmap resources"));
}

TEST(ResourceGenerator, NameLongerThanItsColumnIsNotCut) {
    TempDir dir;
    const std::string base = dir.file("Long");
    TRResourceStore store;
    const std::string name(45, 'N');
    store.addString(name.c_str());
    ASSERT_TRUE(store.save(base.c_str()));
    EXPECT_NE(readFile(base + ".h").find("#define IDS_" + name + "         1\n"),
              std::string::npos);
}

TEST(ResourceGenerator, SavedTextLoadsBackTheSameStore) {
    TempDir dir;
    const std::string base = dir.file("RoundTrip");
    TRResourceStore original;
    original.addString("title")->setText("Velmar Control Panel");
    original.setNextId(3);
    original.addString("close")->setText("Close");
    original.addString("empty");
    original.setNextId(72);
    TRBitmap* header = original.addBitmap("header image");
    Bytes pixels(4 * 7 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    Bytes payload;
    fixture::appendUInt32(payload, 7);
    fixture::appendUInt32(payload, 3);
    payload.insert(payload.end(), pixels.begin(), pixels.end());
    TRByteBuffer payloadBuffer = fixture::bufferOf(payload);
    header->readPayload(payloadBuffer);
    original.addBitmap("blank");
    ASSERT_TRUE(original.save(base.c_str()));

    TRByteBuffer text = fixture::bufferOf(readFile(base + ".xrc"));
    TRResourceStore loaded;
    ASSERT_TRUE(loaded.load(text));
    ASSERT_EQ(loaded.strings().count(), original.strings().count());
    for (int i = 0; i < original.strings().count(); ++i) {
        auto* a = static_cast<TRStringResource*>(original.strings().at(i));
        auto* b = static_cast<TRStringResource*>(loaded.strings().at(i));
        EXPECT_EQ(a->id(), b->id());
        EXPECT_STREQ(a->name().text(), b->name().text());
        EXPECT_STREQ(a->text().text(), b->text().text());
    }
    ASSERT_EQ(loaded.bitmaps().count(), original.bitmaps().count());
    for (int i = 0; i < original.bitmaps().count(); ++i) {
        auto* a = static_cast<TRBitmap*>(original.bitmaps().at(i));
        auto* b = static_cast<TRBitmap*>(loaded.bitmaps().at(i));
        EXPECT_EQ(a->id(), b->id());
        EXPECT_STREQ(a->name().text(), b->name().text());
        ASSERT_EQ(a->width(), b->width());
        ASSERT_EQ(a->height(), b->height());
        const size_t n = size_t{4} * a->width() * a->height();
        EXPECT_EQ(Bytes(a->pixels(), a->pixels() + n), Bytes(b->pixels(), b->pixels() + n));
    }
    EXPECT_EQ(loaded.nextId(), 74u);

    // The sources hold the same text as the text file.
    std::string fromSources;
    for (const std::string& line : sourceFile(base + ".cpp").writes)
        fromSources += line;
    EXPECT_EQ(fromSources, readFile(base + ".xrc"));
}

TEST(ResourceGenerator, SaveIntoAMissingFolderFails) {
    TempDir dir;
    TRResourceStore store;
    EXPECT_FALSE(store.save(dir.file("no/such/folder/Base").c_str()));
}

TEST(ResourceGenerator, WriteSectionWithoutHeaderWritesOnlyTheSection) {
    TRResourceStore store;
    store.addString("a")->setText("x");
    TRByteBuffer stream;
    store.writeSection(stream, store.strings(), "String resources", nullptr);
    EXPECT_EQ(fixture::written(stream), fixture::section({fixture::stringEntry("IDS_A", 1, "x")}));
}

struct SplitCase {
    const char* what;
    size_t characters;
    std::vector<size_t> fileLines; // lines of text in each source file, in chain order
};

// The text is cut into lines of 78; past 10000 lines it is spread over files of 5000 lines
// that chain, until 10000 or fewer are left for the last file.
TEST(ResourceGenerator, TextIsSplitIntoLinesAndChainedFiles) {
    const SplitCase cases[] = {
        {"one short line", 5, {1}},
        {"a line and a rest", 100, {2}},
        {"exactly one line", 78, {1}},
        {"the most one file takes", 9999 * 78 + 77, {10000}},
        // The line count is reckoned as length / 78 + 1, one too many for a text that
        // ends on a full line, so this one already chains.
        {"ten thousand full lines", 10000 * 78, {5000, 5000}},
        {"one character more", 10000 * 78 + 1, {5000, 5001}},
        {"three files", 15001 * 78, {5000, 5000, 5001}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string base = dir.file("Split");
        std::string text(c.characters, 'A');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = TRByteBuffer::textSymbol(static_cast<uint32_t>(i * 7 % 64));
        TRByteBuffer buffer = fixture::bufferOf(text);
        ASSERT_TRUE(TRResourceStore::writeSourceFiles(buffer, base.c_str()));

        std::string joined;
        const size_t files = c.fileLines.size();
        for (size_t k = 0; k < files; ++k) {
            SCOPED_TRACE("file " + std::to_string(k));
            const SourceFile f = sourceFile(sourcePath(base, static_cast<int>(k)));
            EXPECT_EQ(f.writes.size(), c.fileLines[k]);
            EXPECT_TRUE(f.lengthsMatch);
            for (size_t i = 0; i < f.writes.size(); ++i) {
                const bool last = k + 1 == files && i + 1 == f.writes.size();
                if (!last) {
                    EXPECT_EQ(f.writes[i].size(), 78u) << "line " << i;
                }
                joined += f.writes[i];
            }
            const bool chains = k + 1 < files;
            const std::string function =
                k == 0
                    ? "void mrc_buildResources(TRByteBuffer &cBuffer){\n"
                    : "void mrc_buildResources_" + std::to_string(k) + "(TRByteBuffer &cBuffer){\n";
            EXPECT_NE(f.text.find(function), std::string::npos);
            EXPECT_NE(f.text.find("// Velmar Card Resource File " + std::to_string(k) + "\n"),
                      std::string::npos);
            const std::string next = std::to_string(k + 1);
            EXPECT_EQ(f.text.find("extern void mrc_buildResources_" + next +
                                  "(TRByteBuffer &cBuffer);\n\n") != std::string::npos,
                      chains);
            EXPECT_EQ(f.text.find("   mrc_buildResources_" + next + "(cBuffer);\n}\n") !=
                          std::string::npos,
                      chains);
        }
        EXPECT_EQ(joined, text);
        EXPECT_FALSE(std::filesystem::exists(sourcePath(base, static_cast<int>(files))));
    }
}

} // namespace
