// Cards coming and going while the panel is open: every change of the devices makes the
// panel read the current card afresh and build itself again, or show that no card is
// connected; nothing else ever reads the card.
#include "PanelFixture.h"

#include "device/TRDevice.h"
#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRListPopup.h"
#include "gui/TRToggleButton.h"

#include <functional>

namespace paneltest {
namespace {

class PanelDevices : public PanelTest {};

// The card's record is altered behind the panel's back, and plugging a second card then serves
// only as the event that makes the panel look again; the altered values must show up in newly
// built widgets.
TEST_F(PanelDevices, ADeviceChangeRebuildsThePanelFromAFreshRead) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    int oldMuteId = 0;
    int readsBefore = 0;
    MixerState changed = card().state();
    changed.output.channels[0].muteOn = 1;
    changed.output.channels[1].faders[0].value = -500;
    changed.output.channels[1].faders[1].value = -500;
    // A mask of 2 is bit 1, so the second channel becomes the chosen one: below, strip 0 is
    // hidden, strip 1 shows and the selector stands at index 1.
    changed.monitor.selectedMask = 2;
    run(at([&] {
            oldMuteId = widgets(PanelGroup::Output).strips[0].mute->getId();
            readsBefore = reads();
            // The card changes by itself; the panel does not poll, so nothing shows yet.
            card().setState(changed);
        }) +
        at([&] {
            EXPECT_EQ(reads(), readsBefore);
            EXPECT_FALSE(widgets(PanelGroup::Output).strips[0].mute->getState());
            // Another card arrives: the panel stays with its card but reads it again.
            plug(CardPreset::SyncOnly);
        }) +
        at([&] {
            // Exactly one more read is allowed for the arrival, and reads() still asks the first
            // card, because plug keeps devnode once it is set.
            EXPECT_EQ(reads(), readsBefore + 1);
            // Inside a lambda ASSERT leaves only that lambda, so it guards the dereferences of
            // this step while later steps still run.
            ASSERT_NE(p.device(), nullptr);
            EXPECT_EQ(p.device()->devnode(), devnode);
            const GroupWidgets output = widgets(PanelGroup::Output);
            // Ids are compared and not addresses, since a new widget may be allocated where the
            // old one was.
            EXPECT_GT(output.strips[0].mute->getId(), oldMuteId) << "built anew";
            EXPECT_TRUE(output.strips[0].mute->getState());
            EXPECT_EQ(output.strips[1].faders[1]->value(), -500);
            EXPECT_FALSE(widgets(PanelGroup::Monitor).strips[0].mute->isVisible());
            EXPECT_TRUE(widgets(PanelGroup::Monitor).strips[1].mute->isVisible());
            EXPECT_EQ(widgets(PanelGroup::Monitor).selector->selectedIndex(), 1);
        }));
    // Showing the values read must not send them back to the card.
    EXPECT_TRUE(writes().empty());
}

TEST_F(PanelDevices, UnpluggingTheCardShowsThePanelNotConnectedUntilOneReturns) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    DWORD second = 0;
    // The checks are a step of their own, so the loop has emptied its queue and painted before
    // they look.
    run(at([&] { host::unplugCard(devnode, host::Removal::Surprise); }) + at([&] {
            EXPECT_EQ(p.device(), nullptr);
            EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel [not connected]");
            // Client sizes are window pixels and go through size(), while widget rectangles are
            // compared in layout units as they are; the button ends at 56 + 20 = 76, 4 units above
            // the bottom edge.
            EXPECT_EQ(host::clientRect(window()).bottom, size(80));
            EXPECT_EQ(driver().closeButton()->getRect(), TRRect(352, 56, 70, 20));
            EXPECT_EQ(p.childCount(), 2);
            EXPECT_EQ(widgets(PanelGroup::Output).box, nullptr);
            EXPECT_EQ(driver().syncSelector(), nullptr);
            // plug leaves the fixture's devnode on the removed card, so the newcomer's number is
            // kept here and handed to reads() explicitly.
            second = plug(CardPreset::OneFader);
        }) +
        at([&] {
            ASSERT_NE(p.device(), nullptr);
            EXPECT_EQ(p.device()->devnode(), second);
            EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel");
            EXPECT_EQ(host::clientRect(window()).bottom, size(280));
            EXPECT_GE(reads(second), 1);
            ASSERT_NE(widgets(PanelGroup::Output).strips[0].faders[0], nullptr);
            EXPECT_EQ(widgets(PanelGroup::Output).strips[0].faders[0]->value(), -200);
        }));
}

// Rebuilt while minimized, the panel is laid out for its own size and the restored window
// gets that size.
TEST_F(PanelDevices, CardsComingAndGoingWhileMinimizedShowOnceRestored) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    // Builds two steps: minimize and make the change in one, restore in the next, so the change
    // arrives while the window is still minimized. change is copied into the step, which then does
    // not depend on how long the argument lives.
    const auto minimized = [&](const std::function<void()>& change) {
        return at([&, change] {
                   ShowWindow(window(), SW_MINIMIZE);
                   change();
               }) +
               at([&] { ShowWindow(window(), SW_RESTORE); });
    };
    run(minimized([&] { host::unplugCard(devnode, host::Removal::Surprise); }) + at([&] {
            EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel [not connected]");
            EXPECT_EQ(host::clientRect(window()).bottom, size(80));
            EXPECT_EQ(p.getRect(), TRRect(0, 0, 424, 80));
        }) +
        minimized([&] { plug(CardPreset::Typical); }) + at([&] {
            EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel");
            EXPECT_EQ(host::clientRect(window()).right, size(424));
            EXPECT_EQ(host::clientRect(window()).bottom, size(280));
            EXPECT_EQ(layout().usableWidth, 414) << "laid out for a window without a client area";
            EXPECT_EQ(driver().closeButton()->getRect(), TRRect(352, 256, 70, 20));
        }));
}

TEST_F(PanelDevices, WhenTheCurrentCardGoesTheNextOneTakesOver) {
    plug(CardPreset::Typical);
    const DWORD second = plug(CardPreset::SyncOnly);
    MixerPanel& p = open();
    // The takeover means something only if the panel started on the card plugged first.
    ASSERT_EQ(p.device()->devnode(), devnode);
    run(at([&] { host::unplugCard(devnode, host::Removal::Surprise); }) + at([&] {
            ASSERT_NE(p.device(), nullptr);
            EXPECT_EQ(p.device()->devnode(), second);
            EXPECT_EQ(widgets(PanelGroup::Output).box, nullptr);
            ASSERT_NE(driver().syncSelector(), nullptr);
            EXPECT_EQ(driver().syncSelector()->selectedIndex(), 2);
        }));
}

TEST_F(PanelDevices, TheCardGoingInTheMiddleOfADragWritesNothing) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    TRFader* fader = widgets(PanelGroup::Output).strips[0].faders[0];
    // Kept outside the steps because the last one must aim without asking the fader, which went
    // with the card.
    int x = 0;
    // The drag is spelled out by hand, because drag() makes press, move and release a single step
    // and leaves no point at which to pull the card.
    run({[&] {
             const TRRect k = fader->knobRect();
             x = k.centerX();
             mouseDownAt(x, k.centerY());
             mouseMoveAt(x, k.centerY() + 30);
         },
         [&] {
             ASSERT_EQ(p.getCapture(), fader) << "the drag is under way";
             host::unplugCard(devnode, host::Removal::Surprise);
         },
         [&] {
             // The knob is let go over a panel that no longer has it.
             mouseMoveAt(x, 60);
             mouseUpAt(x, 60);
         }});
    // The card is already unplugged, so this relies on host::card still finding it by its devnode,
    // as PanelTest::card dereferences what it gets.
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(p.device(), nullptr);
}

TEST_F(PanelDevices, TheCardGoingWhileAListIsOpenLeavesTheListClosed) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    // Copied before the run, as syncSelector() is null once the card is gone.
    const TRRect arrow = driver().syncSelector()->arrowButton()->getRect();
    run({[&] { clickAt(arrow.centerX(), arrow.centerY()); },
         [&] {
             ASSERT_TRUE(driver().syncSelector()->listPopup()->isOpen());
             host::unplugCard(devnode, host::Removal::Surprise);
             // Checked in the same step as the unplug: the capture has to be given up before
             // unplugCard returns, without waiting for the loop.
             EXPECT_EQ(p.getCapture(), nullptr);
         },
         [&] {
             // Where the list was, over the empty panel.
             clickAt(arrow.x, arrow.y + 30);
             host::pressKey(VK_ESCAPE);
         }});
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(p.childCount(), 2);
}

TEST_F(PanelDevices, ClosingThePanelLeavesTheCardAsItWas) {
    plug(CardPreset::Typical);
    open();
    const MixerState before = card().state();
    // The button's id as the result shows that the click ended the loop; had the panel stayed
    // open, run would return kScriptEnded.
    EXPECT_EQ(run(click(driver().closeButton())), driver().closeButton()->getId());
    EXPECT_TRUE(writes().empty());
    EXPECT_RECORD(card().state(), before);
}

// Windows tells every top-level window of drive E: going away with a unit mask of 16, in
// the place where a devnode event names its card. A card numbered 16 stays all the same.
TEST_F(PanelDevices, AVolumeGoingAwayLeavesTheCardAndThePanelAsTheyWere) {
    constexpr DWORD kDriveE = 1u << 4;
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    host::setNextDevnode(kDriveE);
    // The test depends on the card's number being equal to the drive's mask, so it stops here if
    // the card got another devnode.
    ASSERT_EQ(plug(CardPreset::Typical), kDriveE);
    MixerPanel& p = open();
    int readsBefore = 0;
    int childrenBefore = 0;
    host::Picture before;
    run(at([&] {
            readsBefore = reads();
            childrenBefore = p.childCount();
            before = host::clientPicture(window());
            EXPECT_TRUE(host::removeVolume(kDriveE, host::Removal::Polite));
            EXPECT_TRUE(host::removeVolume(kDriveE, host::Removal::Surprise));
        }) +
        at([&] {
            ASSERT_NE(p.device(), nullptr);
            EXPECT_EQ(p.device()->devnode(), kDriveE);
            EXPECT_TRUE(p.device()->isOpen());
            // A rebuild reads the card, so an unchanged count rules one out.
            EXPECT_EQ(reads(), readsBefore) << "not rebuilt";
            EXPECT_EQ(p.childCount(), childrenBefore);
            EXPECT_EQ(host::windowTitle(window()), "Velmar Control Panel");
            EXPECT_TRUE(host::clientPicture(window()) == before);
        }));
    EXPECT_TRUE(host::isPlugged(kDriveE));
    EXPECT_TRUE(writes().empty());
}

} // namespace
} // namespace paneltest
