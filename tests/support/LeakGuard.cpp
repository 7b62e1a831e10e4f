/*
 * Takes snapshots of the counts that the simulated desktop and the library report, and turns the
 * gap between two of them into lines of text. LeakGuard keeps the snapshot made by start;
 * expectNothingLeft takes a second one and compares the two, so start has to come first.
 */
#include "LeakGuard.h"

#include "base/TRObject.h"

#include <gtest/gtest.h>

namespace testsupport {

Holdings Holdings::now() {
    Holdings h;
    h.windows = host::liveWindowCount();
    h.gdi = host::gdiCounts();
    h.menus = host::liveMenus();
    h.trayIcons = host::trayIcons().size();
    h.deviceHandles = host::openDeviceHandles();
    h.deviceInfoSets = host::openDeviceInfoSets();
    h.objects = TRObject::liveObjects();
    return h;
}

std::vector<std::string> differences(const Holdings& now, const Holdings& expected) {
    std::vector<std::string> lines;
    // A count that fell is reported as well as one that rose: 1 pen now against 2 at set-up gives
    // "1 pens, expected 2".
    const auto compare = [&lines](long long have, long long want, const char* what) {
        if (have != want)
            lines.push_back(std::to_string(have) + " " + what + ", expected " +
                            std::to_string(want));
    };
    compare(now.windows, expected.windows, "windows");
    compare(now.gdi.pens, expected.gdi.pens, "pens");
    compare(now.gdi.brushes, expected.gdi.brushes, "brushes");
    compare(now.gdi.fonts, expected.gdi.fonts, "fonts");
    compare(now.gdi.bitmaps, expected.gdi.bitmaps, "bitmaps");
    compare(now.gdi.icons, expected.gdi.icons, "icons");
    compare(now.gdi.dcs, expected.gdi.dcs, "device contexts");
    compare(now.menus, expected.menus, "menus");
    compare(static_cast<long long>(now.trayIcons), static_cast<long long>(expected.trayIcons),
            "tray icons");
    compare(static_cast<long long>(now.deviceHandles),
            static_cast<long long>(expected.deviceHandles), "device handles");
    compare(static_cast<long long>(now.deviceInfoSets),
            static_cast<long long>(expected.deviceInfoSets), "device information sets");
    compare(now.objects, expected.objects,
            "library objects (widgets, list items, devices, resource entries, strings)");
    return lines;
}

void LeakGuard::expectNothingLeft() const {
    // ADD_FAILURE does not end the function, so one run reports every kind that differs, each as a
    // failure of its own.
    for (const std::string& line : differences(Holdings::now(), before_))
        ADD_FAILURE() << "left behind since set-up: " << line;
}

} // namespace testsupport
