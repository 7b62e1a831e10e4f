// The WM_DEVICECHANGE broadcasts of plugging and unplugging, as top-level windows receive
// them. Each expected sequence is a table under a comment naming the call producing it;
// kCard stands for the devnode of the card concerned.
#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

using namespace devtest;

namespace {

// Drives the simulated desktop through plugging, unplugging and volume removal and checks which
// broadcasts top-level windows get, in what order and with what structure. The expected tables
// hold placeholders, which sequence() turns into concrete broadcasts for the card or volume at
// hand, and EXPECT_BROADCASTS compares those with a recorder's log and then empties it. The
// desktop is state shared by all tests, so the fixture resets it around each one. A recorder hears
// only what is sent while it exists, so where it is created relative to plugCard decides whether
// the arrival belongs in its log. Some tests act from inside a broadcast through the recorder's
// onChange callback.
constexpr LONG_PTR kNone = -1;
constexpr LONG_PTR kCard = -2;

// One row of a table. The devnode is either the kCard placeholder, replaced when the table is
// used, or a value taken literally, such as kNone for an event that names no device.
struct Expected {
    WPARAM event;
    LONG_PTR devnode;
};

// plugCard, default broadcasts
const Expected kPlugQuiet[] = {{DBT_DEVNODES_CHANGED, kNone}};
// unplugCard, default broadcasts, polite or surprise
const Expected kUnplugQuiet[] = {{DBT_DEVNODES_CHANGED, kNone}};
// plugCard with devnode events
const Expected kPlugLoud[] = {{DBT_DEVICEARRIVAL, kCard}, {DBT_DEVNODES_CHANGED, kNone}};
// unplugCard (polite) with devnode events, nobody refusing
const Expected kPoliteRemoval[] = {{DBT_DEVICEQUERYREMOVE, kCard},
                                   {DBT_DEVICEREMOVEPENDING, kCard},
                                   {DBT_DEVICEREMOVECOMPLETE, kCard},
                                   {DBT_DEVNODES_CHANGED, kNone}};
// unplugCard (polite) with devnode events, a window refusing
const Expected kRefusedRemoval[] = {{DBT_DEVICEQUERYREMOVE, kCard},
                                    {DBT_DEVICEQUERYREMOVEFAILED, kCard}};
// unplugCard (surprise) with devnode events
const Expected kSurpriseRemoval[] = {{DBT_DEVICEREMOVECOMPLETE, kCard},
                                     {DBT_DEVNODES_CHANGED, kNone}};

// removeVolume (polite), nobody refusing; kCard stands for the unit mask
const Expected kVolumeRemoval[] = {{DBT_DEVICEQUERYREMOVE, kCard},
                                   {DBT_DEVICEREMOVECOMPLETE, kCard}};
// removeVolume (polite), a window refusing
const Expected kRefusedVolumeRemoval[] = {{DBT_DEVICEQUERYREMOVE, kCard},
                                          {DBT_DEVICEQUERYREMOVEFAILED, kCard}};
// removeVolume (surprise)
const Expected kSurpriseVolumeRemoval[] = {{DBT_DEVICEREMOVECOMPLETE, kCard}};

// Builds the broadcasts a table stands for. For card 7, kPlugLoud becomes an arrival with 7 and
// the given device type, then a devnodes-changed with -1. Rows without kCard keep
// DBT_DEVTYP_DEVNODE whatever deviceType says, so that argument matters only for rows naming the
// card or volume. N is deduced from the array, so a table must be passed as an array and not as a
// pointer.
template <size_t N>
std::vector<Broadcast> sequence(const Expected (&rows)[N], DWORD card,
                                DWORD deviceType = DBT_DEVTYP_DEVNODE) {
    std::vector<Broadcast> out;
    for (const Expected& row : rows)
        out.push_back({row.event, row.devnode == kCard ? LONG_PTR(card) : row.devnode,
                       row.devnode == kCard ? deviceType : DWORD(DBT_DEVTYP_DEVNODE)});
    return out;
}

// The variable arguments are the card and, optionally, the device type, passed on to sequence().
// Clearing the log at the end makes the next check on the same recorder cover only what arrived
// since this one. The comparison is an EXPECT, so the clearing happens after a mismatch too and
// one wrong sequence does not spoil the checks after it.
#define EXPECT_BROADCASTS(recorder, rows, ...)                                                     \
    do {                                                                                           \
        std::vector<Broadcast> expected_ = sequence(rows, __VA_ARGS__);                            \
        EXPECT_EQ((recorder).received, expected_) << "expected:\n"                                 \
                                                  << describe(expected_) << "received:\n"          \
                                                  << describe((recorder).received);                \
        (recorder).received.clear();                                                               \
    } while (0)

class DeviceBroadcasts : public ::testing::Test {
protected:
    // Most tests switch the broadcast mode and leave it switched. The test of the default mode
    // sets nothing itself, so it depends on this reset to bring the default back.
    void SetUp() override { host::reset(); }
    void TearDown() override { host::reset(); }
};

TEST_F(DeviceBroadcasts, ByDefaultOnlyTheDeviceTreeChanges) {
    BroadcastRecorder first, second;
    // Both recorders live through both rounds, so every step has to be checked on each of them; an
    // unchecked broadcast would turn up in the next comparison.
    for (host::Removal removal : {host::Removal::Polite, host::Removal::Surprise}) {
        DWORD card = host::plugCard(CardPreset::Typical);
        EXPECT_BROADCASTS(first, kPlugQuiet, card);
        EXPECT_BROADCASTS(second, kPlugQuiet, card);
        ASSERT_TRUE(host::unplugCard(card, removal));
        EXPECT_BROADCASTS(first, kUnplugQuiet, card);
        EXPECT_BROADCASTS(second, kUnplugQuiet, card);
    }
}

TEST_F(DeviceBroadcasts, DevnodeEventsOnRequest) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    BroadcastRecorder first, second;
    DWORD card = host::plugCard(CardPreset::Typical);
    EXPECT_BROADCASTS(first, kPlugLoud, card);
    EXPECT_BROADCASTS(second, kPlugLoud, card);
    ASSERT_TRUE(host::unplugCard(card));
    EXPECT_BROADCASTS(first, kPoliteRemoval, card);
    EXPECT_BROADCASTS(second, kPoliteRemoval, card);

    // The mode can change while windows are listening: the next plugCard already sends the short
    // sequence to a recorder that has just heard the long one.
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodesChanged);
    card = host::plugCard(CardPreset::Typical);
    EXPECT_BROADCASTS(first, kPlugQuiet, card);
}

// Two cards open, one pulled: the windows hear of exactly that card, the other one goes on
// answering, and enumeration shows only it.
TEST_F(DeviceBroadcasts, UnpluggingOneOfTwoOpenCards) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD first = host::plugCard(CardPreset::Typical);
    DWORD second = host::plugCard(CardPreset::OneFader);
    std::vector<FoundInterface> found = enumerateCards();
    ASSERT_EQ(found.size(), 2u);
    HANDLE a = openControl(found[0].path);
    HANDLE b = openControl(found[1].path);
    // Created after both cards are plugged, so its log starts with the query for the removal and
    // holds no arrivals.
    BroadcastRecorder recorder;

    ASSERT_TRUE(host::unplugCard(first));
    EXPECT_BROADCASTS(recorder, kPoliteRemoval, first);
    MixerState s{};
    EXPECT_FALSE(readRecord(a, s));
    ASSERT_TRUE(readRecord(b, s));
    s.output.channels[0].faders[0].value = -50;
    ASSERT_TRUE(writeRecord(b, s));
    // Reading into the same record overwrites the local -50, so the comparison below sees what the
    // card kept and not what the test assigned.
    ASSERT_TRUE(readRecord(b, s));
    EXPECT_EQ(s.output.channels[0].faders[0].value, -50);
    found = enumerateCards();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].devnode, second);

    // The handle to the pulled card is still open and must close normally, or the count below
    // would stay at 1.
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_TRUE(CloseHandle(b));
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

TEST_F(DeviceBroadcasts, OneRefusalKeepsTheCard) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD card = host::plugCard(CardPreset::Typical);
    BroadcastRecorder willing, refusing;
    // Only this window denies. The one that agreed is told of the failure as well, so both logs
    // must match the same table.
    refusing.queryRemoveAnswer = BROADCAST_QUERY_DENY;
    HANDLE handle = openControl(host::interfacePath(card));

    EXPECT_FALSE(host::unplugCard(card));
    EXPECT_BROADCASTS(willing, kRefusedRemoval, card);
    EXPECT_BROADCASTS(refusing, kRefusedRemoval, card);
    EXPECT_TRUE(host::isPlugged(card));
    ASSERT_EQ(enumerateCards().size(), 1u);
    MixerState s{};
    EXPECT_TRUE(readRecord(handle, s)) << "the open handle still works";

    // The refusal left the card fully plugged, so the same call can be repeated and now runs
    // through the whole polite sequence.
    refusing.queryRemoveAnswer = TRUE;
    EXPECT_TRUE(host::unplugCard(card));
    EXPECT_BROADCASTS(willing, kPoliteRemoval, card);
    EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(DeviceBroadcasts, SurpriseRemovalCannotBeRefused) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD card = host::plugCard(CardPreset::Typical);
    BroadcastRecorder refusing;
    // The denial is set but has no effect: a surprise removal sends no query, so there is nothing
    // for the window to answer.
    refusing.queryRemoveAnswer = BROADCAST_QUERY_DENY;
    EXPECT_TRUE(host::unplugCard(card, host::Removal::Surprise));
    EXPECT_BROADCASTS(refusing, kSurpriseRemoval, card);
    EXPECT_FALSE(host::isPlugged(card));
}

// What a window finds when it looks at the device stack from inside each broadcast: the
// card is there until remove-complete, and there from arrival on.
TEST_F(DeviceBroadcasts, WindowsSeeTheStateTheEventAnnounces) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    BroadcastRecorder recorder;
    std::vector<std::pair<WPARAM, size_t>> seen;
    // Runs inside the broadcast and enumerates the cards there, so the size recorded is what a
    // program would find at that very moment. Every enumeration opens a device information set,
    // which is why the test ends by checking that none is left open.
    recorder.onChange = [&](WPARAM event, const DEV_BROADCAST_HDR*) {
        seen.push_back({event, enumerateCards().size()});
    };
    DWORD card = host::plugCard(CardPreset::Typical);
    ASSERT_TRUE(host::unplugCard(card));
    // Devnodes-changed comes twice with different counts: 1 after the plugging, 0 after the
    // removal.
    const std::vector<std::pair<WPARAM, size_t>> expected = {
        {DBT_DEVICEARRIVAL, 1},       {DBT_DEVNODES_CHANGED, 1},     {DBT_DEVICEQUERYREMOVE, 1},
        {DBT_DEVICEREMOVEPENDING, 1}, {DBT_DEVICEREMOVECOMPLETE, 0}, {DBT_DEVNODES_CHANGED, 0},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(host::openDeviceInfoSets(), 0u);
}

// Each window closes its handle when told the card is going, as a polite program does;
// afterwards nothing is left open.
TEST_F(DeviceBroadcasts, AProgramClosingOnQueryRemoveLeavesNoHandle) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD card = host::plugCard(CardPreset::Typical);
    HANDLE handle = openControl(host::interfacePath(card));
    BroadcastRecorder recorder;
    recorder.onChange = [&](WPARAM event, const DEV_BROADCAST_HDR* info) {
        // The event is tested before the cast because only some events carry a structure, and the
        // header may be read as a devnode structure only for a device event. With a single
        // recorder the handle is closed once; a second window doing the same would fail on an
        // already closed handle.
        if (event == DBT_DEVICEQUERYREMOVE && info &&
            reinterpret_cast<const DEV_BROADCAST_DEVNODE*>(info)->dbcd_devnode == card) {
            EXPECT_TRUE(CloseHandle(handle));
        }
    };
    // Shows that the handle is open right up to the removal, so the zero afterwards comes from the
    // callback.
    EXPECT_EQ(host::openDeviceHandles(), 1u);
    EXPECT_TRUE(host::unplugCard(card));
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

// A volume going away is told whatever broadcasts the cards make, with a volume's
// structure, and changes nothing of the cards.
TEST_F(DeviceBroadcasts, AVolumeGoingAwayIsAVolumeEvent) {
    // A volume's unit mask has one bit per drive letter, with A at bit 0, so E is bit 4 and the
    // mask is 16.
    constexpr DWORD kDriveE = 1u << 4;
    // Gives the card the devnode 16, the same number as the mask. If removing the volume looked
    // the number up among the cards, this card would go, and the isPlugged check at the end would
    // fail.
    host::setNextDevnode(kDriveE);
    DWORD card = host::plugCard(CardPreset::Typical);
    HANDLE handle = openControl(host::interfacePath(card));
    BroadcastRecorder willing, refusing;
    willing.received.clear();
    refusing.received.clear();

    EXPECT_TRUE(host::removeVolume(kDriveE, host::Removal::Surprise));
    EXPECT_BROADCASTS(willing, kSurpriseVolumeRemoval, kDriveE, DBT_DEVTYP_VOLUME);
    EXPECT_BROADCASTS(refusing, kSurpriseVolumeRemoval, kDriveE, DBT_DEVTYP_VOLUME);

    refusing.queryRemoveAnswer = BROADCAST_QUERY_DENY;
    EXPECT_FALSE(host::removeVolume(kDriveE));
    EXPECT_BROADCASTS(willing, kRefusedVolumeRemoval, kDriveE, DBT_DEVTYP_VOLUME);
    EXPECT_BROADCASTS(refusing, kRefusedVolumeRemoval, kDriveE, DBT_DEVTYP_VOLUME);

    refusing.queryRemoveAnswer = TRUE;
    // The same mask has already been removed by surprise and then refused. The test relies on
    // removeVolume accepting it again, without the volume having to come back first.
    EXPECT_TRUE(host::removeVolume(kDriveE));
    EXPECT_BROADCASTS(willing, kVolumeRemoval, kDriveE, DBT_DEVTYP_VOLUME);

    EXPECT_TRUE(host::isPlugged(card));
    MixerState s{};
    EXPECT_TRUE(readRecord(handle, s));
    EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(DeviceBroadcasts, UnpluggingWhatIsNotPluggedSendsNothing) {
    BroadcastRecorder recorder;
    EXPECT_FALSE(host::unplugCard(12345));
    DWORD card = host::plugCard(CardPreset::Typical);
    recorder.received.clear();
    ASSERT_TRUE(host::unplugCard(card));
    // Drops what the successful removal sent, so the final check sees only what the second call
    // for the same devnode sends.
    recorder.received.clear();
    EXPECT_FALSE(host::unplugCard(card));
    EXPECT_TRUE(recorder.received.empty()) << describe(recorder.received);
}

// A window that unplugs the card itself while being asked must not make the removal
// happen twice.
TEST_F(DeviceBroadcasts, RemovalFromInsideTheQueryHappensOnce) {
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodeEvents);
    DWORD card = host::plugCard(CardPreset::Typical);
    BroadcastRecorder recorder;
    int completions = 0;
    recorder.onChange = [&](WPARAM event, const DEV_BROADCAST_HDR*) {
        // The nested removal is a surprise one, which sends no query, so this branch is not
        // entered again and the nesting stops at one level.
        if (event == DBT_DEVICEQUERYREMOVE)
            host::unplugCard(card, host::Removal::Surprise);
        if (event == DBT_DEVICEREMOVECOMPLETE)
            ++completions;
    };
    // The outer call still reports success although the nested one took the card away, and it must
    // not send a second remove-complete for it.
    EXPECT_TRUE(host::unplugCard(card));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(host::isPlugged(card));
}

} // namespace
