// What a change makes the panel repaint: the widgets it changed and nothing else, also when
// the change went to the card and the whole record came back onto the widgets.
#include "PanelFixture.h"

#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRToggleButton.h"

#include <vector>

namespace paneltest {
namespace {

// The area of the union of the widgets' rectangles.
long long areaOf(const std::vector<TRWidget*>& widgets, HWND window) {
    const RECT client = host::clientRect(window);
    std::vector<bool> covered(size_t(client.right) * client.bottom, false);
    for (const TRWidget* w : widgets) {
        const TRRect& r = w->getRect();
        for (int y = std::max(r.y, 0); y < std::min(r.bottom(), int(client.bottom)); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.right(), int(client.right)); ++x)
                covered[size_t(y) * client.right + x] = true;
    }
    long long area = 0;
    for (bool c : covered)
        area += c;
    return area;
}

class PanelRepaint : public PanelTest {};

TEST_F(PanelRepaint, AChangeRepaintsOnlyTheWidgetsItChanged) {
    plug(CardPreset::Typical);
    open();
    const StripWidgets out = widgets(PanelGroup::Output).strips[0];
    TRFader* fader = out.faders[0];
    TRComboBox* sync = driver().syncSelector();
    const TRRect& syncRect = sync->getRect();

    struct Case {
        const char* what;
        Steps before; // brings the focus where the action leaves it
        Steps action;
        std::vector<TRWidget*> changed;
    };
    const Case cases[] = {
        // Muting shows the channel's faders down and disabled.
        {"Mute", click(out.mute), click(out.mute), {out.mute, out.faders[0], out.faders[1]}},
        {"a sync source chosen with the arrow key",
         {[&] { clickAt(syncRect.x + 4, syncRect.centerY()); }},
         {[] { host::pressKey(VK_DOWN); }},
         {sync}},
        // Only the dragged knob moves until the release writes the record.
        {"a fader drag step",
         {[&] {
             const TRRect k = fader->knobRect();
             mouseDownAt(k.centerX(), k.centerY());
         }},
         {[&] { mouseMoveAt(fader->knobRect().centerX(), trackTop(*fader) + 30); }},
         {fader}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long long repainted = -1;
        run(c.before + at([&] { host::clearInvalidatedArea(window()); }) + c.action +
            at([&] { repainted = host::invalidatedArea(window()); }));
        EXPECT_EQ(repainted, areaOf(c.changed, window()));
    }
}

} // namespace
} // namespace paneltest
