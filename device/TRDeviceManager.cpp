#include "device/TRDeviceManager.h"

#include "device/DriverContract.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr char kWindowClass[] = "TRDeviceManager";

const GUID kCardInterfaceClass = driver::kCardInterface.as<GUID>();

constexpr DWORD kEnumerationFlags = DIGCF_PRESENT | DIGCF_DEVICEINTERFACE;

struct TracedEvent {
    WPARAM event;
    const char* text;
};

// Events that change nothing here but are worth seeing in a debugger.
constexpr TracedEvent kTracedEvents[] = {
    {DBT_QUERYCHANGECONFIG, "DBT_QUERYCHANGECONFIG\n"},
    {DBT_CONFIGCHANGED, "DBT_CONFIGCHANGED\n"},
    {DBT_CONFIGCHANGECANCELED, "DBT_CONFIGCHANGECANCELED\n"},
    {DBT_DEVICEQUERYREMOVEFAILED, "DBT_DEVICEQUERYREMOVEFAILED\n"},
    {DBT_DEVICEREMOVEPENDING, "DBT_DEVICEREMOVEPENDING\n"},
    {DBT_DEVICETYPESPECIFIC, "DBT_DEVICETYPESPECIFIC\n"},
    {DBT_USERDEFINED, "DBT_USERDEFINED\n"},
};

HDEVINFO presentInterfaces() {
    return SetupDiGetClassDevsA(&kCardInterfaceClass, nullptr, nullptr, kEnumerationFlags);
}

void destroy(HDEVINFO& set) {
    if (set != INVALID_HANDLE_VALUE)
        SetupDiDestroyDeviceInfoList(set);
    set = INVALID_HANDLE_VALUE;
}

// The devnode a broadcast names. Whoever sent it decides what lParam points to, so it is
// read only from a structure that says it is a devnode's and is long enough to hold one.
// Windows sends volume arrivals and removals to every top-level window; their drive mask
// sits where a devnode would, and removing drive E: must not drop a card whose devnode is 16.
bool broadcastDevnode(LPARAM info, DWORD& devnode) {
    if (!info)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(info);
    DWORD size = 0;
    std::memcpy(&size, bytes + offsetof(DEV_BROADCAST_HDR, dbch_size), sizeof size);
    if (size < sizeof(DEV_BROADCAST_DEVNODE))
        return false;
    DWORD type = 0;
    std::memcpy(&type, bytes + offsetof(DEV_BROADCAST_HDR, dbch_devicetype), sizeof type);
    if (type != DBT_DEVTYP_DEVNODE)
        return false;
    std::memcpy(&devnode, bytes + offsetof(DEV_BROADCAST_DEVNODE, dbcd_devnode), sizeof devnode);
    return true;
}

// The interface's path and devnode, or false when the setup API would not give them.
bool interfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& interfaceData, TRString& path,
                     DWORD& devnode) {
    constexpr DWORD kFixedPart = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    DWORD required = 0;
    SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, nullptr, 0, &required, nullptr);
    if (required < offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + 1)
        return false;

    // Whole words keep the structure aligned; the word beyond the size passed stays zero,
    // so the path is terminated whatever the call leaves in the buffer.
    DWORD size = required < kFixedPart ? kFixedPart : required;
    std::vector<DWORD> buffer(size / sizeof(DWORD) + 2, 0);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);

    SP_DEVINFO_DATA deviceData{};
    deviceData.cbSize = sizeof deviceData;
    if (!SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, detail, size, nullptr, &deviceData))
        return false;
    path.assign(detail->DevicePath);
    devnode = deviceData.DevInst;
    return true;
}

} // namespace

TRDeviceManager::TRDeviceManager(TRDeviceListener* panel) : panel_(panel) {
    HINSTANCE instance = GetModuleHandleA(nullptr);

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    // The class outlives the first manager, so every later one meets it registered already.
    if (!RegisterClassA(&windowClass)) {
        DWORD error = GetLastError();
        if (error != 0 && error != ERROR_CLASS_ALREADY_EXISTS)
            return;
    }

    // Top-level and never shown: device-change broadcasts go to top-level windows only, so
    // a message-only window would hear none of them.
    window_ =
        CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (window_)
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TRDeviceManager::~TRDeviceManager() {
    current_ = nullptr;
    devices_.removeAll();
    if (window_) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
}

void TRDeviceManager::update(DWORD filter, bool removeMissing) {
    TRPtrArray found;
    TRString path;

    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof interfaceData;

    // A fresh set for every index: a card plugged while the loop runs is found in the same
    // pass. No set is held while the panel rebuilds.
    HDEVINFO set = presentInterfaces();
    for (DWORD index = 0;
         set != INVALID_HANDLE_VALUE &&
         SetupDiEnumDeviceInterfaces(set, nullptr, &kCardInterfaceClass, index, &interfaceData);
         ++index, set = presentInterfaces()) {
        DWORD devnode = 0;
        bool detailed = interfaceDetail(set, interfaceData, path, devnode);
        destroy(set);
        if (!detailed)
            continue;
        if (filter != 0 && devnode != filter)
            continue;

        if (admit(path.text(), devnode, found))
            tellPanel();
        if (filter != 0)
            break;
    }
    destroy(set);

    if (removeMissing) {
        // Each removal rebuilds the panel, which may change the list; start over each time.
        for (int i = 0; i < devices_.count();) {
            TRDevice* device = deviceAt(i);
            if (found.contains(device)) {
                ++i;
                continue;
            }
            removeDevice(device);
            i = 0;
        }
    }
    selectDefault();
}

bool TRDeviceManager::admit(const char* path, DWORD devnode, TRPtrArray& found) {
    if (TRDevice* listed = findByDevnode(devnode)) {
        found.add(listed);
        return false;
    }
    auto* device = new TRDevice(path, devnode);
    device->retain();
    bool listed = device->open() && devices_.add(device);
    if (listed)
        found.add(device);
    // A device that did not open is tried again at the next enumeration.
    device->release();
    return listed;
}

TRDevice* TRDeviceManager::deviceAt(int index) const {
    return static_cast<TRDevice*>(devices_.at(index));
}

TRDevice* TRDeviceManager::findByDevnode(DWORD devnode) const {
    for (int i = 0; i < devices_.count(); ++i) {
        TRDevice* device = deviceAt(i);
        if (device->devnode() == devnode)
            return device;
    }
    return nullptr;
}

void TRDeviceManager::removeDevice(TRDevice* device) {
    if (device && devices_.contains(device)) {
        // The list's reference may be the last; the device must outlive its closing.
        device->retain();
        devices_.remove(device);
        if (device == current_)
            current_ = nullptr;
        device->close();
        tellPanel();
        device->release();
    }
    selectDefault();
}

void TRDeviceManager::removeByDevnode(DWORD devnode) {
    removeDevice(findByDevnode(devnode));
}

bool TRDeviceManager::allowQueryRemove(DWORD devnode) const {
    TRDevice* device = findByDevnode(devnode);
    return !(device && device->isOpen());
}

void TRDeviceManager::setCurrent(TRDevice* device) {
    if (device == current_)
        return;
    if (current_)
        current_->close();
    current_ = device;
    tellPanel();
}

void TRDeviceManager::selectDefault() {
    if (!current_)
        setCurrent(deviceAt(0));
}

void TRDeviceManager::tellPanel() {
    if (panel_)
        panel_->rebuild();
}

bool TRDeviceManager::onDeviceChange(WPARAM event, LPARAM info, LRESULT& answer) {
    DWORD devnode = 0;
    switch (event) {
    case DBT_DEVNODES_CHANGED:
        update(0, true);
        break;
    case DBT_DEVICEARRIVAL:
        update(0, false);
        break;
    case DBT_DEVICEQUERYREMOVE:
        if (broadcastDevnode(info, devnode) && !allowQueryRemove(devnode)) {
            answer = BROADCAST_QUERY_DENY;
            return true;
        }
        break;
    case DBT_DEVICEREMOVECOMPLETE:
        if (broadcastDevnode(info, devnode))
            removeByDevnode(devnode);
        break;
    default:
        for (const TracedEvent& traced : kTracedEvents)
            if (traced.event == event)
                OutputDebugStringA(traced.text);
        break;
    }
    return false;
}

LRESULT CALLBACK TRDeviceManager::windowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    auto* manager = reinterpret_cast<TRDeviceManager*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (manager && message == WM_DEVICECHANGE) {
        LRESULT answer = 0;
        if (manager->onDeviceChange(wParam, lParam, answer))
            return answer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
