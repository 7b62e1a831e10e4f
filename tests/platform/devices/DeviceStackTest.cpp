// The setup API and device I/O of the simulated desktop, driven as a Win32 program drives
// them, with virtual cards plugged in through HostDesktop.
#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace devtest;

namespace {

// Exercises the simulated setup API, file opening, device control and handle closing on virtual
// cards, covering both the working path and the error code of each refusal. A typical test plugs
// cards, gets a device information set, reads interface paths from it, opens a card's control path
// and exchanges whole mixer records, which are compared byte for byte. Sets and handles are
// counted by the desktop, and the tests have to destroy or close what they open. Refusals are
// mostly listed in tables of cases, each run under a trace naming the case. Last-error values are
// read directly after the call concerned, since a later call could replace them.
bool sameBytes(const MixerState& a, const MixerState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The fixed detail size that the other Windows target uses, which this one must refuse.
constexpr DWORD kOtherTargetsDetailSize = sizeof(void*) == 8 ? 5 : 8;
// Serves for both SP_DEVICE_INTERFACE_DATA and SP_DEVINFO_DATA, which have the same layout: a
// DWORD, a 16-byte GUID, a DWORD and a pointer-sized field. That is 28 bytes with 4-byte pointers
// and 32 with 8-byte ones, so a 64-bit build tries 28 and a 32-bit build tries 32.
constexpr DWORD kOtherTargetsDataSize = sizeof(void*) == 8 ? 28 : 32;

class DeviceStack : public ::testing::Test {
protected:
    void SetUp() override { host::reset(); }
    void TearDown() override {
        // The count has to be taken before the reset, which forgets all sets and would bring it to
        // zero. Every test must therefore destroy its sets or call reset itself.
        EXPECT_EQ(host::openDeviceInfoSets(), 0u) << "a device information set leaked";
        host::reset();
    }

    // The caller owns the set and must destroy it. Passing DIGCF_DEVICEINTERFACE alone leaves out
    // DIGCF_PRESENT and so brings in cards that are no longer plugged.
    HDEVINFO cardSet(DWORD flags = kEnumFlags) {
        return SetupDiGetClassDevsA(&kCardInterface, nullptr, nullptr, flags);
    }

    // The interface data of the set's first interface.
    SP_DEVICE_INTERFACE_DATA firstInterface(HDEVINFO set) {
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        // A helper returning a value cannot use ASSERT, so on failure the test goes on with
        // whatever is in data. Callers need at least one card in the set.
        EXPECT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &kCardInterface, 0, &data));
        return data;
    }
};

// The whole round a program makes: find both cards in plug order, open each control
// path, read each record, change one and read the change back.
TEST_F(DeviceStack, TwoCardsFromEnumerationToWriteAndReadBack) {
    DWORD typical = host::plugCard(CardPreset::Typical);
    DWORD syncOnly = host::plugCard(CardPreset::SyncOnly);
    EXPECT_NE(typical, syncOnly);

    std::vector<FoundInterface> found = enumerateCards();
    // Fatal, because the lines below index both elements.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].devnode, typical);
    EXPECT_EQ(found[1].devnode, syncOnly);
    // The instance number in the path follows the order of plugging after a reset: 0000 for the
    // first card, 0001 for the second.
    EXPECT_EQ(found[0].path, cardPath("0000"));
    EXPECT_EQ(found[1].path, cardPath("0001"));
    EXPECT_EQ(found[0].path, host::interfacePath(typical));
    for (const FoundInterface& f : found)
        EXPECT_EQ(f.flags, DWORD(SPINT_ACTIVE));

    HANDLE first = openControl(found[0].path);
    HANDLE second = openControl(found[1].path);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_NE(first, second);
    EXPECT_EQ(host::openDeviceHandles(), 2u);

    MixerState a{}, b{};
    ASSERT_TRUE(readRecord(first, a));
    ASSERT_TRUE(readRecord(second, b));
    EXPECT_TRUE(sameBytes(a, presetState(CardPreset::Typical)));
    EXPECT_TRUE(sameBytes(b, presetState(CardPreset::SyncOnly)));

    a.output.channels[0].faders[1].value = -300;
    a.input.channels[1].muteOn = 0;
    a.writeMark = 0;
    ASSERT_TRUE(writeRecord(first, a));
    MixerState again{};
    ASSERT_TRUE(readRecord(first, again));
    EXPECT_EQ(again.output.channels[0].faders[1].value, -300);
    EXPECT_EQ(again.input.channels[1].muteOn, 0);
    // Read again after the write to the first card; the earlier copy in b could not show a change.
    ASSERT_TRUE(readRecord(second, b));
    EXPECT_TRUE(sameBytes(b, presetState(CardPreset::SyncOnly))) << "the other card is untouched";

    // The card saw exactly the requests made, in the shape the program makes them.
    const std::vector<CardRequest>& log = host::card(typical)->requests();
    // Only the first card's requests are in this log: the read, the write and the read back, so
    // the write is at index 1. The reads through the second handle belong to the other card.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].code, driver::kWriteStateCode);
    // The program passes the record to be written in the output buffer and leaves the input empty,
    // so a write counts no bytes in and a full record out.
    EXPECT_EQ(log[1].bytesIn, 0u);
    EXPECT_EQ(log[1].bytesOut, kRecordSize);
    EXPECT_EQ(log[1].handed.output.channels[0].faders[1].value, -300);

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

// Enumeration follows plug order, not devnode order, and devnode 0 is an ordinary devnode.
TEST_F(DeviceStack, EnumerationOrderIsPlugOrderWhateverTheDevnodes) {
    host::setNextDevnode(40);
    DWORD first = host::plugCard(CardPreset::OneFader);
    host::setNextDevnode(0);
    DWORD second = host::plugCard(CardPreset::Typical);
    // Asks for 40 while the first card still holds it. The request is only a starting point, and
    // the third card must end up with another number.
    host::setNextDevnode(40);
    DWORD third = host::plugCard(CardPreset::SyncOnly);
    EXPECT_EQ(first, 40u);
    EXPECT_EQ(second, 0u);
    EXPECT_NE(third, first) << "a devnode in use is not given out twice";

    std::vector<FoundInterface> found = enumerateCards();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].devnode, first);
    EXPECT_EQ(found[1].devnode, second);
    EXPECT_EQ(found[2].devnode, third);
    EXPECT_EQ(host::pluggedCards(), (std::vector<DWORD>{first, second, third}));

    // Opens the card with devnode 0 and reads it, which would fail if 0 were taken to mean that
    // there is no device.
    HANDLE handle = openControl(found[1].path);
    MixerState s{};
    EXPECT_TRUE(readRecord(handle, s));
    EXPECT_EQ(s.sync.count, 3);
    EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(DeviceStack, NoCardsEnumeratesNothing) {
    HDEVINFO set = cardSet();
    // Finding no cards is not a failure: the call returns a real, empty set that must be
    // destroyed, and the absence shows only when enumerating.
    ASSERT_NE(set, INVALID_HANDLE_VALUE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    // Clears the last error so that a value left by an earlier call cannot pass for the one
    // expected here. The case loops do the same on each round.
    SetLastError(0);
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &kCardInterface, 0, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(DeviceStack, WhichSetsHoldTheCards) {
    // Shares the first three fields with the card interface and differs only in the last eight
    // bytes, so a comparison that skipped those would wrongly find the cards.
    const GUID otherInterface = {
        kCardInterface.Data1, kCardInterface.Data2, kCardInterface.Data3, {0, 0, 0, 0, 0, 0, 0, 1}};
    // Used without DIGCF_DEVICEINTERFACE, in which case the GUID names a setup class and not an
    // interface class.
    const GUID mediaClass = {
        0x4D36E96C, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
    struct Case {
        const char* what;
        const GUID* guid;
        const char* enumerator;
        DWORD flags;
        size_t found; // ignored when error is set
        DWORD error;
    };
    // The flags decide how the GUID is read: the card interface finds both cards with kEnumFlags
    // but none with DIGCF_PRESENT alone. The enumerator may be a bus or a whole instance; the full
    // instance ending in 0001 matches just the second card, and its lower-case root shows that
    // case is ignored.
    const Case cases[] = {
        {"the card interface", &kCardInterface, nullptr, kEnumFlags, 2, 0},
        {"another interface class", &otherInterface, nullptr, kEnumFlags, 0, 0},
        {"all interface classes", nullptr, nullptr, kEnumFlags | DIGCF_ALLCLASSES, 2, 0},
        {"the setup class of sound devices", &mediaClass, nullptr, DIGCF_PRESENT, 2, 0},
        {"the interface GUID taken as a setup class", &kCardInterface, nullptr, DIGCF_PRESENT, 0,
         0},
        {"only the class default", &kCardInterface, nullptr, kEnumFlags | DIGCF_DEFAULT, 0, 0},
        {"the root bus", &kCardInterface, "ROOT", kEnumFlags, 2, 0},
        {"one card's instance", &kCardInterface, "root\\VELMAR\\0001", kEnumFlags, 1, 0},
        {"another bus", &kCardInterface, "PCI", kEnumFlags, 0, 0},
        {"no class and not all classes", nullptr, nullptr, kEnumFlags, 0, ERROR_INVALID_PARAMETER},
        {"an unknown flag", &kCardInterface, nullptr, kEnumFlags | 0x100, 0, ERROR_INVALID_FLAGS},
    };
    // Two identical cards, so a count of 2 means both were found and 1 means that the filter
    // picked out one of them.
    host::plugCard(CardPreset::Typical);
    host::plugCard(CardPreset::Typical);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        HDEVINFO set = SetupDiGetClassDevsA(c.guid, c.enumerator, nullptr, c.flags);
        if (c.error) {
            EXPECT_EQ(set, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), c.error);
            // A refused call gives no set, so there is nothing to enumerate or destroy.
            continue;
        }
        ASSERT_NE(set, INVALID_HANDLE_VALUE);
        EXPECT_EQ(interfacesOf(set).size(), c.found);
        EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    }
}

// A set is what was there when it was made. Without DIGCF_PRESENT the unplugged card is
// still known, but its interface is not active.
TEST_F(DeviceStack, SetsAreSnapshots) {
    DWORD gone = host::plugCard(CardPreset::Typical);
    DWORD stays = host::plugCard(CardPreset::OneFader);
    // Taken while the first two cards are plugged. The unplugging and plugging that follow must
    // not alter it.
    HDEVINFO before = cardSet();
    ASSERT_TRUE(host::unplugCard(gone));
    DWORD later = host::plugCard(CardPreset::SyncOnly);

    std::vector<FoundInterface> old = interfacesOf(before);
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0].devnode, gone);
    EXPECT_EQ(old[1].devnode, stays);
    // The snapshot still hands out the path, but opening goes by what is plugged now. A path from
    // an older set can therefore fail, and callers have to expect that.
    EXPECT_EQ(openControl(old[0].path), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(before));

    std::vector<FoundInterface> now = enumerateCards();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].devnode, stays);
    EXPECT_EQ(now[1].devnode, later);

    // The unplugged card keeps its place in plug order, ahead of the two present ones. Its flags
    // are 0, so a program using such a set must look at SPINT_ACTIVE before opening.
    HDEVINFO all = cardSet(DIGCF_DEVICEINTERFACE);
    std::vector<FoundInterface> everything = interfacesOf(all);
    ASSERT_EQ(everything.size(), 3u);
    EXPECT_EQ(everything[0].devnode, gone);
    EXPECT_EQ(everything[0].flags, 0u);
    EXPECT_EQ(everything[1].flags, DWORD(SPINT_ACTIVE));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(all));
}

TEST_F(DeviceStack, EnumerationRefusesBadArguments) {
    host::plugCard(CardPreset::Typical);
    HDEVINFO set = cardSet();
    const GUID otherInterface = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    struct Case {
        const char* what;
        HDEVINFO set;
        const GUID* guid;
        DWORD cbSize;
        DWORD index;
        DWORD error;
    };
    // One card is plugged, so index 0 is the only valid one and 1 is just past the end. The index
    // 0xFFFFFFFF would wrap to 0 if one were added to it in 32 bits, and must still be refused. A
    // GUID that matches nothing ends the enumeration like an index past the end.
    const Case cases[] = {
        {"no such set", reinterpret_cast<HDEVINFO>(0x1234), &kCardInterface,
         sizeof(SP_DEVICE_INTERFACE_DATA), 0, ERROR_INVALID_HANDLE},
        {"the invalid handle", INVALID_HANDLE_VALUE, &kCardInterface,
         sizeof(SP_DEVICE_INTERFACE_DATA), 0, ERROR_INVALID_HANDLE},
        {"cbSize zero", set, &kCardInterface, 0, 0, ERROR_INVALID_USER_BUFFER},
        {"cbSize of the other target", set, &kCardInterface, kOtherTargetsDataSize, 0,
         ERROR_INVALID_USER_BUFFER},
        {"another interface class", set, &otherInterface, sizeof(SP_DEVICE_INTERFACE_DATA), 0,
         ERROR_NO_MORE_ITEMS},
        {"past the end", set, &kCardInterface, sizeof(SP_DEVICE_INTERFACE_DATA), 1,
         ERROR_NO_MORE_ITEMS},
        {"far past the end", set, &kCardInterface, sizeof(SP_DEVICE_INTERFACE_DATA), 0xFFFFFFFF,
         ERROR_NO_MORE_ITEMS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = c.cbSize;
        SetLastError(0);
        EXPECT_FALSE(SetupDiEnumDeviceInterfaces(c.set, nullptr, c.guid, c.index, &data));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // After all the refusals the same set still answers a correct call, so a bad argument does not
    // damage it.
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &kCardInterface, 0, &data));
    EXPECT_EQ(std::memcmp(&data.InterfaceClassGuid, &kCardInterface, sizeof(GUID)), 0);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

// Given a device, enumeration counts only that device's interfaces.
TEST_F(DeviceStack, EnumerationOfOneDevice) {
    host::plugCard(CardPreset::Typical);
    DWORD second = host::plugCard(CardPreset::OneFader);
    HDEVINFO set = cardSet();
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    // Only the size and the devnode are filled in, so the device is recognised by DevInst without
    // its class GUID.
    device.DevInst = second;
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    // The second card's interface is at index 0 here although it comes second in the whole set,
    // because the index counts within the device given. Index 1 is therefore already past the end.
    ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, &device, &kCardInterface, 0, &data));
    SP_DEVINFO_DATA owner{};
    owner.cbSize = sizeof owner;
    DWORD size = 0;
    // Meant to fail: without a buffer the call only stores the size needed, which then sizes the
    // buffer for the real query.
    SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr);
    std::vector<unsigned char> buffer(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    // Must be the size of the fixed structure, not of the buffer allocated, or the call is
    // refused.
    detail->cbSize = sizeof *detail;
    ASSERT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, &owner));
    EXPECT_EQ(owner.DevInst, second);
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, &device, &kCardInterface, 1, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(DeviceStack, DetailQueryReportsTheSizeItNeeds) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    const std::string path = host::interfacePath(devnode);
    // The path begins right after the 4-byte cbSize, so a path of 60 characters needs 4 + 60 + 1 =
    // 65 bytes, the last one for the terminating zero. Using sizeof instead of offsetof would
    // count the structure's own first character and any padding as well.
    const DWORD needed =
        DWORD(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
    HDEVINFO set = cardSet();
    SP_DEVICE_INTERFACE_DATA data = firstInterface(set);

    DWORD size = 0;
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, needed);

    // The devnode of the owning device arrives with a successful call.
    std::vector<unsigned char> buffer(needed + 16, 0xAB);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    detail->cbSize = sizeof *detail;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    // Set back to zero so that the size checked below comes from this call and not from the query
    // before it.
    size = 0;
    // One byte short and then exactly enough: the pair pins the limit, so the size reported is
    // neither too small nor larger than necessary.
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, needed - 1, &size, &device));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, needed);
    EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, needed, nullptr, &device));
    EXPECT_EQ(path, detail->DevicePath);
    EXPECT_EQ(buffer[needed], 0xAB) << "nothing written past the size needed";
    EXPECT_EQ(device.DevInst, devnode);
    EXPECT_EQ(detail->cbSize, sizeof *detail) << "cbSize stays the fixed part's size";
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(DeviceStack, DetailQueryRefusesBadArguments) {
    host::plugCard(CardPreset::Typical);
    HDEVINFO set = cardSet();
    HDEVINFO otherSet = cardSet();
    SP_DEVICE_INTERFACE_DATA data = firstInterface(set);
    SP_DEVICE_INTERFACE_DATA fromOtherSet = firstInterface(otherSet);
    // The data taken from this set is a plain copy and outlives it. It describes the same card as
    // data does, yet it must be refused when used with the remaining set.
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(otherSet));
    // A copy of valid data with only cbSize changed, so the size is the one possible reason for
    // the refusal.
    SP_DEVICE_INTERFACE_DATA wrongSize = data;
    wrongSize.cbSize = kOtherTargetsDataSize;

    struct Case {
        const char* what;
        HDEVINFO set;
        SP_DEVICE_INTERFACE_DATA* data;
        DWORD detailCbSize; // 0: no detail buffer
        DWORD bufferSize;
        bool withDevice;
        DWORD deviceCbSize;
        DWORD error;
    };
    const DWORD detailSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    // Each case departs from a valid call (this set, its own data, the right cbSize, 256 bytes, no
    // device) in one respect, so the error can be traced to it. Setting cbSize to the buffer's
    // length, 256, is refused even though that much room is there.
    const Case cases[] = {
        {"no such set", reinterpret_cast<HDEVINFO>(0x88), &data, detailSize, 256, false, 0,
         ERROR_INVALID_HANDLE},
        {"interface data of the other target's size", set, &wrongSize, detailSize, 256, false, 0,
         ERROR_INVALID_USER_BUFFER},
        {"interface data from another set", set, &fromOtherSet, detailSize, 256, false, 0,
         ERROR_INVALID_PARAMETER},
        {"no interface data", set, nullptr, detailSize, 256, false, 0, ERROR_INVALID_PARAMETER},
        {"detail cbSize of the other target", set, &data, kOtherTargetsDetailSize, 256, false, 0,
         ERROR_INVALID_USER_BUFFER},
        {"detail cbSize set to the buffer's length", set, &data, 256, 256, false, 0,
         ERROR_INVALID_USER_BUFFER},
        {"a buffer too small for the fixed part", set, &data, detailSize, 4, false, 0,
         ERROR_INVALID_USER_BUFFER},
        {"no buffer but a size", set, &data, 0, 256, false, 0, ERROR_INVALID_USER_BUFFER},
        {"device data of the other target's size", set, &data, detailSize, 256, true,
         kOtherTargetsDataSize, ERROR_INVALID_USER_BUFFER},
        {"device data without cbSize", set, &data, detailSize, 256, true, 0,
         ERROR_INVALID_USER_BUFFER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char buffer[256] = {};
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer);
        detail->cbSize = c.detailCbSize;
        SP_DEVINFO_DATA device{};
        device.cbSize = c.deviceCbSize;
        SetLastError(0);
        // A detailCbSize of 0 passes no buffer at all, not a buffer with a zero cbSize, while
        // bufferSize still goes through unchanged. That is how the case with a size but no buffer
        // is made.
        EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(
            c.set, c.data, c.detailCbSize ? detail : nullptr, c.bufferSize, nullptr,
            c.withDevice ? &device : nullptr));
        EXPECT_EQ(GetLastError(), c.error);
        // A refused call must leave the device data alone; DevInst was zero before and would hold
        // a devnode only if the call had filled it in.
        EXPECT_EQ(device.DevInst, 0u);
    }
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(DeviceStack, InformationSetsAreCountedAndDestroyedOnce) {
    HDEVINFO a = cardSet();
    HDEVINFO b = cardSet();
    EXPECT_NE(a, b);
    EXPECT_EQ(host::openDeviceInfoSets(), 2u);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(a));
    // Destroying a set twice fails and must not lower the count again, so b is still counted
    // below.
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(a));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(host::openDeviceInfoSets(), 1u);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(b));

    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(b, nullptr, &kCardInterface, 0, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << "a destroyed set is gone";
}

TEST_F(DeviceStack, OnlyTheControlPathOfAPresentCardOpens) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    DWORD unplugged = host::plugCard(CardPreset::Typical);
    const std::string path = host::interfacePath(devnode);
    // Fetched while the card is still plugged, to try a path that was once correct and no longer
    // leads anywhere.
    const std::string gonePath = host::interfacePath(unplugged);
    ASSERT_TRUE(host::unplugCard(unplugged));
    std::string upper = path;
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    std::string dotted = path;
    dotted[2] = '.';

    struct Case {
        std::string path;
        bool opens;
    };
    // What opens is the interface path followed by one backslash and CONTROL, in upper or lower
    // case. The interface path alone, a trailing backslash, a longer name, a missing separator, a
    // missing four-character prefix and cards that are not present all fail with the same error.
    const Case cases[] = {
        {path + "\\CONTROL", true},
        {path + "\\control", true},
        {upper + "\\CONTROL", true},
        {dotted + "\\CONTROL", true},
        {path, false},
        {path + "\\", false},
        {path + "\\CONTROL\\", false},
        {path + "\\CONTROLS", false},
        {path + "CONTROL", false},
        {path.substr(4) + "\\CONTROL", false},
        {gonePath + "\\CONTROL", false},
        {cardPath("0007") + "\\CONTROL", false},
        {"\\CONTROL", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetLastError(0);
        HANDLE handle =
            CreateFileA(c.path.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (c.opens) {
            EXPECT_NE(handle, INVALID_HANDLE_VALUE);
            // Closed within the round, so the zero count after the loop also shows that the failed
            // opens left no handle behind.
            EXPECT_TRUE(CloseHandle(handle));
        } else {
            EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
        }
    }
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

TEST_F(DeviceStack, CreateFileRefusesBadArguments) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    std::string control = host::interfacePath(devnode) + "\\CONTROL";
    // Valid dispositions run from CREATE_NEW, 1, to TRUNCATE_EXISTING, 5, so 0 and 6 lie just
    // outside on either side. The path is a good one, so only the disposition can be the cause.
    for (DWORD disposition : {0u, 6u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(disposition);
        EXPECT_EQ(CreateFileA(control.c_str(), GENERIC_READ, 0, nullptr, disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

TEST_F(DeviceStack, RefusedOpenIsPerCardAndCanBeLifted) {
    DWORD refusing = host::plugCard(CardPreset::Typical);
    DWORD other = host::plugCard(CardPreset::Typical);
    // The fault belongs to one virtual card. That card stays plugged and its path is still found,
    // hence access denied and not file not found.
    host::card(refusing)->setFault(CardFault::RefuseOpen);

    EXPECT_EQ(openControl(host::interfacePath(refusing)), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    HANDLE handle = openControl(host::interfacePath(other));
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(handle));

    host::card(refusing)->setFault(CardFault::RefuseOpen, false);
    handle = openControl(host::interfacePath(refusing));
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(handle));
    EXPECT_EQ(host::openDeviceHandles(), 0u);
}

TEST_F(DeviceStack, CloseHandleRefusesWhatIsNotAnOpenHandle) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    HANDLE handle = openControl(host::interfacePath(devnode));
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(host::openDeviceHandles(), 1u);
    EXPECT_TRUE(CloseHandle(handle));
    EXPECT_EQ(host::openDeviceHandles(), 0u);

    HDEVINFO set = cardSet();
    // The first value was a good handle until it was closed. The last is a live information set,
    // which only SetupDiDestroyDeviceInfoList may free; it must survive this attempt, since it is
    // destroyed successfully right after the loop.
    for (HANDLE bad : {handle, HANDLE(nullptr), INVALID_HANDLE_VALUE, HANDLE(set)}) {
        SCOPED_TRACE(bad);
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    }
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));

    // A handle value is not handed out again, so a stale copy cannot reach a new card.
    HANDLE next = openControl(host::interfacePath(devnode));
    EXPECT_NE(next, handle);
    EXPECT_TRUE(CloseHandle(next));
}

TEST_F(DeviceStack, ControlRequestsOnlyInTheRecordsShape) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    HANDLE handle = openControl(host::interfacePath(devnode));
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    struct Case {
        const char* what;
        DWORD code;
        DWORD outLength;
        DWORD error; // 0: succeeds
    };
    // Too short and too long are told apart: one byte less is an insufficient buffer, one byte
    // more an invalid parameter. The transfer method sits in the low two bits of a control code,
    // so combining the read code with METHOD_NEITHER changes the method and leaves the function as
    // it was, and that is refused as an unknown function.
    const Case cases[] = {
        {"read", driver::kReadStateCode, kRecordSize, 0},
        {"write", driver::kWriteStateCode, kRecordSize, 0},
        {"an unknown function", CTL_CODE(FILE_DEVICE_UNKNOWN, 0x1B, METHOD_BUFFERED, 0),
         kRecordSize, ERROR_INVALID_FUNCTION},
        {"read with another method", driver::kReadStateCode | METHOD_NEITHER, kRecordSize,
         ERROR_INVALID_FUNCTION},
        {"read one byte short", driver::kReadStateCode, kRecordSize - 1, ERROR_INSUFFICIENT_BUFFER},
        {"read into nothing", driver::kReadStateCode, 0, ERROR_INSUFFICIENT_BUFFER},
        {"read one byte long", driver::kReadStateCode, kRecordSize + 1, ERROR_INVALID_PARAMETER},
        {"write one byte short", driver::kWriteStateCode, kRecordSize - 1,
         ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One byte larger than the record, so the case that claims an extra byte still points at
        // memory that is really there.
        unsigned char buffer[kRecordSize + 1];
        // Filled afresh each round with a valid record, because the write case sends this buffer
        // to the card and the read case overwrites it.
        MixerState typical = presetState(CardPreset::Typical);
        std::memcpy(buffer, &typical, sizeof typical);
        // A value that no outcome should leave: a refused call must set it to 0 and a successful
        // one to the record's size.
        DWORD returned = 77;
        SetLastError(0);
        BOOL ok = DeviceIoControl(handle, c.code, nullptr, 0, c.outLength ? buffer : nullptr,
                                  c.outLength, &returned, nullptr);
        EXPECT_EQ(ok != FALSE, c.error == 0);
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_EQ(returned, 0u);
        } else {
            EXPECT_EQ(returned, kRecordSize);
        }
    }
    EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(DeviceStack, ControlRequestsRefuseBadHandlesAndPointers) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    HANDLE handle = openControl(host::interfacePath(devnode));
    MixerState s{};
    DWORD returned = 0;

    // Without an OVERLAPPED structure the byte count has to be delivered through the pointer, so a
    // null one is refused even though the other arguments are good.
    EXPECT_FALSE(DeviceIoControl(handle, driver::kReadStateCode, nullptr, 0, &s, kRecordSize,
                                 nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << "no count to write to";
    EXPECT_FALSE(DeviceIoControl(handle, driver::kReadStateCode, nullptr, 0, nullptr, kRecordSize,
                                 &returned, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOACCESS));
    // The output buffer is valid and of the right size; the null input pointer with a length of 16
    // is enough to fail the write.
    EXPECT_FALSE(DeviceIoControl(handle, driver::kWriteStateCode, nullptr, 16, &s, kRecordSize,
                                 &returned, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOACCESS));

    // The record may also come in the input buffer, where buffered requests carry it.
    MixerState in = presetState(CardPreset::Typical);
    in.output.channels[1].faders[0].value = -500;
    // The record goes in through the input buffer while s starts out zeroed, so finding -500 in s
    // shows that the card's answer came back through the output buffer.
    EXPECT_TRUE(DeviceIoControl(handle, driver::kWriteStateCode, &in, kRecordSize, &s, kRecordSize,
                                &returned, nullptr));
    EXPECT_EQ(s.output.channels[1].faders[0].value, -500);

    EXPECT_TRUE(CloseHandle(handle));
    // The closed handle is tried along with null and the invalid value, so a stale handle fails as
    // cleanly as one that was not open at all.
    for (HANDLE bad : {handle, HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DeviceIoControl(bad, driver::kReadStateCode, nullptr, 0, &s, kRecordSize,
                                     &returned, nullptr));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    }
}

TEST_F(DeviceStack, OverlappedHandleNeedsAnOverlappedStructure) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    std::string control = host::interfacePath(devnode) + "\\CONTROL";
    HANDLE handle = CreateFileA(control.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    MixerState s{};
    DWORD returned = 0;
    EXPECT_FALSE(DeviceIoControl(handle, driver::kReadStateCode, nullptr, 0, &s, kRecordSize,
                                 &returned, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // Holds no event, which is enough here because the request completes at once: the call returns
    // TRUE and not a pending error. The number of bytes transferred also appears in InternalHigh.
    OVERLAPPED overlapped{};
    EXPECT_TRUE(DeviceIoControl(handle, driver::kReadStateCode, nullptr, 0, &s, kRecordSize,
                                &returned, &overlapped));
    EXPECT_EQ(overlapped.InternalHigh, kRecordSize);
    EXPECT_EQ(s.sync.count, 3);
    EXPECT_TRUE(CloseHandle(handle));
}

// A card pulled while the program holds it open: the handle stays a handle, its requests
// fail, and closing it is what frees it.
TEST_F(DeviceStack, HandleToAnUnpluggedCardFailsItsRequests) {
    for (host::Removal removal : {host::Removal::Polite, host::Removal::Surprise}) {
        SCOPED_TRACE(removal == host::Removal::Polite ? "polite" : "surprise");
        DWORD devnode = host::plugCard(CardPreset::Typical);
        HANDLE handle = openControl(host::interfacePath(devnode));
        ASSERT_TRUE(host::unplugCard(devnode, removal));
        EXPECT_FALSE(host::isPlugged(devnode));

        // Filled with a preset other than the plugged card's, so a failed read that still copied
        // anything into the buffer would be noticed. The same record must come through both
        // requests unchanged.
        MixerState s = presetState(CardPreset::OneFader);
        DWORD returned = 5;
        for (DWORD code : {driver::kReadStateCode, driver::kWriteStateCode}) {
            EXPECT_FALSE(
                DeviceIoControl(handle, code, nullptr, 0, &s, kRecordSize, &returned, nullptr));
            EXPECT_EQ(GetLastError(), DWORD(ERROR_DEV_NOT_EXIST));
            EXPECT_EQ(returned, 0u);
        }
        EXPECT_TRUE(sameBytes(s, presetState(CardPreset::OneFader)));
        // The virtual card can still be looked up by devnode after unplugging, which is what lets
        // the test see its log. The log is empty because the requests are stopped before they
        // reach the card.
        EXPECT_TRUE(host::card(devnode)->requests().empty()) << "nothing reached the card";

        EXPECT_EQ(host::openDeviceHandles(), 1u);
        EXPECT_TRUE(CloseHandle(handle));
        EXPECT_EQ(host::openDeviceHandles(), 0u);
        // Sends the second removal after the handle is closed, so neither an open handle nor the
        // earlier removal mode decides the refusal.
        EXPECT_FALSE(host::unplugCard(devnode)) << "already gone";
    }
}

TEST_F(DeviceStack, CardFaultsSurfaceAsWin32Errors) {
    struct Case {
        CardFault fault;
        DWORD readError; // 0: the read succeeds
        DWORD writeError;
    };
    // The first two faults each break one direction and leave the other working. The last two
    // raise no error at all: the call succeeds and only the contents of the record are affected,
    // so a program cannot find them through GetLastError.
    const Case cases[] = {
        {CardFault::FailRead, ERROR_GEN_FAILURE, 0},
        {CardFault::FailWrite, 0, ERROR_GEN_FAILURE},
        {CardFault::InvalidRecord, 0, 0},
        {CardFault::UnknownDisplayMode, 0, 0},
    };
    DWORD devnode = host::plugCard(CardPreset::Typical);
    VirtualCard* card = host::card(devnode);
    HANDLE handle = openControl(host::interfacePath(devnode));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        card->setFault(c.fault);
        MixerState s{};
        EXPECT_EQ(readRecord(handle, s), c.readError == 0);
        if (c.readError) {
            EXPECT_EQ(GetLastError(), c.readError);
        } else {
            // Compared with answer() and not state(), because under a fault what the card hands
            // out may differ from what it holds.
            EXPECT_TRUE(sameBytes(s, card->answer())) << "the answer as the card gives it";
        }
        // Writes the card's own state back instead of the record just read, so a faulty answer is
        // not stored in the card and the later cases start from the same state.
        s = card->state();
        EXPECT_EQ(writeRecord(handle, s), c.writeError == 0);
        if (c.writeError) {
            EXPECT_EQ(GetLastError(), c.writeError);
        }
        // Faults stay set until lifted. Leaving one on would mix it into the next case, and the
        // read below would not be a healthy one.
        card->setFault(c.fault, false);
        ASSERT_TRUE(readRecord(handle, s));
        EXPECT_TRUE(sameBytes(s, card->state())) << "healthy again";
    }
    EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(DeviceStack, ResetForgetsCardsHandlesAndSets) {
    DWORD devnode = host::plugCard(CardPreset::Typical);
    HANDLE handle = openControl(host::interfacePath(devnode));
    HDEVINFO set = cardSet();
    // Called with a handle and a set still open on purpose. Both become invalid at once, so
    // closing or destroying them afterwards has to fail, and the leak check in TearDown finds
    // nothing.
    host::reset();
    EXPECT_TRUE(host::pluggedCards().empty());
    EXPECT_EQ(host::card(devnode), nullptr);
    EXPECT_EQ(host::openDeviceHandles(), 0u);
    EXPECT_EQ(host::openDeviceInfoSets(), 0u);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
    // Numbering restarts with the reset, so a test gets the same devnodes whatever ran before it.
    // A devnode kept across a reset can therefore come to name a different card.
    EXPECT_EQ(host::plugCard(CardPreset::Typical), devnode) << "devnodes start again";
}

} // namespace
