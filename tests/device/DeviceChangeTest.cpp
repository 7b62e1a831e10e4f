// The device manager following cards as they come and go: the broadcasts the simulated
// desktop sends when a test plugs and unplugs virtual cards, and hand-made ones that a
// careless or hostile sender could deliver to the manager's window.
#include "DeviceFixture.h"

#include "card/VirtualCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devicetest {
namespace {

class DeviceChangeTest : public DeviceTest {};

LRESULT defaultAnswer(HWND window, WPARAM event, LPARAM info) {
    return DefWindowProcA(window, WM_DEVICECHANGE, event, info);
}

TEST_F(DeviceChangeTest, WhenTheCurrentCardGoesAwayTheSecondBecomesCurrent) {
    struct Case {
        const char* name;
        host::DeviceBroadcasts broadcasts;
    };
    // Either the device-tree change alone, or the removal event first and the tree change
    // after it: the result is the same, and the tree change then finds nothing to do.
    const Case cases[] = {{"device tree changed", host::DeviceBroadcasts::DevnodesChanged},
                          {"removal complete", host::DeviceBroadcasts::DevnodeEvents}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::reset();
        host::setDeviceBroadcasts(c.broadcasts);
        DWORD a = host::plugCard(CardPreset::Typical);
        DWORD b = host::plugCard(CardPreset::SyncOnly);
        RecordedManager m;
        m.manager.update(0, false);
        const std::vector<Rebuild> opened = {{kNoCurrent, {a}}, {kNoCurrent, {a, b}}, {a, {a, b}}};
        EXPECT_EQ(m.recorder.take(), opened);
        EXPECT_EQ(host::openDeviceHandles(), 2u);

        // Surprise: a polite removal of an open card is refused while devnode events go out.
        ASSERT_TRUE(host::unplugCard(a, host::Removal::Surprise));
        const std::vector<Rebuild> dropped = {{kNoCurrent, {b}}, {b, {b}}};
        EXPECT_EQ(m.recorder.take(), dropped);
        EXPECT_EQ(host::openDeviceHandles(), 1u) << "the card that went away is closed";
        MixerState state;
        EXPECT_TRUE(m.manager.current()->readState(state));
        EXPECT_EQ(host::card(b)->requests().size(), 1u);
        EXPECT_TRUE(host::debugOutput().empty());
    }
}

TEST_F(DeviceChangeTest, TreeChangeOrArrivalWithNothingNewRebuildsNothing) {
    host::plugCard(CardPreset::Typical);
    host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();
    TRDevice* current = m.manager.current();

    host::sendToTopLevelWindows(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    sendDevnodeEvent(m.manager.window(), DBT_DEVICEARRIVAL, current->devnode());
    EXPECT_TRUE(m.recorder.calls.empty());
    EXPECT_EQ(m.manager.current(), current);
    EXPECT_EQ(m.manager.devices().count(), 2);
    EXPECT_EQ(host::openDeviceHandles(), 2u);
}

TEST_F(DeviceChangeTest, ArrivalListsTheNewCardWithOneRebuild) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD a = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();

    // Arrival, then the tree change, which finds the card listed already.
    DWORD b = host::plugCard(CardPreset::OneFader);
    const std::vector<Rebuild> expected = {{a, {a, b}}};
    EXPECT_EQ(m.recorder.take(), expected);
    EXPECT_EQ(host::openDeviceHandles(), 2u);
}

TEST_F(DeviceChangeTest, QueryRemoveOfAnOpenCardIsRefused) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD a = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();

    EXPECT_EQ(sendDevnodeEvent(m.manager.window(), DBT_DEVICEQUERYREMOVE, a),
              LRESULT(BROADCAST_QUERY_DENY));
    EXPECT_FALSE(host::unplugCard(a, host::Removal::Polite));
    EXPECT_TRUE(host::isPlugged(a));
    EXPECT_TRUE(m.recorder.calls.empty());
    EXPECT_EQ(host::debugOutput(), std::vector<std::string>{"DBT_DEVICEQUERYREMOVEFAILED"});
}

TEST_F(DeviceChangeTest, QueryRemoveOfAnUnlistedDevnodeIsTheDefaultAnswer) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD a = host::plugCard(CardPreset::Typical);
    VirtualCard refusing(CardPreset::Typical);
    refusing.setFault(CardFault::RefuseOpen);
    DWORD unopened = host::plugCard(refusing);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();

    DEV_BROADCAST_DEVNODE info{sizeof info, DBT_DEVTYP_DEVNODE, 0, a + 1000};
    LRESULT expected =
        defaultAnswer(m.manager.window(), DBT_DEVICEQUERYREMOVE, reinterpret_cast<LPARAM>(&info));
    EXPECT_NE(expected, LRESULT(BROADCAST_QUERY_DENY));
    EXPECT_EQ(sendDevnodeEvent(m.manager.window(), DBT_DEVICEQUERYREMOVE, a + 1000), expected);
    EXPECT_EQ(sendDevnodeEvent(m.manager.window(), DBT_DEVICEQUERYREMOVE, unopened), expected);

    // The card the manager could not open goes politely.
    EXPECT_TRUE(host::unplugCard(unopened, host::Removal::Polite));
    EXPECT_TRUE(m.recorder.calls.empty());
    EXPECT_EQ(host::debugOutput(), std::vector<std::string>{"DBT_DEVICEREMOVEPENDING"});
}

TEST_F(DeviceChangeTest, PoliteRemovalOfAClosedListedCardGoesThrough) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD a = host::plugCard(CardPreset::Typical);
    DWORD b = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.manager.setCurrent(m.manager.findByDevnode(b)); // closes a
    m.recorder.take();

    EXPECT_TRUE(host::unplugCard(a, host::Removal::Polite));
    const std::vector<Rebuild> expected = {{b, {b}}};
    EXPECT_EQ(m.recorder.take(), expected);
    EXPECT_EQ(host::debugOutput(), std::vector<std::string>{"DBT_DEVICEREMOVEPENDING"});
}

TEST_F(DeviceChangeTest, RemovalCompleteOfAnUnlistedDevnodeChangesNothing) {
    DWORD a = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();

    sendDevnodeEvent(m.manager.window(), DBT_DEVICEREMOVECOMPLETE, a + 1000);
    EXPECT_TRUE(m.recorder.calls.empty());
    EXPECT_EQ(listedDevnodes(m.manager), std::vector<DWORD>{a});
    EXPECT_TRUE(m.manager.current()->isOpen());
}

TEST_F(DeviceChangeTest, DevnodeZeroIsFollowedLikeAnyOther) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    host::setNextDevnode(0);
    DWORD zero = host::plugCard(CardPreset::Typical);
    ASSERT_EQ(zero, 0u);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();
    DWORD other = host::plugCard(CardPreset::SyncOnly);
    m.recorder.take();

    EXPECT_EQ(sendDevnodeEvent(m.manager.window(), DBT_DEVICEQUERYREMOVE, zero),
              LRESULT(BROADCAST_QUERY_DENY));
    ASSERT_TRUE(host::unplugCard(zero, host::Removal::Surprise));
    const std::vector<Rebuild> expected = {{kNoCurrent, {other}}, {other, {other}}};
    EXPECT_EQ(m.recorder.take(), expected);
}

// What a broadcast's lParam may point to. The bytes always hold a listed, open card's
// devnode at offset 12; only a header that gives a devnode's type and a size that holds
// one says it may be read.
struct Payload {
    const char* name;
    bool present;  // lParam points to the bytes at all
    DWORD size;    // dbch_size
    DWORD type;    // dbch_devicetype
    bool readable; // the devnode is taken from it
};

const Payload kPayloads[] = {
    {"no structure", false, 0, DBT_DEVTYP_DEVNODE, false},
    {"size 0", true, 0, DBT_DEVTYP_DEVNODE, false},
    {"header only", true, sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_DEVNODE, false},
    {"one byte short", true, sizeof(DEV_BROADCAST_DEVNODE) - 1, DBT_DEVTYP_DEVNODE, false},
    {"devnode structure", true, sizeof(DEV_BROADCAST_DEVNODE), DBT_DEVTYP_DEVNODE, true},
    {"longer structure", true, 64, DBT_DEVTYP_DEVNODE, true},
    {"OEM", true, 64, DBT_DEVTYP_OEM, false},
    // Windows sends these to every top-level window; their fourth word is no devnode.
    {"volume", true, sizeof(DEV_BROADCAST_VOLUME), DBT_DEVTYP_VOLUME, false},
    {"port", true, 64, DBT_DEVTYP_PORT, false},
    {"device interface", true, 64, DBT_DEVTYP_DEVICEINTERFACE, false},
    {"handle", true, 64, DBT_DEVTYP_HANDLE, false},
};

TEST_F(DeviceChangeTest, DevnodeIsReadOnlyFromADevnodeStructureLongEnoughToHoldIt) {
    for (const Payload& p : kPayloads) {
        SCOPED_TRACE(p.name);
        host::reset();
        DWORD a = host::plugCard(CardPreset::Typical);
        DWORD b = host::plugCard(CardPreset::Typical);
        RecordedManager m;
        m.manager.update(0, false);
        m.recorder.take();
        HWND window = m.manager.window();

        unsigned char bytes[64] = {};
        DEV_BROADCAST_DEVNODE info{p.size, p.type, 0, a};
        std::memcpy(bytes, &info, sizeof info);
        LPARAM lParam = p.present ? reinterpret_cast<LPARAM>(bytes) : 0;

        LRESULT queryAnswer = SendMessageA(window, WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, lParam);
        if (p.readable)
            EXPECT_EQ(queryAnswer, LRESULT(BROADCAST_QUERY_DENY));
        else
            EXPECT_EQ(queryAnswer, defaultAnswer(window, DBT_DEVICEQUERYREMOVE, lParam));

        SendMessageA(window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, lParam);
        if (p.readable) {
            const std::vector<Rebuild> removed = {{kNoCurrent, {b}}, {b, {b}}};
            EXPECT_EQ(m.recorder.take(), removed);
        } else {
            EXPECT_TRUE(m.recorder.calls.empty());
            EXPECT_EQ(listedDevnodes(m.manager), (std::vector<DWORD>{a, b}));
        }
    }
}

// Drive E: is bit 4 of a volume's unit mask, the same number as a card's devnode of 16.
TEST_F(DeviceChangeTest, AVolumeRemovalWhoseMaskEqualsACardsDevnodeLeavesTheCard) {
    constexpr DWORD kDriveE = 1u << 4;
    const host::DeviceBroadcasts kBroadcasts[] = {host::DeviceBroadcasts::DevnodesChanged,
                                                  host::DeviceBroadcasts::DevnodeEvents};
    for (host::DeviceBroadcasts broadcasts : kBroadcasts)
        for (host::Removal removal : {host::Removal::Polite, host::Removal::Surprise}) {
            SCOPED_TRACE(testing::Message() << "devnode events "
                                            << (broadcasts == host::DeviceBroadcasts::DevnodeEvents)
                                            << ", polite " << (removal == host::Removal::Polite));
            host::reset();
            host::setDeviceBroadcasts(broadcasts);
            host::setNextDevnode(kDriveE);
            const DWORD card = host::plugCard(CardPreset::Typical);
            ASSERT_EQ(card, kDriveE);
            RecordedManager m;
            m.manager.update(0, false);
            m.recorder.take();
            TRDevice* current = m.manager.current();

            // Not asked to keep the drive, the manager does not refuse its removal.
            EXPECT_TRUE(host::removeVolume(kDriveE, removal));
            EXPECT_TRUE(m.recorder.calls.empty());
            EXPECT_EQ(listedDevnodes(m.manager), std::vector<DWORD>{card});
            EXPECT_EQ(m.manager.current(), current);
            EXPECT_TRUE(current->isOpen());
            EXPECT_EQ(host::openDeviceHandles(), 1u);
            EXPECT_TRUE(host::isPlugged(card));
            EXPECT_TRUE(host::debugOutput().empty());
        }
}

struct Traced {
    WPARAM event;
    const char* line; // null: nothing written
};

const Traced kTraced[] = {
    {DBT_QUERYCHANGECONFIG, "DBT_QUERYCHANGECONFIG"},
    {DBT_CONFIGCHANGED, "DBT_CONFIGCHANGED"},
    {DBT_CONFIGCHANGECANCELED, "DBT_CONFIGCHANGECANCELED"},
    {DBT_DEVICEQUERYREMOVEFAILED, "DBT_DEVICEQUERYREMOVEFAILED"},
    {DBT_DEVICEREMOVEPENDING, "DBT_DEVICEREMOVEPENDING"},
    {DBT_DEVICETYPESPECIFIC, "DBT_DEVICETYPESPECIFIC"},
    {DBT_USERDEFINED, "DBT_USERDEFINED"},
    {DBT_DEVNODES_CHANGED, nullptr},
    {DBT_DEVICEARRIVAL, nullptr},
    {DBT_DEVICEQUERYREMOVE, nullptr},
    {DBT_DEVICEREMOVECOMPLETE, nullptr},
    {0x0006, nullptr},
    {0x8006, nullptr},
    {0x1FFFF, nullptr}, // DBT_USERDEFINED with a high bit set is not DBT_USERDEFINED
};

TEST_F(DeviceChangeTest, EventsThatChangeNothingAreTracedAndAnsweredByDefault) {
    DWORD a = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();
    HWND window = m.manager.window();

    for (const Traced& t : kTraced) {
        SCOPED_TRACE(t.event);
        host::clearDebugOutput();
        // A devnode nobody lists, so that no event has anything to act on.
        DEV_BROADCAST_DEVNODE info{sizeof info, DBT_DEVTYP_DEVNODE, 0, a + 1000};
        LPARAM lParam = reinterpret_cast<LPARAM>(&info);
        EXPECT_EQ(SendMessageA(window, WM_DEVICECHANGE, t.event, lParam),
                  defaultAnswer(window, t.event, lParam));
        std::vector<std::string> expected;
        if (t.line)
            expected.push_back(t.line);
        EXPECT_EQ(host::debugOutput(), expected);
        EXPECT_TRUE(m.recorder.calls.empty());
    }
    EXPECT_EQ(listedDevnodes(m.manager), std::vector<DWORD>{a});
}

TEST_F(DeviceChangeTest, OtherMessagesReachTheDefaultProcedure) {
    RecordedManager m;
    ASSERT_TRUE(SetWindowTextA(m.manager.window(), "named"));
    EXPECT_EQ(GetWindowTextLengthA(m.manager.window()), 5);
}

TEST_F(DeviceChangeTest, AWindowOfTheClassWithoutAManagerIgnoresDeviceChanges) {
    DWORD a = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();

    HWND stray = CreateWindowExA(0, "TRDeviceManager", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(stray, GWLP_USERDATA), 0);
    EXPECT_NE(sendDevnodeEvent(stray, DBT_DEVICEQUERYREMOVE, a), LRESULT(BROADCAST_QUERY_DENY));
    sendDevnodeEvent(stray, DBT_DEVICEREMOVECOMPLETE, a);
    SendMessageA(stray, WM_DEVICECHANGE, DBT_USERDEFINED, 0);
    EXPECT_TRUE(host::debugOutput().empty());
    EXPECT_TRUE(m.recorder.calls.empty());
    EXPECT_EQ(listedDevnodes(m.manager), std::vector<DWORD>{a});
    DestroyWindow(stray);
}

TEST_F(DeviceChangeTest, ANewManagerFindsTheCardsAfresh) {
    DWORD a = host::plugCard(CardPreset::Typical);
    DWORD b = host::plugCard(CardPreset::Typical);
    const std::vector<Rebuild> opened = {{kNoCurrent, {a}}, {kNoCurrent, {a, b}}, {a, {a, b}}};

    auto first = std::make_unique<RecordedManager>();
    first->manager.update(0, false);
    EXPECT_EQ(first->recorder.take(), opened);
    first.reset();
    EXPECT_EQ(host::openDeviceHandles(), 0u);
    EXPECT_EQ(host::liveWindowCount(), 0);

    // A card plugged while no manager exists is not missed either.
    DWORD c = host::plugCard(CardPreset::Typical);
    RecordedManager second;
    second.manager.update(0, false);
    const std::vector<Rebuild> reopened = {
        {kNoCurrent, {a}}, {kNoCurrent, {a, b}}, {kNoCurrent, {a, b, c}}, {a, {a, b, c}}};
    EXPECT_EQ(second.recorder.take(), reopened);
    EXPECT_EQ(host::openDeviceHandles(), 3u);
    host::unplugCard(b);
    const std::vector<Rebuild> dropped = {{a, {a, c}}};
    EXPECT_EQ(second.recorder.take(), dropped);
}

TEST_F(DeviceChangeTest, RefusedCardIsListedAtTheNextDeviceChange) {
    VirtualCard refusing(CardPreset::Typical);
    refusing.setFault(CardFault::RefuseOpen);
    DWORD a = host::plugCard(refusing);
    RecordedManager m;
    m.manager.update(0, false);
    EXPECT_TRUE(m.recorder.take().empty());
    EXPECT_EQ(m.manager.current(), nullptr);

    host::card(a)->setFault(CardFault::RefuseOpen, false);
    DWORD b = host::plugCard(CardPreset::Typical);
    const std::vector<Rebuild> expected = {{kNoCurrent, {a}}, {kNoCurrent, {a, b}}, {a, {a, b}}};
    EXPECT_EQ(m.recorder.take(), expected);
}

// The simulated desktop sends a broadcast the moment a card is plugged, so one plugged
// while the panel rebuilds reaches the manager inside its own enumeration. Windows sends
// it from another thread and delivers it only when this thread next waits for messages,
// which no enumeration does; detaching the manager from its window for the moment of the
// plug and sending the broadcast afterwards plays that order.
struct Delivery {
    const char* name;
    bool atOnce;
};

const Delivery kDeliveries[] = {{"broadcast at once", true}, {"broadcast afterwards", false}};

void plugUnheard(const TRDeviceManager& manager, bool atOnce, const std::function<void()>& plug) {
    HWND window = manager.window();
    LONG_PTR attached = GetWindowLongPtrA(window, GWLP_USERDATA);
    if (!atOnce)
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    plug();
    SetWindowLongPtrA(window, GWLP_USERDATA, attached);
}

TEST_F(DeviceChangeTest, CardPluggedWhileEnumeratingIsFoundInTheSamePass) {
    for (const Delivery& d : kDeliveries) {
        SCOPED_TRACE(d.name);
        host::reset();
        DWORD a = host::plugCard(CardPreset::Typical);
        DWORD b = host::plugCard(CardPreset::Typical);
        DWORD c = 0;
        bool plugged = false;
        RecordedManager m;
        // Plugged between the first and the second SetupDiEnumDeviceInterfaces.
        m.recorder.onRebuild = [&] {
            if (plugged)
                return;
            plugged = true;
            plugUnheard(m.manager, d.atOnce, [&] { c = host::plugCard(CardPreset::OneFader); });
        };
        m.manager.update(0, false);
        const std::vector<Rebuild> expected = {
            {kNoCurrent, {a}}, {kNoCurrent, {a, b}}, {kNoCurrent, {a, b, c}}, {a, {a, b, c}}};
        EXPECT_EQ(m.recorder.take(), expected);

        host::sendToTopLevelWindows(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        EXPECT_TRUE(m.recorder.calls.empty());
        EXPECT_EQ(host::openDeviceHandles(), 3u);
    }
}

TEST_F(DeviceChangeTest, CardUnpluggedWhileEnumeratingEndsDroppedAndClosed) {
    for (const Delivery& d : kDeliveries) {
        SCOPED_TRACE(d.name);
        host::reset();
        DWORD a = host::plugCard(CardPreset::Typical);
        DWORD b = host::plugCard(CardPreset::Typical);
        DWORD c = host::plugCard(CardPreset::Typical);
        bool unplugged = false;
        RecordedManager m;
        m.recorder.onRebuild = [&] {
            if (unplugged)
                return;
            unplugged = true;
            plugUnheard(m.manager, d.atOnce, [&] { host::unplugCard(a, host::Removal::Surprise); });
        };
        m.manager.update(0, false);
        host::sendToTopLevelWindows(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);

        // Which of b and c ends first depends on when the manager heard of it; both are
        // listed once, open, and one of them is current.
        std::vector<DWORD> listed = listedDevnodes(m.manager);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<DWORD>{b, c}));
        ASSERT_NE(m.manager.current(), nullptr);
        EXPECT_EQ(m.manager.current(), m.manager.deviceAt(0));
        EXPECT_TRUE(m.manager.deviceAt(0)->isOpen());
        EXPECT_TRUE(m.manager.deviceAt(1)->isOpen());
        EXPECT_EQ(host::openDeviceHandles(), 2u);
        ASSERT_FALSE(m.recorder.calls.empty());
        EXPECT_EQ(m.recorder.calls.back().current, m.manager.current()->devnode());
    }
}

} // namespace
} // namespace devicetest
