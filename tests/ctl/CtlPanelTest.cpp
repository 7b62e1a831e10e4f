// A running control panel follows what the tool does: after a write the tool tells the
// panel program's tray window, and an open panel reads the card again and shows it. The
// program runs from its entry point on the simulated desktop; the tool runs between its
// messages, as another process would.
#include "CtlFixture.h"

#include "app/PanelApplication.h"
#include "ctl/CardAccess.h"
#include "gui/TRFader.h"
#include "gui/TRToggleButton.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"

#include <functional>

using namespace ctltest;

namespace {

using Step = std::function<void()>;

class CtlPanelTest : public CtlTest {
protected:
    // Starts the program through WinMain and runs each step once the program waits for
    // input with everything before it dispatched; the last step should end the program.
    int runProgram(const std::vector<Step>& steps) {
        size_t next = 0;
        bool overran = false;
        host::setIdleHook([&] {
            if (next < steps.size()) {
                steps[next++]();
                return;
            }
            if (!overran) {
                overran = true;
                ADD_FAILURE() << "the program was still running after the last step";
                exitProgram();
            }
        });
        char commandLine[] = "";
        const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
        host::clearIdleHook();
        EXPECT_EQ(next, steps.size()) << "the program ended before every step ran";
        return code;
    }

    static PanelApplication* application() {
        return dynamic_cast<PanelApplication*>(XApplication::instance());
    }
    static MixerPanel* panel() { return application() ? application()->panel() : nullptr; }
    static HWND trayWindow() { return host::findWindow(PanelApplication::kTrayClassName); }

    static void exitProgram() {
        host::chooseMenuItem(std::string("Exit"));
        EXPECT_TRUE(host::clickTrayIcon(trayWindow(), PanelApplication::kTrayIconId,
                                        host::TrayClick::right));
    }

    static const StripWidgets& outputStrip(int channel) {
        return panel()->group(PanelGroup::Output)->strip(channel).widgets();
    }
};

TEST_F(CtlPanelTest, AnOpenPanelShowsWhatTheToolChanged) {
    const DWORD devnode = plug(CardPreset::Typical);
    int readsBefore = 0;
    const int code = runProgram({
        [&] {
            ASSERT_NE(panel(), nullptr) << "the panel did not open";
            EXPECT_FALSE(outputStrip(0).mute->getState());
            readsBefore = reads(devnode);
            const CtlResult result = ctl({"set", "Output", "Out 1/2", "mute", "on", "Output",
                                          "Out 3/4", "fader", "1", "-300"});
            EXPECT_EQ(result.code, 0) << result;
        },
        [&] {
            // The tool's own read, and the panel's read after the message.
            EXPECT_EQ(reads(devnode), readsBefore + 2);
            EXPECT_EQ(panel()->state().output.channels[0].muteOn, 1);
            EXPECT_TRUE(outputStrip(0).mute->getState());
            EXPECT_EQ(outputStrip(1).faders[0]->value(), -300);
            EXPECT_EQ(outputStrip(1).faders[1]->value(), -300);
            // Showing what the card holds writes nothing back.
            EXPECT_EQ(writes(devnode).size(), 1u);
            exitProgram();
        },
    });
    EXPECT_EQ(code, 0);
}

TEST_F(CtlPanelTest, APanelThatIsNotToldKeepsWhatItShows) {
    const DWORD devnode = plug(CardPreset::Typical);
    int readsBefore = 0;
    const int code = runProgram({
        [&] {
            ASSERT_NE(panel(), nullptr);
            readsBefore = reads(devnode);
            // Another program changes the card and says nothing.
            MixerState changed = card(devnode).state();
            changed.output.channels[0].muteOn = 1;
            card(devnode).setState(changed);
        },
        [&] {
            EXPECT_EQ(reads(devnode), readsBefore);
            EXPECT_EQ(panel()->state().output.channels[0].muteOn, 0);
            EXPECT_FALSE(outputStrip(0).mute->getState());
            // Told now, it shows the card as it is.
            EXPECT_TRUE(CardAccess::tellRunningPanel());
        },
        [&] {
            EXPECT_EQ(reads(devnode), readsBefore + 1);
            EXPECT_TRUE(outputStrip(0).mute->getState());
            exitProgram();
        },
    });
    EXPECT_EQ(code, 0);
}

TEST_F(CtlPanelTest, WithThePanelClosedTheMessageChangesNothing) {
    const DWORD devnode = plug(CardPreset::Typical);
    int readsBefore = 0;
    const int code = runProgram({
        [&] { panel()->endModal(0); },
        [&] {
            ASSERT_EQ(panel(), nullptr) << "the panel stayed open";
            readsBefore = reads(devnode);
            EXPECT_EQ(ctl({"set", "sync", "S/PDIF"}).code, 0);
        },
        [&] {
            // Only the tool read the card; no panel opened for the message.
            EXPECT_EQ(reads(devnode), readsBefore + 1);
            EXPECT_EQ(panel(), nullptr);
            exitProgram();
        },
    });
    EXPECT_EQ(code, 0);
}

TEST_F(CtlPanelTest, WithoutARunningPanelTheToolStillWrites) {
    const DWORD devnode = plug(CardPreset::Typical);
    EXPECT_FALSE(CardAccess::tellRunningPanel());
    EXPECT_EQ(ctl({"set", "sync", "S/PDIF"}).code, 0);
    EXPECT_EQ(writes(devnode).size(), 1u);
}

} // namespace
