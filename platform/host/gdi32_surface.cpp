// The client surfaces of windows, and the pixel memory the desktop keeps for the next one.
#include "platform/host/gdi32_internal.h"
#include "platform/host/paint_bridge.h"

#include <algorithm>

namespace host::gdi {
namespace {

// The most the desktop keeps: a window's surface and the one it had before its last
// change of width.
constexpr std::size_t kSpareSurfaces = 2;
// Smaller blocks cost the C library little to find again.
constexpr std::size_t kSmallestKept = 64 * 1024 / sizeof(uint32_t);

// A block of n black pixels, for a large one from the kept ones when one is large enough.
std::vector<uint32_t> takePixels(std::size_t n) {
    std::vector<std::vector<uint32_t>>& spare = surfaces().spare;
    auto best = spare.end();
    if (n >= kSmallestKept)
        for (auto it = spare.begin(); it != spare.end(); ++it)
            if (it->capacity() >= n && (best == spare.end() || it->capacity() < best->capacity()))
                best = it;
    std::vector<uint32_t> pixels;
    if (best != spare.end()) {
        pixels.swap(*best);
        spare.erase(best);
    }
    pixels.assign(n, 0);
    return pixels;
}

void keepPixels(std::vector<uint32_t>&& pixels) {
    if (pixels.capacity() < kSmallestKept)
        return;
    std::vector<std::vector<uint32_t>>& spare = surfaces().spare;
    spare.push_back(std::move(pixels));
    if (spare.size() > kSpareSurfaces)
        spare.erase(std::min_element(spare.begin(), spare.end(), [](const auto& a, const auto& b) {
            return a.capacity() < b.capacity();
        }));
}

void resizePixels(Pixels& p, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == p.width) {
        // The rows keep their places: only the new ones at the bottom need filling, and the
        // memory can stay where it is.
        p.data.resize(std::size_t(width) * height, 0);
        p.height = height;
        return;
    }
    std::vector<uint32_t> data = takePixels(std::size_t(width) * height);
    const int rows = std::min(height, p.height);
    const int columns = std::min(width, p.width);
    for (int y = 0; y < rows; ++y)
        std::copy_n(p.data.begin() + std::ptrdiff_t(y) * p.width, columns,
                    data.begin() + std::ptrdiff_t(y) * width);
    p.width = width;
    p.height = height;
    p.data.swap(data);
    keepPixels(std::move(data));
}

} // namespace

SurfaceTable& surfaces() {
    static SurfaceTable table;
    return table;
}

raster::Surface Pixels::surface() {
    raster::Surface s;
    if (data.empty())
        return s;
    s.width = width;
    s.height = height;
    if (bottomUp) {
        s.pixels = data.data() + std::size_t(height - 1) * width;
        s.stride = -std::ptrdiff_t(width);
    } else {
        s.pixels = data.data();
        s.stride = width;
    }
    return s;
}

Pixels* windowSurface(HWND hwnd) {
    auto& windows = surfaces().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : &it->second;
}

void resetSurfaces() {
    SurfaceTable& s = surfaces();
    for (auto& [hwnd, pixels] : s.windows)
        keepPixels(std::move(pixels.data));
    s.windows.clear();
}

} // namespace host::gdi

using namespace host::gdi;

namespace host::paint {

void resizeSurface(HWND hwnd, int width, int height) {
    ensureRegistered();
    resizePixels(surfaces().windows[hwnd], width, height);
}

void windowDestroyed(HWND hwnd) {
    auto& windows = surfaces().windows;
    if (auto it = windows.find(hwnd); it != windows.end()) {
        keepPixels(std::move(it->second.data));
        windows.erase(it);
    }
    std::vector<HDC> open;
    for (auto& [h, o] : objectTable().objects)
        if (o->kind == Kind::Dc && o->dcType == DcType::Window && o->window == hwnd)
            open.push_back(reinterpret_cast<HDC>(h));
    for (HDC dc : open)
        destroyDc(dc);
}

} // namespace host::paint
