// The toolkit's two hot paths on a dialog of the panel's size (424 x 280) with a panel's
// worth of widgets: a paint cycle through the dialog's window (the whole client area, and
// one widget's rectangle), and routing a pointer move and a key through the tree.
#include "gui/TRModalDialog.h"
#include "gui/TRPainter.h"
#include "platform/host/HostDesktop.h"
#include "resources/TRResourceStore.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Paints as the panel's controls do: a face, a bevel and a caption.
class Tile : public TRWidget {
public:
    explicit Tile(const TRRect& r) : TRWidget(0, r) {}
    void paint(TRPainter& p) override {
        p.fillRect(getRect(), TRColorRole::Face);
        p.drawRaisedBevel(getRect());
        p.drawText(getRect(), "Mute", TRVerticalAlign::Center, TRHorizontalAlign::Center,
                   TRTextWrap::SingleLine, TREllipsis::End);
    }
    int typeId() override { return 200; }
};

// Eight channel strips of six tiles each, in group boxes of their own.
struct Panel {
    TRResourceStore store;
    std::unique_ptr<TRModalDialog> dialog;
    Tile* last = nullptr;

    Panel() {
        host::reset();
        dialog = std::make_unique<TRModalDialog>(&store, TRModalDialog::kNoOwner, 0,
                                                 TRRect(100, 100, 424, 280));
        for (int strip = 0; strip < 8; ++strip) {
            auto* group = new Tile(TRRect(4 + strip * 52, 4, 50, 270));
            dialog->addChild(group);
            for (int row = 0; row < 6; ++row) {
                last = new Tile(TRRect(8 + strip * 52, 20 + row * 42, 42, 36));
                group->addChild(last);
            }
        }
        ShowWindow(dialog->getWindow(), SW_SHOW);
        host::pumpMessages();
    }
    ~Panel() {
        dialog.reset();
        host::reset();
    }
};

void BM_PaintWholeDialog(benchmark::State& state) {
    Panel panel;
    HWND w = panel.dialog->getWindow();
    for (auto _ : state) {
        InvalidateRect(w, nullptr, TRUE);
        UpdateWindow(w);
    }
}
BENCHMARK(BM_PaintWholeDialog);

void BM_PaintOneWidget(benchmark::State& state) {
    Panel panel;
    HWND w = panel.dialog->getWindow();
    for (auto _ : state) {
        panel.last->invalidate(true);
        UpdateWindow(w);
    }
}
BENCHMARK(BM_PaintOneWidget);

void BM_RouteMouseMove(benchmark::State& state) {
    Panel panel;
    const TRRect& target = panel.last->getRect();
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.dialog->dispatchMouseMove(target.centerX(), target.centerY(),
                                                                 false, false, false, false));
}
BENCHMARK(BM_RouteMouseMove);

// A key nobody takes visits every widget of the tree.
void BM_RouteKeyThroughTheWholeTree(benchmark::State& state) {
    Panel panel;
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.dialog->dispatchKeyDown(TRKey::Up, false, false, false));
    state.SetItemsProcessed(state.iterations() * 57);
}
BENCHMARK(BM_RouteKeyThroughTheWholeTree);

} // namespace
