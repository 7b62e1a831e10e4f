// What the device tests share: a fresh simulated desktop for every test with proof at its
// end that no device handle, information set or window is left, and a listener that
// records what the manager looked like at every rebuild it asked for.
#pragma once

#include "device/TRDeviceManager.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "tests/support/LeakGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace devicetest {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    testsupport::LeakGuard leaks_;
};

// The manager's state as the panel would find it when told to rebuild.
struct Rebuild {
    std::optional<DWORD> current; // devnode of the current device
    std::vector<DWORD> listed;    // devnodes in list order

    bool operator==(const Rebuild& other) const {
        return current == other.current && listed == other.listed;
    }
};
void PrintTo(const Rebuild& rebuild, std::ostream* out);

constexpr std::optional<DWORD> kNoCurrent = std::nullopt;

std::vector<DWORD> listedDevnodes(const TRDeviceManager& manager);

class RebuildRecorder : public TRDeviceListener {
public:
    // Set before the manager can call: the manager is constructed with the recorder.
    const TRDeviceManager* manager = nullptr;
    std::vector<Rebuild> calls;
    // Runs after each recorded call, as a panel's own work would.
    std::function<void()> onRebuild;

    void rebuild() override;
    // Returns the calls so far and forgets them.
    std::vector<Rebuild> take();
};

// A manager with its recorder, as a panel holds one.
struct RecordedManager {
    RebuildRecorder recorder;
    TRDeviceManager manager{&recorder};

    RecordedManager() { recorder.manager = &manager; }
};

// A WM_DEVICECHANGE event with a devnode structure, the way the system sends it.
LRESULT sendDevnodeEvent(HWND window, WPARAM event, DWORD devnode);

} // namespace devicetest
