#include "DeviceTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace devtest {

std::vector<FoundInterface> interfacesOf(HDEVINFO set) {
    std::vector<FoundInterface> found;
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &kCardInterface, index, &data);
         ++index) {
        DWORD size = 0;
        EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
        std::vector<unsigned char> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, &device));
        found.push_back({detail->DevicePath, device.DevInst, data.Flags});
    }
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
    return found;
}

std::vector<FoundInterface> enumerateCards() {
    HDEVINFO set = SetupDiGetClassDevsA(&kCardInterface, nullptr, nullptr, kEnumFlags);
    EXPECT_NE(set, INVALID_HANDLE_VALUE);
    std::vector<FoundInterface> found = interfacesOf(set);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    return found;
}

HANDLE openControl(const std::string& interfacePath) {
    std::string control = interfacePath + "\\CONTROL";
    return CreateFileA(control.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

bool readRecord(HANDLE handle, MixerState& record) {
    DWORD returned = 0;
    return DeviceIoControl(handle, driver::kReadStateCode, nullptr, 0, &record, kRecordSize,
                           &returned, nullptr) != FALSE;
}

bool writeRecord(HANDLE handle, MixerState& record) {
    DWORD returned = 0;
    return DeviceIoControl(handle, driver::kWriteStateCode, nullptr, 0, &record, kRecordSize,
                           &returned, nullptr) != FALSE;
}

std::string cardPath(const std::string& instance) {
    char guid[40];
    std::snprintf(guid, sizeof guid, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(kCardInterface.Data1), kCardInterface.Data2,
                  kCardInterface.Data3, kCardInterface.Data4[0], kCardInterface.Data4[1],
                  kCardInterface.Data4[2], kCardInterface.Data4[3], kCardInterface.Data4[4],
                  kCardInterface.Data4[5], kCardInterface.Data4[6], kCardInterface.Data4[7]);
    return "\\\\?\\root#velmar#" + instance + "#{" + guid + "}";
}

std::string describe(const std::vector<Broadcast>& broadcasts) {
    std::string text;
    for (const Broadcast& b : broadcasts) {
        char line[64];
        std::snprintf(line, sizeof line, "  {0x%04lx, %ld%s}\n",
                      static_cast<unsigned long>(b.event), static_cast<long>(b.devnode),
                      b.deviceType == DBT_DEVTYP_VOLUME ? ", volume" : "");
        text += line;
    }
    return text.empty() ? "  (none)\n" : text;
}

namespace {

const char kRecorderClass[] = "DeviceBroadcastRecorder";

void registerRecorderClass(WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kRecorderClass;
    if (!RegisterClassA(&windowClass) && GetLastError() != DWORD(ERROR_CLASS_ALREADY_EXISTS)) {
        std::fprintf(stderr, "cannot register the recorder class\n");
        std::abort();
    }
}

} // namespace

BroadcastRecorder::BroadcastRecorder() {
    registerRecorderClass(windowProc);
    window_ = CreateWindowExA(0, kRecorderClass, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window_, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

BroadcastRecorder::~BroadcastRecorder() {
    if (IsWindow(window_)) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK BroadcastRecorder::windowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    auto* recorder = reinterpret_cast<BroadcastRecorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!recorder || message != WM_DEVICECHANGE)
        return DefWindowProcA(window, message, wParam, lParam);

    const auto* info = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    if (recorder->onChange)
        recorder->onChange(wParam, info);
    Broadcast seen{wParam, -1};
    if (info && info->dbch_devicetype == DBT_DEVTYP_VOLUME) {
        EXPECT_EQ(info->dbch_size, sizeof(DEV_BROADCAST_VOLUME));
        EXPECT_EQ(info->dbch_reserved, 0u);
        const auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(info);
        EXPECT_EQ(volume->dbcv_flags, 0);
        seen.devnode = volume->dbcv_unitmask;
        seen.deviceType = DBT_DEVTYP_VOLUME;
    } else if (info) {
        EXPECT_EQ(info->dbch_size, sizeof(DEV_BROADCAST_DEVNODE));
        EXPECT_EQ(info->dbch_devicetype, DWORD(DBT_DEVTYP_DEVNODE));
        EXPECT_EQ(info->dbch_reserved, 0u);
        seen.devnode = reinterpret_cast<const DEV_BROADCAST_DEVNODE*>(info)->dbcd_devnode;
    }
    recorder->received.push_back(seen);
    if (wParam == DBT_DEVICEQUERYREMOVE)
        return recorder->queryRemoveAnswer;
    return TRUE;
}

} // namespace devtest
