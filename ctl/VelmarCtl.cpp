#include "ctl/VelmarCtl.h"

#include "ctl/CardAccess.h"
#include "ctl/CardControls.h"
#include "ctl/ChangeWords.h"
#include "ctl/ControlListing.h"
#include "ctl/Snapshot.h"
#include "ctl/SnapshotReader.h"

#include <CLI/CLI.hpp>

#include <cstring>
#include <fstream>
#include <ostream>

namespace {

constexpr const char* kProgram = "VelmarCtl";

const char* const kFooter = R"(Examples:
  VelmarCtl list
  VelmarCtl show --json
  VelmarCtl set Output "Out 1/2" mute on
  VelmarCtl set Input "In 1/2" fader 2 -300 sync S/PDIF input-monitor off
  VelmarCtl save tracking.json
  VelmarCtl load --dry-run tracking.json

Exit codes: 0 done, 2 wrong command line, 3 no such card, 4 no such control,
choice or level, 5 the driver failed, 6 a file that cannot be read or written
or is not a snapshot. Nothing is written to the card when anything is wrong.)";

struct Request {
    int card = 1;
    bool json = false;
    bool dryRun = false;
    std::string file;
    std::vector<std::string> changes;
};

class Call {
public:
    Call(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    int finish(const CtlFailure& failure) {
        if (!failure)
            return 0;
        // Whatever a message quotes of the command line stays on its one line.
        err_ << kProgram << ": " << cardcontrols::printable(failure.message) << "\n";
        return static_cast<int>(failure.code);
    }

    CtlFailure list() {
        CardAccess cards;
        if (cards.cardCount() == 0)
            return CtlFailure::of(CtlExit::NoCard, "no Velmar card found");
        for (int card = 1; card <= cards.cardCount(); ++card)
            out_ << card << "  " << cards.path(card) << "\n";
        return CtlFailure::none();
    }

    CtlFailure show(const Request& request) {
        CardAccess cards;
        MixerState state{};
        if (CtlFailure failure = readCard(cards, request.card, state))
            return failure;
        const std::string path = cards.path(request.card);
        out_ << (request.json ? ControlListing::json(request.card, path, state)
                              : ControlListing::text(request.card, path, state));
        return CtlFailure::none();
    }

    CtlFailure set(const Request& request) {
        // The words are checked before the card is touched wherever the card has no say,
        // so a call without changes opens nothing.
        if (request.changes.empty())
            return CtlFailure::of(CtlExit::Usage, std::string("set needs at least one change, "
                                                              "as in: ") +
                                                      ChangeWords::example());
        CardAccess cards;
        MixerState before{};
        if (CtlFailure failure = readCard(cards, request.card, before))
            return failure;
        MixerState after = before;
        if (CtlFailure failure = ChangeWords::apply(request.changes, after))
            return failure;
        return writeChanges(cards, before, after, {}, false);
    }

    CtlFailure save(const Request& request) {
        CardAccess cards;
        MixerState state{};
        if (CtlFailure failure = readCard(cards, request.card, state))
            return failure;
        const std::string text = Snapshot::of(state).toJson();
        std::ofstream file(request.file, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file)
            return CtlFailure::of(CtlExit::BadFile, request.file + ": cannot be written");
        out_ << "saved the settings of card " << request.card << " to " << request.file << "\n";
        return CtlFailure::none();
    }

    CtlFailure load(const Request& request) {
        // The file first: a file that is no snapshot never gets as far as the card.
        std::string text;
        if (CtlFailure failure = readFile(request.file, text))
            return failure;
        Snapshot snapshot;
        if (CtlFailure failure = SnapshotReader::read(text, snapshot))
            return CtlFailure::of(failure.code, request.file + ": " + failure.message);
        CardAccess cards;
        MixerState before{};
        if (CtlFailure failure = readCard(cards, request.card, before))
            return failure;
        MixerState after = before;
        const std::vector<std::string> notApplied = snapshot.applyTo(after);
        return writeChanges(cards, before, after, notApplied, request.dryRun);
    }

private:
    CtlFailure readCard(CardAccess& cards, int card, MixerState& state) {
        if (CtlFailure failure = cards.choose(card))
            return failure;
        return cards.read(state);
    }

    static CtlFailure readFile(const std::string& path, std::string& text) {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return CtlFailure::of(CtlExit::BadFile, path + ": cannot be read");
        // One byte beyond the limit is enough to know the file is too large.
        std::string data(SnapshotReader::kLargestFile + 1, '\0');
        file.read(&data[0], static_cast<std::streamsize>(data.size()));
        if (file.bad())
            return CtlFailure::of(CtlExit::BadFile, path + ": cannot be read");
        data.resize(static_cast<size_t>(file.gcount()));
        text = std::move(data);
        return CtlFailure::none();
    }

    // One write for all the changes of the call, and none when nothing changes.
    CtlFailure writeChanges(CardAccess& cards, const MixerState& before, MixerState& after,
                            const std::vector<std::string>& notApplied, bool dryRun) {
        const std::vector<std::string> changes = cardcontrols::describeChanges(before, after);
        const bool changed = std::memcmp(&before, &after, sizeof before) != 0;
        if (changed && !dryRun)
            if (CtlFailure failure = cards.write(after))
                return failure;
        for (const std::string& line : changes)
            out_ << line << "\n";
        for (const std::string& line : notApplied)
            out_ << "not applied: " << line << "\n";
        if (!changed)
            out_ << "nothing to change\n";
        else if (dryRun)
            out_ << "dry run: nothing was written to the card\n";
        return CtlFailure::none();
    }

    std::ostream& out_;
    std::ostream& err_;
};

} // namespace

int VelmarCtl::run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Request request;
    CLI::App app("Reads and changes the mixer of Korrel Velmar cards, and saves and loads "
                 "snapshots of all their settings.",
                 kProgram);
    app.footer(kFooter);
    app.require_subcommand(1);

    const auto cardOption = [&request](CLI::App* command) {
        command->add_option("--card", request.card, "The card's number as list shows it (1)");
    };

    app.add_subcommand("list", "Lists the cards found, each with its number and device path.");

    CLI::App* show = app.add_subcommand(
        "show", "Shows every control of a card: groups, channels, Mute, Gang, the faders with "
                "their levels and ranges, the sync source and the input monitor.");
    cardOption(show);
    show->add_flag("--json", request.json, "As JSON, for programs");

    CLI::App* set = app.add_subcommand(
        "set", "Changes one or more controls; all changes of a call go to the card in one "
               "write, and none when any of them is wrong.");
    cardOption(set);
    set->add_option("changes", request.changes,
                    "Changes, one after the other: sync SOURCE | input-monitor on|off|\"ASIO "
                    "controlled\" | GROUP CHANNEL mute on|off | GROUP CHANNEL gang on|off | "
                    "GROUP CHANNEL fader N LEVEL. GROUP is Monitor, Input or Output; put -- "
                    "before a change whose words start with -.");
    set->footer("Example: VelmarCtl set Output \"Out 1/2\" mute on Input \"In 1/2\" fader 2 -300");

    CLI::App* save =
        app.add_subcommand("save", "Saves every setting of a card that can be changed to a "
                                   "snapshot file (JSON).");
    cardOption(save);
    save->add_option("file", request.file, "The snapshot file to write")->required();

    CLI::App* load = app.add_subcommand(
        "load", "Loads a snapshot: reads the card once, changes what matches, writes once, and "
                "lists what did not match.");
    cardOption(load);
    load->add_flag("--dry-run", request.dryRun, "Prints the changes and writes nothing");
    load->add_option("file", request.file, "The snapshot file to read")->required();

    // CLI11 would call a misspelt command a missing one.
    const auto known = [&app](const char* word) {
        for (const CLI::App* command : app.get_subcommands({}))
            if (command->get_name() == word)
                return true;
        return false;
    };
    if (argc > 1 && argv[1][0] != '-' && !known(argv[1]))
        return Call(out, err).finish(CtlFailure::of(
            CtlExit::Usage, std::string("no command \"") + argv[1] +
                                "\"; the commands are: list, show, set, save, load"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, out, err);
    } catch (const CLI::ParseError& error) {
        return Call(out, err).finish(CtlFailure::of(
            CtlExit::Usage, error.what() + std::string(" (") + kProgram + " --help shows how)"));
    }

    Call call(out, err);
    if (app.got_subcommand("list"))
        return call.finish(call.list());
    if (app.got_subcommand(show))
        return call.finish(call.show(request));
    if (app.got_subcommand(set))
        return call.finish(call.set(request));
    if (app.got_subcommand(save))
        return call.finish(call.save(request));
    return call.finish(call.load(request));
}
