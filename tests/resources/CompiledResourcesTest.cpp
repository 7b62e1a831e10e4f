// The program's own resources: what the application gets from mrc_buildResources, and the
// guarantee that resources/generated/ is exactly what the generator makes of the assets.
#include "base/TRByteBuffer.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"

#include "BmpFile.h"
#include "StreamFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using fixture::TempDir;

const std::string kSource = VELMAR_SOURCE_DIR;
const std::string kAssets = kSource + "/resources/assets";
const std::string kGenerated = kSource + "/resources/generated";

fixture::Image headerAsset() {
    fixture::Image image;
    EXPECT_TRUE(fixture::readBmp24(fixture::readFile(kAssets + "/header.bmp"), image));
    return image;
}

TEST(CompiledResources, HoldTheTitleTheCloseCaptionAndTheHeader) {
    TRByteBuffer text;
    mrc_buildResources(text);
    TRResourceStore store;
    ASSERT_TRUE(store.load(text));

    EXPECT_STREQ(store.getString(IDS_PANEL_TITLE), "Velmar Control Panel");
    EXPECT_STREQ(store.getString(IDS_CLOSE), "Close");
    EXPECT_EQ(IDS_PANEL_TITLE, 1);
    EXPECT_EQ(IDS_CLOSE, 3);
    EXPECT_EQ(IDB_HEADER, 72);

    TRBitmap* header = store.findBitmap(IDB_HEADER);
    ASSERT_NE(header, nullptr);
    EXPECT_STREQ(header->name().text(), "IDB_HEADER");
    ASSERT_EQ(header->width(), 422);
    ASSERT_EQ(header->height(), 41);
    // The header's drawings at 125, 150 and 200 per cent follow it, at the sizes the panel's
    // painter asks for there.
    const struct {
        uint32_t id;
        const char* name;
        int width;
        int height;
    } scaled[] = {{73, "IDB_HEADER_125", 528, 52},
                  {74, "IDB_HEADER_150", 633, 61},
                  {75, "IDB_HEADER_200", 844, 82}};
    for (const auto& c : scaled) {
        const TRBitmap* drawing = store.findBitmap(c.id);
        ASSERT_NE(drawing, nullptr) << c.name;
        EXPECT_STREQ(drawing->name().text(), c.name);
        EXPECT_EQ(drawing->width(), c.width) << c.name;
        EXPECT_EQ(drawing->height(), c.height) << c.name;
        EXPECT_EQ(store.bitmapForSize(header, c.width, c.height), drawing) << c.name;
    }
    EXPECT_EQ(store.nextId(), 76u);

    // Pixel for pixel the asset: rows bottom-up, blue, green, red, unused.
    const fixture::Image asset = headerAsset();
    ASSERT_EQ(asset.width, 422);
    ASSERT_EQ(asset.height, 41);
    long differing = 0;
    for (int y = 0; y < 41; ++y) {
        const unsigned char* row = header->pixels() + size_t{4} * 422 * (40 - y);
        for (int x = 0; x < 422; ++x) {
            const unsigned char* p = row + 4 * x;
            const uint32_t rgb = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
            differing += rgb != asset.at(x, y) || p[3] != 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(CompiledResources, HeaderUsesThePanelBackground) {
    // The header sits on the dialog's palette colour 0; its body must be that grey so no
    // seam shows around the picture.
    const fixture::Image asset = headerAsset();
    ASSERT_EQ(asset.width, 422);
    const uint32_t grey = 0xC0C0C0;
    EXPECT_EQ(asset.at(4, 4), grey);
    EXPECT_EQ(asset.at(asset.width - 5, asset.height - 5), grey);
}

// The names of the regular files in a folder, and the ones whose bytes differ between two.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        // The folder's formatter setting is the project's, not the generator's.
        if (entry.is_regular_file() && entry.path().filename() != ".clang-format")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> differingFiles(const std::string& a, const std::string& b) {
    std::vector<std::string> differing;
    std::vector<std::string> names = filesIn(a);
    for (const std::string& n : filesIn(b))
        if (std::find(names.begin(), names.end(), n) == names.end())
            names.push_back(n);
    for (const std::string& n : names)
        if (!fs::exists(a + "/" + n) || !fs::exists(b + "/" + n) ||
            fixture::readFile(a + "/" + n) != fixture::readFile(b + "/" + n))
            differing.push_back(n);
    return differing;
}

int generate(const std::string& list, const std::string& base) {
    const std::string command =
        "\"" + std::string(VELMAR_RC_PATH) + "\" \"" + list + "\" \"" + base + "\"";
    return std::system(command.c_str());
}

TEST(CompiledResources, GeneratedSourcesAreExactlyWhatTheAssetsGive) {
    TempDir dir;
    ASSERT_EQ(generate(kAssets + "/resources.txt", dir.file("VelmarResources")), 0);
    EXPECT_EQ(differingFiles(dir.path(), kGenerated), std::vector<std::string>{})
        << "resources/generated/ is out of date: run the regenerate-resources target and "
           "commit the result";
}

TEST(CompiledResources, ChangedAssetWithoutRegeneratingIsNoticed) {
    TempDir dir;
    const std::string assets = dir.file("assets");
    const std::string out = dir.file("out");
    fs::create_directories(assets);
    fs::create_directories(out);
    fs::copy_file(kAssets + "/resources.txt", assets + "/resources.txt");
    for (const char* scale : {"125", "150", "200"}) {
        const std::string name = std::string("/header_") + scale + ".bmp";
        fs::copy_file(kAssets + name, assets + name);
    }
    std::string bmp = fixture::readFile(kAssets + "/header.bmp");
    bmp[bmp.size() / 2] ^= 0x01; // one colour channel of one pixel
    ASSERT_TRUE(fixture::writeFile(assets + "/header.bmp", bmp));

    ASSERT_EQ(generate(assets + "/resources.txt", out + "/VelmarResources"), 0);
    const std::vector<std::string> differing = differingFiles(out, kGenerated);
    EXPECT_NE(std::find(differing.begin(), differing.end(), "VelmarResources.xrc"),
              differing.end());
    EXPECT_NE(std::find(differing.begin(), differing.end(), "VelmarResources.cpp"),
              differing.end());
}

TEST(CompiledResources, GeneratorReportsABadList) {
    TempDir dir;
    ASSERT_TRUE(fixture::writeFile(dir.file("list.txt"), "string IDS_X one \"x\"\n"));
    EXPECT_NE(generate(dir.file("list.txt"), dir.file("Out")), 0);
    EXPECT_FALSE(fs::exists(dir.file("Out.h")));
    EXPECT_NE(generate(dir.file("missing.txt"), dir.file("Out")), 0);
}

} // namespace
