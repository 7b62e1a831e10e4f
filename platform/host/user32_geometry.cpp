// Where things are on the simulated desktop: window frames and the classic-theme metrics
// they are made of, hit testing of the non-client area, coordinate conversions, the
// rectangle helpers and the region that update areas are kept in.
#include "platform/host/user32_internal.h"

#include <algorithm>

namespace host::detail {

// Works out positions on the desktop from the window and client rectangles of each Window, which
// are relative to the parent's client area; clientOrigin climbs the parents to make screen
// coordinates of them. frameFor turns style bits into frame widths, and the client calculation in
// DefWindowProcA, AdjustWindowRectEx and hitTest all rely on it, so they must keep agreeing.
// WindowFromPoint picks the window under a point, while hitTest names the part of one window.
// Region holds an area as disjoint rectangles and is built on the rectangle helpers, for which
// right and bottom edges lie just outside.
Frame frameFor(DWORD style, DWORD exStyle) {
    int edge = 0;
    // Just one of these three widths applies, the sizing frame first. WS_CAPTION contains the
    // WS_DLGFRAME bit, so a captioned window without WS_THICKFRAME gets the fixed frame.
    if (style & WS_THICKFRAME)
        edge = metrics::sizingFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        edge = metrics::fixedFrame;
    else if (style & WS_BORDER)
        edge = metrics::border;
    // The sunken edges come on top of the width chosen above, and both can apply together.
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += metrics::clientEdge;
    if (exStyle & WS_EX_STATICEDGE)
        edge += metrics::staticEdge;
    Frame f{edge, edge, edge, edge};
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing with the full mask keeps a
    // window with only one of them from getting a caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        f.top += (exStyle & WS_EX_TOOLWINDOW) ? metrics::smallCaption : metrics::caption;
    if (style & WS_VSCROLL)
        f.right += metrics::scrollBar;
    if (style & WS_HSCROLL)
        f.bottom += metrics::scrollBar;
    return f;
}

RECT workArea() {
    return {0, 0, metrics::screenWidth, metrics::screenHeight - metrics::taskbarHeight};
}

// Adds up the client corners from the window to its topmost parent: a child at (5,5) in a parent
// whose client starts at (10,30) has its origin at (15,35).
POINT clientOrigin(const Window& w) {
    POINT p{w.client.left, w.client.top};
    if (Window* parent = findWindow(w.parent)) {
        POINT o = clientOrigin(*parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

RECT screenWindowRect(const Window& w) {
    RECT r = w.window;
    if (Window* parent = findWindow(w.parent)) {
        // The window rectangle is relative to the parent's client area, so the parent's origin is
        // added, not the window's own.
        POINT o = clientOrigin(*parent);
        OffsetRect(&r, o.x, o.y);
    }
    return r;
}

RECT screenClientRect(const Window& w) {
    POINT o = clientOrigin(w);
    return {o.x, o.y, o.x + (w.client.right - w.client.left),
            o.y + (w.client.bottom - w.client.top)};
}

namespace {

// Left and top edges count as inside, right and bottom do not, so two adjoining rectangles never
// claim the same point.
bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The caption's buttons are hit-tested as SM_CXSIZE-wide cells (SM_CXSMSIZE for a tool
// window) over the caption's full height, packed against its right end: close, then
// maximize and minimize, which always come together; the system menu cell is at the left.
int captionHit(const Window& w, const RECT& caption, POINT p) {
    // Without a system menu there are no buttons either, and the whole caption is for dragging.
    if (!(w.style & WS_SYSMENU))
        return HTCAPTION;
    bool tool = w.exStyle & WS_EX_TOOLWINDOW;
    int cell = tool ? metrics::smallCaptionButtonWidth : metrics::captionButton;
    // The caller has checked that p lies in the caption, so this is at least 1. With a cell of 18,
    // distances 1 to 18 are close, 19 to 36 maximize and 37 to 54 minimize.
    int fromRight = caption.right - p.x;
    if (fromRight <= cell)
        return HTCLOSE;
    if (!tool && (w.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        if (fromRight <= 2 * cell)
            return HTMAXBUTTON;
        if (fromRight <= 3 * cell)
            return HTMINBUTTON;
    }
    if (!tool && p.x < caption.left + metrics::captionButton)
        return HTSYSMENU;
    return HTCAPTION;
}

// Expects a point within the frame, so one that is not on the left, right or top must be on the
// bottom.
int sizingHit(const RECT& wr, int edge, POINT p) {
    // The corners reach along the edges as far as a caption button and the frame together.
    int grip = metrics::captionButton + metrics::sizingFrame;
    bool left = p.x < wr.left + edge, right = p.x >= wr.right - edge;
    bool top = p.y < wr.top + edge, bottom = p.y >= wr.bottom - edge;
    bool nearLeft = p.x < wr.left + grip, nearRight = p.x >= wr.right - grip;
    bool nearTop = p.y < wr.top + grip, nearBottom = p.y >= wr.bottom - grip;
    // Corners are tested before sides, since a point on the left edge near the top would otherwise
    // count as HTLEFT.
    if ((top && nearLeft) || (left && nearTop))
        return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop))
        return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom))
        return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    return top ? HTTOP : HTBOTTOM;
}

} // namespace

// Takes a screen point and narrows it down from the outside: the window, its client area, the
// frame, the caption, the scroll bars, and last the sunken edges.
int hitTest(const Window& w, POINT p) {
    RECT wr = screenWindowRect(w);
    if (!inside(wr, p))
        return HTNOWHERE;
    // A minimized window has no client area, so all of it acts as caption.
    if (isMinimized(w))
        return HTCAPTION;
    RECT cr = screenClientRect(w);
    if (inside(cr, p))
        return HTCLIENT;
    // The frame proper: its left side has neither caption nor scroll bar in it.
    int edge =
        frameFor(w.style, w.exStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))
            .left;
    // What lies inside the frame proper: caption, scroll bars, sunken edges and client area.
    RECT inner{wr.left + edge, wr.top + edge, wr.right - edge, wr.bottom - edge};
    if (!inside(inner, p))
        return (w.style & WS_THICKFRAME) ? sizingHit(wr, edge, p) : HTBORDER;
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        int height = (w.exStyle & WS_EX_TOOLWINDOW) ? metrics::smallCaption : metrics::caption;
        // The last row is left out: a height of 19 gives a rectangle 18 rows high.
        RECT caption{inner.left, inner.top, inner.right, inner.top + height - 1};
        if (inside(caption, p))
            return captionHit(w, caption, p);
    }
    // Each bar reaches only as far as the client area does, so the corner where two bars meet
    // belongs to neither.
    if ((w.style & WS_VSCROLL) && p.x >= cr.right && p.y >= cr.top && p.y < cr.bottom)
        return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && p.y >= cr.bottom && p.x >= cr.left && p.x < cr.right)
        return HTHSCROLL;
    if (w.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))
        return HTBORDER;
    return HTNOWHERE; // the rule under the caption belongs to no part
}

// ---- Region ----

RECT Region::bounds() const {
    // Starts empty, and UnionRect ignores an empty side, so the point (0,0) is not drawn into the
    // result. An empty region gives an empty rectangle.
    RECT b{};
    for (const RECT& r : rects_)
        UnionRect(&b, &b, &r);
    return b;
}

// Replaces each rectangle by up to four pieces around the cut. Taking {4,4,6,6} out of {0,0,10,10}
// leaves {0,0,10,4}, {0,6,10,10}, {0,4,4,6} and {6,4,10,6}, which do not overlap.
void Region::subtract(const RECT& cut) {
    std::vector<RECT> out;
    // One split rectangle adds at most three pieces; the vector still grows if the cut splits more
    // of them.
    out.reserve(rects_.size() + 4);
    for (const RECT& r : rects_) {
        RECT i;
        if (!IntersectRect(&i, &r, &cut)) {
            out.push_back(r);
            continue;
        }
        // What is left of r around the cut: the band above, the band below, and the two
        // pieces beside the cut in between.
        if (r.top < i.top)
            out.push_back({r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom)
            out.push_back({r.left, i.bottom, r.right, r.bottom});
        if (r.left < i.left)
            out.push_back({r.left, i.top, i.left, i.bottom});
        if (i.right < r.right)
            out.push_back({i.right, i.top, r.right, i.bottom});
    }
    // The old list is replaced only after the loop, which is still reading it.
    rects_.swap(out);
}

void Region::add(const RECT& r) {
    if (IsRectEmpty(&r))
        return;
    // Keep the pieces disjoint: add only what the region does not cover yet.
    Region fresh;
    // Whatever the existing rectangles cover is cut from the new one: adding {5,0,15,10} to a
    // region of {0,0,10,10} appends only {10,0,15,10}.
    fresh.rects_.push_back(r);
    for (const RECT& have : rects_)
        fresh.subtract(have);
    rects_.insert(rects_.end(), fresh.rects_.begin(), fresh.rects_.end());
    // A region that fragments without end costs more to clip than it saves in painting.
    if (rects_.size() > 64) {
        // The bounding box may cover more than the pieces did but never less, so no update is
        // lost. It is computed first because assign overwrites the list it is made from.
        RECT b = bounds();
        rects_.assign(1, b);
    }
}

// Parts of disjoint rectangles stay disjoint, so nothing has to be merged; those wholly outside
// are dropped.
void Region::clip(const RECT& to) {
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        RECT i;
        if (IntersectRect(&i, &r, &to))
            out.push_back(i);
    }
    rects_.swap(out);
}

} // namespace host::detail

using namespace host::detail;

// Answers from the fixed metrics and the work area, with no window involved. An index not listed
// gives 0 and sets no error.
int WINAPI GetSystemMetrics(int index) {
    using namespace metrics;
    RECT work = workArea();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screenWidth;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screenHeight;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return scrollBar;
    case SM_CYCAPTION:
        return caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return fixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return sizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return clientEdge;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXFULLSCREEN:
        return work.right - work.left;
    case SM_CYFULLSCREEN:
        // The height left for the client area of a maximized window, once its caption is taken
        // off.
        return work.bottom - work.top - caption;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_SWAPBUTTON:
        return 0;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return minTrackWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return minTrackHeight;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return captionButton;
    case SM_CYSMCAPTION:
        return smallCaption;
    case SM_CXSMSIZE:
        return smallCaptionButtonWidth;
    case SM_CYSMSIZE:
        return smallCaptionButtonHeight;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return doubleClickSize;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXMINIMIZED:
        return minimizedWidth;
    case SM_CYMINIMIZED:
        return minimizedHeight;
    case SM_CXMAXTRACK:
        return screenWidth + 12;
    case SM_CYMAXTRACK:
        return screenHeight + 12;
    case SM_CXMAXIMIZED:
        // A maximized window hangs its sizing frame over the work area on both sides, hence twice
        // the frame.
        return work.right - work.left + 2 * sizingFrame;
    case SM_CYMAXIMIZED:
        return work.bottom - work.top + 2 * sizingFrame;
    case SM_CMONITORS:
        return 1;
    default:
        return 0;
    }
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Scroll bars are not counted, as on Windows, so a caller that wants them must make the room
    // itself.
    Frame f = frameFor(style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL), exStyle);
    rect->left -= f.left;
    // Top moves up, as y grows downwards. A client rectangle at (0,0) therefore gets negative left
    // and top when there is a frame.
    rect->top -= f.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += f.right;
    rect->bottom += f.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = checkWindow(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = screenWindowRect(*w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = checkWindow(hwnd);
    // A null rectangle fails without setting an error here.
    if (!w || !rect)
        return FALSE;
    *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = checkWindow(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = clientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = checkWindow(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = clientOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

// Converts points from one window's client coordinates to another's; a null window stands for the
// screen, whose origin is (0,0).
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{}, b{};
    if (from) {
        Window* w = checkWindow(from);
        if (!w)
            return 0;
        a = clientOrigin(*w);
    }
    if (to) {
        Window* w = checkWindow(to);
        if (!w)
            return 0;
        b = clientOrigin(*w);
    }
    // Both origins are in screen coordinates, so their difference is the shift: from (100,50) to
    // (30,20) adds 70 and 30.
    int dx = a.x - b.x, dy = a.y - b.y;
    // With null points nothing is moved, yet the shift is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Each shift is cut to 16 bits, so -5 is returned as 0xFFFB and must be read back as a signed
    // short. A shift of zero looks the same as a failure.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace {

// The first window in the list that contains the point wins, so list order decides between
// overlapping windows. A hidden window is passed over together with its children.
HWND deepestAt(const std::vector<HWND>& level, POINT p) {
    for (HWND h : level) {
        Window* w = findWindow(h);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        RECT outer = screenWindowRect(*w);
        if (!PtInRect(&outer, p))
            continue;
        RECT client = screenClientRect(*w);
        // Children are tried only where the parent's client area holds the point, so a child
        // reaching beyond it is not hit there.
        if (!isMinimized(*w) && PtInRect(&client, p))
            if (HWND child = deepestAt(w->children, p))
                return child;
        // No child took the point, or it is on the frame, so this window answers.
        return h;
    }
    return nullptr;
}

} // namespace

HWND WINAPI WindowFromPoint(POINT point) {
    return deepestAt(desktop().topLevel, point);
}

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) {
    // A null rectangle is turned away by SetRect.
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT destination, const RECT* source) {
    if (!destination || !source)
        return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) {
    // Null and inverted rectangles count as empty too, which the callers rely on.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b)
        return FALSE;
    // Compares the edges alone, so two empty rectangles at different places are not equal.
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
    // A point on the right or bottom edge is outside, so an empty rectangle contains no point.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    // Negative amounts shrink the rectangle, and nothing stops it from becoming inverted.
    // {0,0,10,10} by 2 and 3 becomes {-2,-3,12,13}.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b)
        return FALSE;
    // Built in a local so that destination may be a or b. Rectangles that only touch, such as 0 to
    // 10 and 10 to 20, give zero width and count as not overlapping.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = r;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b)
        return FALSE;
    // Both tests run before destination is written, as callers such as Region::bounds pass the
    // same rectangle as source and destination.
    bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        SetRectEmpty(destination);
        return FALSE;
    }
    // An empty side adds nothing, wherever its corner lies; otherwise it would stretch the result
    // towards that corner.
    if (emptyA) {
        *destination = *b;
        return TRUE;
    }
    if (emptyB) {
        *destination = *a;
        return TRUE;
    }
    *destination = {std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL WINAPI SubtractRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b)
        return FALSE;
    // Starts as all of a and stays so unless the overlap spans a side and touches an edge; a band
    // through the middle changes nothing.
    RECT result = *a;
    RECT i;
    if (IntersectRect(&i, a, b)) {
        // Only a cut that spans a whole side leaves a rectangle; anything else leaves a.
        if (i.top == a->top && i.bottom == a->bottom) {
            // Taking {6,-5,20,20} from {0,0,10,10} overlaps in {6,0,10,10}, which touches the
            // right edge, so the result is {0,0,6,10}.
            if (i.left == a->left)
                result.left = i.right;
            else if (i.right == a->right)
                result.right = i.left;
        } else if (i.left == a->left && i.right == a->right) {
            if (i.top == a->top)
                result.top = i.bottom;
            else if (i.bottom == a->bottom)
                result.bottom = i.top;
        }
    }
    // When b covers a completely, the overlap starts at a's left edge, so left moves up to right
    // and the result is empty.
    if (IsRectEmpty(&result)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = result;
    return TRUE;
}
