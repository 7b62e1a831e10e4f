// GDI objects, device contexts and the client surfaces of windows.
#include "platform/host/HostDesktop.h"
#include "platform/host/HostGdi.h"
#include "platform/host/gdi32_internal.h"
#include "platform/host/paint_bridge.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <unordered_map>

namespace host::gdi {
namespace {

// Keeps GDI objects and window pixel surfaces in one shared table and serves the Win32 calls that
// create, select, query and delete them. Handles are keys into the object table, so each entry
// point looks its handle up first and answers with a failure value when nothing matches. A DC
// holds handles, not pixels: canvasOf turns it into something to draw on at the moment of drawing.
// Selecting raises a count on the chosen object, and DeleteObject refuses while that count is
// above zero. Window surfaces live apart from the objects, so they outlast the DCs opened on them.
struct State {
    // Objects sit behind unique_ptr so that an Object* from find stays valid when a later add
    // makes the table rehash.
    std::unordered_map<uintptr_t, std::unique_ptr<Object>> objects;
    std::map<HWND, Pixels> surfaces;
    // Pixel memory of surfaces that went away or changed their width, kept for the next
    // surface that needs as much, as a window system keeps its video memory. Handed back to
    // the C library, half a megabyte would come back with a page fault every 4 KiB each time
    // a program opens its window. Kept over a reset, like the stock objects.
    std::vector<std::vector<uint32_t>> spare;
    // The next handle value. It goes up by 4 for each object and is not rewound by resetGdi, so a
    // handle held from before a reset does not name a newer object. Starting above zero also keeps
    // a null handle from ever matching.
    uintptr_t next = 0x10000;
    // Indexed directly by the GetStockObject number. DC_PEN is 19, which gives 20 slots; 9 and 15
    // are never filled and stay null.
    HGDIOBJ stock[DC_PEN + 1] = {};
    HGDIOBJ defaultBitmap = nullptr; // the 1 x 1 bitmap a new memory DC holds
};

// Built on first use, so it is ready even for a call made while other globals are still being
// constructed.
State& state() {
    static State s;
    return s;
}

uintptr_t key(const void* h) {
    return reinterpret_cast<uintptr_t>(h);
}

void resetGdi();

// The stock flag is what exempts an object elsewhere: resetGdi keeps it, DeleteObject reports
// success without removing it, and gdiCounts leaves it out.
HGDIOBJ makeStock(Object o) {
    o.stock = true;
    return add(std::move(o));
}

// Runs once, from stockObject. The stock objects survive resetGdi, so their handles stay the same
// for the life of the process.
void createStockObjects() {
    State& s = state();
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
    s.stock[WHITE_BRUSH] = makeStock(brush(RGB(255, 255, 255)));
    s.stock[LTGRAY_BRUSH] = makeStock(brush(RGB(192, 192, 192)));
    s.stock[GRAY_BRUSH] = makeStock(brush(RGB(128, 128, 128)));
    s.stock[DKGRAY_BRUSH] = makeStock(brush(RGB(64, 64, 64)));
    s.stock[BLACK_BRUSH] = makeStock(brush(RGB(0, 0, 0)));
    // Invisible is the flag that matters here; the colour 0 is only a filler. GetObjectA reports
    // such a brush as BS_NULL, and the null pen below as PS_NULL.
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
    Object bitmap;
    bitmap.kind = Kind::Bitmap;
    bitmap.pixels.width = 1;
    bitmap.pixels.height = 1;
    bitmap.pixels.data.assign(1, 0);
    s.defaultBitmap = makeStock(std::move(bitmap));
}

// Creates the whole set on the first request, whichever number is asked for. Slot 0, WHITE_BRUSH,
// is the first to be filled and so doubles as the mark that the set exists. The range check comes
// before the array is indexed, since the number arrives straight from the program.
HGDIOBJ stockObject(int which) {
    ensureRegistered();
    State& s = state();
    if (!s.stock[WHITE_BRUSH])
        createStockObjects();
    if (which < 0 || which > DC_PEN)
        return nullptr;
    return s.stock[which];
}

// The stockObject call is made only for its side effect of creating the stock set; its result is
// not needed.
HGDIOBJ defaultBitmap() {
    stockObject(WHITE_BRUSH);
    return state().defaultBitmap;
}

// Counts one more DC holding the object. A null or unknown handle is ignored, which lets newDc
// pass the null bitmap of a window or display DC.
void select(HGDIOBJ h) {
    if (Object* o = findAny(h))
        ++o->selections;
}

// Undoes one select. When a bitmap's last selection goes, its owner is cleared too; otherwise
// SelectObject would go on refusing it to every other memory DC.
void deselect(HGDIOBJ h) {
    if (Object* o = findAny(h)) {
        if (o->selections > 0)
            --o->selections;
        if (o->kind == Kind::Bitmap && o->selections == 0)
            o->selectedInto = nullptr;
    }
}

// Builds a DC with the usual Windows defaults: black pen, white brush and System font. Only a
// memory DC gets a bitmap; the other types carry null there.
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
    // The local was moved into the table, so the selections are counted through the stored copy.
    Object* o = find(h, Kind::Dc);
    select(o->pen);
    select(o->brush);
    select(o->font);
    // Every memory DC starts on the one shared stock bitmap.
    select(o->bitmap);
    return h;
}

// The four deselects must come before the erase: they read handles out of the DC, and without them
// the program's pens, brushes, fonts and bitmaps would stay counted as selected and could never be
// deleted.
void destroyDc(HDC h) {
    Object* dc = find(h, Kind::Dc);
    if (!dc)
        return;
    deselect(dc->pen);
    deselect(dc->brush);
    deselect(dc->font);
    deselect(dc->bitmap);
    state().objects.erase(key(h));
}

// The most the desktop keeps: a window's surface and the one it had before its last
// change of width.
constexpr std::size_t kSpareSurfaces = 2;
// Smaller blocks cost the C library little to find again.
constexpr std::size_t kSmallestKept = 64 * 1024 / sizeof(uint32_t);

// A block of n black pixels, for a large one from the kept ones when one is large enough.
std::vector<uint32_t> takePixels(std::size_t n) {
    // Best fit: the smallest kept block that is large enough wins, leaving larger ones for larger
    // surfaces. With blocks of 20000 and 50000 pixels kept, a request for 18000 takes the first
    // and one for 30000 the second. Requests under 16384 pixels (64 KiB) skip the search.
    std::vector<std::vector<uint32_t>>& spare = state().spare;
    auto best = spare.end();
    if (n >= kSmallestKept)
        for (auto it = spare.begin(); it != spare.end(); ++it)
            if (it->capacity() >= n && (best == spare.end() || it->capacity() < best->capacity()))
                best = it;
    std::vector<uint32_t> pixels;
    if (best != spare.end()) {
        pixels.swap(*best);
        spare.erase(best);
    }
    // A kept block still holds the old picture, so every pixel is overwritten with 0. As the
    // capacity suffices, assign reuses the memory without allocating.
    pixels.assign(n, 0);
    return pixels;
}

// Takes over a block that is no longer shown. Small ones are simply freed when their owner goes.
// The new block joins the list before the smallest is dropped, so it may be the one to go: with
// 20000 and 50000 kept, a block of 30000 pushes out the 20000, while one of 17000 is itself
// dropped.
void keepPixels(std::vector<uint32_t>&& pixels) {
    if (pixels.capacity() < kSmallestKept)
        return;
    std::vector<std::vector<uint32_t>>& spare = state().spare;
    spare.push_back(std::move(pixels));
    if (spare.size() > kSpareSurfaces)
        spare.erase(std::min_element(spare.begin(), spare.end(), [](const auto& a, const auto& b) {
            return a.capacity() < b.capacity();
        }));
}

// Changes the size and keeps the picture in its top-left corner; whatever is newly uncovered is
// black.
void resizePixels(Pixels& p, int width, int height) {
    // A negative size would become a huge count once converted to size_t, so it is treated as
    // empty.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == p.width) {
        // The rows keep their places: only the new ones at the bottom need filling, and the
        // memory can stay where it is.
        p.data.resize(std::size_t(width) * height, 0);
        p.height = height;
        return;
    }
    // A change of width moves the start of each row, so the rows are copied into a second block.
    // From 4 x 3 to 6 x 2, two rows of four pixels are copied, and row 1 moves from index 4 to
    // index 6. The old block is handed to keepPixels only afterwards, because the copy reads from
    // it.
    std::vector<uint32_t> data = takePixels(std::size_t(width) * height);
    const int rows = std::min(height, p.height);
    const int columns = std::min(width, p.width);
    for (int y = 0; y < rows; ++y)
        std::copy_n(p.data.begin() + std::ptrdiff_t(y) * p.width, columns,
                    data.begin() + std::ptrdiff_t(y) * width);
    p.width = width;
    p.height = height;
    p.data.swap(data);
    keepPixels(std::move(data));
}

// Returns GDI to its starting state when the desktop is reset. Every DC goes with the other
// non-stock objects, so no selection can remain and the counts of the stock objects are set to
// zero directly instead of through deselect.
void resetGdi() {
    State& s = state();
    for (auto it = s.objects.begin(); it != s.objects.end();) {
        if (it->second->stock) {
            it->second->selections = 0;
            it->second->selectedInto = nullptr;
            ++it;
        } else {
            // erase returns the next entry, so the loop advances here without touching the
            // iterator that was just removed.
            it = s.objects.erase(it);
        }
    }
    for (auto& [hwnd, pixels] : s.surfaces)
        keepPixels(std::move(pixels.data));
    s.surfaces.clear();
}

} // namespace

// Describes the pixels so that row 0 is the top one, however they are stored. The stride counts
// pixels, not bytes. A bottom-up picture of 4 x 3 starts at index 8 with stride -4, so its rows
// begin at 8, 4 and 0. The early return for empty data also keeps height - 1 from being worked out
// for a height of 0.
raster::Surface Pixels::surface() {
    raster::Surface s;
    if (data.empty())
        return s;
    s.width = width;
    s.height = height;
    if (bottomUp) {
        s.pixels = data.data() + std::size_t(height - 1) * width;
        s.stride = -std::ptrdiff_t(width);
    } else {
        s.pixels = data.data();
        s.stride = width;
    }
    return s;
}

// Hooks resetGdi into the desktop's reset once per process. Both add and the surface functions
// call it, so the hook is in place before there is anything to clear.
void ensureRegistered() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        host::registerResetHook(&resetGdi);
    }
}

Object* findAny(const void* handle) {
    State& s = state();
    auto it = s.objects.find(key(handle));
    return it == s.objects.end() ? nullptr : it->second.get();
}

// The kind check is what stops a pen handle from being used as a DC: a handle of the wrong kind
// gives null, just like an unknown one.
Object* find(const void* handle, Kind kind) {
    Object* o = findAny(handle);
    return o && o->kind == kind ? o : nullptr;
}

// Takes the object over and returns its new handle. The table owns it from here until destroy,
// DeleteObject, destroyDc or a reset removes it.
void* add(Object object) {
    ensureRegistered();
    State& s = state();
    uintptr_t h = s.next;
    s.next += 4;
    s.objects.emplace(h, std::make_unique<Object>(std::move(object)));
    return reinterpret_cast<void*>(h);
}

bool destroy(const void* handle) {
    return state().objects.erase(key(handle)) > 0;
}

// Looks the surface up anew on each call, because resizing a window can move its pixels. Fetch a
// fresh canvas for each drawing rather than keeping one across a resize. A display DC, a window
// without a surface and a DC whose bitmap is gone all end with an empty surface.
raster::Canvas canvasOf(const Object& dc) {
    raster::Surface surface;
    if (dc.dcType == DcType::Window) {
        auto it = state().surfaces.find(dc.window);
        if (it != state().surfaces.end())
            surface = it->second.surface();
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

// The pointer leads into the map and holds until the window is destroyed or the desktop is reset;
// the pixel data behind it can still move on a resize.
Pixels* windowSurface(HWND hwnd) {
    auto it = state().surfaces.find(hwnd);
    return it == state().surfaces.end() ? nullptr : &it->second;
}

} // namespace host::gdi

using namespace host::gdi;

namespace host::paint {

// Indexing the map creates the entry, so the first call for a window also makes its surface.
void resizeSurface(HWND hwnd, int width, int height) {
    ensureRegistered();
    resizePixels(state().surfaces[hwnd], width, height);
}

// Drops the surface first, keeping its memory for the next window, then closes the DCs still open
// on the window.
void windowDestroyed(HWND hwnd) {
    State& s = state();
    if (auto it = s.surfaces.find(hwnd); it != s.surfaces.end()) {
        keepPixels(std::move(it->second.data));
        s.surfaces.erase(it);
    }
    // The handles are gathered first because destroyDc erases from the very table this loop walks.
    std::vector<HDC> open;
    for (auto& [h, o] : s.objects)
        if (o->kind == Kind::Dc && o->dcType == DcType::Window && o->window == hwnd)
            open.push_back(reinterpret_cast<HDC>(h));
    for (HDC dc : open)
        destroyDc(dc);
}

// Opens a DC that only endPaint may close; fromPaint makes DeleteDC refuse it. With no rectangles,
// or a count of 0, the DC is left unclipped and covers the whole surface, rather than being
// clipped to nothing.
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

// A DC from CreateCompatibleDC or CreateDCA is left alone, and a second call for the same DC finds
// nothing and does no harm.
void endPaint(HDC dc) {
    Object* o = find(dc, Kind::Dc);
    if (o && o->fromPaint)
        destroyDc(dc);
}

} // namespace host::paint

// ---- objects ----

HFONT WINAPI CreateFontA(int height, int, int, int, int weight, DWORD, DWORD underline,
                         DWORD strikeOut, DWORD, DWORD, DWORD, DWORD, DWORD, LPCSTR faceName) {
    // Whatever face is asked for, the host draws its one built-in face, grown for heights
    // above its own; the weight picks the regular or the bold cut, and italic is drawn
    // upright.
    Object o;
    o.kind = Kind::Font;
    o.height = height;
    // The cut is a yes or no: 500 gives the regular face, 600 the bold one. GetObjectA can
    // therefore only report 400 or 700, so a font made with 600 reads back as 700.
    o.bold = weight >= FW_SEMIBOLD;
    o.underline = underline != 0;
    o.strikeout = strikeOut != 0;
    // Cut to 31 characters, which leaves room for the terminator in the 32 bytes of lfFaceName.
    o.face = faceName ? std::string(faceName).substr(0, LF_FACESIZE - 1) : std::string();
    return static_cast<HFONT>(add(std::move(o)));
}

HPEN WINAPI CreatePen(int style, int, COLORREF color) {
    // Every visible style is drawn as a solid cosmetic line one pixel wide.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    Object o;
    o.kind = Kind::Pen;
    // Only the low 24 bits are colour; 0x020000FF is stored as 0x0000FF.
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

// Puts an object into the slot its kind calls for and returns the one it displaces, so that the
// program can put that back later. Failure returns null before anything has changed.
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
        // The shared 1 x 1 stock bitmap is exempt, since every new memory DC holds it at once.
        if (!o->stock && o->selectedInto && o->selectedInto != hdc)
            return nullptr;
        slot = &dc->bitmap;
        break;
    default:
        return nullptr;
    }
    HGDIOBJ previous = *slot;
    // Selecting what is already there must leave the counts alone.
    if (previous == h)
        return previous;
    // The old object is released before the new one is counted. For a bitmap this also clears its
    // owner, freeing it for another DC.
    deselect(previous);
    *slot = h;
    select(h);
    if (o->kind == Kind::Bitmap && !o->stock)
        o->selectedInto = hdc;
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ h) {
    Object* o = findAny(h);
    // Icons and DCs have their own destroyers; Windows refuses them here.
    if (!o || o->kind == Kind::Dc || o->kind == Kind::Icon)
        return FALSE;
    // Success without doing anything: programs commonly delete stock objects along with their own,
    // and the handle must go on working.
    if (o->stock)
        return TRUE;
    // Still held by some DC. The program has to select something else there, or delete the DC,
    // before this call succeeds.
    if (o->selections > 0)
        return FALSE;
    state().objects.erase(key(h));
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
        // Window and display DCs both count as OBJ_DC; only a memory DC is told apart.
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

// With a null buffer the answer is the size needed. Bitmaps, pens and brushes demand room for the
// whole record and give 0 otherwise, while a font record may be cut short.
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
        // Pixels are always 4 bytes, so rows need no padding: a bitmap 10 pixels wide has 40 bytes
        // a row.
        bm.bmWidthBytes = o->pixels.width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        // Only a DIB section shows its memory to the program. The address belongs to the bitmap
        // and is dead once the bitmap is deleted.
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
        // The record starts zeroed and at most 31 bytes are copied, so the name always ends in a
        // zero.
        std::strncpy(lf.lfFaceName, o->face.c_str(), LF_FACESIZE - 1);
        // Copies as much as the caller has room for. A size of 28 yields every field before the
        // face name; a size of 0 or less yields nothing.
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

// ---- device contexts ----

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // A null DC is accepted and stands for the screen, but a handle that is not a live DC is
    // refused. Nothing is copied from the given DC: the new one starts with the defaults of newDc.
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
        // At 96 dots per inch a 12-point font works out at 12 * 96 / 72 = 16 pixels.
        return 96;
    default:
        return 0;
    }
}

BOOL WINAPI GdiFlush() {
    return TRUE;
}

// ---- attributes ----

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->textColor;
    // Dropping the high byte also means the stored colour can never equal CLR_INVALID, so that
    // value remains a clear sign of failure.
    dc->textColor = color & 0xFFFFFF;
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    Object* dc = find(hdc, Kind::Dc);
    return dc ? dc->textColor : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    Object* dc = find(hdc, Kind::Dc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->backColor;
    dc->backColor = color & 0xFFFFFF;
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    Object* dc = find(hdc, Kind::Dc);
    return dc ? dc->backColor : CLR_INVALID;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    Object* dc = find(hdc, Kind::Dc);
    // Neither valid mode is 0, so a result of 0 can only mean a bad DC or a bad mode, and the old
    // mode is then kept.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    int old = dc->backMode;
    dc->backMode = mode;
    return old;
}

int WINAPI GetBkMode(HDC hdc) {
    Object* dc = find(hdc, Kind::Dc);
    return dc ? dc->backMode : 0;
}

int WINAPI SetPolyFillMode(HDC hdc, int mode) {
    Object* dc = find(hdc, Kind::Dc);
    // The same rule as SetBkMode: an unknown mode changes nothing and gives 0.
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    int old = dc->fillMode;
    dc->fillMode = mode;
    return old;
}

int WINAPI GetPolyFillMode(HDC hdc) {
    Object* dc = find(hdc, Kind::Dc);
    return dc ? dc->fillMode : 0;
}

// ---- accounting and pictures ----

namespace host {

// Counts what the program has created and not yet released, DCs of a paint in progress included.
// Comparing two calls shows whether objects were left behind.
GdiCounts gdiCounts() {
    GdiCounts c;
    for (auto& [h, o] : gdi::state().objects) {
        (void)h;
        if (o->stock)
            continue;
        switch (o->kind) {
        case gdi::Kind::Pen:
            ++c.pens;
            break;
        case gdi::Kind::Brush:
            ++c.brushes;
            break;
        case gdi::Kind::Font:
            ++c.fonts;
            break;
        case gdi::Kind::Bitmap:
            ++c.bitmaps;
            break;
        case gdi::Kind::Icon:
            ++c.icons;
            break;
        case gdi::Kind::Dc:
            ++c.dcs;
            break;
        }
    }
    return c;
}

std::size_t surfaceBytes() {
    // Adds up capacities, not sizes, because a reused block may be larger than the surface in it.
    // Spare blocks count as well; pixels of bitmap objects do not. A fresh 640 x 480 surface takes
    // 307200 pixels, or 1228800 bytes.
    const gdi::State& s = gdi::state();
    std::size_t pixels = 0;
    for (const auto& [hwnd, surface] : s.surfaces)
        pixels += surface.data.capacity();
    for (const std::vector<uint32_t>& kept : s.spare)
        pixels += kept.capacity();
    return pixels * sizeof(uint32_t);
}

// Copies the pixels as they are stored, so the picture stays unchanged by later drawing. A window
// without a surface gives an empty picture.
Picture clientPicture(HWND hwnd) {
    Picture p;
    if (gdi::Pixels* s = gdi::windowSurface(hwnd)) {
        p.width = s->width;
        p.height = s->height;
        p.pixels = s->data;
    }
    return p;
}

Picture bitmapPicture(HBITMAP bitmap) {
    Picture p;
    gdi::Object* o = gdi::find(bitmap, gdi::Kind::Bitmap);
    if (!o)
        return p;
    p = Picture(o->pixels.width, o->pixels.height);
    // Reading through surface() puts the top row first even for a bottom-up bitmap. The high byte
    // is masked off, as it is no part of the colour.
    raster::Surface s = o->pixels.surface();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            p.set(x, y, s.row(y)[x] & 0xFFFFFF);
    return p;
}

} // namespace host
