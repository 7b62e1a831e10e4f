// What the command-line tool's tests share: a fresh simulated desktop with virtual cards,
// the tool run in this process as its main runs it, what it printed and its exit code, the
// requests each card received, snapshot files in a folder of the test's own, and the proof
// after every test that the tool left no device handle, information set or window behind.
#pragma once

#include "card/VirtualCard.h"
#include "device/MixerState.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctltest {

struct CtlResult {
    int code = -1;
    std::string out;
    std::string err;
};

std::ostream& operator<<(std::ostream& os, const CtlResult& result);

// The fields a program may change, copied from one record into another of the same layout
// wherever the target card has the control: the levels, Mute and Gang of every channel the
// counts cover, the sync source and the two input-monitor bytes. Written out here on
// purpose, apart from the code under test.
void copyOwned(const MixerState& from, MixerState& to);

class CtlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the tool with these words after its name.
    CtlResult ctl(const std::vector<std::string>& words);

    DWORD plug(CardPreset preset);
    DWORD plug(const MixerState& state);
    VirtualCard& card(DWORD devnode);
    // The records of the write requests, as handed over, in order.
    std::vector<MixerState> writes(DWORD devnode);
    int reads(DWORD devnode);

    // A path in the test's own folder, and the text of a file.
    std::string file(const std::string& name) const;
    static std::string contents(const std::string& path);
    static void write(const std::string& path, const std::string& text);

private:
    std::string folder_;
    int windowsBefore_ = 0;
};

} // namespace ctltest
