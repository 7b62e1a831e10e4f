// The table behind GDI handles: the stock objects, the pens, brushes and fonts a program
// makes, what each device context has selected, and the object calls of gdi32.
#include "platform/host/HostDesktop.h"
#include "platform/host/gdi32_internal.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace host::gdi {
namespace {

uintptr_t key(const void* h) {
    return reinterpret_cast<uintptr_t>(h);
}

// The stock flag set here is what later calls test: DeleteObject reports success without removing
// the object, resetGdi keeps it, and a bitmap carrying it may sit in several memory DCs at once.
HGDIOBJ makeStock(Object o) {
    o.stock = true;
    return add(std::move(o));
}

// Runs once, from stockObject. Win32 stock numbers that get no object here, such as 15 (the
// default palette), stay null in the array.
void createStockObjects() {
    ObjectTable& s = objectTable();
    auto brush = [](COLORREF c, bool invisible = false) {
        Object o;
        o.kind = Kind::Brush;
        o.color = c;
        o.invisible = invisible;
        return o;
    };
    auto pen = [](COLORREF c, bool invisible = false) {
        Object o;
        o.kind = Kind::Pen;
        o.color = c;
        o.invisible = invisible;
        return o;
    };
    auto font = [](bool bold, const char* face) {
        Object o;
        o.kind = Kind::Font;
        o.bold = bold;
        o.face = face;
        return o;
    };
    // This slot doubles as the sign that the whole set exists: stockObject tests it for null
    // before creating anything.
    s.stock[WHITE_BRUSH] = makeStock(brush(RGB(255, 255, 255)));
    s.stock[LTGRAY_BRUSH] = makeStock(brush(RGB(192, 192, 192)));
    s.stock[GRAY_BRUSH] = makeStock(brush(RGB(128, 128, 128)));
    s.stock[DKGRAY_BRUSH] = makeStock(brush(RGB(64, 64, 64)));
    s.stock[BLACK_BRUSH] = makeStock(brush(RGB(0, 0, 0)));
    s.stock[NULL_BRUSH] = makeStock(brush(0, true));
    s.stock[WHITE_PEN] = makeStock(pen(RGB(255, 255, 255)));
    s.stock[BLACK_PEN] = makeStock(pen(RGB(0, 0, 0)));
    s.stock[NULL_PEN] = makeStock(pen(0, true));
    // The classic desktop's System font is bold, its GUI font regular; both are drawn with
    // the one built-in face.
    s.stock[OEM_FIXED_FONT] = makeStock(font(false, "Terminal"));
    s.stock[ANSI_FIXED_FONT] = makeStock(font(false, "Courier"));
    s.stock[ANSI_VAR_FONT] = makeStock(font(false, "MS Sans Serif"));
    s.stock[SYSTEM_FONT] = makeStock(font(true, "System"));
    s.stock[DEVICE_DEFAULT_FONT] = makeStock(font(true, "System"));
    s.stock[SYSTEM_FIXED_FONT] = makeStock(font(false, "Fixedsys"));
    s.stock[DEFAULT_GUI_FONT] = makeStock(font(false, "MS Shell Dlg"));
    s.stock[DC_BRUSH] = makeStock(brush(RGB(255, 255, 255)));
    s.stock[DC_PEN] = makeStock(pen(RGB(0, 0, 0)));
    // The bitmap is kept outside the stock array, so GetStockObject cannot return it;
    // defaultBitmap is the way to it. Its one pixel matches the 1 x 1 size.
    Object bitmap;
    bitmap.kind = Kind::Bitmap;
    bitmap.pixels.width = 1;
    bitmap.pixels.height = 1;
    bitmap.pixels.data.assign(1, 0);
    s.defaultBitmap = makeStock(std::move(bitmap));
}

// Stock objects and the surfaces' kept memory outlive a reset; everything else goes.
void resetGdi() {
    // The handle counter is left alone, so a handle from before the reset cannot come to name an
    // object made after it.
    auto& objects = objectTable().objects;
    for (auto it = objects.begin(); it != objects.end();) {
        if (it->second->stock) {
            // The device contexts are erased without deselecting anything, so the counts they left
            // on stock objects are cleared by hand.
            it->second->selections = 0;
            it->second->selectedInto = nullptr;
            ++it;
        } else {
            // erase returns the following iterator; advancing the erased one would be undefined.
            it = objects.erase(it);
        }
    }
    resetSurfaces();
}

} // namespace

ObjectTable& objectTable() {
    static ObjectTable table;
    return table;
}

// Creation waits for the first request, whatever its number, and the range check comes after it.
// Since stock objects survive a reset, their handles stay the same for the whole run.
HGDIOBJ stockObject(int which) {
    ensureRegistered();
    ObjectTable& s = objectTable();
    if (!s.stock[WHITE_BRUSH])
        createStockObjects();
    if (which < 0 || which > DC_PEN)
        return nullptr;
    return s.stock[which];
}

HGDIOBJ defaultBitmap() {
    // Called only for its side effect: it makes sure the stock set, and with it the default
    // bitmap, exists.
    stockObject(WHITE_BRUSH);
    return objectTable().defaultBitmap;
}

// Only counts; recording which DC holds a bitmap is left to SelectObject. An unknown handle is
// ignored.
void select(HGDIOBJ h) {
    if (Object* o = findAny(h))
        ++o->selections;
}

// Undoes one select. When a bitmap's count falls from 1 to 0 its owner is cleared too, and another
// memory DC may then take it.
void deselect(HGDIOBJ h) {
    if (Object* o = findAny(h)) {
        if (o->selections > 0)
            --o->selections;
        if (o->kind == Kind::Bitmap && o->selections == 0)
            o->selectedInto = nullptr;
    }
}

void ensureRegistered() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        host::registerResetHook(&resetGdi);
    }
}

// A null handle simply is not found, because handles start at 0x10000. The pointer stays good
// while other objects are added, as each object has its own allocation, but not past destroy or a
// reset.
Object* findAny(const void* handle) {
    ObjectTable& s = objectTable();
    auto it = s.objects.find(key(handle));
    return it == s.objects.end() ? nullptr : it->second.get();
}

Object* find(const void* handle, Kind kind) {
    Object* o = findAny(handle);
    return o && o->kind == kind ? o : nullptr;
}

void* add(Object object) {
    ensureRegistered();
    ObjectTable& s = objectTable();
    // Handles run 0x10000, 0x10004, 0x10008 and so on; nothing lowers the counter.
    uintptr_t h = s.next;
    s.next += 4;
    s.objects.emplace(h, std::make_unique<Object>(std::move(object)));
    return reinterpret_cast<void*>(h);
}

bool destroy(const void* handle) {
    return objectTable().objects.erase(key(handle)) > 0;
}

} // namespace host::gdi

using namespace host::gdi;

HFONT WINAPI CreateFontA(int height, int, int, int, int weight, DWORD, DWORD underline,
                         DWORD strikeOut, DWORD, DWORD, DWORD, DWORD, DWORD, LPCSTR faceName) {
    // Whatever face is asked for, the host draws its one built-in face, grown for heights
    // above its own; the weight picks the regular or the bold cut, and italic is drawn
    // upright.
    Object o;
    o.kind = Kind::Font;
    o.height = height;
    // The weight shrinks to one flag: 600 and above is bold, 500 is not. GetObjectA can therefore
    // only answer 700 or 400.
    o.bold = weight >= FW_SEMIBOLD;
    o.underline = underline != 0;
    o.strikeout = strikeOut != 0;
    // Cut to 31 characters, so that the name and its terminator fit the 32 bytes of lfFaceName
    // when GetObjectA copies it back.
    o.face = faceName ? std::string(faceName).substr(0, LF_FACESIZE - 1) : std::string();
    return static_cast<HFONT>(add(std::move(o)));
}

HPEN WINAPI CreatePen(int style, int, COLORREF color) {
    // Every visible style is drawn as a solid cosmetic line one pixel wide.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    Object o;
    o.kind = Kind::Pen;
    // Keeps the three colour bytes, 0x00BBGGRR, and drops the top byte.
    o.color = color & 0xFFFFFF;
    o.invisible = style == PS_NULL;
    return static_cast<HPEN>(add(std::move(o)));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    Object o;
    o.kind = Kind::Brush;
    o.color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(add(std::move(o)));
}

HGDIOBJ WINAPI GetStockObject(int which) {
    return stockObject(which);
}

// The kind of h picks the DC's slot, and the old occupant is returned so the caller can put it
// back later. A null result means nothing changed.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    Object* dc = find(hdc, Kind::Dc);
    Object* o = findAny(h);
    if (!dc || !o)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
    case Kind::Pen:
        slot = &dc->pen;
        break;
    case Kind::Brush:
        slot = &dc->brush;
        break;
    case Kind::Font:
        slot = &dc->font;
        break;
    case Kind::Bitmap:
        // A bitmap goes only into a memory DC, and into one DC at a time.
        if (dc->dcType != DcType::Memory)
            return nullptr;
        // A stock bitmap is exempt because every new memory DC starts out with the same one.
        if (!o->stock && o->selectedInto && o->selectedInto != hdc)
            return nullptr;
        slot = &dc->bitmap;
        break;
    default:
        return nullptr;
    }
    HGDIOBJ previous = *slot;
    // Selecting what is already there leaves the counts as they are.
    if (previous == h)
        return previous;
    deselect(previous);
    *slot = h;
    select(h);
    // Must follow the deselect above, and is skipped for stock bitmaps, which have no single
    // owner.
    if (o->kind == Kind::Bitmap && !o->stock)
        o->selectedInto = hdc;
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ h) {
    Object* o = findAny(h);
    // Icons and DCs have their own destroyers; Windows refuses them here.
    if (!o || o->kind == Kind::Dc || o->kind == Kind::Icon)
        return FALSE;
    // Success is reported although the object stays.
    if (o->stock)
        return TRUE;
    // A DC still refers to the handle. The program has to select another object in its place
    // first, which brings the count back to 0.
    if (o->selections > 0)
        return FALSE;
    destroy(h);
    return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
    Object* o = findAny(h);
    if (!o)
        return 0;
    switch (o->kind) {
    case Kind::Pen:
        return OBJ_PEN;
    case Kind::Brush:
        return OBJ_BRUSH;
    case Kind::Font:
        return OBJ_FONT;
    case Kind::Bitmap:
        return OBJ_BITMAP;
    case Kind::Dc:
        return o->dcType == DcType::Memory ? OBJ_MEMDC : OBJ_DC;
    case Kind::Icon:
        return 0;
    }
    return 0;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->pen;
    case OBJ_BRUSH:
        return dc->brush;
    case OBJ_FONT:
        return dc->font;
    case OBJ_BITMAP:
        return dc->bitmap;
    default:
        return nullptr;
    }
}

// A null buffer asks for the size needed. Pens, brushes and bitmaps need room for the whole
// structure and otherwise give 0; a font may be copied in part.
int WINAPI GetObjectA(HANDLE h, int size, LPVOID buffer) {
    Object* o = findAny(h);
    if (!o)
        return 0;
    switch (o->kind) {
    case Kind::Bitmap: {
        if (!buffer)
            return int(sizeof(BITMAP));
        if (size < int(sizeof(BITMAP)))
            return 0;
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = o->pixels.width;
        bm.bmHeight = o->pixels.height;
        // Four bytes a pixel, so rows need no padding: a width of 3 gives 12.
        bm.bmWidthBytes = o->pixels.width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        // Points into the object's own pixels, so it is valid only as long as they are. Other
        // bitmaps keep their memory to themselves.
        bm.bmBits = o->dibSection ? o->pixels.data.data() : nullptr;
        std::memcpy(buffer, &bm, sizeof bm);
        return int(sizeof bm);
    }
    case Kind::Pen: {
        if (!buffer)
            return int(sizeof(LOGPEN));
        if (size < int(sizeof(LOGPEN)))
            return 0;
        LOGPEN lp{};
        // CreatePen stores no style beyond visibility, so a dashed pen reads back as solid.
        lp.lopnStyle = o->invisible ? PS_NULL : PS_SOLID;
        lp.lopnWidth.x = 1;
        lp.lopnColor = o->color;
        std::memcpy(buffer, &lp, sizeof lp);
        return int(sizeof lp);
    }
    case Kind::Brush: {
        if (!buffer)
            return int(sizeof(LOGBRUSH));
        if (size < int(sizeof(LOGBRUSH)))
            return 0;
        LOGBRUSH lb{};
        lb.lbStyle = o->invisible ? BS_NULL : BS_SOLID;
        lb.lbColor = o->color;
        std::memcpy(buffer, &lb, sizeof lb);
        return int(sizeof lb);
    }
    case Kind::Font: {
        if (!buffer)
            return int(sizeof(LOGFONTA));
        LOGFONTA lf{};
        lf.lfHeight = o->height;
        lf.lfWeight = o->bold ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = o->underline;
        lf.lfStrikeOut = o->strikeout;
        // The structure was zeroed, so copying at most 31 characters leaves a terminator.
        std::strncpy(lf.lfFaceName, o->face.c_str(), LF_FACESIZE - 1);
        // A size of 20 gets the first 20 bytes and returns 20; zero or less returns 0.
        int n = std::min(size, int(sizeof lf));
        if (n <= 0)
            return 0;
        std::memcpy(buffer, &lf, std::size_t(n));
        return n;
    }
    default:
        return 0;
    }
}
