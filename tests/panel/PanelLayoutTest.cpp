// The panel window and its layout: its size with and without a card, the fixed widgets,
// the selector row, the strip width and where the groups go.
#include "PanelFixture.h"

#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRGroupBox.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"
#include "gui/TRToggleButton.h"

#include <optional>

namespace paneltest {
namespace {

// Inside this namespace the name means the fixture and hides the layout type of the same name, so
// the tests read `layout()` without naming its type.
class PanelLayout : public PanelTest {};

// The null check ends only this helper, not the calling test, so a caller that goes on to use the
// widget needs its own check. Rectangles are compared in plain layout numbers, whereas the
// window's client area is measured through `size()`.
void expectRect(const TRWidget* w, const TRRect& r, const char* what) {
    ASSERT_NE(w, nullptr) << what;
    const TRRect& a = w->getRect();
    EXPECT_EQ(a, r) << what << " is at (" << a.x << ", " << a.y << ", " << a.width << ", "
                    << a.height << ")";
}

// Nothing is plugged in before `open()`, which is what makes this the panel without a card.
TEST_F(PanelLayout, WithoutACardOnlyTheHeaderAndTheCloseButtonShow) {
    MixerPanel& p = open();
    const RECT client = host::clientRect(window());
    EXPECT_EQ(client.right, size(424));
    EXPECT_EQ(client.bottom, size(80));
    EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel [not connected]");
    const RECT frame = host::windowRect(window());
    EXPECT_EQ(frame.left, 91);
    EXPECT_EQ(frame.top, 60);

    expectRect(driver().closeButton(), TRRect(352, 56, 70, 20), "close button");
    expectRect(driver().header(), TRRect(1, 1, 422, 41), "header");
    EXPECT_STREQ(driver().closeButton()->getText(), "Close");
    EXPECT_EQ(p.childCount(), 2);
    EXPECT_EQ(p.device(), nullptr);
    EXPECT_EQ(driver().syncSelector(), nullptr);
    EXPECT_EQ(widgets(PanelGroup::Output).box, nullptr);

    // The close button ends the panel, which stays in the tray: the loop returns its id.
    EXPECT_EQ(run(click(driver().closeButton())), driver().closeButton()->getId());
    EXPECT_FALSE(host::isVisible(window()));
}

// Both keys must end the loop with the same result as a click on the close button, which is that
// button's id. A loop that has ended cannot take the second key, so each key gets its own card and
// panel.
TEST_F(PanelLayout, EnterAndEscapeCloseThePanel) {
    for (UINT key : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) {
        plug(CardPreset::Typical);
        open();
        EXPECT_EQ(run({[key] { host::pressKey(key); }}), driver().closeButton()->getId());
        startOver();
    }
}

TEST_F(PanelLayout, WithACardTheClientIs280High) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    const RECT client = host::clientRect(window());
    EXPECT_EQ(client.right, size(424));
    EXPECT_EQ(client.bottom, size(280));
    EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel");
    expectRect(driver().closeButton(), TRRect(352, 256, 70, 20), "close button");
    EXPECT_EQ(layout().top, 47);
    EXPECT_EQ(layout().left, 5);
    EXPECT_EQ(layout().usableWidth, 414);
    EXPECT_NE(p.device(), nullptr);
    EXPECT_FALSE(host::isVisible(window())) << "shown only by runModal";
}

// The panel is constructed directly, because this case needs a null first argument. The device is
// opened all the same, and `runModal` returns 0 instead of waiting for input that no window could
// deliver. The toggle is therefore reported by calling the handler, and it must still produce
// exactly one write.
TEST_F(PanelLayout, WithoutResourcesThereIsNoWindowToRun) {
    plug(CardPreset::Typical);
    panel = new MixerPanel(nullptr, TRModalDialog::kNoOwner);
    EXPECT_EQ(panel->getWindow(), nullptr);
    EXPECT_NE(panel->device(), nullptr);
    EXPECT_EQ(panel->runModal(), 0);
    // A change still reaches the card; there is just nothing to see.
    panel->onToggled(widgets(PanelGroup::Output).strips[0].mute);
    EXPECT_EQ(writes().size(), 1u);
}

// A rectangle left empty means that the widget must not exist, not merely that its place is
// unchecked.
struct RowCase {
    const char* what;
    bool sync;
    bool inputMonitor;
    std::optional<TRRect> syncLabel, syncSelector, inputMonitorLabel, inputMonitorSelector;
    int groupTop, groupHeight;
};

// The row is filled from the left, so the input monitor's place depends on the sync widgets.
// Alone, its label starts at 5 and its selector at 5 + 80 + 5 = 90. After the sync selector, which
// ends at 150, the label starts at 165 and the selector at 165 + 80 + 5 = 250. Any row moves the
// groups down by 20 and shortens them by as much, so their bottom stays at 246.
const RowCase kRowCases[] = {
    {"sync sources only", true, false, TRRect(5, 49, 40, 18), TRRect(50, 47, 100, 18), std::nullopt,
     std::nullopt, 67, 179},
    {"input monitor only", false, true, std::nullopt, std::nullopt, TRRect(5, 49, 80, 18),
     TRRect(90, 47, 120, 18), 67, 179},
    {"both", true, true, TRRect(5, 49, 40, 18), TRRect(50, 47, 100, 18), TRRect(165, 49, 80, 18),
     TRRect(250, 47, 120, 18), 67, 179},
    {"neither", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 47, 199},
};

// The record has one output channel of one fader in each case, so the group box is always 75 wide
// at x 5 and only its top and height follow the row.
TEST_F(PanelLayout, TheSelectorRowTakesWhatTheCardHas) {
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(c.what);
        MixerState s{};
        s.output = group(1, {channel("Master", 1)});
        if (c.sync)
            setSync(s, {"Internal", "S/PDIF", "Word Clock"});
        s.inputMonitorPresent = c.inputMonitor;
        plug(s);
        open();

        // Absence is checked as strictly as position: a widget the card gives no reason for must
        // be null.
        const auto expectOptional = [](const TRWidget* w, const std::optional<TRRect>& r,
                                       const char* what) {
            if (r)
                expectRect(w, *r, what);
            else
                EXPECT_EQ(w, nullptr) << what;
        };
        expectOptional(driver().syncLabel(), c.syncLabel, "sync label");
        expectOptional(driver().syncSelector(), c.syncSelector, "sync selector");
        expectOptional(driver().inputMonitorLabel(), c.inputMonitorLabel, "input monitor label");
        expectOptional(driver().inputMonitorSelector(), c.inputMonitorSelector,
                       "input monitor selector");
        EXPECT_EQ(layout().groupTop, c.groupTop);
        EXPECT_EQ(layout().groupHeight, c.groupHeight);
        expectRect(widgets(PanelGroup::Output).box, TRRect(5, c.groupTop, 75, c.groupHeight),
                   "group box");

        if (c.sync) {
            EXPECT_STREQ(driver().syncLabel()->getText(), "Sync");
            // The count is asserted first, so the item texts are not read from a list that is too
            // short.
            ASSERT_EQ(driver().syncSelector()->count(), 3);
            EXPECT_STREQ(driver().syncSelector()->itemText(0), "Internal");
            EXPECT_STREQ(driver().syncSelector()->itemText(1), "S/PDIF");
            EXPECT_STREQ(driver().syncSelector()->itemText(2), "Word Clock");
        }
        // This item order gives the indices their meaning when a mode is selected: 0 is on, 1 is
        // off and 2 is ASIO controlled.
        if (c.inputMonitor) {
            EXPECT_STREQ(driver().inputMonitorLabel()->getText(), "Input monitor");
            ASSERT_EQ(driver().inputMonitorSelector()->count(), 3);
            EXPECT_STREQ(driver().inputMonitorSelector()->itemText(0), "on");
            EXPECT_STREQ(driver().inputMonitorSelector()->itemText(1), "off");
            EXPECT_STREQ(driver().inputMonitorSelector()->itemText(2), "ASIO controlled");
        }
        startOver();
    }
}

// Bit n of the mask stands for item n, so mask 4 selects index 2. Mask 3 has two bits set and
// gives -1, the same as no bits at all.
TEST_F(PanelLayout, TheSyncSelectorShowsTheOneChosenSource) {
    struct Case {
        uint8_t mask;
        int index;
    };
    // A mask names one source; none or several bits name none.
    const Case cases[] = {{1, 0}, {2, 1}, {4, 2}, {0, -1}, {3, -1}, {6, -1}, {255, -1}};
    MixerState s{};
    setSync(s, {"Internal", "S/PDIF", "Word Clock"});
    plug(s);
    for (const Case& c : cases) {
        s.sync.selectedMask = c.mask;
        // The record has to be on the card before `open()`, since the panel takes its selection
        // from what it reads then.
        card().setState(s);
        open();
        EXPECT_EQ(driver().syncSelector()->selectedIndex(), c.index) << "mask " << int(c.mask);
        // Only the panel goes, so the card plugged in before the loop serves the next case.
        // Clearing the pointer keeps the fixture from holding a deleted panel.
        delete panel;
        panel = nullptr;
    }
}

// The ASIO byte is looked at first: if it is nonzero the index is 2, whatever the other byte says.
// Otherwise a nonzero on byte gives 0 and a zero one gives 1, so {0, 7} shows "on" and {9, 0}
// shows "ASIO controlled".
TEST_F(PanelLayout, TheInputMonitorSelectorShowsTheMode) {
    struct Case {
        uint8_t asio, on;
        int index;
    };
    // ASIO control wins over the on byte; any nonzero byte counts as set.
    const Case cases[] = {{1, 1, 2}, {1, 0, 2}, {0, 1, 0}, {0, 0, 1}, {0, 7, 0}, {9, 0, 2}};
    MixerState s{};
    s.inputMonitorPresent = 1;
    plug(s);
    for (const Case& c : cases) {
        s.inputMonitorAsio = c.asio;
        s.inputMonitorOn = c.on;
        card().setState(s);
        open();
        EXPECT_EQ(driver().inputMonitorSelector()->selectedIndex(), c.index)
            << "asio " << int(c.asio) << ", on " << int(c.on);
        delete panel;
        panel = nullptr;
    }
}

// A side-by-side group counts the strips of all its channels, a one-at-a-time group only those of
// its widest. Here Output needs 4 + 6 = 10 and Input 8, so each strip gets 414 / 18 = 23. With
// channel B unavailable, Output needs 4 and the width grows to 414 / 12 = 34.
TEST_F(PanelLayout, TheStripWidthSharesTheWidthAmongTheStrips) {
    MixerState twoGroups{};
    twoGroups.output = group(1, {channel("A", 4), channel("B", 6)});
    twoGroups.input = group(0, {channel("C", 8), channel("D", 1)});
    MixerState unavailable = twoGroups;
    // A channel the user can neither move nor mute asks for no room.
    unavailable.output.channels[1].levelAvailable = 0;
    // Both flags are cleared, because the case is about a channel that offers neither control.
    unavailable.output.channels[1].muteAvailable = 0;
    struct Case {
        const char* what;
        MixerState state;
        int stripWidth;
    };
    const Case cases[] = {
        {"one channel of one fader: two widths, at most 50", presetState(CardPreset::OneFader), 50},
        {"the typical card: 4 + 4 + 4 strips", presetState(CardPreset::Typical), 414 / 12},
        {"three groups needing 8 strips each", presetState(CardPreset::Largest), 17},
        {"two groups: 10 side by side, 8 one at a time", twoGroups, 414 / 18},
        {"a channel with neither level nor mute", unavailable, 414 / 12},
        {"no strips at all", presetState(CardPreset::SyncOnly), 40},
    };
    for (const Case& c : cases) {
        plug(c.state);
        open();
        EXPECT_EQ(layout().stripWidth, c.stripWidth) << c.what;
        startOver();
    }
}

// The 5 pixel gaps are not taken out of the 414 before it is divided. Three boxes of 136 and two
// gaps, starting at 5, end at 423, just inside the client width of 424.
TEST_F(PanelLayout, GroupsGoFromLeftToRightInMonitorInputOutputOrder) {
    plug(CardPreset::Typical);
    open();
    // Four strips of 34 pixels each, 5 pixels apart.
    expectRect(widgets(PanelGroup::Monitor).box, TRRect(5, 67, 136, 179), "Monitor");
    expectRect(widgets(PanelGroup::Input).box, TRRect(146, 67, 136, 179), "Input");
    expectRect(widgets(PanelGroup::Output).box, TRRect(287, 67, 136, 179), "Output");
    EXPECT_STREQ(widgets(PanelGroup::Monitor).box->getText(), "Monitor");
    EXPECT_STREQ(widgets(PanelGroup::Input).box->getText(), "Input");
    EXPECT_STREQ(widgets(PanelGroup::Output).box->getText(), "Output");
    // This is one gap past Output's right edge, 287 + 136 + 5. It lies beyond the client, but no
    // group follows to use it.
    EXPECT_EQ(layout().nextGroupX, 428);
}

TEST_F(PanelLayout, AGroupWithoutChannelsTakesNoSpace) {
    for (int32_t count : {0, -1, INT32_MIN}) {
        MixerState s{};
        s.monitor = group(1, {channel("M", 2)});
        // The count is overwritten after the group is built, so a filled channel is still in the
        // record and only the count says that there is none. Output starting at 5 shows that
        // Monitor left neither a box nor a gap.
        s.monitor.channelCount = count;
        s.output = group(1, {channel("Master", 2)});
        plug(s);
        open();
        EXPECT_EQ(widgets(PanelGroup::Monitor).box, nullptr) << "channel count " << count;
        // Two strips of 50 are narrower than a group may be.
        expectRect(widgets(PanelGroup::Output).box, TRRect(5, 47, 100, 199), "Output");
        startOver();
    }
}

// The title and the height of 280 depend on the card being opened, not on a usable record. The
// fault is set before `open()` so that the panel's first read meets it, and the read count shows
// that a read was really tried.
TEST_F(PanelLayout, AFailedReadShowsAConnectedPanelWithoutControls) {
    for (CardFault fault : {CardFault::FailRead, CardFault::InvalidRecord}) {
        plug(CardPreset::Typical);
        card().setFault(fault);
        MixerPanel& p = open();
        EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel");
        EXPECT_EQ(host::clientRect(window()).bottom, size(280));
        EXPECT_EQ(p.childCount(), 2) << "only the close button and the header";
        EXPECT_GE(reads(), 1);
        startOver();
    }
}

// Unlike a failed read, a refused open leaves no device, so the title is the one shown without a
// card and no read is attempted.
TEST_F(PanelLayout, ACardThatCannotBeOpenedLeavesThePanelNotConnected) {
    plug(CardPreset::Typical);
    card().setFault(CardFault::RefuseOpen);
    MixerPanel& p = open();
    EXPECT_EQ(p.device(), nullptr);
    EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel [not connected]");
    EXPECT_EQ(reads(), 0);
}

} // namespace
} // namespace paneltest
