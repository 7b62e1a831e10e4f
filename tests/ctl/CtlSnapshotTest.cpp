// Snapshots: saved from one card and loaded into another, they reproduce every setting a
// program may change byte for byte and leave every other byte as the card sent it; loaded
// into a card with other channels they change what matches and name what does not; and no
// damaged or hostile file gets as far as the card.
#include "CtlFixture.h"

#include "ctl/Snapshot.h"
#include "ctl/SnapshotReader.h"
#include "platform/host/HostDesktop.h"
#include "tests/panel/PanelFixture.h"

#include <nlohmann/json.hpp>

#include <random>

using namespace ctltest;

namespace {

class CtlSnapshotTest : public CtlTest {
protected:
    // The card's record with every owned field set from the generator, each within what
    // the card allows, so that a snapshot of it differs from the preset everywhere.
    static MixerState shuffled(MixerState state, unsigned seed) {
        // The standard fixes the sequence mt19937 gives for a seed, and plain remainders are used
        // instead of a library distribution, whose results may differ between libraries. The
        // preset and seed in a failure's trace are therefore enough to rebuild the same record.
        std::mt19937 random(seed);
        for (auto member : {&MixerState::output, &MixerState::input, &MixerState::monitor}) {
            MixerGroup& group = state.*member;
            for (int c = 0; c < std::clamp(group.channelCount, 0, 8); ++c) {
                MixerChannel& channel = group.channels[c];
                // Mute and Gang are drawn even where the channel has no such control. copyOwned
                // skips those bytes, so the comparison also shows that a load leaves them as the
                // card sent them.
                channel.muteOn = random() % 2;
                channel.gangOff = random() % 2;
                // The count is used as it stands: -1 runs no pass and leaves the preset's level,
                // and a count above the size of the fader array must not reach this loop.
                for (int f = 0; f < channel.faderCount; ++f) {
                    FaderLevel& level = channel.faders[f];
                    // Adding 1 makes both ends reachable: a range from -600 to 60 has 661 values,
                    // where remainder 0 gives -600 and 660 gives 60. The generator's type is
                    // unsigned, so with a negative minimum the sum wraps, and the cast to 16 bits
                    // brings it back into the range. The maximum must not be below the minimum, or
                    // the divisor could become zero.
                    level.value =
                        static_cast<int16_t>(level.min + random() % (level.max - level.min + 1));
                }
            }
        }
        // Exactly one source bit is set. With three sources the remainder is 0, 1 or 2 and the
        // mask 1, 2 or 4; the limit of eight sources keeps the bit inside the byte. With no
        // sources the mask stays as it was, which also avoids a remainder by zero.
        const int sources = std::clamp(state.sync.count, 0, 8);
        if (sources > 0)
            state.sync.selectedMask = static_cast<uint8_t>(1u << (random() % sources));
        // Both bytes change even on a card without an input-monitor switch, where a load has to
        // leave them alone.
        state.inputMonitorAsio = random() % 2;
        state.inputMonitorOn = random() % 2;
        return state;
    }
};

TEST_F(CtlSnapshotTest, ASnapshotReproducesEveryOwnedFieldOnACardOfTheSameLayout) {
    for (CardPreset preset : {CardPreset::Typical, CardPreset::Largest, CardPreset::OneFader,
                              CardPreset::SyncOnly, CardPreset::InputMonitorOnly}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(cardPresetName(preset)) + " seed " + std::to_string(seed));
            // Each round starts without the cards of the round before, so the source is again the
            // first card and the target the one that --card 2 selects.
            host::reset();
            const MixerState source = shuffled(presetState(preset), seed);
            // The other card differs in every owned field and in every byte without meaning.
            const MixerState other =
                paneltest::fingerprinted(shuffled(presetState(preset), seed + 100));
            const DWORD from = plug(source);
            const DWORD to = plug(other);

            const std::string path = file("snapshot.json");
            // No card is named here although two are plugged in; the comparison below holds only
            // if the tool saves the first one, the source.
            const CtlResult saved = ctl({"save", path});
            ASSERT_EQ(saved.code, 0) << saved;
            const CtlResult loaded = ctl({"load", "--card", "2", path});
            ASSERT_EQ(loaded.code, 0) << loaded;
            EXPECT_EQ(loaded.out.find("not applied"), std::string::npos) << loaded;

            // The expected record starts from the target's own bytes and takes over only the owned
            // fields, so a stray change to any other byte shows up. The write mark is set to 0
            // because that is what the record handed to the card has to carry.
            MixerState expected = other;
            copyOwned(source, expected);
            expected.writeMark = 0;
            MixerState unchanged = other;
            unchanged.writeMark = 0;
            const std::vector<MixerState> written = writes(to);
            // On a card with few controls both seeds can draw the same values, for instance the
            // same sync source. Then nothing differs, and the tool must send no write at all. The
            // mark is cleared in both copies so that it cannot count as a difference.
            if (std::memcmp(&expected, &unchanged, sizeof expected) == 0) {
                EXPECT_EQ(written.size(), 0u) << loaded;
                continue;
            }
            // The whole snapshot has to arrive as a single write, not one for each changed
            // setting; the ASSERT also guards the index on the next line.
            ASSERT_EQ(written.size(), 1u) << loaded;
            EXPECT_RECORD(written[0], expected);
            EXPECT_EQ(writes(from).size(), 0u);

            // Loaded again, it finds nothing left to change.
            const CtlResult again = ctl({"load", "--card", "2", path});
            // The comparison covers the entire output, so neither a change line nor a \"not
            // applied\" line may come with it. The count of writes stays at 1, the one from the
            // first load.
            EXPECT_EQ(again.out, "nothing to change\n") << again;
            EXPECT_EQ(writes(to).size(), 1u);
        }
    }
}

TEST_F(CtlSnapshotTest, TheFileIsTheDocumentedFormat) {
    plug(CardPreset::Typical);
    const std::string path = file("typical.json");
    ASSERT_EQ(ctl({"save", path}).code, 0);
    // The whole text is compared, so the order of keys, the indentation and the final line break
    // are part of the format. Groups appear as Monitor, Input, Output, and each channel lists one
    // level per fader: four in the monitor mixes, two elsewhere. A change to the writer that moves
    // a single space fails here.
    EXPECT_EQ(contents(path), R"({
  "format": "Velmar mixer snapshot",
  "version": 1,
  "syncSource": "Internal",
  "inputMonitor": "on",
  "groups": {
    "Monitor": [
      {
        "channel": "Mix to Out 1/2",
        "mute": "off",
        "gang": "off",
        "levels": [
          -60,
          -60,
          0,
          0
        ]
      },
      {
        "channel": "Mix to Out 3/4",
        "mute": "off",
        "gang": "off",
        "levels": [
          0,
          0,
          -120,
          -120
        ]
      }
    ],
    "Input": [
      {
        "channel": "In 1/2",
        "mute": "off",
        "gang": "on",
        "levels": [
          100,
          100
        ]
      },
      {
        "channel": "In 3/4",
        "mute": "on",
        "gang": "on",
        "levels": [
          100,
          100
        ]
      }
    ],
    "Output": [
      {
        "channel": "Out 1/2",
        "mute": "off",
        "gang": "on",
        "levels": [
          0,
          0
        ]
      },
      {
        "channel": "Out 3/4",
        "mute": "off",
        "gang": "on",
        "levels": [
          0,
          0
        ]
      }
    ]
  }
}
)");
}

// Names are the record's bytes; those above 127 travel as the characters of the same
// number and come back as the same bytes.
TEST_F(CtlSnapshotTest, NamesWithAnyBytesSurviveTheFile) {
    MixerState state{};
    // The names cover a control character, 0x7f, the first byte above 127 and the last possible
    // one, 0xff.
    state.output = paneltest::group(
        1, {paneltest::channel("Ausg\xe4nge 1/2", 2), paneltest::channel("\x01\x7f\x80\xff", 1)});
    paneltest::setSync(state, {"Wordclock \xbb", "Int"});
    // Mask 1 selects the first source, the one with a byte above 127 in its name, so the sync
    // source has to survive the file as well. Both cards select it, so a failed match would show
    // only as a \"not applied\" line.
    state.sync.selectedMask = 1;
    // The copy is taken before the two edits below, which makes the second fader's level and the
    // second channel's Mute the only differences the load can write.
    const MixerState other = state;
    state.output.channels[0].faders[1].value = -5;
    state.output.channels[1].muteOn = 1;
    plug(state);
    const DWORD to = plug(other);

    const std::string path = file("names.json");
    ASSERT_EQ(ctl({"save", path}).code, 0);
    // Byte 0xe4 becomes character U+00E4, which UTF-8 stores as the two bytes c3 a4.
    EXPECT_NE(contents(path).find("\"Ausg\xc3\xa4nge 1/2\""), std::string::npos) << contents(path);
    const CtlResult loaded = ctl({"load", "--card", "2", path});
    EXPECT_EQ(loaded.code, 0) << loaded;
    EXPECT_EQ(loaded.out.find("not applied"), std::string::npos) << loaded;
    ASSERT_EQ(writes(to).size(), 1u);
    EXPECT_EQ(writes(to)[0].output.channels[0].faders[1].value, -5);
    EXPECT_EQ(writes(to)[0].output.channels[1].muteOn, 1);
}

TEST_F(CtlSnapshotTest, LoadAppliesWhatMatchesAcrossACardWithOtherChannels) {
    plug(CardPreset::Typical);
    const std::string path = file("typical.json");
    // Out 1/2 has Gang on, so setting fader 1 moves fader 2 too and the snapshot holds -200 for
    // both.
    ASSERT_EQ(ctl({"set", "Output", "Out 1/2", "fader", "1", "-200", "Output", "Out 3/4", "mute",
                   "on", "sync", "Word Clock"})
                  .code,
              0);
    ASSERT_EQ(ctl({"save", path}).code, 0);

    // The same outputs in the other order, a renamed input, no monitor mixes, a sync source
    // list without Word Clock and a card with no input monitor.
    host::reset();
    MixerState other{};
    // Out 1/2 now sits at index 1 and has four faders. Matching by position would hit the wrong
    // channel; matching by name sets its first two faders from the two saved levels and leaves the
    // other two.
    other.output =
        paneltest::group(1, {paneltest::channel("Out 3/4", 2), paneltest::channel("Out 1/2", 4)});
    // The single fader of In 1/2 already holds the first saved level, 100, so no change is printed
    // for it, only the surplus level and the Gang it cannot have.
    other.input = paneltest::group(1, {paneltest::channel("In 1/2", 1, {0, 100, 127}),
                                       paneltest::channel("Line 3/4", 2, {0, 100, 127})});
    paneltest::setSync(other, {"Internal", "S/PDIF"});
    const MixerState held = paneltest::fingerprinted(other);
    const DWORD devnode = plug(held);

    const CtlResult loaded = ctl({"load", path});
    EXPECT_EQ(loaded.code, 0) << loaded;
    // Changes come first, in the card's own channel order, which puts Out 3/4 ahead of Out 1/2.
    // The settings that found no place follow in the file's order: sync source, input monitor,
    // then Monitor, Input and Output. Such leftovers do not make the load fail, so the exit code
    // stays 0.
    EXPECT_EQ(loaded.out, R"(Output "Out 3/4" Mute: off -> on
Output "Out 1/2" fader 1: 0 -> -200
Output "Out 1/2" fader 2: 0 -> -200
not applied: Sync source "Word Clock": not one of this card's (Internal, S/PDIF)
not applied: Input monitor: this card has no input-monitor switch
not applied: Monitor "Mix to Out 1/2": no such channel on this card
not applied: Monitor "Mix to Out 3/4": no such channel on this card
not applied: Input "In 1/2" Gang: the channel has only one fader
not applied: Input "In 1/2": the snapshot has 2 levels for the channel's 1 fader
not applied: Input "In 3/4": no such channel on this card
not applied: Output "Out 1/2": the snapshot has 2 levels for the channel's 4 faders
)");
    MixerState expected = held;
    expected.output.channels[0].muteOn = 1;
    expected.output.channels[1].faders[0].value = -200;
    expected.output.channels[1].faders[1].value = -200;
    expected.writeMark = 0;
    ASSERT_EQ(writes(devnode).size(), 1u);
    EXPECT_RECORD(writes(devnode)[0], expected);
}

TEST_F(CtlSnapshotTest, LevelsOutsideTheCardsRangesAreNotApplied) {
    plug(CardPreset::Typical);
    const std::string path = file("typical.json");
    // Gang carries fader 2 along, so the snapshot holds -1440 for both faders.
    ASSERT_EQ(ctl({"set", "Output", "Out 1/2", "fader", "1", "-1440"}).code, 0);
    ASSERT_EQ(ctl({"save", path}).code, 0);

    host::reset();
    MixerState narrower = presetState(CardPreset::Typical);
    // Only the first fader gets the narrower range. Its level is refused rather than moved to the
    // nearest limit of -600, while the second fader still takes -1440 even though the channel is
    // ganged.
    narrower.output.channels[0].faders[0].min = -600;
    const DWORD devnode = plug(narrower);
    const CtlResult loaded = ctl({"load", path});
    EXPECT_EQ(loaded.code, 0) << loaded;
    EXPECT_EQ(loaded.out, "Output \"Out 1/2\" fader 2: 0 -> -1440\nnot applied: Output \"Out 1/2\" "
                          "fader 1: level -1440 is outside its range, from -600 to 60\n");
    ASSERT_EQ(writes(devnode).size(), 1u);
    EXPECT_EQ(writes(devnode)[0].output.channels[0].faders[0].value, 0);
}

TEST_F(CtlSnapshotTest, ADryRunPrintsTheChangesAndWritesNothing) {
    const DWORD devnode = plug(CardPreset::Typical);
    const std::string path = file("dry.json");
    // A snapshot may leave settings out. This one names no levels, Gang or input monitor, and the
    // output below shows no line for them.
    write(path, R"({"format": "Velmar mixer snapshot", "version": 1, "syncSource": "S/PDIF",
                    "groups": {"Output": [{"channel": "Out 1/2", "mute": "on"}]}})");
    const CtlResult result = ctl({"load", "--dry-run", path});
    EXPECT_EQ(result.code, 0) << result;
    EXPECT_EQ(result.out, "Sync source: Internal -> S/PDIF\nOutput \"Out 1/2\" Mute: off -> on\n"
                          "dry run: nothing was written to the card\n");
    EXPECT_EQ(writes(devnode).size(), 0u);
    // The dry run still needs one read, since the old values it prints come from the card.
    EXPECT_EQ(reads(devnode), 1);
}

// Edited by hand on Windows, a file may start with a byte-order mark and end its lines with
// CR LF.
TEST_F(CtlSnapshotTest, AFileSavedByAWindowsEditorLoads) {
    const DWORD devnode = plug(CardPreset::Typical);
    const std::string path = file("edited.json");
    write(path, "\xef\xbb\xbf{\r\n  \"format\": \"Velmar mixer snapshot\",\r\n  \"version\": 1,\r\n"
                "  \"syncSource\": \"Word Clock\"\r\n}\r\n");
    const CtlResult result = ctl({"load", path});
    EXPECT_EQ(result.code, 0) << result;
    EXPECT_EQ(result.out, "Sync source: Internal -> Word Clock\n");
    ASSERT_EQ(writes(devnode).size(), 1u);
    // Word Clock is third in the card's list, so its bit is 1 shifted left by 2, which is 4.
    EXPECT_EQ(writes(devnode)[0].sync.selectedMask, 4);
}

// A depth of 2 gives [[]]. The brackets balance, so the text is well-formed JSON and only its
// depth can be the reason to refuse it.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Wraps the given fields in a valid header, 48 characters long before the closing brace. Error
// columns in the table depend on it: the truncated case has 48 + 2 + 49 + 1 = 100 characters, so
// the end of input is reported at column 101, and the added brace is swallowed by the unclosed
// string as \"lev}\".
std::string snapshotWith(const std::string& fields) {
    return R"({"format": "Velmar mixer snapshot", "version": 1)" +
           (fields.empty() ? "" : ", " + fields) + "}";
}

TEST_F(CtlSnapshotTest, DamagedAndHostileFilesAreRefusedBeforeTheCardIsRead) {
    // Each row breaks one rule, so its message shows which check caught it. Three rows differ only
    // in the size of a number: 99999 is a whole number beyond 16 bits, the 23-digit level no
    // longer fits an integer and is read as a floating-point number, and 1e400 overflows even
    // that. The last row adds spaces, legal after a JSON value, to a complete snapshot, so only
    // its size can be at fault.
    const struct {
        const char* what;
        std::string text;
        std::string message; // after "FILE: "
    } cases[] = {
        {"empty", "",
         "not a snapshot: parse error at line 1, column 1: syntax error while "
         "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"truncated", snapshotWith(R"("groups": {"Output": [{"channel": "Out 1/2", "lev)"),
         "not a snapshot: parse error at line 1, column 101: syntax error while parsing object "
         "key - invalid string: missing closing quote; last read: '\"lev}'; expected string "
         "literal"},
        {"not JSON", "mute=on\n",
         "not a snapshot: parse error at line 1, column 1: syntax error "
         "while parsing value - invalid literal; last read: 'm'"},
        // What the message quotes of the file stays on its line.
        {"a line break inside a key", "{\"form\nat\": 1}",
         "not a snapshot: parse error at line 2, column 0: syntax error while parsing object key "
         "- invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n; "
         "last read: '\"form<U+000A>'; expected string literal"},
        {"a line break in a group's name", snapshotWith(R"("groups": {"Mo\nitor": []})"),
         "not a snapshot: unknown group \"Mo\\x0aitor\"; the groups are Monitor, Input and "
         "Output"},
        {"a very long key", snapshotWith("\"" + std::string(5000, 'k') + "\": 1"),
         "not a snapshot: unknown key \"" + std::string(40, 'k') + "\"..."},
        {"a list", "[1, 2]", "not a snapshot: the file holds array, not an object"},
        {"another format", R"({"format": "Other mixer", "version": 1})",
         "not a snapshot: it does not say \"format\": \"Velmar mixer snapshot\""},
        {"no version", R"({"format": "Velmar mixer snapshot"})",
         "not a snapshot: it gives no version as a whole number"},
        {"a version as text", R"({"format": "Velmar mixer snapshot", "version": "1"})",
         "not a snapshot: it gives no version as a whole number"},
        {"another version", R"({"format": "Velmar mixer snapshot", "version": 2})",
         "the snapshot is of version 2, and this program reads version 1 only"},
        {"deep nesting", snapshotWith(R"("groups": )" + nested(100000)),
         "not a snapshot: nested deeper than any snapshot (more than 8 levels)"},
        {"a repeated key", snapshotWith(R"("syncSource": "Internal", "syncSource": "S/PDIF")"),
         "not a snapshot: the key \"syncSource\" is given twice in one object"},
        {"an unknown key", snapshotWith(R"("volume": 11)"),
         "not a snapshot: unknown key \"volume\""},
        {"an unknown group", snapshotWith(R"("groups": {"Aux": []})"),
         "not a snapshot: unknown group \"Aux\"; the groups are Monitor, Input and Output"},
        {"a huge level",
         snapshotWith(R"("groups": {"Output": [{"channel": "A", "levels": [99999]}]})"),
         "not a snapshot: groups.Output[0].levels[0] is 99999, beyond any level (-32768 to 32767)"},
        {"a level beyond 64 bits",
         snapshotWith(
             R"("groups": {"Output": [{"channel": "A", "levels": [-99999999999999999999999]}]})"),
         "not a snapshot: groups.Output[0].levels[0] is number, not a level (a whole number)"},
        {"a level beyond any float",
         snapshotWith(R"("groups": {"Output": [{"channel": "A", "levels": [1e400]}]})"),
         "not a snapshot: number overflow parsing '1e400'"},
        {"a fraction", snapshotWith(R"("groups": {"Output": [{"channel": "A", "levels": [0.5]}]})"),
         "not a snapshot: groups.Output[0].levels[0] is number, not a level (a whole number)"},
        {"a mute as a number",
         snapshotWith(R"("groups": {"Input": [{"channel": "A", "mute": 1}]})"),
         "not a snapshot: groups.Input[0].mute is 1, not \"on\" or \"off\""},
        {"a name as a number", snapshotWith(R"("groups": {"Input": [{"channel": 7}]})"),
         "not a snapshot: groups.Input[0].channel is a whole number, not a name"},
        {"a channel without a name", snapshotWith(R"("groups": {"Input": [{"mute": "on"}]})"),
         "not a snapshot: groups.Input[0] has no \"channel\" name"},
        {"nine channels",
         snapshotWith(R"("groups": {"Input": [{"channel": "A"}, {"channel": "A"}, {"channel": "A"},
             {"channel": "A"}, {"channel": "A"}, {"channel": "A"}, {"channel": "A"},
             {"channel": "A"}, {"channel": "A"}]})"),
         "not a snapshot: groups.Input lists 9 channels; a card has at most 8 in a group"},
        {"nine levels",
         snapshotWith(R"("groups": {"Input": [{"channel": "A", "levels": [0,0,0,0,0,0,0,0,0]}]})"),
         "not a snapshot: groups.Input[0].levels lists 9 levels; a channel has at most 8 faders"},
        {"a choice the selector does not have", snapshotWith(R"("inputMonitor": "loud")"),
         "not a snapshot: inputMonitor is \"loud\", not \"on\", \"off\" or \"ASIO controlled\""},
        {"the ASIO switch without ASIO",
         snapshotWith(R"("inputMonitor": "on", "inputMonitorSwitch": "off")"),
         "not a snapshot: inputMonitorSwitch belongs only with \"inputMonitor\": \"ASIO "
         "controlled\""},
        {"larger than any snapshot",
         snapshotWith("") + std::string(SnapshotReader::kLargestFile, ' '),
         "not a snapshot: the file is larger than any snapshot (more than 1048576 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh card for each row keeps its request list free of anything an earlier row might
        // have caused.
        host::reset();
        const DWORD devnode = plug(CardPreset::Typical);
        const std::string path = file("hostile.json");
        // Every row uses the same path; writing truncates the file, so a short text leaves no tail
        // of a longer one behind it.
        write(path, c.text);
        const CtlResult result = ctl({"load", path});
        EXPECT_EQ(result.code, 6) << result;
        EXPECT_EQ(result.err, "VelmarCtl: " + path + ": " + c.message + "\n");
        EXPECT_EQ(result.out, "");
        // Not even a read request may arrive, which means the file has to be checked in full
        // before the tool turns to the card.
        EXPECT_TRUE(card(devnode).requests().empty()) << "the card was asked";
    }
}

TEST_F(CtlSnapshotTest, FilesThatCannotBeReadOrWrittenEndWithTheFileCode) {
    const DWORD devnode = plug(CardPreset::Typical);
    const std::string missing = file("missing.json");
    CtlResult result = ctl({"load", missing});
    EXPECT_EQ(result.code, 6);
    EXPECT_EQ(result.err, "VelmarCtl: " + missing + ": cannot be read\n");

    // The tool is expected to report the missing folder as an error, not to create it.
    const std::string nowhere = file("no-such-folder/s.json");
    result = ctl({"save", nowhere});
    EXPECT_EQ(result.code, 6);
    EXPECT_EQ(result.err, "VelmarCtl: " + nowhere + ": cannot be written\n");
    EXPECT_EQ(writes(devnode).size(), 0u);
}

// Names no card can report (characters above 255) are no error: they match nothing.
TEST_F(CtlSnapshotTest, NamesNoCardCanHoldMatchNothing) {
    const DWORD devnode = plug(CardPreset::Typical);
    const std::string path = file("wide.json");
    write(
        path,
        snapshotWith(
            R"("syncSource": "\u20ac", "groups": {"Output": [{"channel": "Out \u2461", "mute": "on"}]})"));
    const CtlResult result = ctl({"load", path});
    EXPECT_EQ(result.code, 0) << result;
    // With every entry unmatched, the misses are listed first and \"nothing to change\" closes the
    // output.
    EXPECT_EQ(
        result.out,
        "not applied: Sync source \"\xe2\x82\xac\": not one of this card's (Internal, S/PDIF, "
        "Word Clock)\nnot applied: Output \"Out \xe2\x91\xa1\": no such channel on this "
        "card\nnothing to change\n");
    EXPECT_EQ(writes(devnode).size(), 0u);
}

} // namespace
