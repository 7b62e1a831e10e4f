// The one rule that turns the widgets' 96-DPI units into a window's device pixels and back,
// shared by the painter (which draws at it) and the dialog (which sizes the window and reads
// the mouse at it), so that a pixel the painter fills is the pixel a click there names.
#pragma once

namespace trscale {

constexpr unsigned kUnitDpi = 96;

// Division rounding towards minus infinity, so that positions left of or above the window
// map the same way as those inside it.
inline int floorDiv(long long n, long long d) {
    long long q = n / d;
    if (n % d != 0 && (n < 0) != (d < 0))
        --q;
    return static_cast<int>(q);
}

// Unit u starts at device pixel round(u * dpi / 96).
inline int toDevice(int units, unsigned dpi) {
    return floorDiv(static_cast<long long>(units) * dpi + kUnitDpi / 2, kUnitDpi);
}

// How many device pixels a line one unit wide takes: round(scale), at least one.
inline int lineWidth(unsigned dpi) {
    const int width = static_cast<int>((dpi + kUnitDpi / 2) / kUnitDpi);
    return width > 1 ? width : 1;
}

// The unit a device pixel lies in: the largest u whose first pixel is at or before it.
inline int toUnits(int pixel, unsigned dpi) {
    return floorDiv(static_cast<long long>(pixel) * kUnitDpi + kUnitDpi / 2 - 1, dpi);
}

// A device size back into units, the inverse of toDevice for sizes it made.
inline int sizeToUnits(int pixels, unsigned dpi) {
    return floorDiv(static_cast<long long>(pixels) * kUnitDpi + dpi / 2, dpi);
}

} // namespace trscale
