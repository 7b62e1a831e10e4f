// GDI on a window surface of the panel's size (424 x 280): filling it, outlining frames in
// the painter's way, and drawing text, each as a paint cycle would (the DC clipped to the
// update region, objects created and deleted around each use as the painter does).
#include "platform/host/HostDesktop.h"
#include "platform/host/paint_bridge.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kWidth = 424;
constexpr int kHeight = 280;

struct PanelSurface {
    HWND hwnd = reinterpret_cast<HWND>(uintptr_t(0x51A7));
    RECT whole{0, 0, kWidth, kHeight};

    PanelSurface() { host::paint::resizeSurface(hwnd, kWidth, kHeight); }
    ~PanelSurface() { host::paint::windowDestroyed(hwnd); }
    HDC begin() { return host::paint::beginPaint(hwnd, &whole, 1); }
    void end(HDC dc) { host::paint::endPaint(dc); }
};

void BM_FillPanel(benchmark::State& state) {
    PanelSurface panel;
    for (auto _ : state) {
        HDC dc = panel.begin();
        HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(dc, &panel.whole, brush);
        DeleteObject(brush);
        panel.end(dc);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillPanel);

// Sixty frames of 40 x 20 pixels (about what the panel's buttons, faders and group boxes
// outline), each a pen of its own and four lines.
void BM_OutlinePanel(benchmark::State& state) {
    PanelSurface panel;
    for (auto _ : state) {
        HDC dc = panel.begin();
        HGDIOBJ saved = nullptr;
        for (int i = 0; i < 60; ++i) {
            int x = (i % 10) * 42;
            int y = (i / 10) * 46;
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(64, 64, 64 + i));
            HGDIOBJ out = SelectObject(dc, pen);
            if (saved)
                DeleteObject(out);
            else
                saved = out;
            MoveToEx(dc, x, y + 19, nullptr);
            LineTo(dc, x, y);
            LineTo(dc, x + 39, y);
            LineTo(dc, x + 39, y + 19);
            LineTo(dc, x, y + 19);
        }
        DeleteObject(SelectObject(dc, saved));
        panel.end(dc);
    }
}
BENCHMARK(BM_OutlinePanel);

// Forty captions, centred in their boxes with the ellipsis, in the dialog's bold face.
void BM_TextPanel(benchmark::State& state) {
    PanelSurface panel;
    char captions[40][24];
    for (int i = 0; i < 40; ++i)
        std::snprintf(captions[i], sizeof captions[i], "Input %d Mute", i + 1);
    for (auto _ : state) {
        HDC dc = panel.begin();
        HFONT font = CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 "MS Sans Serif");
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(192, 192, 192));
        for (int i = 0; i < 40; ++i) {
            RECT r{(i % 8) * 53, (i / 8) * 56, (i % 8) * 53 + 50, (i / 8) * 56 + 20};
            DrawTextA(dc, captions[i], -1, &r,
                      DT_NOCLIP | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        SelectObject(dc, old);
        DeleteObject(font);
        panel.end(dc);
    }
}
BENCHMARK(BM_TextPanel);

// All three, as one repaint of the whole panel.
void BM_RepaintPanel(benchmark::State& state) {
    PanelSurface panel;
    for (auto _ : state) {
        HDC dc = panel.begin();
        HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(dc, &panel.whole, brush);
        DeleteObject(brush);
        HFONT font = CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 "MS Sans Serif");
        HGDIOBJ oldFont = SelectObject(dc, font);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        SetBkColor(dc, RGB(192, 192, 192));
        for (int i = 0; i < 40; ++i) {
            int x = (i % 8) * 53;
            int y = (i / 8) * 56;
            MoveToEx(dc, x, y + 19, nullptr);
            LineTo(dc, x, y);
            LineTo(dc, x + 49, y);
            LineTo(dc, x + 49, y + 19);
            LineTo(dc, x, y + 19);
            RECT r{x + 1, y + 1, x + 49, y + 19};
            DrawTextA(dc, "Output 3", -1, &r,
                      DT_NOCLIP | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        SelectObject(dc, oldPen);
        SelectObject(dc, oldFont);
        DeleteObject(pen);
        DeleteObject(font);
        panel.end(dc);
    }
}
BENCHMARK(BM_RepaintPanel);

} // namespace
