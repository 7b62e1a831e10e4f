// Where the toolkit's geometry and colour values meet GDI and USER32: the conversions to
// and from RECT and COLORREF, kept here so that base/ stays free of the window system.
#pragma once

#include "base/TRColor.h"
#include "base/TRRect.h"
#include "platform/win32.h"

#include <cstdint>

inline LONG clampToLong(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<LONG>(v);
}

// Widened, so that a rectangle with hostile extents saturates instead of wrapping.
inline RECT toRECT(const TRRect& r) {
    RECT out;
    out.left = r.x;
    out.top = r.y;
    out.right = clampToLong(int64_t(r.x) + r.width);
    out.bottom = clampToLong(int64_t(r.y) + r.height);
    return out;
}

inline TRRect rectFromRECT(const RECT& r) {
    return TRRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

inline COLORREF toCOLORREF(const TRColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}
