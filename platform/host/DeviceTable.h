// The state behind the simulated device stack: the cards plugged since the last reset, the
// device information sets and the open control handles. Shared by the setup API, the device
// I/O calls and HostDevices; nothing outside platform/host/ includes it.
#pragma once

#include "card/VirtualCard.h"
#include "platform/host/HostDevices.h"
#include "platform/host/wintypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct CardSlot {
    DWORD devnode;
    std::string path; // the interface path, as the setup API reports it
    bool present;
    VirtualCard card;
};

// A device information set holds what was there when it was made, as on Windows: a card
// unplugged later stays listed in it (and no longer opens).
struct InterfaceEntry {
    DWORD devnode;
    std::string path;
    bool active;
};

struct DeviceInfoSet {
    uintptr_t id;
    std::vector<InterfaceEntry> interfaces;
};

struct DeviceHandle {
    DWORD devnode;
    bool overlapped;
};

struct DeviceTable {
    // Slots live until reset so that pointers to their cards stay valid across plugs.
    std::vector<std::unique_ptr<CardSlot>> cards;
    std::map<uintptr_t, DeviceInfoSet> sets;
    std::map<uintptr_t, DeviceHandle> handles;
    uintptr_t nextSet = 0;
    uintptr_t nextHandle = 0;
    DWORD nextDevnode = 1;
    unsigned nextInstance = 0;
    DeviceBroadcasts broadcasts = DeviceBroadcasts::DevnodesChanged;

    CardSlot* find(DWORD devnode);
};

// The one table; the first call registers its reset with the desktop.
DeviceTable& deviceTable();

bool sameGuid(const GUID& a, const GUID& b);
// Object names compare as Windows compares them: without regard to case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

extern const GUID kCardInterfaceClass;
extern const GUID kMediaSetupClass; // the setup class of sound devices

} // namespace host
