// Device contexts: memory DCs on bitmaps, window DCs on client surfaces (handed out by
// BeginPaint and GetDC through the paint bridge), the display's DC, and their attributes.
#include "platform/host/gdi32_internal.h"
#include "platform/host/paint_bridge.h"

#include <strings.h>

namespace host::gdi {

HDC newDc(DcType type, HWND window) {
    Object dc;
    dc.kind = Kind::Dc;
    dc.dcType = type;
    dc.window = window;
    dc.pen = stockObject(BLACK_PEN);
    dc.brush = stockObject(WHITE_BRUSH);
    dc.font = stockObject(SYSTEM_FONT);
    dc.bitmap = type == DcType::Memory ? defaultBitmap() : nullptr;
    HDC h = static_cast<HDC>(add(std::move(dc)));
    Object* o = find(h, Kind::Dc);
    select(o->pen);
    select(o->brush);
    select(o->font);
    // Every memory DC starts on the one shared stock bitmap.
    select(o->bitmap);
    return h;
}

void destroyDc(HDC h) {
    Object* dc = find(h, Kind::Dc);
    if (!dc)
        return;
    deselect(dc->pen);
    deselect(dc->brush);
    deselect(dc->font);
    deselect(dc->bitmap);
    destroy(h);
}

raster::Canvas canvasOf(const Object& dc) {
    raster::Surface surface;
    if (dc.dcType == DcType::Window) {
        if (Pixels* pixels = windowSurface(dc.window))
            surface = pixels->surface();
    } else if (dc.dcType == DcType::Memory) {
        if (Object* bitmap = find(dc.bitmap, Kind::Bitmap))
            surface = bitmap->pixels.surface();
    }
    if (dc.clipped)
        return raster::Canvas(surface, dc.clip);
    return raster::Canvas(surface);
}

raster::Canvas canvasOf(HDC dc) {
    Object* o = find(dc, Kind::Dc);
    return o ? canvasOf(*o) : raster::Canvas();
}

} // namespace host::gdi

using namespace host::gdi;

namespace host::paint {

HDC beginPaint(HWND hwnd, const RECT* clip, int count) {
    ensureRegistered();
    // Without a window it is the screen's DC (GetDC(NULL)), which has nothing to draw on.
    HDC h = newDc(hwnd ? DcType::Window : DcType::Display, hwnd);
    Object* dc = find(h, Kind::Dc);
    dc->fromPaint = true;
    if (clip && count > 0) {
        dc->clipped = true;
        for (int i = 0; i < count; ++i)
            dc->clip.push_back({clip[i].left, clip[i].top, clip[i].right, clip[i].bottom});
    }
    return h;
}

void endPaint(HDC dc) {
    Object* o = find(dc, Kind::Dc);
    if (o && o->fromPaint)
        destroyDc(dc);
}

} // namespace host::paint

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc && !find(hdc, Kind::Dc))
        return nullptr;
    return newDc(DcType::Memory, nullptr);
}

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const DEVMODEA*) {
    // Only the display exists; it has no surface of its own to draw on.
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return nullptr;
    return newDc(DcType::Display, nullptr);
}

BOOL WINAPI DeleteDC(HDC hdc) {
    Object* dc = find(hdc, Kind::Dc);
    // Window DCs go back through EndPaint or ReleaseDC.
    if (!dc || dc->fromPaint)
        return FALSE;
    destroyDc(hdc);
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    if (!find(hdc, Kind::Dc))
        return 0;
    switch (index) {
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

BOOL WINAPI GdiFlush() {
    return TRUE;
}

// ---- attributes ----

namespace {

// Every attribute follows one rule: a handle that is not a DC, or a value the attribute
// does not take, gets the call's failure value; a set answers the value it replaces.
template <class T>
T exchangeAttribute(HDC hdc, T Object::*attribute, T value, T failure) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return failure;
    const T old = dc->*attribute;
    dc->*attribute = value;
    return old;
}

template <class T>
T readAttribute(HDC hdc, T Object::*attribute, T failure) {
    const Object* dc = find(hdc, Kind::Dc);
    return dc ? dc->*attribute : failure;
}

} // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    return exchangeAttribute(hdc, &Object::textColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    return readAttribute(hdc, &Object::textColor, CLR_INVALID);
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    return exchangeAttribute(hdc, &Object::backColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    return readAttribute(hdc, &Object::backColor, CLR_INVALID);
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    return exchangeAttribute(hdc, &Object::backMode, mode, 0);
}

int WINAPI GetBkMode(HDC hdc) {
    return readAttribute(hdc, &Object::backMode, 0);
}

int WINAPI SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return exchangeAttribute(hdc, &Object::fillMode, mode, 0);
}

int WINAPI GetPolyFillMode(HDC hdc) {
    return readAttribute(hdc, &Object::fillMode, 0);
}
