// The soak's checks against records and panels spoilt on purpose: a check that passes
// everything would let a long clean session prove nothing.
#include "RecordChecks.h"

#include "base/TRByteBuffer.h"
#include "card/VirtualCard.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRToggleButton.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"
#include "tools/paneldriver/PanelDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace {

// Puts each reported line on a row of its own, so that a failed assertion prints the whole list;
// an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// The typical card: Output and Input side by side (two channels of two faders each),
// Monitor one at a time (two channels of four faders, the first shown), three sync sources
// and the input-monitor switch.
struct WriteCase {
    const char* name;
    std::function<void(MixerState& held)> card; // how the card differs from the typical one
    std::function<void(MixerState& written)> write;
    const char* foreign; // the field named as changed without the panel owning it, or null
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on
// failure, not the raw bytes of the struct. It has to stay in the namespace of WriteCase to be
// found.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

// Rows ending in null write a field the panel owns and expect no report. The others change one
// foreign field and expect one line that contains the given text. Monitor shows one channel at a
// time, so a write to its channels[0] is owned while the same kind of write to channels[1] is
// foreign.
const WriteCase kWrites[] = {
    {"Mute", nullptr, [](MixerState& s) { s.output.channels[1].muteOn = 1; }, nullptr},
    {"Gang", nullptr, [](MixerState& s) { s.input.channels[0].gangOff = 1; }, nullptr},
    {"Level", nullptr, [](MixerState& s) { s.output.channels[0].faders[1].value = -300; }, nullptr},
    {"ShownMonitorChannel", nullptr,
     [](MixerState& s) { s.monitor.channels[0].faders[3].value = -10; }, nullptr},
    {"ChannelSelection", nullptr, [](MixerState& s) { s.monitor.selectedMask = 2; }, nullptr},
    {"SyncSource", nullptr, [](MixerState& s) { s.sync.selectedMask = 4; }, nullptr},
    {"InputMonitor", nullptr,
     [](MixerState& s) {
         // Both fields sit behind the one input-monitor control, so changing them together must
         // still report nothing.
         s.inputMonitorAsio = 1;
         s.inputMonitorOn = 0;
     },
     nullptr},
    {"HiddenMonitorChannel", nullptr, [](MixerState& s) { s.monitor.channels[1].muteOn = 1; },
     "monitor.channels[1].muteOn"},
    {"ChannelPastTheCount", nullptr, [](MixerState& s) { s.output.channels[2].muteOn = 1; },
     "output.channels[2].muteOn"},
    {"FaderPastTheCount", nullptr, [](MixerState& s) { s.output.channels[0].faders[2].value = 5; },
     "output.channels[0].faders[2].value"},
    {"Name", nullptr, [](MixerState& s) { s.input.channels[1].name[3] = 'x'; },
     "input.channels[1].name[3]"},
    {"Range", nullptr, [](MixerState& s) { s.output.channels[0].faders[0].max = 100; },
     "output.channels[0].faders[0].max"},
    {"FaderCount", nullptr, [](MixerState& s) { s.output.channels[1].faderCount = 3; },
     "output.channels[1].faderCount"},
    {"DisplayMode", nullptr, [](MixerState& s) { s.monitor.displayMode = 1; },
     "monitor.displayMode"},
    {"ReservedByte", nullptr, [](MixerState& s) { s.output.reserved11 = 1; }, "output.reserved"},
    {"SyncName", nullptr, [](MixerState& s) { s.sync.names[2][60] = 'z'; }, "sync.names[2][60]"},
    {"TrailingReserved", nullptr, [](MixerState& s) { s.reserved3538[1] = 9; }, "byte 3539"},
    {"WriteMarkLeftSet", nullptr, [](MixerState& s) { s.writeMark = 1; }, "write mark"},
    {"MuteTheCardLacks", [](MixerState& s) { s.output.channels[0].muteAvailable = 0; },
     [](MixerState& s) { s.output.channels[0].muteOn = 1; }, "output.channels[0].muteOn"},
    {"LevelTheCardLacks", [](MixerState& s) { s.input.channels[0].levelAvailable = 0; },
     [](MixerState& s) { s.input.channels[0].faders[0].value = 1; },
     "input.channels[0].faders[0].value"},
    {"GroupOfUnknownMode", [](MixerState& s) { s.output.displayMode = 7; },
     [](MixerState& s) { s.output.channels[0].muteOn = 1; }, "output.channels[0].muteOn"},
    {"SwitchTheCardLacks", [](MixerState& s) { s.inputMonitorPresent = 0; },
     [](MixerState& s) { s.inputMonitorOn = 0; }, "inputMonitorOn"},
};

class ForeignChanges : public ::testing::TestWithParam<WriteCase> {};

// Builds the held record, spoils a copy of it and compares the two. The card's own peculiarities
// go into held before the copy is made, so only what the write did can show up as a difference.
TEST_P(ForeignChanges, OnlyTheControlsOfTheRecordMayChangeIt) {
    const WriteCase& c = GetParam();
    MixerState held = presetState(CardPreset::Typical);
    if (c.card)
        c.card(held);
    MixerState written = held;
    // The mark is cleared before the case's write, not after, so that WriteMarkLeftSet can put it
    // back to 1. With a mark left set, the other cases would get a line of their own for it.
    written.writeMark = 0;
    c.write(written);
    const std::vector<std::string> changes = soak::foreignChanges(written, held);
    if (!c.foreign) {
        EXPECT_TRUE(changes.empty()) << joined(changes);
        return;
    }
    // Exactly one line shows that the right field was caught and also that nothing else was
    // blamed. It is an ASSERT because the next line reads changes[0].
    ASSERT_EQ(changes.size(), 1u) << joined(changes);
    EXPECT_NE(changes[0].find(c.foreign), std::string::npos) << changes[0];
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignChanges, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel on the typical card, built but not run, and what the check says once one of its
// widgets shows something else than the record.
struct ShownCase {
    const char* name;
    // A case can spoil either side of the comparison: the widgets through the panel, or the layout
    // record they are compared with. It can also excuse a fader by adding it to stranded.
    std::function<void(MixerPanel&, MixerState& layout, std::vector<const TRFader*>& stranded)>
        spoil;
    const char* difference; // a part of the line that names it, or null for none
};

void PrintTo(const ShownCase& c, std::ostream* out) {
    *out << c.name;
}

// Both calls in FaderLeftWhereADragEnded must yield the same fader, since stranded is matched by
// pointer.
TRFader* outputFader(MixerPanel& panel) {
    return PanelDriver(panel).group(PanelGroup::Output).strips[0].faders[0];
}

const ShownCase kShown[] = {
    {"AsBuilt", [](MixerPanel&, MixerState&, std::vector<const TRFader*>&) {}, nullptr},
    {"FaderMoved",
     [](MixerPanel& p, MixerState&, std::vector<const TRFader*>&) {
         outputFader(p)->setValue(-500);
     },
     "output.channels[0].faders[0] value"},
    {"FaderLeftWhereADragEnded",
     [](MixerPanel& p, MixerState&, std::vector<const TRFader*>& stranded) {
         outputFader(p)->setValue(-500);
         // The same move as in FaderMoved, but listing the fader as stranded must silence the
         // report.
         stranded.push_back(outputFader(p));
     },
     nullptr},
    {"FaderDisabled",
     [](MixerPanel& p, MixerState&, std::vector<const TRFader*>&) {
         outputFader(p)->setEnabled(false);
     },
     "output.channels[0].faders[0] enabled"},
    {"MutePressed",
     [](MixerPanel& p, MixerState&, std::vector<const TRFader*>&) {
         PanelDriver(p).group(PanelGroup::Output).strips[1].mute->setState(true);
     },
     "output.channels[1] mute pressed"},
    {"HiddenStripShown",
     [](MixerPanel& p, MixerState&, std::vector<const TRFader*>&) {
         // Monitor shows its first channel, so the strip of channel 1 exists but is hidden;
         // showing one of its buttons is the difference.
         PanelDriver(p).group(PanelGroup::Monitor).strips[1].gang->setVisible(true);
     },
     "monitor.channels[1] gang shown"},
    {"OtherSyncSource",
     [](MixerPanel& p, MixerState&, std::vector<const TRFader*>&) {
         PanelDriver(p).syncSelector()->setSelectedIndex(2);
     },
     "sync selection"},
    {"SourceMissing",
     [](MixerPanel&, MixerState& layout, std::vector<const TRFader*>&) { layout.sync.count = 4; },
     "sync items"},
    {"ChannelMissing",
     [](MixerPanel&, MixerState& layout, std::vector<const TRFader*>&) {
         // Here the widgets stay as built and the record grows from two channels to three. The
         // third is a copy of the second, so it is a fully described channel for which the panel
         // has built no strip.
         layout.output.channelCount = 3;
         layout.output.channels[2] = layout.output.channels[1];
     },
     "output.channels[2] mute"},
    {"WrongTitle",
     [](MixerPanel& p, MixerState&, std::vector<const TRFader*>&) {
         p.setText(MixerPanel::kTitleNotConnected);
     },
     "title"},
};

class ShownDifferences : public ::testing::TestWithParam<ShownCase> {
protected:
    // The card is plugged in and the resources are loaded before the panel is constructed, because
    // the panel is laid out from both. The first reset drops whatever an earlier test left on the
    // desktop.
    void SetUp() override {
        host::reset();
        host::plugCard(CardPreset::Typical);
        TRByteBuffer text;
        mrc_buildResources(text);
        store.load(text);
        panel = new MixerPanel(&store, TRModalDialog::kNoOwner);
    }
    void TearDown() override {
        // The panel goes before the desktop is reset and before store, a member of the fixture, is
        // destroyed; it was given a pointer to that store.
        delete panel;
        host::reset();
    }

    TRResourceStore store;
    MixerPanel* panel = nullptr;
};

TEST_P(ShownDifferences, NameWhatTheWidgetsShowWrongly) {
    const ShownCase& c = GetParam();
    // The same preset as the plugged card, so an unspoilt panel agrees with it and AsBuilt reports
    // nothing.
    MixerState layout = presetState(CardPreset::Typical);
    std::vector<const TRFader*> stranded;
    c.spoil(*panel, layout, stranded);
    const std::vector<std::string> differences = soak::shownDifferences(*panel, &layout, stranded);
    if (!c.difference) {
        EXPECT_TRUE(differences.empty()) << joined(differences);
        return;
    }
    // One spoilt thing may yield several lines, as a missing strip lacks more than one widget. So
    // the count is left open and the text is looked for in all the lines together.
    ASSERT_FALSE(differences.empty());
    EXPECT_NE(joined(differences).find(c.difference), std::string::npos) << joined(differences);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownDifferences, ::testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
