// The device manager on the simulated desktop under arbitrary device-change traffic. The
// input is a little program: plug and unplug virtual cards (politely or not), switch their
// faults, send WM_DEVICECHANGE with any event and a null, short or full structure (as a
// broadcast, sent, or posted), enumerate directly, and destroy and build the manager again.
//
// After every step, and at every rebuild the manager asks for: each listed device is open
// and listed once, the current one is listed or null, exactly the listed devices hold
// handles and no information set is held. The events with a known meaning must have it: a
// device-tree change lists exactly the present cards that open, keeping the current one
// when it stayed; a query to remove a listed card is refused; a completed removal drops
// that card alone, and neither reads a devnode from a structure of another type (a volume
// going away names drives, not cards); other events change nothing and rebuild nothing.
// Once the manager is gone nothing of it is left.
#include "FuzzCheck.h"

#include "card/VirtualCard.h"
#include "device/TRDeviceManager.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> listed(const TRDeviceManager& manager) {
    std::vector<DWORD> devnodes;
    for (int i = 0; i < manager.devices().count(); ++i)
        devnodes.push_back(manager.deviceAt(i)->devnode());
    return devnodes;
}

bool contains(const std::vector<DWORD>& list, DWORD devnode) {
    return std::find(list.begin(), list.end(), devnode) != list.end();
}

void checkConsistent(const TRDeviceManager& manager) {
    const std::vector<DWORD> devnodes = listed(manager);
    for (int i = 0; i < manager.devices().count(); ++i) {
        FUZZ_CHECK(manager.deviceAt(i)->isOpen());
        FUZZ_CHECK(std::count(devnodes.begin(), devnodes.end(), devnodes[i]) == 1);
    }
    TRDevice* current = manager.current();
    FUZZ_CHECK(!current || manager.devices().contains(current));
    FUZZ_CHECK(host::openDeviceHandles() == devnodes.size());
    FUZZ_CHECK(host::openDeviceInfoSets() == 0);
}

// Does at every rebuild what a panel does: reads the current card's record.
class Listener : public TRDeviceListener {
public:
    const TRDeviceManager* manager = nullptr;
    int rebuilds = 0;

    void rebuild() override {
        ++rebuilds;
        if (!manager)
            return;
        checkConsistent(*manager);
        if (TRDevice* current = manager->current()) {
            MixerState state;
            current->readState(state);
        }
    }
};

struct Managed {
    Listener listener;
    TRDeviceManager manager{&listener};
    Managed() { listener.manager = &manager; }
};

struct Before {
    std::vector<DWORD> devnodes;
    DWORD current = 0;
    bool hasCurrent = false;
    int rebuilds = 0;
};

Before before(const Managed& m) {
    Before b;
    b.devnodes = listed(m.manager);
    if (TRDevice* current = m.manager.current()) {
        b.current = current->devnode();
        b.hasCurrent = true;
    }
    b.rebuilds = m.listener.rebuilds;
    return b;
}

bool opens(DWORD devnode) {
    const VirtualCard* card = host::card(devnode);
    return card && card->open();
}

// What an enumeration leaves: the listed devices that are still there (or all of them,
// without removal), then the present cards that were not listed and open, in the order
// the setup API reports them.
std::vector<DWORD> afterEnumeration(const std::vector<DWORD>& was, bool removeMissing) {
    const std::vector<DWORD> present = host::pluggedCards();
    std::vector<DWORD> expected;
    for (DWORD devnode : was)
        if (!removeMissing || contains(present, devnode))
            expected.push_back(devnode);
    for (DWORD devnode : present)
        if (!contains(was, devnode) && opens(devnode))
            expected.push_back(devnode);
    return expected;
}

void checkList(const Managed& m, const Before& b, const std::vector<DWORD>& expected) {
    FUZZ_CHECK(listed(m.manager) == expected);
    TRDevice* current = m.manager.current();
    if (b.hasCurrent && contains(expected, b.current)) {
        FUZZ_CHECK(current && current->devnode() == b.current);
    } else if (expected.empty()) {
        FUZZ_CHECK(!current);
    } else {
        FUZZ_CHECK(current && current->devnode() == expected.front());
    }
    // Nothing added, dropped or switched: nothing to rebuild.
    if (expected == b.devnodes)
        FUZZ_CHECK(m.listener.rebuilds == b.rebuilds);
}

struct TracedName {
    WPARAM event;
    const char* line;
};
constexpr TracedName kTraced[] = {
    {DBT_QUERYCHANGECONFIG, "DBT_QUERYCHANGECONFIG"},
    {DBT_CONFIGCHANGED, "DBT_CONFIGCHANGED"},
    {DBT_CONFIGCHANGECANCELED, "DBT_CONFIGCHANGECANCELED"},
    {DBT_DEVICEQUERYREMOVEFAILED, "DBT_DEVICEQUERYREMOVEFAILED"},
    {DBT_DEVICEREMOVEPENDING, "DBT_DEVICEREMOVEPENDING"},
    {DBT_DEVICETYPESPECIFIC, "DBT_DEVICETYPESPECIFIC"},
    {DBT_USERDEFINED, "DBT_USERDEFINED"},
};

constexpr WPARAM kEvents[] = {
    DBT_DEVNODES_CHANGED,        DBT_QUERYCHANGECONFIG,   DBT_CONFIGCHANGED,
    DBT_CONFIGCHANGECANCELED,    DBT_DEVICEARRIVAL,       DBT_DEVICEQUERYREMOVE,
    DBT_DEVICEQUERYREMOVEFAILED, DBT_DEVICEREMOVEPENDING, DBT_DEVICEREMOVECOMPLETE,
    DBT_DEVICETYPESPECIFIC,      DBT_USERDEFINED,
};

class Program {
public:
    explicit Program(FuzzedDataProvider& in) : in_(in) {}

    void run() {
        host::reset();
        setBroadcasts(in_.ConsumeBool());
        // Wine numbers its first device 0, which is also the filter for "every device".
        if (in_.ConsumeBool())
            host::setNextDevnode(0);
        create();
        while (in_.remaining_bytes() > 0) {
            step();
            if (m_)
                checkConsistent(m_->manager);
            else
                checkNothingLeft();
        }
        m_.reset();
        checkNothingLeft();
        host::reset();
    }

private:
    void setBroadcasts(bool devnodeEvents) {
        devnodeEvents_ = devnodeEvents;
        host::setDeviceBroadcasts(devnodeEvents ? host::DeviceBroadcasts::DevnodeEvents
                                                : host::DeviceBroadcasts::DevnodesChanged);
    }

    void create() {
        m_ = std::make_unique<Managed>();
        FUZZ_CHECK(m_->manager.window());
        const Before b = before(*m_);
        m_->manager.update(0, false);
        checkList(*m_, b, afterEnumeration(b.devnodes, false));
    }

    static void checkNothingLeft() {
        FUZZ_CHECK(host::openDeviceHandles() == 0);
        FUZZ_CHECK(host::openDeviceInfoSets() == 0);
        FUZZ_CHECK(host::liveWindowCount() == 0);
    }

    DWORD pickDevnode() {
        const std::vector<DWORD> plugged = host::pluggedCards();
        switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            if (!plugged.empty())
                return plugged[in_.ConsumeIntegralInRange<size_t>(0, plugged.size() - 1)];
            return 0;
        case 1:
            return in_.ConsumeIntegralInRange<DWORD>(0, 8); // unplugged ones too
        default:
            return in_.ConsumeIntegral<DWORD>();
        }
    }

    // Null, or a structure of 4 to 40 bytes (exactly that much memory) whose size field
    // never claims more than it holds, mostly of a devnode's or a volume's type, with a
    // devnode (or a drive mask) at offset 12 when it has room.
    LPARAM pickStructure() {
        if (in_.ConsumeIntegralInRange<int>(0, 3) == 0)
            return 0;
        const size_t length = in_.ConsumeIntegralInRange<size_t>(4, 40);
        std::vector<unsigned char> bytes = in_.ConsumeBytes<unsigned char>(length);
        bytes.resize(length);
        const auto size = in_.ConsumeBool() ? static_cast<DWORD>(length)
                                            : in_.ConsumeIntegralInRange<DWORD>(0, length);
        std::memcpy(bytes.data(), &size, sizeof size);
        if (length >= 8) {
            const int kind = in_.ConsumeIntegralInRange<int>(0, 2);
            const DWORD type = kind == 0   ? DWORD(DBT_DEVTYP_DEVNODE)
                               : kind == 1 ? DWORD(DBT_DEVTYP_VOLUME)
                                           : in_.ConsumeIntegral<DWORD>();
            std::memcpy(bytes.data() + 4, &type, sizeof type);
        }
        if (length >= 16 && in_.ConsumeBool()) {
            const DWORD devnode = pickDevnode();
            std::memcpy(bytes.data() + 12, &devnode, sizeof devnode);
        }
        structures_.push_back(std::move(bytes));
        return reinterpret_cast<LPARAM>(structures_.back().data());
    }

    static bool namesDevnode(LPARAM info, DWORD& devnode) {
        if (!info)
            return false;
        DWORD size = 0;
        std::memcpy(&size, reinterpret_cast<const void*>(info), sizeof size);
        if (size < sizeof(DEV_BROADCAST_DEVNODE))
            return false;
        DWORD type = 0;
        std::memcpy(&type, reinterpret_cast<const unsigned char*>(info) + 4, sizeof type);
        if (type != DBT_DEVTYP_DEVNODE)
            return false;
        std::memcpy(&devnode, reinterpret_cast<const unsigned char*>(info) + 12, sizeof devnode);
        return true;
    }

    void deviceChange() {
        WPARAM event = kEvents[in_.ConsumeIntegralInRange<size_t>(0, std::size(kEvents) - 1)];
        if (in_.ConsumeIntegralInRange<int>(0, 4) == 0)
            event = in_.ConsumeIntegral<WPARAM>();
        const LPARAM info = pickStructure();
        const int how = in_.ConsumeIntegralInRange<int>(0, 2);
        if (!m_) {
            host::sendToTopLevelWindows(WM_DEVICECHANGE, event, info);
            return;
        }
        const HWND window = m_->manager.window();
        const Before b = before(*m_);
        host::clearDebugOutput();
        LRESULT answer = 0;
        bool answered = true;
        if (how == 0) {
            const std::vector<LRESULT> answers =
                host::sendToTopLevelWindows(WM_DEVICECHANGE, event, info);
            FUZZ_CHECK(answers.size() == 1);
            answer = answers.front();
        } else if (how == 1) {
            answer = SendMessageA(window, WM_DEVICECHANGE, event, info);
        } else {
            FUZZ_CHECK(PostMessageA(window, WM_DEVICECHANGE, event, info));
            host::pumpMessages();
            answered = false;
        }
        checkEvent(b, event, info, answered ? &answer : nullptr);
    }

    void checkEvent(const Before& b, WPARAM event, LPARAM info, const LRESULT* answer) {
        const HWND window = m_->manager.window();
        const LRESULT passedOn = DefWindowProcA(window, WM_DEVICECHANGE, event, info);
        DWORD devnode = 0;
        const bool named = namesDevnode(info, devnode);
        std::vector<DWORD> expected = b.devnodes;
        LRESULT expectedAnswer = passedOn;
        std::string traced;
        switch (event) {
        case DBT_DEVNODES_CHANGED:
            expected = afterEnumeration(b.devnodes, true);
            break;
        case DBT_DEVICEARRIVAL:
            expected = afterEnumeration(b.devnodes, false);
            break;
        case DBT_DEVICEQUERYREMOVE:
            if (named && contains(b.devnodes, devnode))
                expectedAnswer = BROADCAST_QUERY_DENY;
            break;
        case DBT_DEVICEREMOVECOMPLETE:
            if (named)
                expected.erase(std::remove(expected.begin(), expected.end(), devnode),
                               expected.end());
            break;
        default:
            for (const TracedName& t : kTraced)
                if (t.event == event)
                    traced = t.line;
            break;
        }
        checkList(*m_, b, expected);
        if (answer)
            FUZZ_CHECK(*answer == expectedAnswer);
        const std::vector<std::string> output = host::debugOutput();
        if (traced.empty())
            FUZZ_CHECK(output.empty());
        else
            FUZZ_CHECK(output.size() == 1 && output.front() == traced);
    }

    void plug() {
        VirtualCard card(
            kAllCardPresets[in_.ConsumeIntegralInRange<size_t>(0, kAllCardPresets.size() - 1)]);
        if (in_.ConsumeBool())
            card.setFault(
                kAllCardFaults[in_.ConsumeIntegralInRange<size_t>(0, kAllCardFaults.size() - 1)]);
        const Before b = m_ ? before(*m_) : Before{};
        host::plugCard(card);
        if (m_)
            checkList(*m_, b, afterEnumeration(b.devnodes, true));
    }

    void unplug(host::Removal removal) {
        const DWORD devnode = pickDevnode();
        const Before b = m_ ? before(*m_) : Before{};
        const bool wasPlugged = host::isPlugged(devnode);
        const bool gone = host::unplugCard(devnode, removal);
        FUZZ_CHECK(!gone || wasPlugged);
        if (!m_)
            return;
        // Only a card the manager holds open can refuse, and only when it is asked.
        const bool refusable = removal == host::Removal::Polite && contains(b.devnodes, devnode);
        if (wasPlugged)
            FUZZ_CHECK(gone == !(refusable && devnodeEvents_));
        checkList(*m_, b, gone ? afterEnumeration(b.devnodes, true) : b.devnodes);
    }

    // The drive mask may equal a listed card's devnode; the card stays all the same.
    void removeVolume() {
        const DWORD mask = pickDevnode();
        const host::Removal removal =
            in_.ConsumeBool() ? host::Removal::Polite : host::Removal::Surprise;
        const Before b = m_ ? before(*m_) : Before{};
        host::clearDebugOutput();
        FUZZ_CHECK(host::removeVolume(mask, removal));
        if (!m_)
            return;
        checkList(*m_, b, b.devnodes);
        FUZZ_CHECK(host::debugOutput().empty());
    }

    void fault() {
        VirtualCard* card = host::card(pickDevnode());
        if (!card)
            return;
        const CardFault f =
            kAllCardFaults[in_.ConsumeIntegralInRange<size_t>(0, kAllCardFaults.size() - 1)];
        card->setFault(f, in_.ConsumeBool());
    }

    void update() {
        if (!m_)
            return;
        const DWORD filter = in_.ConsumeBool() ? 0 : pickDevnode();
        const bool removeMissing = in_.ConsumeBool();
        const Before b = before(*m_);
        m_->manager.update(filter, removeMissing);
        if (filter == 0)
            checkList(*m_, b, afterEnumeration(b.devnodes, removeMissing));
    }

    void request() {
        if (!m_ || !m_->manager.current())
            return;
        MixerState state;
        std::memset(&state, in_.ConsumeIntegral<uint8_t>(), sizeof state);
        if (in_.ConsumeBool())
            m_->manager.current()->writeState(state);
        else
            m_->manager.current()->readState(state);
    }

    void step() {
        switch (in_.ConsumeIntegralInRange<int>(0, 10)) {
        case 0:
            plug();
            break;
        case 1:
            unplug(host::Removal::Polite);
            break;
        case 2:
            unplug(host::Removal::Surprise);
            break;
        case 3:
            fault();
            break;
        case 4:
            update();
            break;
        case 5:
            request();
            break;
        case 6:
            setBroadcasts(in_.ConsumeBool());
            break;
        case 7:
            if (m_) {
                m_.reset();
            } else {
                create();
            }
            break;
        case 8:
            removeVolume();
            break;
        default:
            deviceChange();
            break;
        }
    }

    FuzzedDataProvider& in_;
    std::unique_ptr<Managed> m_;
    bool devnodeEvents_ = false;
    // Posted structures must outlive the message; they last the whole run.
    std::deque<std::vector<unsigned char>> structures_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Program(in).run();
    return 0;
}
