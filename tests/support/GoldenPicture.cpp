/*
 * Compares a drawn picture with a stored PNG, or writes that PNG instead when an environment
 * variable asks for it.
 */
#include "GoldenPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

bool rewritingGoldens() {
    const char* update = std::getenv("VELMAR_UPDATE_GOLDEN");
    return update && std::strcmp(update, "1") == 0;
}

} // namespace

void expectGolden(const host::Picture& picture, const std::string& folder,
                  const std::string& name) {
    const std::string path = std::string(VELMAR_GOLDEN_ROOT) + "/" + folder + "/" + name + ".png";
    // The rewrite returns before any comparison, so such a run passes whenever the file can be
    // written, whatever the picture shows.
    if (rewritingGoldens()) {
        EXPECT_TRUE(host::writePng(picture, path)) << "could not write " << path;
        return;
    }
    const host::PictureComparison c = host::compareWithPng(path, picture, name);
    EXPECT_TRUE(c.same) << name << ": " << c.differing << " pixels differ from " << path << "; see "
                        << c.actualPath << " and " << c.differencePath;
}

} // namespace testsupport
