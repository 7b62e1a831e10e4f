// DefWindowProcA: what a window does with a message its procedure passes on. Closing
// destroys, Alt+F4 and the caption's close button become SC_CLOSE and then WM_CLOSE,
// activation gives the focus, and the frame is measured and hit-tested here.
#include "platform/host/user32_internal.h"

#if __has_include("platform/host/gdi32.h")
#include "platform/host/gdi32.h"
// Gives messages their default meaning through one switch in DefWindowProcA, which looks the
// window up and answers 0 when there is none. Short cases work on the Window record directly,
// longer ones go to the helpers. Many cases answer by sending another message: a press and release
// on the close button are matched through the desktop's captionPress fields, then lead to
// WM_SYSCOMMAND, WM_CLOSE and DestroyWindow. A handler run by such a send may destroy the window,
// so a Window pointer must be looked up again before it is used afterwards.
#define VELMAR_HOST_HAS_GDI 1
#endif

#include <algorithm>
#include <cstring>

using namespace host::detail;

namespace {

// Bit 29 of a key message's lParam: Alt was down.
constexpr LPARAM altDown = LPARAM(1) << 29;

// Takes the frame off a window rectangle and stays in the same coordinates: {0,0,100,100} with a
// frame of 4, and 22 at the top, gives {4,22,96,96}. A minimized window gets an empty client area
// at its top-left corner.
RECT clientFor(const Window& w, const RECT& window) {
    if (isMinimized(w))
        return {window.left, window.top, window.left, window.top};
    Frame f = frameFor(w.style, w.exStyle);
    RECT c{window.left + f.left, window.top + f.top, window.right - f.right,
           window.bottom - f.bottom};
    // A window smaller than its frame gets an empty client area, not an inverted one: 6 wide with
    // 4 on each side gives left 4 and right 2, which is raised to 4.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

// The size counts the terminator but the result does not: "hello" with size 4 is copied as "hel"
// and returns 3.
LRESULT copyText(const Window& w, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(w.text.size(), size - 1);
    std::memcpy(out, w.text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Commands raised by a child go to its root, the window they are meant to act on.
void sysCommand(HWND hwnd, WPARAM command, LPARAM where) {
    SendMessageA(rootOf(hwnd), WM_SYSCOMMAND, command, where);
}

// The caption buttons act on release over the button that was pressed, as their tracking
// loop does on Windows.
void captionButtonUp(HWND hwnd, int hit, LPARAM where) {
    Desktop& d = desktop();
    bool same = d.captionPressWindow == hwnd && d.captionPressHit == hit;
    // The press is forgotten before any command is sent, so one press serves at most one release,
    // matching or not.
    d.captionPressWindow = nullptr;
    d.captionPressHit = HTNOWHERE;
    if (!same)
        return;
    Window* w = findWindow(hwnd);
    // The style bits are checked for the other two buttons because captionHit reports both cells
    // when only one of the styles is set. CS_NOCLOSE is left to handleSysCommand.
    if (hit == HTCLOSE)
        sysCommand(hwnd, SC_CLOSE, where);
    else if (hit == HTMINBUTTON && (w->style & WS_MINIMIZEBOX))
        sysCommand(hwnd, SC_MINIMIZE, where);
    else if (hit == HTMAXBUTTON && (w->style & WS_MAXIMIZEBOX))
        sysCommand(hwnd, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, where);
}

LRESULT handleSysCommand(HWND hwnd, WPARAM wParam) {
    Window* w = findWindow(hwnd);
    // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 still
    // counts as SC_CLOSE, 0xF060.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        if (!(w->windowClass->style & CS_NOCLOSE))
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    default:
        break; // moving, sizing and the system menu are not modelled
    }
    return 0;
}

LRESULT handleSetCursor(HWND hwnd, const Window& w, LPARAM lParam) {
    // A child's parent decides first.
    if (w.parent && SendMessageA(w.parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), lParam))
        return TRUE;
    // The parent's handler may have destroyed this window, so w is not used after the send.
    Window* still = findWindow(hwnd);
    if (still && static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && still->windowClass->cursor) {
        setCurrentCursor(still->windowClass->cursor);
        return TRUE;
    }
    return FALSE;
}

// Returns 1 only when the background was painted; 0 tells the caller that it still needs erasing.
LRESULT eraseBackground(HWND hwnd, const Window& w, HDC dc) {
    HBRUSH brush = w.windowClass->background;
    if (!brush || !dc)
        return 0;
#ifdef VELMAR_HOST_HAS_GDI
    RECT area;
    GetClientRect(hwnd, &area);
    FillRect(dc, &area, brush);
    return 1;
#else
    (void)hwnd;
    return 0;
#endif
}

void positionChanged(HWND hwnd, const WINDOWPOS& wp) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    if (!(wp.flags & swpNoClientMove)) {
        // WM_MOVE carries the client corner relative to the parent's client area, or to the screen
        // for a top-level window.
        SendMessageA(hwnd, WM_MOVE, 0, pointParam(w->client.left, w->client.top));
        if (!(w = findWindow(hwnd)))
            return;
    }
    if (!(wp.flags & swpNoClientSize)) {
        // WS_MINIMIZE is tested first because a window minimized from the maximized state can
        // carry both bits.
        WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
        SendMessageA(
            hwnd, WM_SIZE, kind,
            MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    }
}

} // namespace

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name can also be a resource ordinal disguised as a pointer, which must not be read as
        // a string. The TRUE below lets creation go on; 0 would stop it.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        // With wParam set, rgrc[0] comes in as the new window rectangle and goes out as the client
        // rectangle; otherwise lParam is a plain RECT treated the same way.
        if (wParam) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            params->rgrc[0] = clientFor(*w, params->rgrc[0]);
        } else if (lParam) {
            RECT* r = reinterpret_cast<RECT*>(lParam);
            *r = clientFor(*w, *r);
        }
        return 0;
    case WM_NCHITTEST:
        return hitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT:
        return copyText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        return handleSysCommand(hwnd, wParam);
    case WM_SYSKEYDOWN:
        // Posted, not sent, so the close runs from the message loop after this key message has
        // been dealt with.
        if (wParam == VK_F4 && (lParam & altDown))
            PostMessageA(rootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        if (wParam == VK_F10)
            sysCommand(hwnd, SC_KEYMENU, 0); // the menu bar would open; there is none
        return 0;
    case WM_NCLBUTTONDOWN:
        // Only remembers the press; captionButtonUp acts on the release.
        if (wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON) {
            desktop().captionPressWindow = hwnd;
            desktop().captionPressHit = static_cast<int>(wParam);
        }
        return 0;
    case WM_NCLBUTTONUP:
        captionButtonUp(hwnd, static_cast<int>(wParam), lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTSYSMENU)
            sysCommand(hwnd, SC_CLOSE, lParam);
        else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            sysCommand(hwnd, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_CONTEXTMENU carries screen coordinates, while the button message came in client ones.
        ClientToScreen(hwnd, &p);
        SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), pointParam(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        // wParam is passed on unchanged, so the ancestors still see which window was clicked.
        if (w->parent)
            SendMessageA(w->parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        // Unhandled turns climb to the parent, which may scroll instead.
        if (w->parent)
            return SendMessageA(w->parent, WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            // A nonzero answer from the parent wins over the default.
            LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        return handleSetCursor(hwnd, *w, lParam);
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimized, and such a window is not given the
        // focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CANCELMODE:
        if (desktop().capture == hwnd)
            ReleaseCapture();
        return 0;
    case WM_ERASEBKGND:
        return eraseBackground(hwnd, *w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        // The pair validates the update area; without it WM_PAINT would keep coming back.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_WINDOWPOSCHANGING:
        // With SWP_NOSIZE, cx and cy hold no meaningful size, so they are not clamped.
        if (auto* wp = reinterpret_cast<WINDOWPOS*>(lParam); wp && !(wp->flags & SWP_NOSIZE))
            clampToTracking(hwnd, wp->cx, wp->cy);
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (lParam)
            positionChanged(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_SETICON: {
        // A wParam other than ICON_BIG replaces the small icon.
        HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
        HICON previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        if (wParam == ICON_BIG)
            return reinterpret_cast<LRESULT>(w->bigIcon);
        if (wParam == ICON_SMALL)
            return reinterpret_cast<LRESULT>(w->smallIcon);
        // Other icon kinds fall back to the class's small icon, whereas ICON_SMALL reports only
        // what the window itself was given.
        return reinterpret_cast<LRESULT>(w->smallIcon ? w->smallIcon : w->windowClass->smallIcon);
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        return TRUE;
    default:
        return 0;
    }
}
