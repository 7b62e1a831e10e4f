// The default session, played with the real program as ./run.sh plays it: every step
// happens as the script says, the card hears of every change, and the pictures and the
// page are written.
#include "tools/session/SessionRunner.h"
#include "tools/session/SessionScript.h"

#include "platform/host/HostDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty text, so a missing page or script shows up in the
// checks made on the text.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// True when a single line of the step contains the words; they cannot span two lines.
bool says(const SessionStep& step, const std::string& words) {
    for (const std::string& line : step.happened)
        if (line.find(words) != std::string::npos)
            return true;
    return false;
}

class SessionPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the folders of test processes running at the same time apart.
        folder = (std::filesystem::temp_directory_path() /
                  ("velmar-session-" + std::to_string(::getpid())))
                     .string();
        // An earlier process may have had the same id and left pictures, which would pass for this
        // run's.
        std::filesystem::remove_all(folder);
        settings.scriptName = "the test's script";
        settings.pictureFolder = folder;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        // Checked after failed tests too: a session must leave no window and no device handle
        // open, however it ended.
        EXPECT_EQ(host::liveWindowCount(), 0);
        EXPECT_EQ(host::openDeviceHandles(), 0u);
    }

    SessionOutcome play(const std::string& text) {
        const ScriptReading reading = readSessionScript(text);
        // EXPECT and not ASSERT, as ASSERT returns without a value and cannot stand in a function
        // that has to return one.
        EXPECT_TRUE(reading.ok) << reading.error.describe();
        return playSession(reading.script, settings, printed);
    }

    std::string folder;
    SessionSettings settings;
    // What the session prints, gathered to go with the messages of failed checks.
    std::ostringstream printed;
};

TEST_F(SessionPlay, DefaultSessionDoesWhatItSaysAndEndsWithZero) {
    const SessionOutcome outcome = play(fileText(VELMAR_DEFAULT_SESSION));
    EXPECT_EQ(outcome.exitCode, 0) << printed.str();
    EXPECT_TRUE(outcome.programRan);
    EXPECT_EQ(outcome.programExitCode, 0);
    // Stops the test on a wrong count, since the checks below index up to s[7].
    ASSERT_EQ(outcome.steps.size(), 8u) << printed.str();

    const auto& s = outcome.steps;
    EXPECT_TRUE(says(s[1], "The panel opens: \"Velmar Control Panel\"")) << printed.str();
    // The words end at the minus sign: the drag must lower the level from 0, to whichever negative
    // level it reaches.
    EXPECT_TRUE(says(s[2], "Output / Out 1/2, fader 1: 0 -> -")) << printed.str();
    EXPECT_TRUE(says(s[3], "Input / In 1/2, Mute: off -> on")) << printed.str();
    EXPECT_TRUE(says(s[4], "Sync source: Internal -> S/PDIF")) << printed.str();
    EXPECT_TRUE(says(s[5], "\"Velmar Control Panel [not connected]\"")) << printed.str();
    EXPECT_TRUE(says(s[6], "The panel's title is now \"Velmar Control Panel\"")) << printed.str();
    EXPECT_TRUE(says(s[7], "\"Exit\" is chosen")) << printed.str();
    EXPECT_TRUE(says(s[7], "The program ends with exit code 0.")) << printed.str();

    const std::string page = fileText(folder + "/index.html");
    for (const SessionStep& step : s) {
        EXPECT_FALSE(step.failed) << step.command;
        ASSERT_FALSE(step.picture.empty()) << step.command;
        host::Picture picture;
        EXPECT_TRUE(host::readPng(folder + "/" + step.picture, picture)) << step.picture;
        EXPECT_EQ(picture.width, 1024);
        EXPECT_EQ(picture.height, 768);
        EXPECT_NE(page.find("src=\"" + step.picture + "\""), std::string::npos) << step.picture;
    }
    // In the order of the steps.
    EXPECT_LT(page.find("step-01.png"), page.find("step-08.png"));
}

TEST_F(SessionPlay, CommandThePanelCannotCarryOutEndsTheProgramAndFails) {
    const SessionOutcome outcome = play("plug typical\nstart\nmute Output \"Out 9/10\"\n"
                                        "mute Output \"Out 1/2\"\n");
    EXPECT_EQ(outcome.exitCode, kSessionFailed);
    EXPECT_EQ(outcome.programExitCode, 0) << "the program itself was ended through its menu";
    ASSERT_EQ(outcome.steps.size(), 4u) << printed.str();
    EXPECT_TRUE(outcome.steps[2].failed);
    EXPECT_TRUE(says(outcome.steps[2],
                     "line 3: Output has no channel \"Out 9/10\"; it has: Out 1/2, Out 3/4"))
        << printed.str();
    EXPECT_TRUE(says(outcome.steps[3], "The program ends with exit code 0.")) << printed.str();
    EXPECT_NE(printed.str().find("Not played, as the session stopped at the error: line 4"),
              std::string::npos)
        << printed.str();
}

// No card is plugged in, so the title says not connected. The second step is the one the session
// adds to end the program; a script without an exit is no failure.
TEST_F(SessionPlay, ScriptWithoutExitHasTheProgramEndedForIt) {
    const SessionOutcome outcome = play("start\n");
    EXPECT_EQ(outcome.exitCode, 0) << printed.str();
    ASSERT_EQ(outcome.steps.size(), 2u);
    EXPECT_TRUE(says(outcome.steps[0], "\"Velmar Control Panel [not connected]\""))
        << printed.str();
    EXPECT_TRUE(says(outcome.steps[1], "The script is over")) << printed.str();
    EXPECT_TRUE(says(outcome.steps[1], "exit code 0")) << printed.str();
}

} // namespace
