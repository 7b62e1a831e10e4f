/*
 * Runs the command-line tool inside the test process and gathers what it printed and what the
 * virtual cards received. SetUp clears the simulated desktop and empties the test's folder; plug
 * then returns the devnode by which card, writes and reads find that card again. TearDown looks
 * for anything left open before it clears the desktop once more. copyOwned stands apart from this
 * cycle and builds the records that tests expect.
 */
#include "CtlFixture.h"

#include "ctl/VelmarCtl.h"
#include "platform/host/HostDesktop.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ctltest {

std::ostream& operator<<(std::ostream& os, const CtlResult& result) {
    return os << "exit code " << result.code << "\n--- out:\n"
              << result.out << "--- err:\n"
              << result.err;
}

void copyOwned(const MixerState& from, MixerState& to) {
    for (auto member : {&MixerState::output, &MixerState::input, &MixerState::monitor}) {
        const MixerGroup& source = from.*member;
        MixerGroup& target = to.*member;
        const int channels = std::clamp(target.channelCount, 0, 8);
        for (int c = 0; c < channels; ++c) {
            MixerChannel& channel = target.channels[c];
            const int16_t count = channel.faderCount;
            // A count of -1 means one fader here, and other counts are held to 0 to 8: -2 gives 0
            // and 12 gives 8. Counts and availability come from the target, so a control it lacks
            // keeps the target's bytes.
            const int faders = count == -1 ? 1 : std::clamp<int>(count, 0, 8);
            if (faders > 0 && channel.muteAvailable)
                channel.muteOn = source.channels[c].muteOn;
            if (faders > 1)
                channel.gangOff = source.channels[c].gangOff;
            for (int f = 0; channel.levelAvailable && f < faders; ++f)
                channel.faders[f].value = source.channels[c].faders[f].value;
        }
    }
    if (to.sync.count > 0)
        to.sync.selectedMask = from.sync.selectedMask;
    if (to.inputMonitorPresent) {
        to.inputMonitorAsio = from.inputMonitorAsio;
        to.inputMonitorOn = from.inputMonitorOn;
    }
}

void CtlTest::SetUp() {
    host::reset();
    windowsBefore_ = host::liveWindowCount();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // GoogleTest puts slashes into the names of parameterised and typed tests; left in, each would
    // add a folder level to the path.
    for (char& c : name)
        if (c == '/')
            c = '_';
    folder_ = (std::filesystem::path(::testing::TempDir()) / "velmar-ctl" / name).string();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

void CtlTest::TearDown() {
    // These are EXPECTs rather than ASSERTs, so one leftover does not hide the others and the
    // reset below still runs for the next test.
    EXPECT_EQ(host::liveWindowCount(), windowsBefore_) << "a window was left behind";
    EXPECT_EQ(host::openDeviceHandles(), 0u) << "a device handle was left open";
    EXPECT_EQ(host::openDeviceInfoSets(), 0u) << "a device information set was left";
    host::reset();
}

CtlResult CtlTest::ctl(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"VelmarCtl.exe"};
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    // As in a real main, the array ends with a null pointer that the argument count leaves out:
    // two words give four entries and a count of 3.
    argv.push_back(nullptr);
    std::ostringstream out, err;
    CtlResult result;
    result.code = VelmarCtl::run(static_cast<int>(argv.size() - 1), argv.data(), out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

DWORD CtlTest::plug(CardPreset preset) {
    return host::plugCard(preset);
}

DWORD CtlTest::plug(const MixerState& state) {
    return host::plugCard(VirtualCard(state));
}

VirtualCard& CtlTest::card(DWORD devnode) {
    VirtualCard* plugged = host::card(devnode);
    EXPECT_NE(plugged, nullptr);
    return *plugged;
}

std::vector<MixerState> CtlTest::writes(DWORD devnode) {
    std::vector<MixerState> records;
    for (const CardRequest& request : card(devnode).requests())
        if (request.code == VirtualCard::kWriteState)
            records.push_back(request.handed);
    return records;
}

int CtlTest::reads(DWORD devnode) {
    int count = 0;
    for (const CardRequest& request : card(devnode).requests())
        count += request.code == VirtualCard::kReadState;
    return count;
}

std::string CtlTest::file(const std::string& name) const {
    return (std::filesystem::path(folder_) / name).string();
}

std::string CtlTest::contents(const std::string& path) {
    // Binary mode keeps line ends as they are on disk, so a test can compare the file byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void CtlTest::write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace ctltest
