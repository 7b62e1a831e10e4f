/*
 * Empties the picture folder of an earlier session's output, then writes one numbered PNG per step
 * and finally index.html. The page refers to pictures by bare file name, so both kinds of file go
 * into the same folder.
 */
#include "tools/session/SessionPictures.h"

#include "tools/session/DesktopPicture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

void SessionPictures::prepare() const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if ((name.rfind("step-", 0) == 0 && entry.path().extension() == ".png") ||
            name == "index.html")
            std::filesystem::remove(entry.path(), error);
    }
}

std::string SessionPictures::writeStep(int number, const host::ShownMenu* menu) const {
    char name[32];
    // Pads to two digits: step 7 gives "step-07.png", step 100 gives "step-100.png".
    std::snprintf(name, sizeof name, "step-%02d.png", number);
    return host::writePng(desktopPicture(menu), folder_ + "/" + name) ? name : "";
}

std::string SessionPictures::writePage(const SessionOutcome& outcome,
                                       const SessionSettings& settings) const {
    std::string page = folder_ + "/index.html";
    // The stream is a temporary, so the file is closed before the path is returned.
    std::ofstream(page) << sessionPage(outcome, settings);
    return page;
}
