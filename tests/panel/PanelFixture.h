// What the panel tests share: a fresh simulated desktop with the program's own compiled-in
// resources, virtual cards to plug, the panel run in its own modal loop one user action at
// a time, the user's actions on its widgets, the records the card was handed, and the
// proof after every test that no window, GDI object or device handle was left behind.
#pragma once

#include "card/VirtualCard.h"
#include "device/MixerState.h"
#include "panel/MixerPanel.h"
#include "panel/PanelLayout.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "resources/TRResourceStore.h"
#include "tests/support/IdleScript.h"
#include "tests/support/LeakGuard.h"
#include "tests/support/RecordFields.h"
#include "tools/paneldriver/PanelDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class TRComboBox;
class TRFader;
class TRWidget;

namespace paneltest {

// A user action, given while the panel's modal loop waits for input.
using testsupport::Step;
using testsupport::Steps;
using testsupport::operator+;

// The record with every byte that carries no meaning made distinctive: reserved bytes, the
// write mark, the rest of each name field after its NUL, and the channels and faders past
// the counts. A panel that writes back anything but what it meant to change shows it.
MixerState fingerprinted(MixerState state);

// Records built by hand. A channel of faderCount faders, all at level, with mute and
// level available; a group of channels in a display mode, showing its first channel; sync
// sources with the first one chosen.
MixerChannel channel(const char* name, int16_t faderCount, FaderLevel level = {-1440, 0, 60});
MixerGroup group(int32_t displayMode, const std::vector<MixerChannel>& channels);
void setSync(MixerState& state, const std::vector<const char*>& names);

// The pixel row of a vertical fader's maximum: its travel starts 10 pixels below the
// fader's top and is 20 pixels shorter than the fader.
int trackTop(const TRFader& fader);

class PanelTest : public ::testing::Test {
protected:
    // What run returns when the steps were used up with the panel still open.
    static constexpr int kScriptEnded = -999;

    void SetUp() override;
    void TearDown() override;

    // The first card plugged is the one card() and the record helpers mean.
    DWORD plug(CardPreset preset);
    DWORD plug(const MixerState& state);
    VirtualCard& card(DWORD devnode = 0);

    MixerPanel& open();
    // Deletes the panel and unplugs every card, for a table of cases in one test.
    void startOver();
    HWND window() const { return panel ? panel->getWindow() : nullptr; }
    // The open panel as a user finds and works its widgets.
    PanelDriver driver() const { return PanelDriver(*panel); }
    GroupWidgets widgets(PanelGroup which) const { return driver().group(which); }
    // Where the open panel's widgets go for the record it holds.
    PanelLayout layout() const {
        return panel->device() ? layoutPanel(panel->state()) : layoutWithoutCard();
    }

    // Runs the panel modally; each step runs once the loop has emptied its queue (every
    // message of the step before dispatched, every window painted). After the last step
    // the panel is ended with kScriptEnded unless a step ended it. Returns runModal's
    // result.
    int run(const Steps& steps);
    // Runs the steps and then takes the picture of the panel.
    host::Picture runAndPicture(const Steps& steps);

    // The DPI the panel's monitor has: $VELMAR_TEST_DPI when set (so that every test can
    // run at another scale), else 96. A test that is about one scale sets it before open.
    unsigned dpi = 96;
    // The window pixel at the middle of unit u of the panel's layout: where a user points
    // to hit it at the panel's DPI.
    int px(int u) const;
    // The window pixels a length of u units takes at the panel's DPI.
    int size(int u) const;
    // The pointer at units (x, y) of the layout.
    void mouseDownAt(int x, int y);
    void mouseUpAt(int x, int y);
    void mouseMoveAt(int x, int y);
    void clickAt(int x, int y);

    // ---- the user's actions, each as the steps it takes ----
    Steps click(TRWidget* w);
    // Presses on the knob, drags it to the pixel row y of the fader and lets go.
    Steps drag(TRFader* fader, int y);
    // Opens the combo box's list with its arrow and clicks item index.
    Steps choose(TRComboBox* combo, int index);
    // Every control the panel has now, each used once: selectors set to their second item
    // and back to their first, faders dragged near the top, toggles clicked. Each
    // step of an action runs through perform, and only while its control is visible and
    // enabled (others get no input).
    Steps useEveryControl(const std::function<void(TRWidget* control, const Step& step)>& perform);
    // Runs check inside the loop at that point, so the record as the panel held it before
    // an action can be kept.
    Steps at(const Step& check) { return {check}; }

    // ---- what the card saw ----
    int reads(DWORD devnode = 0);
    // The records of the write requests, as handed over, in order.
    std::vector<MixerState> writes(DWORD devnode = 0);

    // The panel's client area against tests/golden/panel/<name>.png; with
    // VELMAR_UPDATE_GOLDEN=1 in the environment the golden file is written instead.
    void expectGolden(const host::Picture& picture, const std::string& name);

    TRResourceStore store;
    MixerPanel* panel = nullptr;
    DWORD devnode = 0;

private:
    testsupport::LeakGuard leaks_;
};

} // namespace paneltest
