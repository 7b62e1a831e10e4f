#include "card/RecordFile.h"
#include "card/VirtualCard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string scratchFile(const char* name) {
    return ::testing::TempDir() + name;
}

TEST(RecordFile, KeepsEveryByteOfTheRecord) {
    const std::string path = scratchFile("largest.bin");
    const MixerState largest = presetState(CardPreset::Largest);
    ASSERT_TRUE(saveRecordFile(largest, path));
    const std::optional<MixerState> loaded = loadRecordFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(0, std::memcmp(&*loaded, &largest, sizeof largest));
    std::remove(path.c_str());
}

// A file that is not exactly one record is no record: a card started from it would show
// something other than what the file's author meant.
TEST(RecordFile, RefusesFilesOfAnyOtherSize) {
    const std::string path = scratchFile("odd.bin");
    for (size_t size : {size_t(0), size_t(1), sizeof(MixerState) - 1, sizeof(MixerState) + 1,
                        2 * sizeof(MixerState)}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, '\1');
        EXPECT_FALSE(loadRecordFile(path)) << size << " bytes";
    }
    std::remove(path.c_str());
    EXPECT_FALSE(loadRecordFile(path)) << "no file at all";
}

} // namespace
