// Device contexts and window surfaces of the simulated desktop.
#include "platform/host/gdi32.h"
#include "platform/host/paint_bridge.h"

namespace host::paint {

void resizeSurface(HWND, int, int) {}

void windowDestroyed(HWND) {}

HDC beginPaint(HWND, const RECT*, int) { return nullptr; }

void endPaint(HDC) {}

} // namespace host::paint
