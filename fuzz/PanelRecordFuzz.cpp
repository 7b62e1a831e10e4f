// The mixer panel showing an arbitrary record. The first sizeof (MixerState) bytes of the input are
// the record a virtual card holds; the panel is opened on the simulated desktop, which reads, lays
// out and paints it, and the rest of the input is a little program of what a user and the card do
// while the panel's own modal loop runs: clicks on widgets and anywhere, fader drags, choices in
// the selectors, keys, refreshes and rebuilds, repaints, and card faults switched on and off.
//
// Every request the card receives is replayed on a copy of the card as it was before the
// step, so the record the panel held before each write is known exactly. Each write must
// keep every byte of that record except the fields a user may change (and the write mark,
// cleared), and afterwards the panel must hold what the card answered. A step that closes
// the panel is followed by a new one, as the tray opens it again; each time the panel is
// gone no window, GDI object or device handle of it is left.
#include "FuzzCheck.h"
#include "OwnedBytes.h"

#include "base/TRByteBuffer.h"
#include "card/VirtualCard.h"
#include "device/MixerRecord.h"
#include "device/MixerState.h"
#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "gui/TRModalDialog.h"
#include "gui/TRToggleButton.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"
#include "tools/paneldriver/PanelDriver.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace mixerrecord;

namespace {

using fuzzcheck::kRecordSize;
using fuzzcheck::own;
using Owned = fuzzcheck::OwnedBytes;

// Whether the group shows a strip for channel c: a group of one channel shows it whatever
// its display mode, a larger one only in the two display modes there are.
bool stripShown(const MixerGroup& group, int c) {
    const int channels = usedChannels(group);
    if (c >= channels || usedFaders(group.channels[c]) == 0)
        return false;
    return channels == 1 || group.displayMode == 0 || group.displayMode == 1;
}

// The bytes a write may change in the record the panel held (current): what its controls
// stand for, and the write mark. The controls were built from the record of the last
// rebuild (built); a write goes through the fields the current record describes, but only
// to a control that was built. What is available (mute, levels) is the current record's
// word: a control built disabled is enabled by the next refresh when the card says so.
Owned ownedBytes(const MixerState& built, const MixerState& current) {
    Owned owned{};
    own(owned, current, &current.writeMark, 1);
    // The selectors act on their fields whatever the current record says of them.
    if (usedSyncSources(built.sync) > 0)
        own(owned, current, &current.sync.selectedMask, 1);
    if (built.inputMonitorPresent) {
        own(owned, current, &current.inputMonitorAsio, 1);
        own(owned, current, &current.inputMonitorOn, 1);
    }
    const MixerGroup MixerState::*groups[] = {&MixerState::output, &MixerState::input,
                                              &MixerState::monitor};
    for (auto member : groups) {
        const MixerGroup& was = built.*member;
        const MixerGroup& group = current.*member;
        if (usedChannels(was) > 1 && was.displayMode == 0 && usedChannels(group) > 1 &&
            group.displayMode == 0)
            own(owned, current, &group.selectedMask, 1);
        for (int c = 0; c < kSlots; ++c) {
            if (!stripShown(was, c) || !stripShown(group, c))
                continue;
            const MixerChannel& channel = group.channels[c];
            own(owned, current, &channel.gangOff, 1);
            if (channel.muteAvailable)
                own(owned, current, &channel.muteOn, 1);
            const int faders = std::min(usedFaders(was.channels[c]), usedFaders(channel));
            if (channel.levelAvailable)
                for (int k = 0; k < faders; ++k)
                    own(owned, current, &channel.faders[k].value, sizeof channel.faders[k].value);
        }
    }
    return owned;
}

void checkWrite(const MixerState& handed, const MixerState& built, const MixerState& current) {
    const Owned owned = ownedBytes(built, current);
    const auto* h = reinterpret_cast<const unsigned char*>(&handed);
    const auto* b = reinterpret_cast<const unsigned char*>(&current);
    for (size_t i = 0; i < kRecordSize; ++i) {
        if (!owned[i] && h[i] != b[i])
            std::fprintf(stderr, "byte %zu of the record written: %d, the card's was %d\n", i, h[i],
                         b[i]);
        FUZZ_CHECK(owned[i] || h[i] == b[i]);
    }
    FUZZ_CHECK(handed.writeMark == 0);
}

bool sameRecord(const MixerState& a, const MixerState& b) {
    return std::memcmp(&a, &b, kRecordSize) == 0;
}

TRResourceStore& resources() {
    static TRResourceStore* store = [] {
        auto* s = new TRResourceStore;
        TRByteBuffer text;
        mrc_buildResources(text);
        s->load(text);
        return s;
    }();
    return *store;
}

template <typename T>
std::vector<T*> widgetsOf(TRWidget* root) {
    std::vector<T*> found;
    for (TRWidget* w : subtree(root))
        if (auto* t = dynamic_cast<T*>(w))
            found.push_back(t);
    return found;
}

constexpr UINT kKeys[] = {VK_TAB,   VK_SPACE, VK_RETURN, VK_ESCAPE, VK_UP,   VK_DOWN, VK_LEFT,
                          VK_RIGHT, VK_HOME,  VK_END,    VK_PRIOR,  VK_NEXT, 'A',     '1'};

class Session {
public:
    // Every step repaints the panel; longer programs would only slow the fuzzer down.
    static constexpr int kMostSteps = 64;
    static constexpr int kSomeReads = -1;

    Session(FuzzedDataProvider& in, DWORD devnode) : in_(in), devnode_(devnode) {}

    // The panel is opened again whenever a step closed it, as the tray would open it, until
    // the program is used up.
    void run() {
        int before = 0;
        do {
            before = steps_;
            openAndRun();
        } while (!done() && steps_ > before);
    }

private:
    bool done() const { return in_.remaining_bytes() == 0 || steps_ >= kMostSteps; }

    void openAndRun() {
        const int windows = host::liveWindowCount();
        const host::GdiCounts gdi = host::gdiCounts();
        // Building the panel reads the card at every rebuild and writes nothing; the panel
        // then holds the card's last answer.
        begin();
        readsExpected_ = card().open() ? kSomeReads : 0;
        writesAllowed_ = false;
        panel_ = new MixerPanel(&resources(), TRModalDialog::kNoOwner);
        check();

        begin();
        bool ended = false;
        host::setIdleHook([this, &ended] {
            if (ended)
                return;
            check();
            if (done()) {
                ended = true;
                panel_->endModal(0);
                return;
            }
            begin();
            ++steps_;
            step();
        });
        panel_->runModal();
        host::clearIdleHook();
        if (!ended)
            check(); // the step that closed the panel
        delete panel_;
        panel_ = nullptr;

        FUZZ_CHECK(host::liveWindowCount() == windows);
        FUZZ_CHECK(host::gdiCounts() == gdi);
        FUZZ_CHECK(host::openDeviceHandles() == 0);
        FUZZ_CHECK(host::openDeviceInfoSets() == 0);
    }

    VirtualCard& card() { return *host::card(devnode_); }
    HWND window() const { return panel_->getWindow(); }

    // What the next check compares with: the card and the panel's record as the step found
    // them.
    void begin() {
        shadow_ = card();
        base_ = panel_ ? panel_->state() : MixerState{};
        seen_ = card().requests().size();
        readsExpected_ = 0;
        writesAllowed_ = true;
    }

    void check() {
        const std::vector<CardRequest>& requests = card().requests();
        int reads = 0;
        for (size_t i = seen_; i < requests.size(); ++i) {
            const CardRequest& r = requests[i];
            // Both requests pass the record as the output buffer only.
            FUZZ_CHECK(r.bytesIn == 0 && r.bytesOut == kRecordSize);
            MixerState buffer{};
            uint32_t returned = 0;
            if (r.code == VirtualCard::kWriteState) {
                FUZZ_CHECK(writesAllowed_);
                checkWrite(r.handed, built_, base_);
                buffer = r.handed;
            } else {
                FUZZ_CHECK(r.code == VirtualCard::kReadState);
                ++reads;
            }
            shadow_.request(r.code, nullptr, 0, &buffer, kRecordSize, &returned);
            base_ = buffer;
            // Reads come only from rebuilds, which build the controls from what was read.
            if (r.code == VirtualCard::kReadState)
                built_ = buffer;
        }
        FUZZ_CHECK(readsExpected_ == kSomeReads ? reads > 0 : reads == readsExpected_);
        FUZZ_CHECK(sameRecord(panel_->state(), base_));
    }

    void clickAt(int x, int y) { host::click(window(), x, y); }

    // A row of the open list, or one just outside it.
    void clickListRow() {
        for (TRComboBox* combo : widgetsOf<TRComboBox>(panel_)) {
            const TRListPopup* list = combo->listPopup();
            if (!list || !list->isVisible())
                continue;
            const POINT at =
                *PanelDriver::listRowCentre(*combo, in_.ConsumeIntegralInRange<int>(-1, 9));
            clickAt(at.x, at.y);
            return;
        }
    }

    void step() {
        // A list opened by the step before is answered first, once it has painted.
        if (choosing_) {
            choosing_ = false;
            clickListRow();
            return;
        }
        const RECT client = host::clientRect(window());
        switch (in_.ConsumeIntegralInRange<int>(0, 13)) {
        case 0: {
            std::vector<TRWidget*> shown;
            for (TRWidget* w : subtree(panel_))
                if (w->isVisible())
                    shown.push_back(w);
            if (shown.empty())
                break;
            const TRRect r =
                shown[in_.ConsumeIntegralInRange<size_t>(0, shown.size() - 1)]->getRect();
            clickAt(r.centerX(), r.centerY());
            break;
        }
        case 1: {
            const std::vector<TRToggleButton*> toggles = widgetsOf<TRToggleButton>(panel_);
            if (toggles.empty())
                break;
            const TRRect r =
                toggles[in_.ConsumeIntegralInRange<size_t>(0, toggles.size() - 1)]->getRect();
            clickAt(r.centerX(), r.centerY());
            break;
        }
        case 2:
            clickAt(in_.ConsumeIntegralInRange<int>(-4, client.right + 4),
                    in_.ConsumeIntegralInRange<int>(-4, client.bottom + 4));
            break;
        case 3: {
            const std::vector<TRFader*> faders = widgetsOf<TRFader>(panel_);
            if (faders.empty())
                break;
            TRFader* fader = faders[in_.ConsumeIntegralInRange<size_t>(0, faders.size() - 1)];
            const POINT knob = PanelDriver::knobCentre(*fader);
            const int y = in_.ConsumeIntegralInRange<int>(-20, client.bottom + 20);
            host::mouseDown(window(), knob.x, knob.y);
            host::mouseMove(window(), knob.x + in_.ConsumeIntegralInRange<int>(-30, 30), y);
            host::mouseUp(window(), knob.x, y);
            break;
        }
        case 4: {
            // The list opens on this step and is clicked on the next, once it has painted.
            const std::vector<TRComboBox*> combos = widgetsOf<TRComboBox>(panel_);
            if (combos.empty())
                break;
            TRComboBox* combo = combos[in_.ConsumeIntegralInRange<size_t>(0, combos.size() - 1)];
            if (combo->arrowButton())
                PanelDriver(*panel_).openList(combo);
            choosing_ = true;
            break;
        }
        case 5:
            clickListRow();
            break;
        case 6:
        case 7: {
            const UINT key = kKeys[in_.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)];
            if (in_.ConsumeBool())
                host::pressKey(key, {VK_SHIFT});
            else
                host::pressKey(key);
            break;
        }
        case 8: {
            const CardFault fault =
                kAllCardFaults[in_.ConsumeIntegralInRange<size_t>(0, kAllCardFaults.size() - 1)];
            // Refusing to open matters only to the next panel, which then finds no card.
            card().setFault(fault, in_.ConsumeBool());
            shadow_ = card();
            break;
        }
        case 9:
            writesAllowed_ = false;
            panel_->refresh();
            break;
        case 10:
            // A panel that found no card has nothing to read.
            readsExpected_ = panel_->device() ? 1 : 0;
            panel_->rebuild();
            break;
        case 11:
            InvalidateRect(window(), nullptr, TRUE);
            UpdateWindow(window());
            host::clientPicture(window());
            break;
        case 12:
            if (in_.ConsumeBool())
                host::deactivate();
            else
                host::activate(window());
            break;
        default: {
            // The press and the release apart, each where the input says.
            const int x = in_.ConsumeIntegralInRange<int>(-4, client.right + 4);
            const int y = in_.ConsumeIntegralInRange<int>(-4, client.bottom + 4);
            if (in_.ConsumeBool())
                host::mouseDown(window(), x, y);
            else
                host::mouseUp(window(), x, y);
            break;
        }
        }
    }

    FuzzedDataProvider& in_;
    DWORD devnode_;
    MixerPanel* panel_ = nullptr;
    VirtualCard shadow_;
    MixerState base_{};
    MixerState built_{};
    size_t seen_ = 0;
    int readsExpected_ = 0;
    bool writesAllowed_ = true;
    int steps_ = 0;
    bool choosing_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MixerState record{};
    std::memcpy(&record, data, size < kRecordSize ? size : kRecordSize);
    FuzzedDataProvider in(data + (size < kRecordSize ? size : kRecordSize),
                          size < kRecordSize ? 0 : size - kRecordSize);

    resources(); // loaded once, before the first desktop it is used on
    host::reset();
    Session(in, host::plugCard(VirtualCard(record))).run();
    host::reset();
    return 0;
}
