// The device manager driven through its own operations: the hidden window, enumeration
// with and without a filter, the current device, removal and the query-remove answer.
// Cards are plugged before the manager exists, so no broadcast reaches it here.
#include "DeviceFixture.h"

#include "card/VirtualCard.h"

#include <gtest/gtest.h>

#include <memory>

namespace devicetest {
namespace {

class TRDeviceManagerTest : public DeviceTest {};

TEST_F(TRDeviceManagerTest, ConstructionCreatesTheHiddenWindowAndEnumeratesNothing) {
    host::plugCard(CardPreset::Typical);
    RecordedManager m;
    HWND window = m.manager.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host::windowClass(window), "TRDeviceManager");
    EXPECT_EQ(host::windowTitle(window), "");
    EXPECT_FALSE(host::isVisible(window));
    EXPECT_EQ(GetParent(window), nullptr);
    // Broadcasts go to top-level windows only.
    EXPECT_EQ(host::findWindow("TRDeviceManager"), window);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&m.manager));

    EXPECT_EQ(m.manager.devices().count(), 0);
    EXPECT_EQ(m.manager.current(), nullptr);
    // The card is already plugged, yet the constructor leaves it alone: opening cards is the work
    // of update.
    EXPECT_EQ(host::openDeviceHandles(), 0u);
    EXPECT_TRUE(m.recorder.calls.empty());
}

TEST_F(TRDeviceManagerTest, DestructionDestroysTheWindowAndKeepsTheClass) {
    host::plugCard(CardPreset::Typical);
    // Held by pointer so that the manager can be destroyed in the middle of the test and its
    // remains examined.
    auto first = std::make_unique<RecordedManager>();
    first->manager.update(0, false);
    EXPECT_EQ(host::openDeviceHandles(), 1u);
    first.reset();
    EXPECT_EQ(host::liveWindowCount(), 0);
    EXPECT_EQ(host::openDeviceHandles(), 0u);

    // A plain class: nothing to draw, no extra bytes, the program's own module.
    WNDCLASSA info{};
    // GetClassInfoA succeeds only for a registered class, so this also shows that the class
    // outlived the window destroyed above.
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "TRDeviceManager", &info));
    EXPECT_EQ(info.style, 0u);
    EXPECT_EQ(info.cbClsExtra, 0);
    EXPECT_EQ(info.cbWndExtra, 0);
    EXPECT_EQ(info.hInstance, GetModuleHandleA(nullptr));
    EXPECT_EQ(info.hIcon, nullptr);
    EXPECT_EQ(info.hCursor, nullptr);
    EXPECT_EQ(info.hbrBackground, nullptr);
    EXPECT_EQ(info.lpszMenuName, nullptr);

    // The next manager meets the class registered and still gets its window.
    RecordedManager second;
    EXPECT_NE(second.manager.window(), nullptr);
}

TEST_F(TRDeviceManagerTest, FirstEnumerationOpensEveryCardAndMakesTheFirstCurrent) {
    DWORD a = host::plugCard(CardPreset::Typical);
    DWORD b = host::plugCard(CardPreset::SyncOnly);
    RecordedManager m;
    m.manager.update(0, false);

    // Each card is reported as soon as it is listed, and the current device is chosen only after
    // the whole pass. Two cards therefore give three calls, and the first two still show no
    // current device.
    const std::vector<Rebuild> expected = {
        {kNoCurrent, {a}},    // a listed
        {kNoCurrent, {a, b}}, // b listed
        {a, {a, b}},          // a made current
    };
    EXPECT_EQ(m.recorder.take(), expected);
    ASSERT_EQ(m.manager.devices().count(), 2);
    EXPECT_TRUE(m.manager.deviceAt(0)->isOpen());
    EXPECT_TRUE(m.manager.deviceAt(1)->isOpen());
    EXPECT_EQ(m.manager.deviceAt(0)->path().text(), host::interfacePath(a));
    EXPECT_EQ(m.manager.deviceAt(1)->path().text(), host::interfacePath(b));
    EXPECT_EQ(host::openDeviceHandles(), 2u);

    // The current device is the one the panel reads.
    MixerState state;
    EXPECT_TRUE(m.manager.current()->readState(state));
    // The single request is the readState above, so enumeration opened both cards without sending
    // either of them a request.
    EXPECT_EQ(host::card(a)->requests().size(), 1u);
    EXPECT_TRUE(host::card(b)->requests().empty());
}

TEST_F(TRDeviceManagerTest, EnumeratingAgainWithNothingChangedRebuildsNothing) {
    host::plugCard(CardPreset::Typical);
    host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    // Drops the calls of the first enumeration, so that the check below sees only what the
    // repeated ones cause.
    m.recorder.take();
    TRDevice* current = m.manager.current();

    // Both values of the second argument are tried. With every card still present, neither may
    // drop, relist or reopen a device.
    m.manager.update(0, true);
    m.manager.update(0, false);
    EXPECT_TRUE(m.recorder.calls.empty());
    // Compares pointers, not devnodes: the same object must survive, not an equal replacement,
    // because callers may hold the pointer between enumerations.
    EXPECT_EQ(m.manager.current(), current);
    EXPECT_EQ(host::openDeviceHandles(), 2u);
}

TEST_F(TRDeviceManagerTest, NoCardsMeansNoDeviceAndNoRebuild) {
    RecordedManager m;
    m.manager.update(0, true);
    EXPECT_TRUE(m.recorder.calls.empty());
    EXPECT_EQ(m.manager.current(), nullptr);
    // An index beyond the list answers null, and in an empty list that already holds for 0.
    EXPECT_EQ(m.manager.deviceAt(0), nullptr);
}

TEST_F(TRDeviceManagerTest, FilterLooksForOneDevnodeOnly) {
    DWORD a = host::plugCard(CardPreset::Typical);
    DWORD b = host::plugCard(CardPreset::Typical);
    DWORD c = host::plugCard(CardPreset::Typical);
    RecordedManager m;

    m.manager.update(b, false);
    // One call for listing b and one for making it current. The cards a and c are present but do
    // not match the filter, so they are neither opened nor reported.
    const std::vector<Rebuild> onlyB = {{kNoCurrent, {b}}, {b, {b}}};
    EXPECT_EQ(m.recorder.take(), onlyB);
    EXPECT_EQ(host::openDeviceHandles(), 1u);

    // A filtered pass sees one device, so removeMissing drops all the others.
    m.manager.update(c + 100, true);
    // No card has the devnode c + 100, so the pass finds nothing and b is dropped as missing. One
    // call is enough: with the list empty there is no device left to make current, so no second
    // call follows.
    const std::vector<Rebuild> dropped = {{kNoCurrent, {}}};
    EXPECT_EQ(m.recorder.take(), dropped);
    EXPECT_EQ(host::openDeviceHandles(), 0u);

    // 0 is the filter for every device.
    m.manager.update(0, false);
    // The list was emptied above, so all three cards are found anew: three calls for the listing
    // and a fourth for making a current.
    const std::vector<Rebuild> all = {
        {kNoCurrent, {a}}, {kNoCurrent, {a, b}}, {kNoCurrent, {a, b, c}}, {a, {a, b, c}}};
    EXPECT_EQ(m.recorder.take(), all);
}

TEST_F(TRDeviceManagerTest, DevnodeZeroIsADevice) {
    // The number 0 is also the filter value that means every device in update. The lookup, removal
    // and query-remove calls below must nevertheless take it as an ordinary devnode.
    host::setNextDevnode(0);
    DWORD zero = host::plugCard(CardPreset::Typical);
    DWORD other = host::plugCard(CardPreset::SyncOnly);
    ASSERT_EQ(zero, 0u);
    RecordedManager m;
    m.manager.update(0, false);

    EXPECT_EQ(listedDevnodes(m.manager), (std::vector<DWORD>{zero, other}));
    ASSERT_NE(m.manager.current(), nullptr);
    EXPECT_EQ(m.manager.current()->devnode(), zero);
    EXPECT_EQ(m.manager.findByDevnode(0), m.manager.current());
    // Refused because device 0 is listed and open. After its removal the same question is answered
    // with true.
    EXPECT_FALSE(m.manager.allowQueryRemove(0));
    m.recorder.take();

    m.manager.removeByDevnode(0);
    // Removing the current device takes two steps, each with its own call: first the list without
    // it and no current device, then the first remaining device as current.
    const std::vector<Rebuild> expected = {{kNoCurrent, {other}}, {other, {other}}};
    EXPECT_EQ(m.recorder.take(), expected);
    EXPECT_EQ(m.manager.findByDevnode(0), nullptr);
    EXPECT_TRUE(m.manager.allowQueryRemove(0));
}

TEST_F(TRDeviceManagerTest, CardThatRefusesToOpenIsTriedAgainAtTheNextEnumeration) {
    VirtualCard refusing(CardPreset::Typical);
    refusing.setFault(CardFault::RefuseOpen);
    DWORD a = host::plugCard(refusing);
    DWORD b = host::plugCard(CardPreset::SyncOnly);
    RecordedManager m;

    m.manager.update(0, false);
    // The refusing card is left out of the list altogether and causes no call, so b becomes the
    // first listed device and the current one.
    const std::vector<Rebuild> first = {{kNoCurrent, {b}}, {b, {b}}};
    EXPECT_EQ(m.recorder.take(), first);
    EXPECT_EQ(host::openDeviceHandles(), 1u);

    m.manager.update(0, true);
    // A failed retry changes nothing in the list, so it must not make the panel rebuild. The
    // device b stays listed although this pass also removes missing devices.
    EXPECT_TRUE(m.recorder.take().empty()) << "still refusing";

    // The fault is lifted on the plugged card itself, so the next pass is the first that can open
    // it.
    host::card(a)->setFault(CardFault::RefuseOpen, false);
    m.manager.update(0, true);
    // Found again in enumeration order, listed after b; b stays current.
    const std::vector<Rebuild> retried = {{b, {b, a}}};
    // One call only: a is added to the list, and since b is already current no default has to be
    // chosen.
    EXPECT_EQ(m.recorder.take(), retried);
    EXPECT_EQ(host::openDeviceHandles(), 2u);
}

TEST_F(TRDeviceManagerTest, RemovingTheCurrentDeviceMakesTheFirstRemainingCurrent) {
    DWORD a = host::plugCard(CardPreset::Typical);
    DWORD b = host::plugCard(CardPreset::Typical);
    DWORD c = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();

    TRDevice* deviceB = m.manager.findByDevnode(b);
    // Without this reference the checks on deviceB after its removal could read a destroyed
    // object.
    deviceB->retain(); // to look at it once the manager let it go
    m.manager.removeDevice(deviceB);
    // The removed device was not the current one, so a stays current and a single call reports the
    // shorter list.
    const std::vector<Rebuild> notCurrent = {{a, {a, c}}};
    EXPECT_EQ(m.recorder.take(), notCurrent);
    EXPECT_FALSE(deviceB->isOpen());
    // The one reference left is the test's own, which shows that the manager gave up its share.
    EXPECT_EQ(deviceB->references(), 1);
    // This gives up the last reference; deviceB must not be used afterwards.
    deviceB->release();

    m.manager.removeByDevnode(a);
    // Here the current device goes, so there is a call with no current device before c takes its
    // place.
    const std::vector<Rebuild> wasCurrent = {{kNoCurrent, {c}}, {c, {c}}};
    EXPECT_EQ(m.recorder.take(), wasCurrent);

    m.manager.removeByDevnode(c);
    // Nothing remains to be chosen, so the second call of the previous case does not occur.
    const std::vector<Rebuild> last = {{kNoCurrent, {}}};
    EXPECT_EQ(m.recorder.take(), last);
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

TEST_F(TRDeviceManagerTest, RemovingWhatIsNotListedChangesNothing) {
    DWORD a = host::plugCard(CardPreset::Typical);
    DWORD b = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();

    m.manager.removeByDevnode(b + 100);
    m.manager.removeDevice(nullptr);
    // Another owner's device is not this manager's to close.
    TRDevice stranger(host::interfacePath(b).c_str(), b);
    // The stranger has the path and devnode of b, whose card the manager already holds open; a
    // second open succeeds all the same. Because the devnodes are equal, removeDevice has to go by
    // the object: a match by devnode would take the manager's own b off the list.
    ASSERT_TRUE(stranger.open());
    m.manager.removeDevice(&stranger);
    EXPECT_TRUE(stranger.isOpen());
    stranger.close();

    EXPECT_TRUE(m.recorder.calls.empty());
    // Both entries survive all three calls: the unknown devnode, the null pointer and the device
    // of another owner.
    EXPECT_EQ(listedDevnodes(m.manager), (std::vector<DWORD>{a, b}));
    EXPECT_EQ(m.manager.current()->devnode(), a);
}

TEST_F(TRDeviceManagerTest, SetCurrentClosesThePreviousDeviceAndRebuildsOnChangeOnly) {
    DWORD a = host::plugCard(CardPreset::Typical);
    DWORD b = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    m.manager.update(0, false);
    m.recorder.take();
    TRDevice* deviceA = m.manager.findByDevnode(a);
    TRDevice* deviceB = m.manager.findByDevnode(b);

    // Choosing the device that is already current must do nothing. If it went through the usual
    // switch, it would close the very device it is meant to keep.
    m.manager.setCurrent(deviceA);
    EXPECT_TRUE(m.recorder.calls.empty());
    EXPECT_TRUE(deviceA->isOpen());

    m.manager.setCurrent(deviceB);
    // A switch is reported once, with b already current; unlike a removal, it shows no state
    // without a current device in between.
    const std::vector<Rebuild> switched = {{b, {a, b}}};
    EXPECT_EQ(m.recorder.take(), switched);
    EXPECT_FALSE(deviceA->isOpen()) << "the previous current device is closed";
    EXPECT_TRUE(deviceB->isOpen());
    // Still listed, but closed: it no longer holds its card.
    EXPECT_EQ(m.manager.findByDevnode(a), deviceA);
    EXPECT_TRUE(m.manager.allowQueryRemove(a));
    EXPECT_FALSE(m.manager.allowQueryRemove(b));

    // Null is a valid choice: it closes the current device and leaves the list as it was.
    m.manager.setCurrent(nullptr);
    const std::vector<Rebuild> none = {{kNoCurrent, {a, b}}};
    EXPECT_EQ(m.recorder.take(), none);
    EXPECT_FALSE(deviceB->isOpen());
    EXPECT_EQ(host::openDeviceHandles(), 0u);

    // With no current device, the first in the list is taken, which is a. It was closed earlier
    // but never left the list.
    m.manager.selectDefault();
    const std::vector<Rebuild> first = {{a, {a, b}}};
    EXPECT_EQ(m.recorder.take(), first);
    m.manager.selectDefault();
    EXPECT_TRUE(m.recorder.calls.empty()) << "a current device is kept";
}

TEST_F(TRDeviceManagerTest, QueryRemoveIsRefusedOnlyForAListedOpenDevice) {
    DWORD a = host::plugCard(CardPreset::Typical);
    DWORD b = host::plugCard(CardPreset::Typical);
    VirtualCard refusing(CardPreset::Typical);
    refusing.setFault(CardFault::RefuseOpen);
    DWORD unopened = host::plugCard(refusing);
    RecordedManager m;
    m.manager.update(0, false);
    // The first enumeration made a current, so this switch closes it while it stays listed. That
    // sets up the first case of the table.
    m.manager.setCurrent(m.manager.findByDevnode(b)); // closes a

    struct Case {
        DWORD devnode;
        bool allowed;
    };
    const Case cases[] = {
        {a, true},        // listed, closed
        {b, false},       // listed, open
        {unopened, true}, // present but not listed
        {b + 1000, true}, // no such card
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devnode);
        EXPECT_EQ(m.manager.allowQueryRemove(c.devnode), c.allowed);
    }
}

TEST_F(TRDeviceManagerTest, ManagerWithoutAPanelStillWorks) {
    DWORD a = host::plugCard(CardPreset::Typical);
    // A null listener is allowed. The listing, the choice of the current device and the removal
    // below all reach points where a recorder would have been called.
    TRDeviceManager manager(nullptr);
    manager.update(0, false);
    ASSERT_NE(manager.current(), nullptr);
    EXPECT_EQ(manager.current()->devnode(), a);
    manager.removeByDevnode(a);
    EXPECT_EQ(manager.current(), nullptr);
}

// A window class of that name whose windows cannot be created: the manager registers
// nothing new and ends up without a window.
LRESULT CALLBACK refuseCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answering FALSE to WM_NCCREATE makes window creation fail, so the creating call returns
    // null.
    if (message == WM_NCCREATE)
        return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(TRDeviceManagerTest, WithoutAWindowTheFirstEnumerationStillWorks) {
    WNDCLASSA blocking{};
    blocking.lpfnWndProc = refuseCreation;
    blocking.hInstance = GetModuleHandleA(nullptr);
    blocking.lpszClassName = "TRDeviceManager";
    // Registration fails if the module already has a class of this name. A destroyed manager
    // leaves its class registered, so after other tests in the same process this line relies on
    // the reset in SetUp.
    ASSERT_TRUE(RegisterClassA(&blocking));

    DWORD a = host::plugCard(CardPreset::Typical);
    RecordedManager m;
    EXPECT_EQ(m.manager.window(), nullptr);
    EXPECT_EQ(host::liveWindowCount(), 0);
    // Enumeration is called directly and needs no window. The window matters only for hearing of
    // later changes.
    m.manager.update(0, false);
    EXPECT_EQ(m.manager.current()->devnode(), a);
    m.recorder.take();

    // Nobody hears of the next card.
    host::plugCard(CardPreset::Typical);
    EXPECT_TRUE(m.recorder.calls.empty());
    EXPECT_EQ(m.manager.devices().count(), 1);
}

} // namespace
} // namespace devicetest
