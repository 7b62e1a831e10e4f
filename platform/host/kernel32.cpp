// KERNEL32 on the simulated desktop: a virtual clock that Sleep advances without waiting,
// debug output kept for tests, the last error and the program's one module.
#include "platform/host/kernel32.h"
#include "platform/host/user32_internal.h"

#include <cstring>
#include <strings.h>

namespace host::detail {

namespace {

// The initial values are also the reset state, since resetKernel assigns a fresh Kernel.
struct Kernel {
    DWORD clock = startTime;
    DWORD lastError = 0;
    std::string debugText;

    // Programs that subtract tick counts must not meet 0 at start-up.
    static constexpr DWORD startTime = 1000;
};

Kernel& kernel() {
    static Kernel k;
    return k;
}

} // namespace

DWORD now() {
    return kernel().clock;
}

void advanceClock(DWORD milliseconds) {
    // Unsigned, so it wraps: 0xFFFFFFFF plus 2 gives 1, and differences between tick counts still
    // come out right.
    kernel().clock += milliseconds;
}

void resetKernel() {
    kernel() = Kernel{};
}

const std::string& debugText() {
    return kernel().debugText;
}

void clearDebugText() {
    kernel().debugText.clear();
}

} // namespace host::detail

using namespace host::detail;

VOID WINAPI Sleep(DWORD milliseconds) {
    // The clock moves first, so whatever reads it during the queue check or the idle step sees the
    // time after the sleep.
    advanceClock(milliseconds);
    if (!messageWaiting())
        idle("Sleep", true);
    countWakeUp();
}

DWORD WINAPI GetTickCount() {
    return now();
}

VOID WINAPI OutputDebugStringA(LPCSTR text) {
    if (text)
        kernel().debugText += text;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    // The customary load address of a Win32 executable, used as a plain value; nothing here reads
    // through it.
    if (!moduleName)
        return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x00400000));
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD WINAPI GetLastError() {
    return kernel().lastError;
}

VOID WINAPI SetLastError(DWORD error) {
    kernel().lastError = error;
}

DWORD WINAPI GetCurrentThreadId() {
    return 0x0104;
}

DWORD WINAPI GetCurrentProcessId() {
    return 0x0100;
}

// With maxLength 4, "abcdef" becomes "abc" and a terminator. A null source gives an empty string;
// a null destination or a length below 1 writes nothing.
LPSTR WINAPI lstrcpynA(LPSTR destination, LPCSTR source, int maxLength) {
    if (!destination || maxLength <= 0)
        return destination;
    int i = 0;
    if (source)
        for (; i < maxLength - 1 && source[i]; ++i)
            destination[i] = source[i];
    destination[i] = '\0';
    return destination;
}

int WINAPI lstrlenA(LPCSTR text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
    int r = std::strcmp(a ? a : "", b ? b : "");
    // strcmp promises only a sign, so the result is narrowed to -1, 0 or 1. Null counts as an
    // empty string.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
    int r = strcasecmp(a ? a : "", b ? b : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
