// Device information sets over the virtual cards. A set is a snapshot taken when it is
// made; its interfaces are identified by the Reserved field of SP_DEVICE_INTERFACE_DATA,
// which names the set and the position in it, so data from another set is refused.
#include "platform/host/DeviceTable.h"
#include "platform/win32.h"

#include <cstring>

using host::deviceTable;
using host::InterfaceEntry;

namespace {

// Information sets get their own range of values, so that a device handle passed where a
// set belongs, or the other way round, is recognised as invalid.
constexpr uintptr_t kSetBase = 0x5E70000;
constexpr uintptr_t kSetStep = 0x10;
constexpr DWORD kKnownFlags =
    DIGCF_DEFAULT | DIGCF_PRESENT | DIGCF_ALLCLASSES | DIGCF_PROFILE | DIGCF_DEVICEINTERFACE;

host::DeviceInfoSet* findSet(HDEVINFO handle) {
    auto& sets = deviceTable().sets;
    auto it = sets.find(reinterpret_cast<uintptr_t>(handle));
    return it == sets.end() ? nullptr : &it->second;
}

ULONG_PTR tokenFor(const host::DeviceInfoSet& set, size_t index) {
    return (set.id << 16) | (index + 1);
}

const InterfaceEntry* entryFor(const host::DeviceInfoSet& set, ULONG_PTR token) {
    size_t position = token & 0xFFFF;
    if ((token >> 16) != set.id || position == 0 || position > set.interfaces.size())
        return nullptr;
    return &set.interfaces[position - 1];
}

// An enumerator is either the bus name of our cards or one card's instance ID.
bool enumeratorMatches(PCSTR enumerator, const InterfaceEntry& entry) {
    if (!enumerator)
        return true;
    if (host::equalsIgnoringCase(enumerator, "ROOT"))
        return true;
    // The instance ID is the middle of the interface path: ROOT\VELMAR\0000.
    std::string id = entry.path.substr(4, entry.path.find("#{") - 4);
    for (char& c : id)
        if (c == '#')
            c = '\\';
    return host::equalsIgnoringCase(enumerator, id);
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

HDEVINFO WINAPI SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR Enumerator, HWND, DWORD Flags) {
    if (Flags & ~kKnownFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return INVALID_HANDLE_VALUE;
    }
    bool allClasses = (Flags & DIGCF_ALLCLASSES) != 0;
    if (!ClassGuid && !allClasses) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // With DIGCF_DEVICEINTERFACE the GUID names an interface class, without it a setup
    // class; either way the cards are the only devices of the desktop.
    const GUID& ours =
        (Flags & DIGCF_DEVICEINTERFACE) ? host::kCardInterfaceClass : host::kMediaSetupClass;
    bool classMatches = allClasses || host::sameGuid(*ClassGuid, ours);

    host::DeviceTable& table = deviceTable();
    host::DeviceInfoSet set;
    set.id = ++table.nextSet;
    // No interface of ours is the class default, so DIGCF_DEFAULT finds none.
    if (classMatches && !(Flags & DIGCF_DEFAULT)) {
        for (auto& slot : table.cards) {
            if ((Flags & DIGCF_PRESENT) && !slot->present)
                continue;
            InterfaceEntry entry{slot->devnode, slot->path, slot->present};
            if (enumeratorMatches(Enumerator, entry))
                set.interfaces.push_back(entry);
        }
    }
    uintptr_t handle = kSetBase + set.id * kSetStep;
    table.sets.emplace(handle, std::move(set));
    return reinterpret_cast<HDEVINFO>(handle);
}

BOOL WINAPI SetupDiEnumDeviceInterfaces(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                        const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                        PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData) {
    host::DeviceInfoSet* set = findSet(DeviceInfoSet);
    if (!set)
        return fail(ERROR_INVALID_HANDLE);
    if (!InterfaceClassGuid || !DeviceInterfaceData)
        return fail(ERROR_INVALID_PARAMETER);
    if (DeviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA))
        return fail(ERROR_INVALID_USER_BUFFER);
    if (DeviceInfoData && DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA))
        return fail(ERROR_INVALID_USER_BUFFER);
    if (!host::sameGuid(*InterfaceClassGuid, host::kCardInterfaceClass))
        return fail(ERROR_NO_MORE_ITEMS);

    // With a device given, the index counts only that device's interfaces.
    DWORD seen = 0;
    for (size_t i = 0; i < set->interfaces.size(); ++i) {
        const InterfaceEntry& entry = set->interfaces[i];
        if (DeviceInfoData && DeviceInfoData->DevInst != entry.devnode)
            continue;
        if (seen++ != MemberIndex)
            continue;
        DeviceInterfaceData->InterfaceClassGuid = host::kCardInterfaceClass;
        DeviceInterfaceData->Flags = entry.active ? SPINT_ACTIVE : 0;
        DeviceInterfaceData->Reserved = tokenFor(*set, i);
        return TRUE;
    }
    return fail(ERROR_NO_MORE_ITEMS);
}

BOOL WINAPI SetupDiGetDeviceInterfaceDetailA(
    HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
    PSP_DEVICE_INTERFACE_DETAIL_DATA_A DeviceInterfaceDetailData,
    DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize, PSP_DEVINFO_DATA DeviceInfoData) {
    constexpr DWORD kFixedPart = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);

    host::DeviceInfoSet* set = findSet(DeviceInfoSet);
    if (!set)
        return fail(ERROR_INVALID_HANDLE);
    if (!DeviceInterfaceData)
        return fail(ERROR_INVALID_PARAMETER);
    if (DeviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA))
        return fail(ERROR_INVALID_USER_BUFFER);
    const InterfaceEntry* entry = entryFor(*set, DeviceInterfaceData->Reserved);
    if (!entry)
        return fail(ERROR_INVALID_PARAMETER);
    if (!DeviceInterfaceDetailData && DeviceInterfaceDetailDataSize != 0)
        return fail(ERROR_INVALID_USER_BUFFER);
    // cbSize is the size of the fixed structure of this target, never the buffer's length:
    // 5 is right only for 32-bit code, 8 only for 64-bit code.
    if (DeviceInterfaceDetailData &&
        (DeviceInterfaceDetailDataSize < kFixedPart + 1 ||
         DeviceInterfaceDetailData->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)))
        return fail(ERROR_INVALID_USER_BUFFER);
    if (DeviceInfoData && DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA))
        return fail(ERROR_INVALID_USER_BUFFER);

    DWORD needed = kFixedPart + static_cast<DWORD>(entry->path.size()) + 1;
    if (RequiredSize)
        *RequiredSize = needed;
    if (!DeviceInterfaceDetailData || DeviceInterfaceDetailDataSize < needed)
        return fail(ERROR_INSUFFICIENT_BUFFER);

    std::memcpy(DeviceInterfaceDetailData->DevicePath, entry->path.c_str(), entry->path.size() + 1);
    if (DeviceInfoData) {
        DeviceInfoData->ClassGuid = host::kMediaSetupClass;
        DeviceInfoData->DevInst = entry->devnode;
        DeviceInfoData->Reserved = DeviceInterfaceData->Reserved;
    }
    return TRUE;
}

BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
    if (!deviceTable().sets.erase(reinterpret_cast<uintptr_t>(DeviceInfoSet)))
        return fail(ERROR_INVALID_HANDLE);
    return TRUE;
}
