// The proof that a test left nothing behind: what the simulated desktop and the library
// hold (windows, GDI objects of every kind, menus, tray icons, device handles and
// information sets, library objects) counted at set-up and compared at tear-down.
#pragma once

#include "platform/host/HostDesktop.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// What the desktop and the library hold that a program could leak.
struct Holdings {
    int windows = 0;
    host::GdiCounts gdi;
    int menus = 0;
    std::size_t trayIcons = 0;
    std::size_t deviceHandles = 0;
    std::size_t deviceInfoSets = 0;
    int32_t objects = 0; // TRObject::liveObjects()

    static Holdings now();
};

// One line for each count that differs: "3 windows, expected 2".
std::vector<std::string> differences(const Holdings& now, const Holdings& expected);

class LeakGuard {
public:
    // Counts what is held now: at set-up, on the fresh desktop.
    void start() { before_ = Holdings::now(); }
    // Fails the test for every count that differs from set-up: at tear-down, once the
    // fixture has let go of what it made.
    void expectNothingLeft() const;

private:
    Holdings before_;
};

} // namespace testsupport
