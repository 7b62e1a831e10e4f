// What the device-stack tests share: enumerating and talking to cards the way a Win32
// program does, and a top-level window that records the device-change broadcasts it gets.
#pragma once

#include "device/DriverContract.h"
#include "device/MixerState.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace devtest {

constexpr GUID kCardInterface = driver::kCardInterface.as<GUID>();
constexpr DWORD kEnumFlags = DIGCF_PRESENT | DIGCF_DEVICEINTERFACE;
constexpr DWORD kRecordSize = sizeof(MixerState);

struct FoundInterface {
    std::string path;
    DWORD devnode;
    DWORD flags;
};

// Every interface of a set, found with the two-step detail query.
std::vector<FoundInterface> interfacesOf(HDEVINFO set);
// A fresh set of the present cards, enumerated and destroyed again.
std::vector<FoundInterface> enumerateCards();

// The interface path of the card with that instance number ("0000"): its root device and
// the interface class in the lower-case braced form Windows writes into symbolic links.
std::string cardPath(const std::string& instance);

HANDLE openControl(const std::string& interfacePath);
bool readRecord(HANDLE handle, MixerState& record);
bool writeRecord(HANDLE handle, MixerState& record);

// One WM_DEVICECHANGE as a window saw it. devnode is -1 when lParam carried nothing; for a
// volume's structure it is the unit mask.
struct Broadcast {
    WPARAM event;
    LONG_PTR devnode;
    DWORD deviceType = DBT_DEVTYP_DEVNODE;
    bool operator==(const Broadcast& other) const {
        return event == other.event && devnode == other.devnode && deviceType == other.deviceType;
    }
};
std::string describe(const std::vector<Broadcast>& broadcasts);

// A hidden top-level window that records device changes. It answers query-remove with
// queryRemoveAnswer and calls onChange (when set) before recording, so a test can look at
// the device stack from inside a broadcast.
class BroadcastRecorder {
public:
    BroadcastRecorder();
    ~BroadcastRecorder();
    BroadcastRecorder(const BroadcastRecorder&) = delete;
    BroadcastRecorder& operator=(const BroadcastRecorder&) = delete;

    HWND window() const { return window_; }
    std::vector<Broadcast> received;
    LRESULT queryRemoveAnswer = TRUE;
    std::function<void(WPARAM event, const DEV_BROADCAST_HDR* info)> onChange;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_;
};

} // namespace devtest
