#include "PanelFixture.h"

#include "base/TRByteBuffer.h"
#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "resources/generated/VelmarResources.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace paneltest {

Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace {

const char* const kGroupNames[] = {"output", "input", "monitor"};

std::string channelField(size_t offset) {
    const size_t index = offset / sizeof(MixerChannel);
    const size_t at = offset % sizeof(MixerChannel);
    std::ostringstream s;
    s << "channels[" << index << "].";
    struct Field {
        size_t offset, size;
        const char* name;
    };
    const Field fields[] = {
        {offsetof(MixerChannel, name), 64, "name"},
        {offsetof(MixerChannel, faderCount), 2, "faderCount"},
        {offsetof(MixerChannel, muteAvailable), 1, "muteAvailable"},
        {offsetof(MixerChannel, reserved67), 3, "reserved67"},
        {offsetof(MixerChannel, muteOn), 1, "muteOn"},
        {offsetof(MixerChannel, levelAvailable), 1, "levelAvailable"},
        {offsetof(MixerChannel, gangOff), 1, "gangOff"},
        {offsetof(MixerChannel, reserved73), 3, "reserved73"},
    };
    for (const Field& f : fields)
        if (at >= f.offset && at < f.offset + f.size) {
            s << f.name;
            return s.str();
        }
    const size_t fader = (at - offsetof(MixerChannel, faders)) / sizeof(FaderLevel);
    const char* const parts[] = {"min", "value", "max"};
    s << "faders[" << fader << "]."
      << parts[(at - offsetof(MixerChannel, faders)) % sizeof(FaderLevel) / 2];
    return s.str();
}

std::string groupField(size_t offset) {
    if (offset < offsetof(MixerGroup, channels)) {
        const char* const names[] = {"channelCount", "channelCount", "channelCount", "channelCount",
                                     "displayMode",  "displayMode",  "displayMode",  "displayMode",
                                     "reserved8",    "reserved8",    "selectedMask", "reserved11"};
        return names[offset];
    }
    return channelField(offset - offsetof(MixerGroup, channels));
}

} // namespace

std::string fieldAt(size_t offset) {
    const size_t groups[] = {offsetof(MixerState, output), offsetof(MixerState, input),
                             offsetof(MixerState, monitor)};
    for (int g = 0; g < 3; ++g)
        if (offset >= groups[g] && offset < groups[g] + sizeof(MixerGroup))
            return std::string(kGroupNames[g]) + "." + groupField(offset - groups[g]);
    const size_t sync = offsetof(MixerState, sync);
    if (offset >= sync && offset < sync + sizeof(MixerSync)) {
        const size_t at = offset - sync;
        if (at < offsetof(MixerSync, selectedMask))
            return "sync.count";
        if (at < offsetof(MixerSync, names))
            return "sync.selectedMask";
        if (at < offsetof(MixerSync, reserved))
            return "sync.names[" + std::to_string((at - offsetof(MixerSync, names)) / 64) + "]";
        return "sync.reserved";
    }
    switch (offset) {
    case offsetof(MixerState, inputMonitorPresent):
        return "inputMonitorPresent";
    case offsetof(MixerState, inputMonitorAsio):
        return "inputMonitorAsio";
    case offsetof(MixerState, inputMonitorOn):
        return "inputMonitorOn";
    case offsetof(MixerState, writeMark):
        return "writeMark";
    default:
        return "reserved";
    }
}

void expectSameRecord(const MixerState& actual, const MixerState& expected, const char* file,
                      int line) {
    const auto* a = reinterpret_cast<const unsigned char*>(&actual);
    const auto* e = reinterpret_cast<const unsigned char*>(&expected);
    std::ostringstream s;
    std::string last;
    int differing = 0;
    for (size_t i = 0; i < sizeof(MixerState); ++i) {
        if (a[i] == e[i])
            continue;
        ++differing;
        const std::string field = fieldAt(i);
        if (field != last)
            s << "\n    " << field << " (byte " << i << "): " << int(a[i]) << ", expected "
              << int(e[i]);
        last = field;
    }
    if (differing)
        ADD_FAILURE_AT(file, line) << differing << " bytes of the record differ:" << s.str();
}

MixerState fingerprinted(MixerState s) {
    unsigned char mark = 0x41;
    auto fill = [&mark](void* bytes, size_t n) {
        auto* p = static_cast<unsigned char*>(bytes);
        for (size_t i = 0; i < n; ++i)
            p[i] = mark++ | 0x80;
    };
    auto fillNameTail = [&fill](char(&name)[64]) {
        const size_t length = strnlen(name, sizeof name);
        if (length + 1 < sizeof name)
            fill(name + length + 1, sizeof name - length - 1);
    };
    for (MixerGroup* group : {&s.output, &s.input, &s.monitor}) {
        fill(group->reserved8, sizeof group->reserved8);
        fill(&group->reserved11, 1);
        const int used = group->channelCount < 0   ? 0
                         : group->channelCount > 8 ? 8
                                                   : group->channelCount;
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
            const int faders = channel.faderCount == -1 ? 1 : channel.faderCount;
            for (int f = faders < 0 ? 0 : faders; f < 8; ++f)
                fill(&channel.faders[f], sizeof(FaderLevel));
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (i < s.sync.count)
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

std::vector<TRWidget*> subtree(TRWidget* w) {
    std::vector<TRWidget*> all;
    for (int i = 0; i < w->childCount(); ++i) {
        TRWidget* c = w->childAt(i);
        if (!c)
            continue;
        all.push_back(c);
        for (TRWidget* below : subtree(c))
            all.push_back(below);
    }
    return all;
}

void PanelTest::SetUp() {
    host::reset();
    if (const char* asked = std::getenv("VELMAR_TEST_DPI"); asked && std::atoi(asked) > 0)
        dpi = unsigned(std::atoi(asked));
    TRByteBuffer text;
    mrc_buildResources(text);
    ASSERT_TRUE(store.load(text));
    windowsBefore_ = host::liveWindowCount();
    gdiBefore_ = host::gdiCounts();
}

void PanelTest::TearDown() {
    host::clearIdleHook();
    delete panel;
    panel = nullptr;
    EXPECT_EQ(host::liveWindowCount(), windowsBefore_) << "a window was left behind";
    const host::GdiCounts after = host::gdiCounts();
    EXPECT_TRUE(after == gdiBefore_)
        << "GDI objects left behind: pens " << after.pens << ", brushes " << after.brushes
        << ", fonts " << after.fonts << ", bitmaps " << after.bitmaps << ", DCs " << after.dcs;
    EXPECT_EQ(host::openDeviceHandles(), 0u) << "a device handle was left open";
    EXPECT_EQ(host::openDeviceInfoSets(), 0u) << "a device information set was left";
    host::reset();
}

DWORD PanelTest::plug(CardPreset preset) {
    return plug(presetState(preset));
}

DWORD PanelTest::plug(const MixerState& state) {
    const DWORD plugged = host::plugCard(VirtualCard(state));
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
    delete panel;
    panel = nullptr;
    for (DWORD plugged : host::pluggedCards())
        host::unplugCard(plugged, host::Removal::Surprise);
    devnode = 0;
}

int PanelTest::run(const Steps& steps) {
    size_t next = 0;
    bool ended = false;
    host::setIdleHook([&] {
        if (next < steps.size()) {
            steps[next++]();
        } else if (!ended) {
            ended = true;
            panel->endModal(kScriptEnded);
        }
    });
    const int result = panel->runModal();
    host::clearIdleHook();
    EXPECT_EQ(next, steps.size()) << "the panel ended before every step ran";
    return result;
}

host::Picture PanelTest::runAndPicture(const Steps& steps) {
    host::Picture picture;
    run(steps + at([&] { picture = host::clientPicture(window()); }));
    return picture;
}

int PanelTest::px(int u) const {
    if (!panel)
        return u;
    return (panel->toDevice(u) + panel->toDevice(u + 1) - 1) / 2;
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

Steps PanelTest::click(TRWidget* w) {
    return {[this, w] {
        const TRRect& r = w->getRect();
        clickAt(r.centerX(), r.centerY());
    }};
}

Steps PanelTest::drag(TRFader* fader, int y) {
    return {[this, fader, y] {
        // The knob is where the fader last painted it.
        const TRRect k = fader->knobRect();
        const int x = k.centerX();
        mouseDownAt(x, k.centerY());
        mouseMoveAt(x, y);
        mouseUpAt(x, y);
    }};
}

Steps PanelTest::choose(TRComboBox* combo, int index) {
    return {[this, combo] {
                const TRRect& r = combo->arrowButton()->getRect();
                clickAt(r.centerX(), r.centerY());
            },
            [this, combo, index] {
                // Rows count from the list's own top edge, once it has painted.
                const TRListPopup* list = combo->listPopup();
                const TRRect& r = list->getRect();
                const int rowHeight = list->rowHeight();
                clickAt(r.x + r.width / 2, r.y + index * rowHeight + rowHeight / 2);
            }};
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
            action = drag(fader, trackTop(*fader) + (faders++ % 2 ? 23 : 3));
        } else {
            auto* combo = static_cast<TRComboBox*>(w);
            action = choose(combo, 1) + choose(combo, 0);
        }
        for (const Step& step : action)
            steps.push_back([w, step, perform] {
                if (w->isVisible() && w->isEnabled())
                    perform(w, step);
            });
    }
    return steps;
}

int PanelTest::reads(DWORD which) {
    int n = 0;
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
    const std::string path = std::string(VELMAR_GOLDEN_DIR) + "/" + name + ".png";
    const char* update = std::getenv("VELMAR_UPDATE_GOLDEN");
    if (update && *update == '1') {
        EXPECT_TRUE(host::writePng(picture, path)) << path;
        return;
    }
    const host::PictureComparison c = host::compareWithPng(path, picture, name);
    EXPECT_TRUE(c.same) << name << ": " << c.differing << " pixels differ from " << path << "; see "
                        << c.actualPath << " and " << c.differencePath;
}

} // namespace paneltest
