/*
 * Runs a mixer panel against virtual cards on a simulated desktop and reports what the cards were
 * asked. A test with a card goes through plug, open and run in that order: plug remembers the
 * first card in devnode, open builds the panel that the fixture then owns, and run plays steps in
 * its modal loop. Helpers such as click, drag and choose only build steps, so nothing happens
 * until run gets them. Afterwards reads and writes pick the matching entries from a card's request
 * log.
 */
#include "PanelFixture.h"

#include "base/TRByteBuffer.h"
#include "device/MixerRecord.h"
#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "resources/generated/VelmarResources.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/IdleScript.h"
#include "tests/support/TestDpi.h"

#include <cstring>

namespace paneltest {

// Works on its own copy of the record. One counter runs through all the filled bytes and the top
// bit is set in each: 0x41 gives 0xC1, the next byte is 0xC2, and none is ever 0.
MixerState fingerprinted(MixerState s) {
    unsigned char mark = 0x41;
    auto fill = [&mark](void* bytes, size_t n) {
        auto* p = static_cast<unsigned char*>(bytes);
        for (size_t i = 0; i < n; ++i)
            p[i] = mark++ | 0x80;
    };
    // For a name of three characters the NUL at index 3 stays and bytes 4 to 63 are filled; a name
    // of 63 characters, or one without a NUL, has no tail and is left alone.
    auto fillNameTail = [&fill](char(&name)[64]) {
        const size_t length = strnlen(name, sizeof name);
        if (length + 1 < sizeof name)
            fill(name + length + 1, sizeof name - length - 1);
    };
    for (MixerGroup* group : {&s.output, &s.input, &s.monitor}) {
        fill(group->reserved8, sizeof group->reserved8);
        fill(&group->reserved11, 1);
        const int used = mixerrecord::usedChannels(*group);
        for (int c = 0; c < 8; ++c) {
            MixerChannel& channel = group->channels[c];
            if (c >= used) {
                // Left as nothing a reader could take for a channel of its own.
                fill(&channel, sizeof channel);
                channel.faderCount = 0;
                continue;
            }
            fillNameTail(channel.name);
            fill(channel.reserved67, sizeof channel.reserved67);
            fill(channel.reserved73, sizeof channel.reserved73);
            for (int f = mixerrecord::usedFaders(channel); f < 8; ++f)
                fill(&channel.faders[f], sizeof(FaderLevel));
        }
    }
    // A used source keeps its text; an unused one loses its NUL as well, so read as text it has no
    // end.
    for (int i = 0; i < 8; ++i) {
        if (i < mixerrecord::usedSyncSources(s.sync))
            fillNameTail(s.sync.names[i]);
        else
            fill(s.sync.names[i], sizeof s.sync.names[i]);
    }
    fill(s.sync.reserved, sizeof s.sync.reserved);
    fill(s.reserved3535, sizeof s.reserved3535);
    fill(s.reserved3538, sizeof s.reserved3538);
    s.writeMark = 0x77;
    return s;
}

MixerChannel channel(const char* name, int16_t faderCount, FaderLevel level) {
    MixerChannel c{};
    std::strncpy(c.name, name, sizeof c.name - 1);
    c.faderCount = faderCount;
    c.muteAvailable = 1;
    c.levelAvailable = 1;
    for (FaderLevel& f : c.faders)
        f = level;
    return c;
}

// channelCount takes the full number given while at most eight are stored: nine channels give a
// count of 9 and eight records.
MixerGroup group(int32_t displayMode, const std::vector<MixerChannel>& channels) {
    MixerGroup g{};
    g.channelCount = int32_t(channels.size());
    g.displayMode = displayMode;
    g.selectedMask = 1;
    for (size_t i = 0; i < channels.size() && i < 8; ++i)
        g.channels[i] = channels[i];
    return g;
}

void setSync(MixerState& state, const std::vector<const char*>& names) {
    state.sync.count = int32_t(names.size());
    state.sync.selectedMask = 1;
    for (size_t i = 0; i < names.size() && i < 8; ++i)
        std::strncpy(state.sync.names[i], names[i], sizeof state.sync.names[i] - 1);
}

int trackTop(const TRFader& fader) {
    return fader.getRect().y + 10;
}

void PanelTest::SetUp() {
    host::reset();
    dpi = testsupport::dpiUnderTest();
    TRByteBuffer text;
    mrc_buildResources(text);
    ASSERT_TRUE(store.load(text));
    leaks_.start();
}

// The panel goes before the leak check, or its window would count as left behind, and the host is
// reset only afterwards, since an earlier reset could remove the evidence. Without open, panel is
// null and the delete does nothing.
void PanelTest::TearDown() {
    host::clearIdleHook();
    delete panel;
    panel = nullptr;
    leaks_.expectNothingLeft();
    host::reset();
}

DWORD PanelTest::plug(CardPreset preset) {
    return plug(presetState(preset));
}

DWORD PanelTest::plug(const MixerState& state) {
    const DWORD plugged = host::plugCard(VirtualCard(state));
    // Only the first card sets devnode, and unplugging does not clear it; startOver does, so that
    // the next plug counts as the first again.
    if (!devnode)
        devnode = plugged;
    return plugged;
}

VirtualCard& PanelTest::card(DWORD which) {
    VirtualCard* c = host::card(which ? which : devnode);
    EXPECT_NE(c, nullptr) << "no card was plugged";
    return *c;
}

MixerPanel& PanelTest::open() {
    if (dpi != host::monitors().front().dpi)
        host::setMonitorDpi(0, dpi);
    panel = new MixerPanel(&store, TRModalDialog::kNoOwner);
    return *panel;
}

void PanelTest::startOver() {
    // The panel goes first, otherwise it would react to the removals by turning to the next card.
    delete panel;
    panel = nullptr;
    for (DWORD plugged : host::pluggedCards())
        host::unplugCard(plugged, host::Removal::Surprise);
    devnode = 0;
}

int PanelTest::run(const Steps& steps) {
    testsupport::IdleScript script(steps, [this] { panel->endModal(kScriptEnded); });
    const int result = script.run([this] { return panel->runModal(); });
    // A step that ends the panel must therefore be the last; any after it would never run and the
    // test would fail here.
    EXPECT_TRUE(script.allStepsRan()) << "the panel ended before every step ran";
    return result;
}

host::Picture PanelTest::runAndPicture(const Steps& steps) {
    host::Picture picture;
    run(steps + at([&] { picture = host::clientPicture(window()); }));
    return picture;
}

int PanelTest::px(int u) const {
    return panel ? driver().pixel(u) : u;
}

int PanelTest::size(int u) const {
    return panel ? panel->toDevice(u) : u;
}

void PanelTest::mouseDownAt(int x, int y) {
    host::mouseDown(window(), px(x), px(y));
}

void PanelTest::mouseUpAt(int x, int y) {
    host::mouseUp(window(), px(x), px(y));
}

void PanelTest::mouseMoveAt(int x, int y) {
    host::mouseMove(window(), px(x), px(y));
}

void PanelTest::clickAt(int x, int y) {
    host::click(window(), px(x), px(y));
}

// The widget is fixed when the step is built and used when it runs, so no rebuild of the panel may
// come between.
Steps PanelTest::click(TRWidget* w) {
    return {[this, w] { driver().click(w); }};
}

Steps PanelTest::drag(TRFader* fader, int y) {
    return {[this, fader, y] { driver().dragFaderTo(fader, y); }};
}

Steps PanelTest::choose(TRComboBox* combo, int index) {
    return {[this, combo] { driver().openList(combo); },
            // Rows count from the list's own top edge, once it has painted.
            [this, combo, index] { driver().choose(combo, index); }};
}

Steps PanelTest::useEveryControl(
    const std::function<void(TRWidget* control, const Step& step)>& perform) {
    // Selectors first and toggles last, so that the faders are moved before a Mute stills
    // them.
    std::vector<TRWidget*> controls;
    for (int type : {TRTypeId::ComboBox, TRTypeId::Fader, TRTypeId::ToggleButton})
        for (TRWidget* w : subtree(panel))
            if (w->typeId() == type)
                controls.push_back(w);

    Steps steps;
    int faders = 0;
    for (TRWidget* w : controls) {
        Steps action;
        if (w->typeId() == TRTypeId::ToggleButton) {
            action = click(w);
        } else if (w->typeId() == TRTypeId::Fader) {
            // Neighbours go to different rows, so that a fader moved along with a ganged
            // neighbour still changes when its own turn comes.
            auto* fader = static_cast<TRFader*>(w);
            // With the fader's top at 100, trackTop is 110 and the rows alternate between 113 and
            // 133.
            action = drag(fader, trackTop(*fader) + (faders++ % 2 ? 23 : 3));
        } else {
            auto* combo = static_cast<TRComboBox*>(w);
            action = choose(combo, 1) + choose(combo, 0);
        }
        // w, step and perform are captured by value, as the steps run after this function has
        // returned.
        for (const Step& step : action)
            steps.push_back([w, step, perform] {
                // Asked as the step runs, not when it is built, because an earlier action may have
                // hidden or disabled the control.
                if (w->isVisible() && w->isEnabled())
                    perform(w, step);
            });
    }
    return steps;
}

int PanelTest::reads(DWORD which) {
    int n = 0;
    // Counts over the whole log, so a test takes a count beforehand and compares.
    for (const CardRequest& r : card(which).requests())
        n += r.code == VirtualCard::kReadState;
    return n;
}

std::vector<MixerState> PanelTest::writes(DWORD which) {
    std::vector<MixerState> handed;
    for (const CardRequest& r : card(which).requests())
        if (r.code == VirtualCard::kWriteState)
            handed.push_back(r.handed);
    return handed;
}

void PanelTest::expectGolden(const host::Picture& picture, const std::string& name) {
    testsupport::expectGolden(picture, "panel", name);
}

} // namespace paneltest
