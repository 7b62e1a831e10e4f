// The seam between the windowing half of the simulated desktop (user32) and its GDI half
// (gdi32): user32 owns windows, update regions and the paint cycle; gdi32 owns every
// window's client surface and the device contexts drawn on it.
#pragma once

#include "platform/host/wintypes.h"

namespace host::paint {

// The client area of hwnd now measures width x height pixels. The surface keeps the
// pixels that still fit and fills new ones with black until the window paints them.
void resizeSurface(HWND hwnd, int width, int height);

// hwnd is gone; its surface and any DC still open on it are dropped.
void windowDestroyed(HWND hwnd);

// A DC on hwnd's client surface whose drawing is clipped to the given rectangles
// (client coordinates; the update region as BeginPaint sees it). count 0 means unclipped
// (GetDC). The DC must be returned with endPaint.
HDC beginPaint(HWND hwnd, const RECT* clip, int count);
void endPaint(HDC dc);

} // namespace host::paint
