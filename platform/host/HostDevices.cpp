/*
 * Keeps the virtual cards in the device table and tells the top-level windows as cards and volumes
 * come and go. plugCard() adds a slot and then broadcasts; unplugCard() may ask the windows first,
 * then marks the slot absent and broadcasts again. Slots are not erased on unplugging, so a
 * pointer from card() stays good until the reset. Broadcasts are sent synchronously, so window
 * procedures run inside these calls and may call back into them.
 */
#include "platform/host/HostDevices.h"

#include "device/DriverContract.h"
#include "platform/host/DeviceTable.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace host {

const GUID kCardInterfaceClass = driver::kCardInterface.as<GUID>();
const GUID kMediaSetupClass = {
    0x4D36E96C, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

bool sameGuid(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, since std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower() is defined only for unsigned char values and EOF, so a negative char
               // has to be converted before the call.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

CardSlot* DeviceTable::find(DWORD devnode) {
    // Finds unplugged cards too; a caller that needs a live one must also check present.
    for (auto& slot : cards)
        if (slot->devnode == devnode)
            return slot.get();
    return nullptr;
}

namespace {

// Root-enumerated, as a software-installed card appears: ROOT\VELMAR\<instance>, and the
// interface's symbolic link built from it the way Windows builds them, the class GUID in
// lower case.
std::string pathFor(unsigned instance) {
    const driver::InterfaceClass& c = driver::kCardInterface;
    char path[96];
    // The instance is padded to four digits: instance 7 gives root#velmar#0007# before the class
    // GUID in braces.
    std::snprintf(path, sizeof path,
                  "\\\\?\\root#velmar#%04u#{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                  instance, static_cast<unsigned>(c.data1), unsigned{c.data2}, unsigned{c.data3},
                  unsigned{c.data4[0]}, unsigned{c.data4[1]}, unsigned{c.data4[2]},
                  unsigned{c.data4[3]}, unsigned{c.data4[4]}, unsigned{c.data4[5]},
                  unsigned{c.data4[6]}, unsigned{c.data4[7]});
    return path;
}

bool devnodeInUse(DWORD devnode) {
    return deviceTable().find(devnode) != nullptr;
}

void broadcast(WPARAM event) {
    sendToTopLevelWindows(WM_DEVICECHANGE, event, 0);
}

// Sends one event with the structure that describes it; true when some window refused it.
bool broadcastRefused(WPARAM event, const void* info) {
    // All windows have been sent the event before the answers are searched, so a refusal by one
    // does not keep the others from hearing it.
    const std::vector<LRESULT> answers =
        sendToTopLevelWindows(WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(info));
    return std::find(answers.begin(), answers.end(), LRESULT(BROADCAST_QUERY_DENY)) !=
           answers.end();
}

// Sends one devnode event; true when some window refused it.
bool broadcast(WPARAM event, DWORD devnode) {
    // The structure lives on the stack for the length of the send. A window that needs it later
    // must copy it.
    DEV_BROADCAST_DEVNODE info{};
    info.dbcd_size = sizeof info;
    info.dbcd_devicetype = DBT_DEVTYP_DEVNODE;
    info.dbcd_devnode = devnode;
    return broadcastRefused(event, &info);
}

// Sends one volume event; true when some window refused it.
bool broadcastVolume(WPARAM event, DWORD unitMask) {
    DEV_BROADCAST_VOLUME info{};
    info.dbcv_size = sizeof info;
    info.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    info.dbcv_unitmask = unitMask;
    return broadcastRefused(event, &info);
}

bool devnodeEvents() {
    return deviceTable().broadcasts == DeviceBroadcasts::DevnodeEvents;
}

} // namespace

DeviceTable& deviceTable() {
    // A reset assigns a fresh table to the same object: references to the table stay valid, but
    // pointers to slots and cards do not.
    return resettableState<DeviceTable>();
}

void setDeviceBroadcasts(DeviceBroadcasts broadcasts) {
    deviceTable().broadcasts = broadcasts;
}

void setNextDevnode(DWORD devnode) {
    deviceTable().nextDevnode = devnode;
}

DWORD plugCard(const VirtualCard& card) {
    DeviceTable& table = deviceTable();
    // Numbers of unplugged cards count as taken, because their slots remain. With devnodes 1 and 2
    // used, setNextDevnode(1) makes the next card 3.
    while (devnodeInUse(table.nextDevnode))
        ++table.nextDevnode;
    DWORD devnode = table.nextDevnode++;
    // The slot holds its own copy of the card, so later changes to the caller's object do not
    // reach it; use card() with the returned devnode. The path is numbered by a separate counter,
    // which setNextDevnode() leaves alone.
    table.cards.push_back(
        std::make_unique<CardSlot>(CardSlot{devnode, pathFor(table.nextInstance++), true, card}));

    // The broadcasts go out once the card can be found, since a window may enumerate at once.
    if (devnodeEvents())
        broadcast(DBT_DEVICEARRIVAL, devnode);
    broadcast(DBT_DEVNODES_CHANGED);
    return devnode;
}

DWORD plugCard(CardPreset preset) {
    return plugCard(VirtualCard(preset));
}

bool unplugCard(DWORD devnode, Removal removal) {
    if (!isPlugged(devnode))
        return false;
    if (devnodeEvents() && removal == Removal::Polite) {
        if (broadcast(DBT_DEVICEQUERYREMOVE, devnode)) {
            broadcast(DBT_DEVICEQUERYREMOVEFAILED, devnode);
            return false;
        }
        broadcast(DBT_DEVICEREMOVEPENDING, devnode);
    }
    // A window may have unplugged it itself while it was being asked.
    CardSlot* slot = deviceTable().find(devnode);
    // The card is gone as the caller wanted, and the nested call has already sent the closing
    // broadcasts, so they are not repeated.
    if (!slot || !slot->present)
        return true;
    // Cleared before the broadcasts, so a window that asks for the plugged cards in reply no
    // longer sees this one.
    slot->present = false;

    if (devnodeEvents())
        broadcast(DBT_DEVICEREMOVECOMPLETE, devnode);
    broadcast(DBT_DEVNODES_CHANGED);
    return true;
}

bool removeVolume(DWORD unitMask, Removal removal) {
    // Volumes have no entry in the device table: the call consists of its broadcasts alone, and it
    // sends them whatever setDeviceBroadcasts() chose.
    if (removal == Removal::Polite && broadcastVolume(DBT_DEVICEQUERYREMOVE, unitMask)) {
        broadcastVolume(DBT_DEVICEQUERYREMOVEFAILED, unitMask);
        return false;
    }
    broadcastVolume(DBT_DEVICEREMOVECOMPLETE, unitMask);
    return true;
}

std::vector<DWORD> pluggedCards() {
    std::vector<DWORD> devnodes;
    for (auto& slot : deviceTable().cards)
        if (slot->present)
            devnodes.push_back(slot->devnode);
    return devnodes;
}

bool isPlugged(DWORD devnode) {
    CardSlot* slot = deviceTable().find(devnode);
    return slot && slot->present;
}

VirtualCard* card(DWORD devnode) {
    CardSlot* slot = deviceTable().find(devnode);
    return slot ? &slot->card : nullptr;
}

std::string interfacePath(DWORD devnode) {
    CardSlot* slot = deviceTable().find(devnode);
    return slot ? slot->path : std::string();
}

size_t openDeviceHandles() {
    return deviceTable().handles.size();
}

size_t openDeviceInfoSets() {
    return deviceTable().sets.size();
}

} // namespace host
