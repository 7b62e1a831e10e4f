// One axis of a control that can lie either way (the fader, the scroll bar): it reads a
// rectangle as a position and a length along the axis and a position and a thickness
// across it, and builds rectangles and points the same way. A control laid out in these
// terms is laid out for both orientations by the same code.
#pragma once

#include "base/TRRect.h"

struct TRAxis {
    bool vertical = true;

    int32_t along(const TRRect& r) const { return vertical ? r.y : r.x; }
    int32_t across(const TRRect& r) const { return vertical ? r.x : r.y; }
    int32_t length(const TRRect& r) const { return vertical ? r.height : r.width; }
    int32_t thickness(const TRRect& r) const { return vertical ? r.width : r.height; }
    int32_t along(int32_t x, int32_t y) const { return vertical ? y : x; }

    TRRect rect(int32_t along, int32_t across, int32_t length, int32_t thickness) const {
        return vertical ? TRRect(across, along, thickness, length)
                        : TRRect(along, across, length, thickness);
    }
    TRPoint point(int32_t along, int32_t across) const {
        return vertical ? TRPoint(across, along) : TRPoint(along, across);
    }
};
