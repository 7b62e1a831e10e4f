// The tool's subcommands on the simulated desktop with virtual cards: what each prints, the
// records the card receives, and the exit code and one-line message of every kind of
// failure, with nothing written to the card when anything in a call is wrong.
#include "CtlFixture.h"

#include "platform/host/HostDesktop.h"
#include "tests/panel/PanelFixture.h"

#include <nlohmann/json.hpp>

#include <functional>

using namespace ctltest;

namespace {

class CtlCommandTest : public CtlTest {};

std::vector<std::string> withSet(std::vector<std::string> words) {
    words.insert(words.begin(), "set");
    return words;
}

TEST_F(CtlCommandTest, EverySubcommandHasItsHelp) {
    for (const char* command : {"list", "show", "set", "save", "load"}) {
        const CtlResult result = ctl({command, "--help"});
        EXPECT_EQ(result.code, 0) << command << "\n" << result;
        EXPECT_NE(result.out.find(std::string("Usage: VelmarCtl ") + command), std::string::npos)
            << result;
        EXPECT_EQ(result.err, "");
    }
    const CtlResult top = ctl({"--help"});
    EXPECT_EQ(top.code, 0);
    for (const char* text : {"list", "show", "set", "save", "load", "Exit codes"})
        EXPECT_NE(top.out.find(text), std::string::npos) << text;
}

TEST_F(CtlCommandTest, ListNamesEveryCardWithItsNumberAndPath) {
    const DWORD first = plug(CardPreset::Typical);
    const DWORD second = plug(CardPreset::SyncOnly);
    const CtlResult result = ctl({"list"});
    EXPECT_EQ(result.code, 0) << result;
    EXPECT_EQ(result.out,
              "1  " + host::interfacePath(first) + "\n2  " + host::interfacePath(second) + "\n");
    EXPECT_EQ(writes(first).size() + writes(second).size(), 0u);
}

TEST_F(CtlCommandTest, ShowNamesEveryControlAsThePanelDoes) {
    const DWORD typical = plug(CardPreset::Typical);
    const CtlResult result = ctl({"show"});
    EXPECT_EQ(result.code, 0) << result;
    EXPECT_EQ(result.out, "Card 1: " + host::interfacePath(typical) + "\n" +
                              R"(Sync source: Internal  [Internal, S/PDIF, Word Clock]
Input monitor: on  [on, off, ASIO controlled]
Monitor "Mix to Out 1/2": Mute off, Gang off
    fader 1: -60 (from -1440 to 60)
    fader 2: -60 (from -1440 to 60)
    fader 3: 0 (from -1440 to 60)
    fader 4: 0 (from -1440 to 60)
Monitor "Mix to Out 3/4": Mute off, Gang off
    fader 1: 0 (from -1440 to 60)
    fader 2: 0 (from -1440 to 60)
    fader 3: -120 (from -1440 to 60)
    fader 4: -120 (from -1440 to 60)
Input "In 1/2": Mute off, Gang on
    fader 1: 100 (from 0 to 127)
    fader 2: 100 (from 0 to 127)
Input "In 3/4": Mute on, Gang on
    fader 1: 100 (from 0 to 127)
    fader 2: 100 (from 0 to 127)
Output "Out 1/2": Mute off, Gang on
    fader 1: 0 (from -1440 to 60)
    fader 2: 0 (from -1440 to 60)
Output "Out 3/4": Mute off, Gang on
    fader 1: 0 (from -1440 to 60)
    fader 2: 0 (from -1440 to 60)
)");
    EXPECT_EQ(writes(typical).size(), 0u);
}

TEST_F(CtlCommandTest, ShowMarksWhatTheCardDoesNotOffer) {
    MixerState state{};
    state.output = paneltest::group(1, {paneltest::channel("Master", 1, {-100, -20, 0}),
                                        paneltest::channel("Aux", 2, {5, 5, 5})});
    state.output.channels[0].muteAvailable = 0;
    state.output.channels[1].levelAvailable = 0;
    plug(state);
    const CtlResult result = ctl({"show"});
    EXPECT_EQ(result.code, 0) << result;
    EXPECT_NE(result.out.find("Output \"Master\": no Mute\n    fader 1: -20 (from -100 to 0)\n"),
              std::string::npos)
        << result;
    EXPECT_NE(result.out.find("Output \"Aux\": Mute off, Gang on\n    no levels\n"),
              std::string::npos)
        << result;
}

TEST_F(CtlCommandTest, ShowAsJsonCarriesTheSameControls) {
    plug(CardPreset::Typical);
    plug(CardPreset::Largest);
    const CtlResult result = ctl({"show", "--card", "2", "--json"});
    ASSERT_EQ(result.code, 0) << result;
    const nlohmann::json shown = nlohmann::json::parse(result.out);
    EXPECT_EQ(shown["card"], 2);
    EXPECT_EQ(shown["syncSource"]["selected"], "Video black burst");
    EXPECT_EQ(shown["syncSource"]["sources"].size(), 8u);
    EXPECT_EQ(shown["inputMonitor"]["mode"], "ASIO controlled");
    ASSERT_EQ(shown["groups"].size(), 3u);
    EXPECT_EQ(shown["groups"][0]["name"], "Monitor");
    EXPECT_EQ(shown["groups"][2]["name"], "Output");
    const nlohmann::json& input = shown["groups"][1]["channels"][3];
    EXPECT_EQ(input["name"].get<std::string>().size(), 63u);
    EXPECT_EQ(input["gang"], false);
    EXPECT_EQ(input["faders"][7]["level"], 30);
    EXPECT_EQ(input["faders"][7]["max"], 127);
}

struct SetCase {
    const char* what;
    std::vector<std::string> words;
    std::function<void(MixerState&)> expected; // applied to the record the card held
};

// Each call must reach the card as one write of the record it held, with exactly these
// fields changed and the write mark cleared.
TEST_F(CtlCommandTest, SetWritesOnceWithOnlyTheNamedFieldsChanged) {
    const SetCase cases[] = {
        {"a mute",
         {"Output", "Out 1/2", "mute", "on"},
         [](MixerState& s) { s.output.channels[0].muteOn = 1; }},
        {"a ganged fader moves the whole channel, as on the panel",
         {"Output", "Out 3/4", "fader", "1", "-300"},
         [](MixerState& s) {
             s.output.channels[1].faders[0].value = -300;
             s.output.channels[1].faders[1].value = -300;
         }},
        {"a fader of a channel without gang moves alone",
         {"Monitor", "Mix to Out 3/4", "fader", "2", "-1440"},
         [](MixerState& s) { s.monitor.channels[1].faders[1].value = -1440; }},
        {"gang released earlier in the call lets one fader move alone",
         {"Input", "In 1/2", "gang", "off", "Input", "In 1/2", "fader", "2", "127"},
         [](MixerState& s) {
             s.input.channels[0].gangOff = 1;
             s.input.channels[0].faders[1].value = 127;
         }},
        {"a level at the top of its range",
         {"Input", "In 3/4", "fader", "1", "127"},
         [](MixerState& s) {
             s.input.channels[1].faders[0].value = 127;
             s.input.channels[1].faders[1].value = 127;
         }},
        {"the sync source by its name",
         {"sync", "S/PDIF"},
         [](MixerState& s) { s.sync.selectedMask = 2; }},
        {"input monitor off",
         {"input-monitor", "off"},
         [](MixerState& s) { s.inputMonitorOn = 0; }},
        {"ASIO keeps the switch as it is",
         {"input-monitor", "ASIO controlled"},
         [](MixerState& s) { s.inputMonitorAsio = 1; }},
        {"words in any letter case",
         {"output", "out 1/2", "MUTE", "On", "SYNC", "word clock"},
         [](MixerState& s) {
             s.output.channels[0].muteOn = 1;
             s.sync.selectedMask = 4;
         }},
        {"several changes, one write",
         {"Input", "In 3/4", "mute", "off", "Output", "Out 1/2", "gang", "off", "sync",
          "Word Clock", "input-monitor", "off", "Monitor", "Mix to Out 1/2", "fader", "4", "60"},
         [](MixerState& s) {
             s.input.channels[1].muteOn = 0;
             s.output.channels[0].gangOff = 1;
             s.sync.selectedMask = 4;
             s.inputMonitorOn = 0;
             s.monitor.channels[0].faders[3].value = 60;
         }},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::reset();
        const MixerState held = paneltest::fingerprinted(presetState(CardPreset::Typical));
        const DWORD devnode = plug(held);
        const CtlResult result = ctl(withSet(c.words));
        EXPECT_EQ(result.code, 0) << result;
        EXPECT_EQ(result.err, "");
        MixerState expected = held;
        c.expected(expected);
        expected.writeMark = 0;
        const std::vector<MixerState> written = writes(devnode);
        ASSERT_EQ(written.size(), 1u) << result;
        EXPECT_RECORD(written[0], expected);
        EXPECT_EQ(reads(devnode), 1);
    }
}

TEST_F(CtlCommandTest, SetSaysWhatChangedInThePanelsWords) {
    plug(CardPreset::Typical);
    const CtlResult result =
        ctl({"set", "Output", "Out 1/2", "fader", "2", "-300", "Input", "In 3/4", "mute", "off",
             "sync", "S/PDIF", "input-monitor", "ASIO controlled"});
    EXPECT_EQ(result.code, 0) << result;
    EXPECT_EQ(result.out, R"(Sync source: Internal -> S/PDIF
Input monitor: on -> ASIO controlled
Input "In 3/4" Mute: on -> off
Output "Out 1/2" fader 1: 0 -> -300
Output "Out 1/2" fader 2: 0 -> -300
)");
}

TEST_F(CtlCommandTest, SetToWhatTheCardHoldsWritesNothing) {
    const DWORD devnode = plug(CardPreset::Typical);
    const CtlResult result = ctl({"set", "Input", "In 3/4", "mute", "on", "sync", "Internal"});
    EXPECT_EQ(result.code, 0) << result;
    EXPECT_EQ(result.out, "nothing to change\n");
    EXPECT_EQ(writes(devnode).size(), 0u);
}

struct FailureCase {
    std::vector<std::string> words;
    int code;
    const char* message; // the whole of standard error, after the program's name
};

TEST_F(CtlCommandTest, EveryWrongCallFailsWithItsCodeAndWritesNothing) {
    const FailureCase cases[] = {
        {{"set", "Output", "Out 5/6", "mute", "on"},
         4,
         "no channel \"Out 5/6\" in Output; the channels are: Out 1/2, Out 3/4"},
        {{"set", "Output", "Out 1/2", "fader", "1", "100"},
         4,
         "level 100 is outside the range of Output \"Out 1/2\" fader 1: -1440 to 60"},
        {{"set", "Input", "In 1/2", "fader", "2", "-1"},
         4,
         "level -1 is outside the range of Input \"In 1/2\" fader 1 (ganged with fader 2): 0 to "
         "127"},
        {{"set", "Input", "In 1/2", "fader", "1", "99999999999999999999999"},
         4,
         "level 99999999999999999999999 is outside the range of Input \"In 1/2\" fader 1: 0 to "
         "127"},
        {{"set", "Output", "Out 1/2", "fader", "3", "0"},
         4,
         "Output \"Out 1/2\" has 2 faders, so there is no fader 3"},
        {{"set", "Output", "Out 1/2", "mute", "yes"}, 4, "Mute is on or off, not \"yes\""},
        {{"set", "sync", "ADAT"},
         4,
         "no sync source \"ADAT\"; the sources are: Internal, S/PDIF, Word Clock"},
        {{"set", "input-monitor", "maybe"},
         4,
         "no input-monitor choice \"maybe\"; the choices are: on, off, ASIO controlled"},
        {{"set", "Outptu", "Out 1/2", "mute", "on"},
         4,
         "no group or setting \"Outptu\"; a change starts with sync, input-monitor, Monitor, "
         "Input or Output"},
        // Everything in the call is checked before anything is written.
        {{"set", "Output", "Out 1/2", "mute", "on", "sync", "ADAT"},
         4,
         "no sync source \"ADAT\"; the sources are: Internal, S/PDIF, Word Clock"},
        {{"set", "Output", "Out 1/2", "fader", "one", "0"},
         2,
         "the fader is a number from 1 to 8, not \"one\""},
        {{"set", "Output", "Out 1/2", "fader", "1", "-3.5"},
         2,
         "the level is a whole number, not \"-3.5\""},
        {{"set", "Output", "Out 1/2", "volume", "3"},
         2,
         "no setting \"volume\" for a channel; the settings are: mute, gang, fader"},
        {{"set", "Output", "Out 1/2"},
         2,
         "Output needs a channel, a setting and a value, as in: Output \"Out 1/2\" mute on"},
        {{"set", "sync"}, 2, "sync needs a source, as in: sync S/PDIF"},
        {{"set"}, 2, "set needs at least one change, as in: set Output \"Out 1/2\" mute on"},
        {{"set", "--card", "2", "sync", "S/PDIF"}, 3, "no card 2; the cards are 1"},
        {{"show", "--card", "0"}, 3, "no card 0; the cards are 1"},
        {{"show", "--card", "first"},
         2,
         "Could not convert: --card = first (VelmarCtl --help shows how)"},
        {{}, 2, "A subcommand is required (VelmarCtl --help shows how)"},
        {{"shwo"}, 2, "no command \"shwo\"; the commands are: list, show, set, save, load"},
        {{"show", "--verbose"},
         2,
         "The following argument was not expected: --verbose (VelmarCtl --help shows how)"},
        {{"save"}, 2, "file is required (VelmarCtl --help shows how)"},
        {{"show", "--card\n2"},
         2,
         "The following argument was not expected: --card\\x0a2 (VelmarCtl --help shows how)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        host::reset();
        const DWORD devnode = plug(CardPreset::Typical);
        const CtlResult result = ctl(c.words);
        EXPECT_EQ(result.code, c.code) << result;
        EXPECT_EQ(result.err, std::string("VelmarCtl: ") + c.message + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(writes(devnode).size(), 0u);
    }
}

TEST_F(CtlCommandTest, ControlsTheCardDoesNotHaveAreNamed) {
    const struct {
        CardPreset preset;
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {CardPreset::OneFader,
         {"sync", "Internal"},
         "this card has no sync sources to choose from"},
        {CardPreset::OneFader, {"input-monitor", "on"}, "this card has no input-monitor switch"},
        {CardPreset::OneFader,
         {"Output", "Master", "gang", "on"},
         "Output \"Master\" has no Gang: it has only one fader"},
        {CardPreset::OneFader, {"Input", "In 1/2", "mute", "on"}, "this card has no Input group"},
        {CardPreset::SyncOnly,
         {"Output", "Out 1/2", "mute", "on"},
         "this card has no Output group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cardPresetName(c.preset));
        host::reset();
        const DWORD devnode = plug(c.preset);
        const CtlResult result = ctl(withSet(c.words));
        EXPECT_EQ(result.code, 4) << result;
        EXPECT_EQ(result.err, std::string("VelmarCtl: ") + c.message + "\n");
        EXPECT_EQ(writes(devnode).size(), 0u);
    }

    host::reset();
    MixerState state{};
    state.output = paneltest::group(1, {paneltest::channel("Master", 2, {3, 3, 3})});
    state.output.channels[0].muteAvailable = 0;
    const DWORD devnode = plug(state);
    EXPECT_EQ(ctl({"set", "Output", "Master", "mute", "on"}).err,
              "VelmarCtl: Output \"Master\" has no Mute: the card does not offer it\n");
    EXPECT_EQ(ctl({"set", "Output", "Master", "fader", "1", "3"}).err,
              "VelmarCtl: Output \"Master\" fader 1 has no range the card accepts (from 3 to 3)\n");
    EXPECT_EQ(writes(devnode).size(), 0u);
}

TEST_F(CtlCommandTest, WithoutACardEveryCardCommandEndsWithNoCard) {
    for (const std::vector<std::string>& words : {std::vector<std::string>{"list"},
                                                  {"show"},
                                                  {"set", "sync", "S/PDIF"},
                                                  {"save", file("s.json")}}) {
        const CtlResult result = ctl(words);
        EXPECT_EQ(result.code, 3) << result;
        EXPECT_EQ(result.err, "VelmarCtl: no Velmar card found\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CtlCommandTest, DriverFailuresEndWithTheirCode) {
    const struct {
        CardFault fault;
        std::vector<std::string> words;
        int code;
        const char* message;
    } cases[] = {
        // A card that does not open is not listed at all, as in the panel.
        {CardFault::RefuseOpen, {"show"}, 3, "no Velmar card found"},
        {CardFault::FailRead,
         {"show"},
         5,
         "the card's driver failed the read request, or answered with settings that describe "
         "no control"},
        {CardFault::InvalidRecord,
         {"set", "sync", "S/PDIF"},
         5,
         "the card's driver failed the read request, or answered with settings that describe "
         "no control"},
        {CardFault::FailWrite,
         {"set", "sync", "S/PDIF"},
         5,
         "the card's driver refused the write request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        host::reset();
        const DWORD devnode = plug(CardPreset::Typical);
        card(devnode).setFault(c.fault);
        const CtlResult result = ctl(c.words);
        EXPECT_EQ(result.code, c.code) << result;
        EXPECT_EQ(result.err, std::string("VelmarCtl: ") + c.message + "\n");
        EXPECT_EQ(result.out, "");
    }
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Hostile values from the driver must not take the tool past the record's arrays (the asan
// build catches a read beyond them), nor into showing what the record cannot hold.
TEST_F(CtlCommandTest, HostileRecordsAreReadWithinTheirArrays) {
    const struct {
        CardFault fault;
        std::function<void(const std::string& shown)> check;
    } cases[] = {
        {CardFault::CountsAboveLimit,
         [](const std::string& shown) {
             // Eight of everything: 8 sync sources, 8 channels a group of 8 faders each.
             EXPECT_EQ(count(shown, "\nOutput \""), 8u);
             EXPECT_EQ(count(shown, "    fader 8:"), 24u);
             EXPECT_EQ(count(shown, "    fader 9:"), 0u);
         }},
        {CardFault::CountsBelowLimit,
         [](const std::string& shown) {
             EXPECT_EQ(count(shown, "fader"), 0u);
             EXPECT_EQ(count(shown, "Sync source"), 0u);
             EXPECT_EQ(count(shown, "Input monitor: ASIO controlled"), 1u);
         }},
        {CardFault::UnterminatedNames,
         [](const std::string& shown) {
             // All 64 bytes of the field (the card pads the 63 characters with a space), and
             // not one beyond.
             std::string name = "Output 1 - rack B, patch bay row 3, rear balanced TRS jack";
             name.resize(63, '.');
             EXPECT_NE(shown.find("\nOutput \"" + name + " \": "), std::string::npos) << shown;
         }},
        {CardFault::EmptyRanges,
         [](const std::string& shown) { EXPECT_EQ(count(shown, "(no range)"), 8u * 24u); }},
        {CardFault::UnknownDisplayMode,
         [](const std::string& shown) { EXPECT_EQ(count(shown, "    fader 1:"), 24u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        host::reset();
        const DWORD devnode = plug(CardPreset::Largest);
        card(devnode).setFault(c.fault);
        const CtlResult shown = ctl({"show"});
        EXPECT_EQ(shown.code, 0) << shown;
        c.check(shown.out);
        EXPECT_EQ(ctl({"show", "--json"}).code, 0);
        EXPECT_EQ(ctl({"save", file("hostile.json")}).code, 0);
        EXPECT_EQ(writes(devnode).size(), 0u);
    }
}

} // namespace
