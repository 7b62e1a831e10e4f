// The state behind GDI handles, shared by the gdi32 sources and the accounting: one table of
// objects (pens, brushes, fonts, bitmaps, icons, device contexts) keyed by handle value,
// and the client surfaces of windows. Handles are never reused, so a stale one is
// recognised as invalid.
#pragma once

#include "platform/host/gdi32.h"
#include "platform/host/raster.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace host::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Icon, Dc };

enum class DcType { Window, Memory, Display };

// The 32-bit pixels of a window's client area or of a bitmap, stored top-down unless
// bottomUp (the memory layout of a DIB with a positive height).
struct Pixels {
    int width = 0;
    int height = 0;
    bool bottomUp = false;
    std::vector<uint32_t> data;

    raster::Surface surface();
};

struct Object {
    Kind kind = Kind::Pen;
    bool stock = false;
    int selections = 0; // device contexts it is selected into

    // Pens and brushes.
    COLORREF color = 0;
    bool invisible = false; // PS_NULL, NULL_BRUSH

    // Fonts.
    bool bold = false;
    bool underline = false;
    bool strikeout = false;
    int height = 0;
    std::string face;

    // Bitmaps and icons.
    Pixels pixels;
    bool dibSection = false;
    SIZE dimension{0, 0};
    HDC selectedInto = nullptr;
    // Icons loaded from the program's own module by LoadImageA: the resource they came from.
    UINT resource = 0;

    // Device contexts.
    DcType dcType = DcType::Memory;
    HWND window = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF backColor = 0xFFFFFF;
    int backMode = OPAQUE;
    int fillMode = ALTERNATE;
    POINT position{0, 0};
    bool fromPaint = false; // handed out by BeginPaint or GetDC: only EndPaint returns it
    bool clipped = false;
    std::vector<raster::Rect> clip;
};

// ---- the object table (gdi32_objects.cpp) ----

struct ObjectTable {
    std::unordered_map<uintptr_t, std::unique_ptr<Object>> objects;
    uintptr_t next = 0x10000;
    HGDIOBJ stock[DC_PEN + 1] = {};
    HGDIOBJ defaultBitmap = nullptr; // the 1 x 1 bitmap a new memory DC holds
};
ObjectTable& objectTable();

HGDIOBJ stockObject(int which);
HGDIOBJ defaultBitmap();
// Counts a selection into a device context, and takes it back.
void select(HGDIOBJ h);
void deselect(HGDIOBJ h);

// nullptr when the handle is unknown or of another kind.
Object* find(const void* handle, Kind kind);
Object* findAny(const void* handle);
void* add(Object object);
// Drops the object behind handle without any check; true when there was one.
bool destroy(const void* handle);

// ---- device contexts (gdi32_dc.cpp) ----

// A DC with the stock pen, brush and font selected (and the stock bitmap, for a memory DC).
HDC newDc(DcType type, HWND window);
// Takes back what the DC has selected and drops it.
void destroyDc(HDC h);

// The canvas a DC draws on: its surface cut by its clip; empty when it has none.
raster::Canvas canvasOf(const Object& dc);
raster::Canvas canvasOf(HDC dc);

// ---- window surfaces (gdi32_surface.cpp) ----

struct SurfaceTable {
    std::map<HWND, Pixels> windows;
    // Pixel memory of surfaces that went away or changed their width, kept for the next
    // surface that needs as much, as a window system keeps its video memory. Handed back to
    // the C library, half a megabyte would come back with a page fault every 4 KiB each time
    // a program opens its window. Kept over a reset, like the stock objects.
    std::vector<std::vector<uint32_t>> spare;
};
SurfaceTable& surfaces();

// The client surface of a window; nullptr before its first size.
Pixels* windowSurface(HWND hwnd);
// Every window's surface goes, its memory kept.
void resetSurfaces();

// 0x00BBGGRR to the surface's 0x00RRGGBB and back.
inline uint32_t toPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF toColorref(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// The first use of any GDI call registers the reset hook.
void ensureRegistered();

} // namespace host::gdi
