// The device object on the simulated desktop's device stack: opening the control path,
// the two driver requests and what they leave in the record, and the validity rule.
#include "DeviceFixture.h"

#include "card/VirtualCard.h"
#include "device/DriverContract.h"
#include "device/MixerRecord.h"
#include "device/TRDevice.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace devicetest {
namespace {

class TRDeviceTest : public DeviceTest {};

// Looks at every byte of the object, reserved and padding bytes included, so a record that was
// cleared only field by field could not pass unnoticed.
bool allZero(const MixerState& state) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&state);
    for (size_t i = 0; i < sizeof state; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// A comparison of raw bytes, stricter than one of fields: reserved bytes and the characters behind
// the end of a name count too.
bool sameBytes(const MixerState& a, const MixerState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Gives a record a known non-zero pattern, so that bytes a call did not touch can be told from
// bytes it cleared.
MixerState filledWith(unsigned char byte) {
    MixerState state;
    std::memset(&state, byte, sizeof state);
    return state;
}

TEST_F(TRDeviceTest, ConstructionCopiesPathAndDevnodeAndOpensNothing) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    std::string path = host::interfacePath(devnode);
    TRDevice device(path.c_str(), devnode);
    EXPECT_STREQ(device.path().text(), path.c_str());
    EXPECT_EQ(device.devnode(), devnode);
    EXPECT_FALSE(device.isOpen());
    // A new object starts with no references. One created with new therefore needs a retain before
    // its release, as the destruction test below does.
    EXPECT_EQ(device.references(), 0);
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

TEST_F(TRDeviceTest, OpenTwiceOpensTheControlPathOnce) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    TRDevice device(host::interfacePath(devnode).c_str(), devnode);
    EXPECT_TRUE(device.open());
    // The second open reports success because the device is open already. A second handle would
    // show in the count below, and one close would not be enough to free it.
    EXPECT_TRUE(device.open());
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(host::openDeviceHandles(), 1u);

    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(host::openDeviceHandles(), 0u);
    // A second close must not hand a stale handle to CloseHandle.
    device.close();
    EXPECT_FALSE(device.isOpen());

    // A closed device can be opened again. This time it is left open on purpose of the scope's
    // end: its destructor has to close the handle before TearDown looks for leaks.
    EXPECT_TRUE(device.open());
    EXPECT_EQ(host::openDeviceHandles(), 1u);
}

TEST_F(TRDeviceTest, DestructionClosesTheHandle) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    auto* device = new TRDevice(host::interfacePath(devnode).c_str(), devnode);
    device->retain();
    ASSERT_TRUE(device->open());
    EXPECT_EQ(host::openDeviceHandles(), 1u);
    // Dropping the last reference destroys the object, which closes its handle on the way. No
    // delete may follow.
    device->release();
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

// The path is a function of the devnode because the number is known only once the loop has plugged
// the card for that row.
struct OpenFailure {
    const char* name;
    std::string (*path)(DWORD devnode);
    bool refuse; // the driver refuses the open
};

const OpenFailure kOpenFailures[] = {
    {"driver refuses", [](DWORD d) { return host::interfacePath(d); }, true},
    {"control path given as interface path",
     [](DWORD d) { return host::interfacePath(d) + "\\CONTROL"; }, false},
    {"no such interface", [](DWORD) { return std::string("\\\\?\\root#velmar#9999#{x}"); }, false},
    {"empty path", [](DWORD) { return std::string(); }, false},
};

TEST_F(TRDeviceTest, OpenFailsAndStaysClosed) {
    for (const OpenFailure& c : kOpenFailures) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each row clears the desktop itself; otherwise the
        // cards of earlier rows would still be plugged.
        host::reset();
        DWORD devnode = host::plugCard(CardPreset::Typical);
        host::card(devnode)->setFault(CardFault::RefuseOpen, c.refuse);
        TRDevice device(c.path(devnode).c_str(), devnode);
        EXPECT_FALSE(device.open());
        EXPECT_FALSE(device.isOpen());
        EXPECT_EQ(host::openDeviceHandles(), 0u);
        // Filled with 0xAB so that the zero check below proves that readState cleared the record
        // even though no request could be sent.
        MixerState state = filledWith(0xAB);
        EXPECT_FALSE(device.readState(state));
        EXPECT_TRUE(allZero(state));
        EXPECT_FALSE(device.writeState(state));
        // Neither the read nor the write got as far as the card: both fail in the object as long
        // as it is not open.
        EXPECT_TRUE(host::card(devnode)->requests().empty());
    }
}

TEST_F(TRDeviceTest, ReadOnAClosedDeviceLeavesExactlyZeroBytes) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    TRDevice device(host::interfacePath(devnode).c_str(), devnode);
    MixerState state = filledWith(0xAB);
    EXPECT_FALSE(device.readState(state));
    EXPECT_TRUE(allZero(state));
    // The zero bytes come from the object itself, since the card received no request.
    EXPECT_TRUE(host::card(devnode)->requests().empty());
}

// A preset with an optional fault. The flag is the expected result of readState, which is not the
// same as the success of the request: a card can answer properly with a record that is not valid.
struct ReadCase {
    CardPreset preset;
    std::optional<CardFault> fault;
    bool valid;
};

// Hostile answers are not this object's to judge: the record keeps them byte for byte,
// and only the validity rule decides the result.
const ReadCase kReadCases[] = {
    {CardPreset::Typical, std::nullopt, true},
    {CardPreset::Largest, std::nullopt, true},
    {CardPreset::SyncOnly, std::nullopt, true},
    {CardPreset::InputMonitorOnly, std::nullopt, true},
    {CardPreset::OneFader, std::nullopt, true},
    {CardPreset::Empty, std::nullopt, false},
    {CardPreset::Typical, CardFault::InvalidRecord, false},
    {CardPreset::Typical, CardFault::CountsAboveLimit, true},
    // Every count negative; the input-monitor switch alone keeps the record valid.
    {CardPreset::Typical, CardFault::CountsBelowLimit, true},
    {CardPreset::OneFader, CardFault::CountsBelowLimit, false},
    {CardPreset::Typical, CardFault::UnterminatedNames, true},
    {CardPreset::Typical, CardFault::EmptyRanges, true},
    {CardPreset::Typical, CardFault::UnknownDisplayMode, true},
};

TEST_F(TRDeviceTest, ReadKeepsTheDriversBytesAndJudgesValidity) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(std::string(cardPresetName(c.preset)) + (c.fault ? " with a fault" : ""));
        host::reset();
        VirtualCard card(c.preset);
        if (c.fault)
            card.setFault(*c.fault);
        DWORD devnode = host::plugCard(card);
        TRDevice device(host::interfacePath(devnode).c_str(), devnode);
        ASSERT_TRUE(device.open());

        MixerState state = filledWith(0xAB);
        // False has two meanings. Here, as with the Empty preset, the request succeeds and the
        // record holds the card's bytes, but they fail the validity rule. When the request itself
        // fails, the record is all zero instead.
        EXPECT_EQ(device.readState(state), c.valid);
        EXPECT_TRUE(sameBytes(state, host::card(devnode)->answer()));

        const std::vector<CardRequest>& log = host::card(devnode)->requests();
        // One read is one request, and opening the device added none to the log.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].code, driver::kReadStateCode);
        // A read passes no input; the whole record comes back through the output buffer.
        EXPECT_EQ(log[0].bytesIn, 0u);
        EXPECT_EQ(log[0].bytesOut, sizeof(MixerState));
        EXPECT_EQ(log[0].status, CardStatus::Success);
    }
}

TEST_F(TRDeviceTest, FailingReadReturnsFalseWithAZeroRecord) {
    VirtualCard card(CardPreset::Typical);
    card.setFault(CardFault::FailRead);
    DWORD devnode = host::plugCard(card);
    TRDevice device(host::interfacePath(devnode).c_str(), devnode);
    ASSERT_TRUE(device.open());
    MixerState state = filledWith(0xAB);
    EXPECT_FALSE(device.readState(state));
    EXPECT_TRUE(allZero(state));
    // The request did reach the card, so the failure is the card's answer, and it was not tried a
    // second time.
    EXPECT_EQ(host::card(devnode)->requests().size(), 1u);
}

TEST_F(TRDeviceTest, RequestsOfAnUnpluggedCardFailUntilClosed) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    TRDevice device(host::interfacePath(devnode).c_str(), devnode);
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(host::unplugCard(devnode, host::Removal::Surprise));

    // isOpen tells whether the object holds a handle, not whether the card is still there. The
    // handle outlives the card and stays counted until close is called.
    EXPECT_TRUE(device.isOpen());
    MixerState state = filledWith(0xAB);
    EXPECT_FALSE(device.readState(state));
    EXPECT_TRUE(allZero(state));
    // A proper preset record, so that the failure can only come from the missing card and not from
    // the contents.
    MixerState record = presetState(CardPreset::Typical);
    EXPECT_FALSE(device.writeState(record));
    EXPECT_EQ(host::openDeviceHandles(), 1u);
    device.close();
    EXPECT_EQ(host::openDeviceHandles(), 0u);
    // Once closed, the device cannot come back, because its path no longer leads to a plugged
    // card.
    EXPECT_FALSE(device.open());
}

TEST_F(TRDeviceTest, WriteHandsTheRecordInTheOutputBufferAndKeepsTheAnswer) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    TRDevice device(host::interfacePath(devnode).c_str(), devnode);
    ASSERT_TRUE(device.open());
    MixerState record;
    ASSERT_TRUE(device.readState(record));
    // Forgets the read above, so that the write is the first and only entry in the log.
    host::card(devnode)->clearRequests();

    // A level beyond its range and a count the card owns: the card clamps the one and keeps
    // its own value of the other, and the record shows the card's answer afterwards.
    MixerChannel& channel = record.output.channels[0];
    // The clamping below is checked on the fader level, so the channel has to offer one.
    ASSERT_TRUE(channel.levelAvailable);
    channel.faders[0].value = INT16_MAX;
    // Kept before the count is overwritten, to show afterwards that the card put its own value
    // back.
    const int32_t channels = record.output.channelCount;
    record.output.channelCount = mixerrecord::kSlots;
    // writeState overwrites the record with the card's answer, so what was handed over has to be
    // copied before the call to be compared with the log.
    const MixerState handed = record;

    EXPECT_TRUE(device.writeState(record));
    const std::vector<CardRequest>& log = host::card(devnode)->requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, driver::kWriteStateCode);
    // The input length is 0 for a write too: the one output buffer carries the record to the card
    // and the answer back.
    EXPECT_EQ(log[0].bytesIn, 0u);
    EXPECT_EQ(log[0].bytesOut, sizeof(MixerState));
    EXPECT_TRUE(sameBytes(log[0].handed, handed));
    EXPECT_TRUE(sameBytes(record, host::card(devnode)->answer()));
    EXPECT_EQ(record.output.channelCount, channels);
    // channel refers into record, so after the write both values come from the card's answer. The
    // level went in as INT16_MAX, which is 32767, and came back as the fader's own maximum.
    EXPECT_EQ(record.output.channels[0].faders[0].value, channel.faders[0].max);
}

TEST_F(TRDeviceTest, FailingWriteReturnsFalse) {
    VirtualCard card(CardPreset::Typical);
    card.setFault(CardFault::FailWrite);
    DWORD devnode = host::plugCard(card);
    TRDevice device(host::interfacePath(devnode).c_str(), devnode);
    ASSERT_TRUE(device.open());
    MixerState record = presetState(CardPreset::Typical);
    record.output.channels[0].muteOn = 1;
    EXPECT_FALSE(device.writeState(record));
    ASSERT_EQ(host::card(devnode)->requests().size(), 1u);
    // The request was logged, but the mute change must not have reached the card's stored state,
    // which still has the value of the preset.
    EXPECT_EQ(host::card(devnode)->state().output.channels[0].muteOn,
              presetState(CardPreset::Typical).output.channels[0].muteOn);
}

TEST_F(TRDeviceTest, WriteToAClosedDeviceSendsNothing) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    TRDevice device(host::interfacePath(devnode).c_str(), devnode);
    MixerState record = presetState(CardPreset::Typical);
    // The record is a valid preset, so it is the closed device alone that makes the write fail.
    EXPECT_FALSE(device.writeState(record));
    EXPECT_TRUE(host::card(devnode)->requests().empty());
}

// Each change edits the zeroed record in place, and the flag is the expected answer of isValid.
struct ValidityCase {
    const char* name;
    void (*change)(MixerState& state);
    bool valid;
};

// Starting from an all-zero record, one field changed.
const ValidityCase kValidityCases[] = {
    {"all zero", [](MixerState&) {}, false},
    {"output channel", [](MixerState& s) { s.output.channelCount = 1; }, true},
    {"input channel", [](MixerState& s) { s.input.channelCount = 1; }, true},
    {"monitor channel", [](MixerState& s) { s.monitor.channelCount = 1; }, true},
    {"sync source", [](MixerState& s) { s.sync.count = 1; }, true},
    {"input-monitor switch only", [](MixerState& s) { s.inputMonitorPresent = 1; }, true},
    {"input-monitor switch 0x80", [](MixerState& s) { s.inputMonitorPresent = 0x80; }, true},
    {"counts far above limit", [](MixerState& s) { s.monitor.channelCount = INT32_MAX; }, true},
    // Signed comparisons: a count with its top bit set is negative, not huge.
    {"negative counts",
     [](MixerState& s) {
         // None of the four counts is above zero and the input-monitor switch is off, so the
         // record is not valid. Read as unsigned, -1 would be 4294967295 and would pass.
         s.output.channelCount = -1;
         s.input.channelCount = INT32_MIN;
         s.monitor.channelCount = -8;
         s.sync.count = -1;
     },
     false},
    {"asio and on without the switch",
     [](MixerState& s) {
         // These two fields do not stand in for inputMonitorPresent, which is still 0 here.
         s.inputMonitorAsio = 1;
         s.inputMonitorOn = 1;
     },
     false},
    {"names, masks and modes only",
     [](MixerState& s) {
         // Details without a count do not matter: the first output channel has a name and two
         // faders, but channelCount is still 0, so the record stays invalid.
         std::strcpy(s.output.channels[0].name, "Out 1");
         s.output.displayMode = 1;
         s.output.selectedMask = 1;
         s.output.channels[0].faderCount = 2;
         s.sync.selectedMask = 1;
         std::strcpy(s.sync.names[0], "Internal");
     },
     false},
    {"reserved bytes and write mark",
     [](MixerState& s) {
         // Non-zero bytes as such prove nothing. A rule that merely looked for a record that is
         // not all zero would wrongly accept this one.
         s.writeMark = 1;
         s.reserved3535[0] = 1;
         s.sync.reserved[0] = 1;
     },
     false},
};

// A plain TEST without the fixture: isValid is static and judges a record by itself, so neither a
// device nor the simulated desktop is needed.
TEST(TRDeviceValidity, OneFieldDecides) {
    for (const ValidityCase& c : kValidityCases) {
        SCOPED_TRACE(c.name);
        // The braces zero the record anew for each case, so nothing carries over from the one
        // before.
        MixerState state{};
        c.change(state);
        EXPECT_EQ(TRDevice::isValid(state), c.valid);
    }
}

} // namespace
} // namespace devicetest
