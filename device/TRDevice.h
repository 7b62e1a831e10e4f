// One card's driver interface: the interface path, the control handle opened on its
// "\CONTROL" sub-path, and the device node that device-change broadcasts name it by. Both
// driver requests carry the whole mixer-state record.
#pragma once

#include "base/TRObject.h"
#include "base/TRString.h"
#include "device/DriverContract.h"
#include "device/MixerState.h"
#include "platform/win32.h"

class TRDevice : public TRObject {
public:
    // Copies both; opens nothing.
    TRDevice(const char* path, DWORD devnode);
    TRDevice(const TRDevice&) = delete;
    TRDevice& operator=(const TRDevice&) = delete;
    ~TRDevice() override;

    // An open device is not opened again. Returns whether the handle is open afterwards.
    bool open();
    void close();
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

    const TRString& path() const { return path_; }
    DWORD devnode() const { return devnode_; }

    // The record is zeroed first, then holds exactly what the driver answered. True only
    // when the request succeeded and the record describes something.
    bool readState(MixerState& state);
    // The driver answers in the same buffer; what it leaves there is what the caller shows.
    bool writeState(MixerState& state);

    // A record describes something when it has a group with channels, a sync source or the
    // input-monitor switch.
    static bool isValid(const MixerState& state);

private:
    bool request(DWORD code, MixerState& state);

    TRString path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD devnode_;
};
