// Reading session scripts: what a good line becomes, and that a bad one is refused with
// its line number and what is wrong with it.
#include "tools/session/SessionScript.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Words are split at spaces and tabs; quotes hold a word together and are dropped, so Out 1/2
// stays one word. A # outside quotes ends the line, inside them it is text. An empty pair of
// quotes still counts as a word, and the carriage return of a Windows line is not part of the last
// word.
TEST(SplitScriptLine, KeepsQuotedWordsAndDropsComments) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"# only a comment", {}},
        {"start", {"start"}},
        {"  drag  Output \"Out 1/2\"  1 -300  ", {"drag", "Output", "Out 1/2", "1", "-300"}},
        {"sync S/PDIF # the clock from the recorder", {"sync", "S/PDIF"}},
        {"mute Input \"a # inside\"", {"mute", "Input", "a # inside"}},
        {"tray \"\"", {"tray", ""}},
        {"plug typical\r", {"plug", "typical"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_TRUE(splitScriptLine(c.line, words, error)) << c.line << ": " << error;
        EXPECT_EQ(words, c.words) << c.line;
    }
}

TEST(SplitScriptLine, RefusesQuotesThatDoNotFrameAWord) {
    // In turn: a quote never closed, one that opens in the middle of a word, and text straight
    // after the closing one.
    const char* const lines[] = {"mute Output \"Out 1/2", "mute Output Out\"1/2\"",
                                 "mute Output \"Out 1/2\"x"};
    for (const char* line : lines) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_FALSE(splitScriptLine(line, words, error)) << line;
        EXPECT_NE(error.find("quote"), std::string::npos) << line << ": " << error;
    }
}

TEST(ReadSessionScript, ReadsEveryCommand) {
    const ScriptReading r = readSessionScript("# a session\n"
                                              "plug typical\n"
                                              "\n"
                                              "start\n"
                                              "drag output \"Out 1/2\" 2 -300\n"
                                              "mute Input \"In 1/2\"\n"
                                              "gang Output \"Out 3/4\"\n"
                                              "show MONITOR \"Mix to Out 3/4\"\n"
                                              "sync S/PDIF\n"
                                              "input-monitor off\n"
                                              "unplug\n"
                                              "plug\n"
                                              "key escape\n"
                                              "tray left open\n"
                                              "close\n"
                                              "tray none\n"
                                              "tray Exit\n");
    ASSERT_TRUE(r.ok) << r.error.describe();
    const std::vector<SessionCommand>& c = r.script.commands;
    // Stops the test on a wrong count, since the checks below index up to c[14].
    ASSERT_EQ(c.size(), 15u);

    EXPECT_EQ(c[0].action, SessionAction::Plug);
    EXPECT_EQ(c[0].name, "typical");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].action, SessionAction::Start);
    EXPECT_EQ(c[1].line, 4);

    EXPECT_EQ(c[2].action, SessionAction::Drag);
    EXPECT_EQ(c[2].group, "Output") << "group names are matched without regard to case";
    EXPECT_EQ(c[2].name, "Out 1/2");
    EXPECT_EQ(c[2].fader, 2);
    EXPECT_EQ(c[2].value, -300);
    // The text stays as written, with its quotes and the group in lower case, while group above
    // has become Output.
    EXPECT_EQ(c[2].text, "drag output \"Out 1/2\" 2 -300");

    EXPECT_EQ(c[3].action, SessionAction::Mute);
    EXPECT_EQ(c[3].group, "Input");
    EXPECT_EQ(c[4].action, SessionAction::Gang);
    EXPECT_EQ(c[5].action, SessionAction::Show);
    EXPECT_EQ(c[5].group, "Monitor");
    EXPECT_EQ(c[5].name, "Mix to Out 3/4");
    EXPECT_EQ(c[6].action, SessionAction::Sync);
    EXPECT_EQ(c[6].name, "S/PDIF");
    EXPECT_EQ(c[7].action, SessionAction::InputMonitor);
    EXPECT_EQ(c[7].name, "off");
    EXPECT_EQ(c[8].action, SessionAction::Unplug);
    EXPECT_EQ(c[9].action, SessionAction::Plug);
    EXPECT_EQ(c[9].name, "") << "plug alone puts back the card pulled out";
    EXPECT_EQ(c[10].action, SessionAction::Key);
    // A key's name is turned into its virtual-key code and carried in value, the field that holds
    // the level for drag.
    EXPECT_EQ(c[10].value, VK_ESCAPE);
    EXPECT_EQ(c[11].action, SessionAction::Tray);
    EXPECT_TRUE(c[11].leftButton);
    // The script says open: the item is matched without regard to case and kept in the menu's
    // spelling. The word left sets the button and does not become part of the name.
    EXPECT_EQ(c[11].name, "Open");
    EXPECT_EQ(c[12].action, SessionAction::Close);
    EXPECT_EQ(c[13].name, "") << "none closes the menu without a choice";
    EXPECT_FALSE(c[13].leftButton);
    EXPECT_EQ(c[14].name, "Exit");
    EXPECT_EQ(c[14].line, 17);
}

// Levels are signed 16-bit numbers, so -32768 and 32767 are the last ones accepted; BadScripts
// tries the one just below, -32769. A plus sign is allowed. Index 0 is start, so the drags begin
// at 1.
TEST(ReadSessionScript, LevelsReachBothEndsOfTheRecordsRange) {
    const ScriptReading r = readSessionScript(
        "start\ndrag Output a 1 -32768\ndrag Output a 8 32767\ndrag Output a 1 +5\n");
    ASSERT_TRUE(r.ok) << r.error.describe();
    EXPECT_EQ(r.script.commands[1].value, -32768);
    EXPECT_EQ(r.script.commands[2].value, 32767);
    EXPECT_EQ(r.script.commands[2].fader, 8);
    EXPECT_EQ(r.script.commands[3].value, 5);
}

// Each bad script is refused at its first problem, naming the line and what is wrong.
struct BadScript {
    // Becomes the last part of the test's name, so gtest needs it unique and without spaces or
    // punctuation.
    const char* name;
    const char* text;
    // The line at fault, counted from 1; 0 when the fault lies in the script as a whole, such as a
    // start that never comes.
    int line;
    // A piece the message must contain, not the whole of it.
    const char* says;
};

void PrintTo(const BadScript& b, std::ostream* out) {
    *out << b.name;
}

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, NameTheLineAndTheProblem) {
    const BadScript& b = GetParam();
    const ScriptReading r = readSessionScript(b.text);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.script.commands.empty()) << "nothing of a refused script is kept";
    EXPECT_EQ(r.error.line, b.line);
    EXPECT_NE(r.error.message.find(b.says), std::string::npos) << r.error.message;
    const std::string described = r.error.describe();
    if (b.line > 0)
        EXPECT_EQ(described.rfind("line " + std::to_string(b.line) + ": ", 0), 0u) << described;
    else
        EXPECT_EQ(described, r.error.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScripts,
    ::testing::Values(
        BadScript{"Empty", "", 0, "never starts the program"},
        BadScript{"NoStart", "plug typical\n# start\n", 0, "it needs a line \"start\""},
        BadScript{"UnknownCommand", "start\ndrog Output a 1 1\n", 2,
                  "there is no command \"drog\"; the commands are: plug, unplug, start"},
        BadScript{"CommandCaseMatters", "START\n", 1, "no command \"START\""},
        BadScript{"OpenQuote", "start\nmute Output \"Out 1/2\n", 2, "quote"},
        BadScript{"StartTwice", "start\n\nstart\n", 3, "started already, at line 1"},
        BadScript{"StartWithWords", "start now\n", 1, "\"start\" takes nothing"},
        BadScript{"BeforeStart", "plug typical\nmute Output a\nstart\n", 2,
                  "\"mute\" acts on the running program; put it after \"start\""},
        BadScript{"UnknownCard", "plug typcal\nstart\n", 1,
                  "there is no card \"typcal\"; the cards are: typical, largest"},
        BadScript{"PlugBackNothing", "plug\nstart\n", 1, "no card was unplugged"},
        BadScript{"PlugBackTwice", "plug typical\nunplug\nplug\nplug\nstart\n", 4,
                  "no card was unplugged"},
        BadScript{"UnplugNothing", "start\nunplug\n", 2, "no card is plugged in"},
        BadScript{"UnplugTwice", "plug typical\nstart\nunplug\nunplug\n", 4, "no card is plugged"},
        BadScript{"UnknownGroup", "start\nmute Outputs a\n", 2,
                  "no group \"Outputs\"; the groups are: Output, Input, Monitor"},
        BadScript{"DragTooFewWords", "start\ndrag Output \"Out 1/2\" 1\n", 2,
                  "\"drag\" takes a group, a channel, a fader number and a level"},
        BadScript{"MuteTooManyWords", "start\nmute Output a b\n", 2, "\"mute\" takes"},
        BadScript{"FaderZero", "start\ndrag Output a 0 5\n", 2, "fader is a number from 1 to 8"},
        BadScript{"FaderNine", "start\ndrag Output a 9 5\n", 2, "not \"9\""},
        BadScript{"FaderWord", "start\ndrag Output a one 5\n", 2, "not \"one\""},
        BadScript{"LevelTooLow", "start\ndrag Output a 1 -32769\n", 2,
                  "level is a whole number from -32768 to 32767, not \"-32769\""},
        BadScript{"LevelFraction", "start\ndrag Output a 1 2.5\n", 2, "not \"2.5\""},
        BadScript{"LevelHuge", "start\ndrag Output a 1 99999999999999999999\n", 2, "whole number"},
        BadScript{"TrayItem", "start\ntray Quit\n", 2,
                  "the tray menu has Open and Exit (or none, to close it unused), not \"Quit\""},
        BadScript{"TrayButton", "start\ntray middle Open\n", 2,
                  "the button is left or right, not \"middle\""},
        BadScript{"TrayAlone", "start\ntray\n", 2, "\"tray\" takes"},
        BadScript{"UnknownKey", "start\nkey F13\n", 2, "there is no key \"F13\"; the keys are"},
        BadScript{"AfterExit", "start\ntray Exit\n# done\nclose\n", 4,
                  "the program ends at line 2 (tray Exit); nothing can come after it"},
        BadScript{"PlugAfterExit", "start\ntray exit\nplug typical\n", 3,
                  "nothing can come after"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
