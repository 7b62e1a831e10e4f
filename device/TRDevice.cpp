/*
 * Opens the card's control handle and moves whole mixer-state records through it. open must
 * succeed before readState or writeState, which return false without a handle; both go through one
 * request and differ there only in the code they pass. The destructor closes the handle, and close
 * may be repeated because it resets the handle.
 */
#include "device/TRDevice.h"

#include "device/DriverContract.h"
#include "device/MixerRecord.h"

#include <cstring>

TRDevice::TRDevice(const char* path, DWORD devnode) : path_(path), devnode_(devnode) {}

TRDevice::~TRDevice() {
    close();
}

bool TRDevice::open() {
    if (isOpen())
        return true;
    TRString controlPath(path_);
    controlPath.append(driver::kControlSuffix);
    handle_ = CreateFileA(controlPath.text(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    return isOpen();
}

void TRDevice::close() {
    if (isOpen())
        CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

bool TRDevice::request(DWORD code, MixerState& state) {
    // The driver takes and gives the record in the output buffer, in both directions.
    DWORD returned = 0;
    return DeviceIoControl(handle_, code, nullptr, 0, &state, sizeof state, &returned, nullptr) !=
           FALSE;
}

bool TRDevice::readState(MixerState& state) {
    // Zeroing comes before the open check, so a closed device gives back a blank record rather
    // than the caller's old one.
    std::memset(&state, 0, sizeof state);
    if (!isOpen())
        return false;
    if (!request(driver::kReadStateCode, state))
        return false;
    return isValid(state);
}

bool TRDevice::writeState(MixerState& state) {
    if (!isOpen())
        return false;
    return request(driver::kWriteStateCode, state);
}

bool TRDevice::isValid(const MixerState& state) {
    return mixerrecord::describesSomething(state);
}
