// KERNEL32 as the program sees it on the simulated desktop: a virtual clock for Sleep,
// debug output that tests can read, the thread's last error, the module handle and the
// ANSI string helpers. Device I/O (CreateFileA and friends) lives in devio.h.
#pragma once

#include "platform/host/wintypes.h"

#define INFINITE 0xFFFFFFFFu

// System error codes (GetLastError). Spelled as the SDK spells them so that a second
// header guarding its own copies with #ifndef agrees with these.
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_GEN_FAILURE 31L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_WINDOW_OF_OTHER_THREAD 1408L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_INVALID_ICON_HANDLE 1414L
#define ERROR_INVALID_THREAD_ID 1444L

// The program's entry point; on Linux the host's main calls it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// Advances the virtual clock by milliseconds without waiting. While the thread's queue is
// empty it first gives the desktop's idle hook a step, as a real sleep would let the
// world move on.
VOID WINAPI Sleep(DWORD milliseconds);
// The virtual clock in milliseconds.
DWORD WINAPI GetTickCount();

VOID WINAPI OutputDebugStringA(LPCSTR text);

// The program's own module for a null name; no other module is loaded.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);

DWORD WINAPI GetLastError();
VOID WINAPI SetLastError(DWORD error);

DWORD WINAPI GetCurrentThreadId();
DWORD WINAPI GetCurrentProcessId();

// Copies at most maxLength - 1 characters and always terminates (for maxLength >= 1).
LPSTR WINAPI lstrcpynA(LPSTR destination, LPCSTR source, int maxLength);
int WINAPI lstrlenA(LPCSTR text);
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);
