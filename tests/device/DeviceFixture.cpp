/*
 * Gives the device tests a freshly reset simulated desktop with a leak check around each one, and
 * turns the manager's state into Rebuild values that can be compared and printed. The recorder
 * reads the manager from inside the rebuild callback, so an entry shows the state at that moment,
 * halfway through an operation if need be.
 */
#include "DeviceFixture.h"

namespace devicetest {

void DeviceTest::SetUp() {
    host::reset();
    leaks_.start();
}

void DeviceTest::TearDown() {
    // Checked before the reset, so that it sees what the test itself left behind.
    leaks_.expectNothingLeft();
    host::reset();
}

void PrintTo(const Rebuild& rebuild, std::ostream* out) {
    *out << "{current ";
    if (rebuild.current)
        *out << *rebuild.current;
    else
        *out << "none";
    *out << ", listed [";
    for (size_t i = 0; i < rebuild.listed.size(); ++i)
        *out << (i ? " " : "") << rebuild.listed[i];
    *out << "]}";
}

std::vector<DWORD> listedDevnodes(const TRDeviceManager& manager) {
    std::vector<DWORD> devnodes;
    for (int i = 0; i < manager.devices().count(); ++i)
        devnodes.push_back(manager.deviceAt(i)->devnode());
    return devnodes;
}

void RebuildRecorder::rebuild() {
    Rebuild call;
    if (manager) {
        if (TRDevice* current = manager->current())
            call.current = current->devnode();
        call.listed = listedDevnodes(*manager);
    }
    // Stored before onRebuild runs, so a callback that causes another rebuild adds its entry after
    // this one. With no manager set, the entry is still added, with no current device and an empty
    // list.
    calls.push_back(call);
    if (onRebuild)
        onRebuild();
}

std::vector<Rebuild> RebuildRecorder::take() {
    std::vector<Rebuild> taken;
    taken.swap(calls);
    return taken;
}

LRESULT sendDevnodeEvent(HWND window, WPARAM event, DWORD devnode) {
    DEV_BROADCAST_DEVNODE info{};
    info.dbcd_size = sizeof info;
    info.dbcd_devicetype = DBT_DEVTYP_DEVNODE;
    info.dbcd_devnode = devnode;
    // SendMessageA returns only after the window has handled the message, so the structure on the
    // stack lives long enough.
    return SendMessageA(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&info));
}

} // namespace devicetest
