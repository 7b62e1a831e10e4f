// The basic Win32 types with Windows' sizes. LONG and DWORD are 32 bits on every
// Windows target, so they are spelled with fixed-width types here rather than `long`,
// which is 64 bits on Linux; the pointer-sized types follow the pointer as on Win64.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// Defines the Win32 vocabulary that the windowing code is written in: integer and pointer types,
// handles, packing macros and small geometry structures. Message parameters are as wide as a
// pointer, so code can pass a structure's address through them, while the macros pack two 16-bit
// values into one number and take them apart again. The assertions at the end stop the build if a
// size drifts.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef BOOL* LPBOOL;
typedef LONG* LPLONG;

typedef void* HANDLE;
typedef HANDLE* PHANDLE;

// Distinct handle types, as the SDK's STRICT mode makes them, so that passing a
// brush where a pen belongs does not compile.
#define VELMAR_DECLARE_HANDLE(name)                                                                \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name

VELMAR_DECLARE_HANDLE(HWND);
VELMAR_DECLARE_HANDLE(HINSTANCE);
VELMAR_DECLARE_HANDLE(HMENU);
VELMAR_DECLARE_HANDLE(HICON);
VELMAR_DECLARE_HANDLE(HDC);
VELMAR_DECLARE_HANDLE(HPEN);
VELMAR_DECLARE_HANDLE(HBRUSH);
VELMAR_DECLARE_HANDLE(HFONT);
VELMAR_DECLARE_HANDLE(HBITMAP);
VELMAR_DECLARE_HANDLE(HRGN);
VELMAR_DECLARE_HANDLE(HMONITOR);
// An alias, not a new type, so the two mix freely, as HCURSOR and HICON do. HGDIOBJ is a plain
// void pointer: a pen or brush converts to it implicitly, but C++ needs a cast to go back.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE HGDIOBJ;

#define TRUE 1
#define FALSE 0
#ifndef NULL
#define NULL nullptr
#endif
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#define MAKEWORD(a, b)                                                                             \
    ((WORD)(((BYTE)((DWORD_PTR)(a)&0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b)&0xff))) << 8))
// The first argument is the low half: MAKELONG(5, 1) is 0x00010005. The result is signed, so a
// high half of 0x8000 or more makes it negative.
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)((DWORD_PTR)(a)&0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b)&0xffff))) << 16))
// The result is unsigned, so a packed coordinate of -1 reads as 65535 until it is cast to a signed
// 16-bit type.
#define LOWORD(l) ((WORD)((DWORD_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w)&0xff))
#define HIBYTE(w) ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xff))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// True when only the low 16 bits are in use. Null passes as well, so code that must tell null from
// a number tests for it separately.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
// Red is the lowest byte, so RGB(1, 2, 3) is 0x00030201 and the top byte stays 0.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef GUID* LPGUID;
typedef const GUID* LPCGUID;

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;
typedef POINT* PPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;
typedef SIZE* PSIZE;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef RECT* PRECT;
typedef const RECT* LPCRECT;

static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4, "Win32 fixed sizes");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*),
              "message parameters are pointer-sized");
// Four 4-byte fields make 16 for RECT, and 4 + 2 + 2 + 8 make 16 for GUID, so padding would fail
// the build.
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(GUID) == 16, "layouts");
