// Update regions and the paint cycle. USER32 decides what needs painting and when; the
// device contexts that BeginPaint and GetDC hand out come from the GDI half of the desktop
// through the paint bridge.
//
// Erasing happens in one of two places. When a window is shown, grows or changes its
// frame, WM_NCPAINT and WM_ERASEBKGND are sent at once, while the region is still
// invalid; otherwise BeginPaint sends WM_ERASEBKGND after it has taken the region. Either
// way fErase tells the WM_PAINT handler whether the last WM_ERASEBKGND was refused (0), so
// the background still needs its fill. A refused erase is not offered a second time.
#include "platform/host/paint_bridge.h"
#include "platform/host/user32_internal.h"

namespace host::detail {

namespace {

RECT clientArea(const Window& w) {
    return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// Offers the erase of the update region as it stands; returns the procedure's answer.
LRESULT offerErase(HWND hwnd, const std::vector<RECT>& rects) {
    HDC dc = host::paint::beginPaint(hwnd, rects.data(), static_cast<int>(rects.size()));
    LRESULT erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    host::paint::endPaint(dc);
    return erased;
}

} // namespace

// A window that is not visible has nothing on screen to repair, so invalidating it changes
// nothing; showing it invalidates all of it.
void invalidate(Window& w, const RECT* rect, bool erase) {
    if (!IsWindowVisible(w.handle))
        return;
    RECT area = clientArea(w);
    RECT r = area;
    if (rect && !IntersectRect(&r, rect, &area))
        return;
    if (IsRectEmpty(&r))
        return;
    w.update.add(r);
    if (erase)
        w.erase = true;
}

void validateAll(Window& w) {
    w.update.clear();
    w.erase = false;
    w.unerased = false;
}

bool needsPaint(const Window& w) {
    return !w.update.empty() && !w.destroying && IsWindowVisible(w.handle);
}

void eraseNow(HWND hwnd, bool frame) {
    Window* w = findWindow(hwnd);
    if (!w || !IsWindowVisible(hwnd))
        return;
    if (frame && w->frameDirty) {
        w->frameDirty = false;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = findWindow(hwnd)))
            return;
    }
    if (!w->erase || w->update.empty())
        return;
    w->erase = false;
    std::vector<RECT> rects = w->update.rects();
    LRESULT erased = offerErase(hwnd, rects);
    if ((w = findWindow(hwnd)))
        w->unerased = erased == 0;
}

} // namespace host::detail

using namespace host::detail;

namespace {

void invalidateEverything(bool erase) {
    for (HWND h : windowsInZOrder())
        if (Window* w = findWindow(h))
            invalidate(*w, nullptr, erase);
}

} // namespace

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        invalidateEverything(erase != FALSE);
        return TRUE;
    }
    Window* w = checkWindow(hwnd);
    if (!w)
        return FALSE;
    invalidate(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    // As on Windows, validating "no window" repaints every window.
    if (!hwnd) {
        invalidateEverything(true);
        return TRUE;
    }
    Window* w = checkWindow(hwnd);
    if (!w)
        return FALSE;
    if (!rect) {
        validateAll(*w);
        return TRUE;
    }
    w->update.subtract(*rect);
    if (w->update.empty())
        validateAll(*w);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return FALSE;
    RECT bounds = w->update.bounds();
    if (rect)
        *rect = bounds;
    bool any = !w->update.empty();
    if (any && erase)
        eraseNow(hwnd, false);
    return any ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return FALSE;
    if (needsPaint(*w))
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

// The update region is taken and validated first, then the background is offered for
// erasing: a WM_ERASEBKGND handler that asks GetUpdateRect finds nothing left.
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = checkWindow(hwnd);
    if (!w || !paint)
        return nullptr;
    if (w->frameDirty && IsWindowVisible(hwnd)) {
        w->frameDirty = false;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = findWindow(hwnd)))
            return nullptr;
    }
    std::vector<RECT> rects = w->update.rects();
    RECT bounds = w->update.bounds();
    bool erase = w->erase;
    BOOL notErased = w->unerased ? TRUE : FALSE;
    for (const RECT& r : rects)
        w->invalidatedArea += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    validateAll(*w);
    if (rects.empty())
        rects.push_back(RECT{0, 0, 0, 0}); // a DC that draws nothing, not an unclipped one
    HDC dc = host::paint::beginPaint(hwnd, rects.data(), static_cast<int>(rects.size()));
    if (erase)
        notErased =
            SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->fErase = notErased;
    paint->rcPaint = bounds;
    return dc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc)
        host::paint::endPaint(paint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
    if (hwnd && !checkWindow(hwnd))
        return nullptr;
    return host::paint::beginPaint(hwnd, nullptr, 0);
}

int WINAPI ReleaseDC(HWND, HDC dc) {
    if (!dc)
        return 0;
    host::paint::endPaint(dc);
    return 1;
}
