// Control handles to the virtual cards. A handle names the card it was opened on; once the
// card is unplugged the handle stays valid for CloseHandle but its requests fail, as a
// removed device's handles do on Windows.
#include "device/DriverContract.h"
#include "platform/host/DeviceTable.h"
#include "platform/win32.h"

#include <string_view>

using host::CardSlot;
using host::deviceTable;

namespace {

// Device handles are multiples of four, as kernel handles are, and never reused before a
// reset, so a handle closed twice is caught.
constexpr uintptr_t kHandleBase = 0xDE0000;
constexpr uintptr_t kHandleStep = 4;

constexpr std::string_view kControl = driver::kControlSuffix;

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

HANDLE failOpen(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// "\\?\" and "\\.\" both lead to the device namespace.
std::string_view withoutNamespacePrefix(std::string_view path, bool& hadPrefix) {
    hadPrefix = path.size() > 4 && path[0] == '\\' && path[1] == '\\' &&
                (path[2] == '?' || path[2] == '.') && path[3] == '\\';
    return hadPrefix ? path.substr(4) : path;
}

CardSlot* cardAt(std::string_view path) {
    if (path.size() <= kControl.size() ||
        !host::equalsIgnoringCase(path.substr(path.size() - kControl.size()), kControl))
        return nullptr;
    bool hadPrefix = false;
    std::string_view interfacePath =
        withoutNamespacePrefix(path.substr(0, path.size() - kControl.size()), hadPrefix);
    if (!hadPrefix)
        return nullptr;
    for (auto& slot : deviceTable().cards) {
        bool ignored = false;
        if (slot->present &&
            host::equalsIgnoringCase(withoutNamespacePrefix(slot->path, ignored), interfacePath))
            return slot.get();
    }
    return nullptr;
}

host::DeviceHandle* findHandle(HANDLE handle) {
    auto& handles = deviceTable().handles;
    auto it = handles.find(reinterpret_cast<uintptr_t>(handle));
    return it == handles.end() ? nullptr : &it->second;
}

DWORD errorFor(CardStatus status) {
    switch (status) {
    case CardStatus::Success:
        return 0;
    case CardStatus::InvalidFunction:
        return ERROR_INVALID_FUNCTION;
    case CardStatus::BufferTooSmall:
        return ERROR_INSUFFICIENT_BUFFER;
    case CardStatus::InvalidParameter:
        return ERROR_INVALID_PARAMETER;
    case CardStatus::DeviceFailure:
        return ERROR_GEN_FAILURE;
    }
    return ERROR_GEN_FAILURE;
}

} // namespace

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
    if (!lpFileName || dwCreationDisposition < CREATE_NEW ||
        dwCreationDisposition > TRUNCATE_EXISTING)
        return failOpen(ERROR_INVALID_PARAMETER);
    // Access and sharing are the driver's to judge, and the card's driver accepts any;
    // it ignores the disposition as device drivers do.
    CardSlot* slot = cardAt(lpFileName);
    if (!slot)
        return failOpen(ERROR_FILE_NOT_FOUND);
    if (!slot->card.open())
        return failOpen(ERROR_ACCESS_DENIED);

    host::DeviceTable& table = deviceTable();
    uintptr_t handle = kHandleBase + ++table.nextHandle * kHandleStep;
    table.handles[handle] = {slot->devnode, (dwFlagsAndAttributes & FILE_FLAG_OVERLAPPED) != 0};
    return reinterpret_cast<HANDLE>(handle);
}

BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer,
                            DWORD nInBufferSize, LPVOID lpOutBuffer, DWORD nOutBufferSize,
                            LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped) {
    host::DeviceHandle* handle = findHandle(hDevice);
    if (!handle)
        return fail(ERROR_INVALID_HANDLE);
    // Windows writes the count through the pointer whatever happens, and faults on a null
    // one; refusing the call shows the mistake without taking the test down.
    if (!lpOverlapped && !lpBytesReturned)
        return fail(ERROR_INVALID_PARAMETER);
    if (handle->overlapped && !lpOverlapped)
        return fail(ERROR_INVALID_PARAMETER);
    if (lpBytesReturned)
        *lpBytesReturned = 0;

    CardSlot* slot = deviceTable().find(handle->devnode);
    if (!slot || !slot->present)
        return fail(ERROR_DEV_NOT_EXIST);
    // Buffered requests copy through the caller's buffers; an absent one faults there.
    if ((!lpInBuffer && nInBufferSize) || (!lpOutBuffer && nOutBufferSize))
        return fail(ERROR_NOACCESS);

    uint32_t returned = 0;
    CardStatus status = slot->card.request(dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer,
                                           nOutBufferSize, &returned);
    if (lpBytesReturned)
        *lpBytesReturned = returned;
    if (status != CardStatus::Success)
        return fail(errorFor(status));
    // The request completes before the call returns, overlapped or not.
    if (lpOverlapped) {
        lpOverlapped->Internal = 0;
        lpOverlapped->InternalHigh = returned;
    }
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
    if (!deviceTable().handles.erase(reinterpret_cast<uintptr_t>(hObject)))
        return fail(ERROR_INVALID_HANDLE);
    return TRUE;
}
