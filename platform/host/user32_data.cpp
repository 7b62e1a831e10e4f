// The data a window carries besides its place on the screen: the GWL/GWLP slots with the
// window's extra bytes, the style words (whose changes the window hears), and its text.
#include "platform/host/user32_internal.h"

#include <cstring>

using namespace host::detail;

namespace {

// Reads and writes the slots kept for each window, some of them fields of the Window record and
// some pieces of its extra bytes, and turns text requests into messages. The LONG functions deal
// with extra bytes themselves and pass the negative indexes they accept to the LONG_PTR functions.
// A style write leaves the common path for changeStyle, which sends one message before the store
// and one after it. The text functions do not touch the stored text: the window's procedure
// answers, usually by way of DefWindowProcA.
bool styleSlot(int index) {
    return index == GWL_STYLE || index == GWL_EXSTYLE;
}

// SetWindowLongPtrA on GWL_STYLE and GWL_EXSTYLE: the window hears the change, and the
// frame is not recomputed until SetWindowPos with SWP_FRAMECHANGED (or a resize) asks.
LONG_PTR changeStyle(HWND hwnd, int index, DWORD value) {
    Window* w = findWindow(hwnd);
    DWORD old = index == GWL_STYLE ? w->style : w->exStyle;
    // The handler gets a pointer to this structure and may rewrite styleNew, which is what gets
    // stored below instead of value.
    STYLESTRUCT ss{old, value};
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // A WM_STYLECHANGING handler can destroy the window, so the record is looked up again before
    // anything is written to it.
    if (!(w = findWindow(hwnd)))
        return 0;
    if (index == GWL_STYLE) {
        bool wasVisible = w->style & WS_VISIBLE;
        w->style = ss.styleNew;
        if (!w->parent)
            w->style |= WS_CLIPSIBLINGS; // a top-level window keeps it whatever it is given
        if (!wasVisible && (w->style & WS_VISIBLE))
            invalidate(*w, nullptr, true);
        else if (wasVisible && !(w->style & WS_VISIBLE))
            validateAll(*w);
    } else {
        w->exStyle = ss.styleNew;
    }
    // The first handler could have written over styleOld, so it is set again for the second
    // message.
    ss.styleOld = old;
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    return static_cast<LONG_PTR>(old);
}

} // namespace

// The style words come back zero-extended, as Wine's 64-bit USER32 gives them.
LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // A child reports its parent; a window without one reports its owner.
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        // The whole slot must fit: with 12 extra bytes and an 8-byte LONG_PTR, index 4 is the last
        // one accepted. The sign is tested first because -1 cast to size_t plus 8 wraps round to 7
        // and would pass.
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            LONG_PTR v;
            // Copied bytewise because the index need not be aligned for a LONG_PTR.
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return 0;
    if (styleSlot(index))
        return changeStyle(hwnd, index, static_cast<DWORD>(value));
    // Read now, since the switch overwrites the slot whose former value is returned.
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        // For a child the write is dropped, though the old value is still returned.
        if (!w->parent)
            w->owner = rootOf(reinterpret_cast<HWND>(value));
        break;
    case GWLP_ID:
        w->id = value;
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            std::memcpy(w->extra.data() + index, &value, sizeof value);
            break;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return old;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return 0;
    if (index >= 0) {
        // A LONG needs only four bytes, so 12 extra bytes allow index 8 here.
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return 0;
    if (index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG old;
        // The old value has to be copied out before the new one lands on it.
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    // Pointers do not fit in a LONG on 64-bit Windows, which refuses these slots here too.
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT ||
        index == GWLP_USERDATA) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!checkWindow(hwnd))
        return FALSE;
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
    if (!checkWindow(hwnd) || !text || maxCount <= 0)
        return 0;
    // A handler that writes nothing then leaves an empty string in the caller's buffer.
    text[0] = '\0';
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
    if (!checkWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
