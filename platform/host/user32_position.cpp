// Moving, sizing, stacking, showing and hiding windows: SetWindowPos with the messages it
// sends, and ShowWindow's states (shown, hidden, minimized, maximized, restored) on top.
#include "platform/host/paint_bridge.h"
#include "platform/host/user32_internal.h"

#include <algorithm>

namespace host::detail {

namespace {

int widthOf(const RECT& r) {
    return r.right - r.left;
}

int heightOf(const RECT& r) {
    return r.bottom - r.top;
}

// A handle that no longer names a window counts as not topmost, so a stale entry in the top-level
// list never stops the search for the end of the topmost group.
bool isTopmost(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

// The front of the list is the top of the stack, and topmost windows are kept ahead of the others.
// A topmost window goes to the very front; any other goes just behind the leading topmost ones.
// With topmost A and B above ordinary C and D, raising D gives A, B, D, C.
void placeTopLevel(HWND hwnd) {
    auto& z = desktop().topLevel;
    z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
    auto at = z.begin();
    if (!isTopmost(hwnd))
        at = std::find_if(z.begin(), z.end(), [](HWND h) { return !isTopmost(h); });
    z.insert(at, hwnd);
}

// The handle must name a live window, since the lookup result is used unchecked. Children are
// ordered within their parent's list, all others within the desktop's list, and only the latter
// know the topmost group.
void placeInZOrder(HWND hwnd, HWND after) {
    Window* w = findWindow(hwnd);
    if (w->parent) {
        auto& level = findWindow(w->parent)->children;
        // The window leaves the list before the neighbour is searched for, because erasing shifts
        // the elements and would make an iterator found earlier point to the wrong place.
        level.erase(std::remove(level.begin(), level.end(), hwnd), level.end());
        auto at = level.begin();
        // HWND_TOP, and any handle that is not a sibling, is not found in the list and so leaves
        // the child at the front.
        if (after == HWND_BOTTOM)
            at = level.end();
        else if (auto it = std::find(level.begin(), level.end(), after); it != level.end())
            at = it + 1;
        level.insert(at, hwnd);
        return;
    }
    // The topmost bit has to be settled before bringToTop runs, because placeTopLevel reads it to
    // choose the group. HWND_BOTTOM clears it too, or a topmost window would lie below ordinary
    // ones; HWND_TOP leaves it as it is.
    if (after == HWND_TOPMOST)
        w->exStyle |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST || after == HWND_BOTTOM)
        w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        bringToTop(hwnd);
        return;
    }
    auto& z = desktop().topLevel;
    z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
    auto at = z.end();
    // A neighbour that is not in the list leaves a top-level window at the bottom, whereas a child
    // in the same case goes to the top.
    if (after != HWND_BOTTOM)
        if (auto it = std::find(z.begin(), z.end(), after); it != z.end())
            at = it + 1;
    z.insert(at, hwnd);
}

// What a resize exposes: the whole client area for a class that asks for it, else only
// the strips it grew by.
void invalidateResized(Window& w, const RECT& oldClient) {
    // The window must already hold its new client rectangle; only the old one is passed in.
    // Growing from 100x50 to 120x60 invalidates {100, 0, 120, 60} and {0, 50, 120, 60}, which
    // overlap in the corner. Shrinking invalidates nothing here.
    int oldW = widthOf(oldClient), oldH = heightOf(oldClient);
    int newW = widthOf(w.client), newH = heightOf(w.client);
    UINT classStyle = w.windowClass->style;
    if (((classStyle & CS_HREDRAW) && newW != oldW) ||
        ((classStyle & CS_VREDRAW) && newH != oldH)) {
        invalidate(w, nullptr, true);
        return;
    }
    if (newW > oldW) {
        RECT strip{oldW, 0, newW, newH};
        invalidate(w, &strip, true);
    }
    if (newH > oldH) {
        RECT strip{0, oldH, newW, newH};
        invalidate(w, &strip, true);
    }
}

} // namespace

// For a child this only reorders its siblings. For a top-level window it also raises the windows
// it owns, and through the recursion the windows those own.
void bringToTop(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    if (w->parent) {
        placeInZOrder(hwnd, HWND_TOP);
        return;
    }
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    // The owned windows are collected from the bottom up, before anything moves, and raised in
    // that order, which keeps their order among themselves. If X lies above Y, Y is raised first
    // and then X, giving X, Y, owner.
    for (auto it = desktop().topLevel.rbegin(); it != desktop().topLevel.rend(); ++it)
        if (Window* o = findWindow(*it); o && o->owner == hwnd)
            owned.push_back(*it);
    placeTopLevel(hwnd);
    for (HWND o : owned)
        bringToTop(o);
}

// Settles the flags, lets the window change the request through WM_WINDOWPOSCHANGING, computes
// both rectangles, stores them, and then handles stacking, invalidation, activation and erasing
// before WM_WINDOWPOSCHANGED. Handlers can destroy the window, so it is looked up again after
// messages. Destruction during the first two messages returns FALSE; after the change has been
// made, it returns TRUE.
BOOL setWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return FALSE;
    Desktop& d = desktop();
    bool wasVisible = w->style & WS_VISIBLE;

    // These two bits are results, worked out below from the real client rectangles, so values
    // passed in by a caller are dropped.
    flags &= ~(swpNoClientSize | swpNoClientMove);
    if (flags & SWP_NOSIZE) {
        cx = widthOf(w->window);
        cy = heightOf(w->window);
    } else {
        cx = std::max(cx, 0);
        cy = std::max(cy, 0);
        // Asking for the size the window already has counts as no resize. A 200x100 window asked
        // to be 200x100 gets SWP_NOSIZE, which also spares it WM_NCCALCSIZE unless
        // SWP_FRAMECHANGED is set.
        if (cx == widthOf(w->window) && cy == heightOf(w->window))
            flags |= SWP_NOSIZE;
    }
    if (flags & SWP_NOMOVE) {
        x = w->window.left;
        y = w->window.top;
    } else if (x == w->window.left && y == w->window.top) {
        flags |= SWP_NOMOVE;
    }
    // After this, a show or hide flag stands for a real change of the window's own WS_VISIBLE bit,
    // which the invalidation below relies on.
    if (wasVisible)
        flags &= ~SWP_SHOWWINDOW;
    else
        flags &= ~SWP_HIDEWINDOW;
    // A window cannot be placed behind itself: it would already be out of the list when
    // placeInZOrder looked for it.
    if (after == hwnd)
        flags |= SWP_NOZORDER;
    // Hidden windows are activated too unless the caller says otherwise, as on Windows.
    if (!isTopLevel(*w) || (flags & SWP_HIDEWINDOW) || d.active == hwnd)
        flags |= SWP_NOACTIVATE;

    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = findWindow(hwnd)))
            return FALSE;
        // From here on the handler's version of the request counts, including its flags, position,
        // size and neighbour.
        flags = wp.flags & ~(swpNoClientSize | swpNoClientMove);
    }

    RECT oldWindow = w->window, oldClient = w->client;
    RECT newWindow = oldWindow;
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&newWindow, wp.x - oldWindow.left, wp.y - oldWindow.top);
    if (!(flags & SWP_NOSIZE)) {
        // The size is clamped again because the handler may have written a negative one into the
        // structure.
        newWindow.right = newWindow.left + std::max(wp.cx, 0);
        newWindow.bottom = newWindow.top + std::max(wp.cy, 0);
    }
    RECT newClient = oldClient;
    if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
        // The first rectangle goes in as the proposed window rectangle and comes back as the new
        // client rectangle; the other two give the handler the old window and client. The return
        // value of the message is not used.
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &wp;
        SendMessageA(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (!(w = findWindow(hwnd)))
            return FALSE;
        newClient = params.rgrc[0];
    } else {
        // A plain move shifts the client area by the same distance as the window, so the frame
        // needs no new calculation.
        OffsetRect(&newClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
    }
    w->window = newWindow;
    w->client = newClient;
    if (!(flags & SWP_NOZORDER))
        placeInZOrder(hwnd, wp.hwndInsertAfter);

    // The client area is compared by itself because a changed frame can resize it while the window
    // keeps its size.
    bool clientSized =
        widthOf(newClient) != widthOf(oldClient) || heightOf(newClient) != heightOf(oldClient);
    bool clientMoved = newClient.left != oldClient.left || newClient.top != oldClient.top;
    if (!clientSized)
        flags |= swpNoClientSize;
    if (!clientMoved)
        flags |= swpNoClientMove;
    if (clientSized) {
        // Clipping comes before the new invalidation, so no pending area remains outside the
        // smaller client area, and the surface has its new size before the erase below draws.
        w->update.clip({0, 0, widthOf(newClient), heightOf(newClient)});
        paint::resizeSurface(hwnd, widthOf(newClient), heightOf(newClient));
    }

    if (flags & SWP_SHOWWINDOW) {
        // The visible bit must be set before invalidate is called, since invalidate ignores a
        // window that is not visible.
        w->style |= WS_VISIBLE;
        w->frameDirty = true;
        invalidate(*w, nullptr, true);
    } else if (flags & SWP_HIDEWINDOW) {
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        w->frameDirty = false;
        validateAll(*w);
    } else if (wasVisible && !(flags & SWP_NOREDRAW)) {
        if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED))
            w->frameDirty = true;
        if (clientSized)
            invalidateResized(*w, oldClient);
    }

    if (!(flags & SWP_NOACTIVATE))
        activate(hwnd, WA_ACTIVE);
    // A plain move or a change of stacking order exposes nothing that is erased here. With
    // SWP_DEFERERASE the erase request stays pending for a later BeginPaint.
    bool redrawn = (flags & SWP_SHOWWINDOW) ||
                   (wasVisible && !(flags & SWP_HIDEWINDOW) && !(flags & SWP_NOREDRAW) &&
                    (clientSized || (flags & SWP_FRAMECHANGED)));
    if (redrawn && !(flags & SWP_DEFERERASE))
        eraseNow(hwnd, true);
    if (!(w = findWindow(hwnd)))
        return TRUE;

    // WM_WINDOWPOSCHANGED reports what was really done: the final flags with the two client bits,
    // and the stored rectangle instead of the requested one.
    wp.flags = flags;
    wp.x = newWindow.left;
    wp.y = newWindow.top;
    wp.cx = widthOf(newWindow);
    wp.cy = heightOf(newWindow);
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE))
        windowPlaced(hwnd);

    // The activation moving on from a hidden window is the caller's to do (ShowWindow,
    // SetWindowPos, DestroyWindow each at their moment).
    if (flags & SWP_HIDEWINDOW) {
        // A child that hides hands the focus to its parent.
        if (Window* hidden = findWindow(hwnd);
            hidden && hidden->parent && (d.focus == hwnd || isDescendant(hwnd, d.focus)))
            SetFocus(hidden->parent);
    }
    return TRUE;
}

} // namespace host::detail

using namespace host::detail;

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    BOOL done = setWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
    // Activation moves on only after setWindowPos has finished, when the window is already hidden
    // and has had its WM_WINDOWPOSCHANGED.
    if (done && (flags & SWP_HIDEWINDOW) && desktop().active == hwnd)
        activateOther(hwnd);
    return done;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // Without repaint, SWP_NOREDRAW suppresses both the invalidation of the newly exposed area and
    // the immediate erase.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return setWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

namespace {

enum class Placement { Keep, Minimize, Maximize, Restore };

// Gives the target rectangle in the layout that setWindowPos takes as position and size. For
// Restore, enterPlacement must have saved the normal rectangle earlier.
RECT placementRect(HWND hwnd, Placement p) {
    Window* w = findWindow(hwnd);
    switch (p) {
    case Placement::Minimize:
        return {metrics::minimizedPosition, metrics::minimizedPosition,
                metrics::minimizedPosition + metrics::minimizedWidth,
                metrics::minimizedPosition + metrics::minimizedHeight};
    case Placement::Maximize: {
        MINMAXINFO mmi = queryMinMax(hwnd);
        return {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    }
    case Placement::Restore:
        return w->normal;
    case Placement::Keep:
        break;
    }
    return w->window;
}

// Switches the window's minimized and maximized state bits; returns whether they changed.
bool enterPlacement(Window& w, Placement p) {
    DWORD state = w.style & (WS_MINIMIZE | WS_MAXIMIZE);
    DWORD wanted = state;
    if (p == Placement::Minimize)
        wanted = WS_MINIMIZE;
    else if (p == Placement::Maximize)
        wanted = WS_MAXIMIZE;
    else if (p == Placement::Restore)
        wanted = 0;
    if (wanted == state)
        return false;
    // The normal rectangle is saved only on leaving the plain state. A 300x200 window that is
    // maximized, then minimized, then restored returns to 300x200, because the second step does
    // not overwrite the saved rectangle with the maximized one.
    if (!state)
        w.normal = w.window;
    w.style = (w.style & ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE)) | wanted;
    return true;
}

WPARAM sizeKind(const Window& w) {
    if (w.style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    if (w.style & WS_MAXIMIZE)
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

} // namespace

// The switch turns the command into a placement, a visibility and an activation choice, which
// setWindowPos then carries out. The return value is the earlier visibility, not success, so
// showing a hidden window gives FALSE.
BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return FALSE;
    bool wasVisible = w->style & WS_VISIBLE;
    bool show = true;
    bool activates = false;
    bool activateNext = false;
    Placement placement = Placement::Keep;
    UINT flags = 0;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        show = false;
        flags = SWP_NOZORDER;
        break;
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        placement = Placement::Minimize;
        activateNext = true;
        break;
    case SW_SHOWMINNOACTIVE:
        placement = Placement::Minimize;
        break;
    case SW_SHOWMINIMIZED:
        placement = Placement::Minimize;
        activates = true;
        break;
    case SW_SHOWMAXIMIZED:
        placement = Placement::Maximize;
        activates = true;
        break;
    // Showing a window that is shown already changes nothing, not even the activation.
    case SW_SHOWNA:
        if (wasVisible)
            return TRUE;
        flags = SWP_NOZORDER;
        break;
    case SW_SHOW:
        if (wasVisible)
            return TRUE;
        activates = true;
        break;
    case SW_SHOWNOACTIVATE:
        placement = Placement::Restore;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
        placement = Placement::Restore;
        activates = true;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Children take no part in activation, and showing or hiding one leaves its place among its
    // siblings alone.
    if (!isTopLevel(*w)) {
        activates = activateNext = false;
        flags |= SWP_NOZORDER;
    }
    if (!activates)
        flags |= SWP_NOACTIVATE;

    // WM_SHOWWINDOW goes out before the change and only if the visibility really changes, so
    // minimizing a visible window does not send it.
    if (show != wasVisible) {
        SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = findWindow(hwnd)))
            return wasVisible;
    }
    flags |= show ? (wasVisible ? 0 : SWP_SHOWWINDOW) : SWP_HIDEWINDOW;
    Desktop& d = desktop();
    if (placement == Placement::Minimize && !isMinimized(*w)) {
        // A window about to be minimized gives up the keyboard focus first.
        if (d.focus == hwnd || isDescendant(hwnd, d.focus))
            setFocusWindow(nullptr);
        if (!(w = findWindow(hwnd)))
            return wasVisible;
    }
    if (placement == Placement::Restore && isMinimized(*w)) {
        if (!SendMessageA(hwnd, WM_QUERYOPEN, 0, 0) || !(w = findWindow(hwnd)))
            return wasVisible; // the window asked to stay minimized
    }
    RECT r = w->window;
    // enterPlacement has to run first, as it saves the rectangle being left. SWP_FRAMECHANGED then
    // forces a new client calculation even if the size stays the same. Without a state change,
    // SW_RESTORE on a plain window only shows, raises and activates it.
    if (enterPlacement(*w, placement)) {
        r = placementRect(hwnd, placement);
        flags |= SWP_FRAMECHANGED;
    } else {
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    }
    setWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);

    if ((activateNext || !show) && d.active == hwnd)
        activateOther(hwnd);
    if ((w = findWindow(hwnd)) && show && w->needSize) {
        // The flag is cleared before sending, so a handler that calls ShowWindow again does not
        // cause a second pair of messages.
        w->needSize = false;
        SendMessageA(hwnd, WM_SIZE, sizeKind(*w),
                     MAKELPARAM(widthOf(w->client), heightOf(w->client)));
        if ((w = findWindow(hwnd)))
            SendMessageA(hwnd, WM_MOVE, 0, pointParam(w->client.left, w->client.top));
    }
    return wasVisible ? TRUE : FALSE;
}

// The window and every ancestor must have WS_VISIBLE. A child can carry the bit inside a hidden
// parent and still give FALSE here, while ShowWindow and setWindowPos look only at the window's
// own bit.
BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    for (; w; w = findWindow(w->parent))
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}
