/*
 * Reads a session script line by line into a list of checked commands. Each line is split into
 * words, its first word is looked up in kCommands for the number of arguments and the place
 * allowed, and readArguments() then checks and stores the arguments. Progress carries what earlier
 * lines did, so that mistakes of order are found before anything is played. The first problem ends
 * the reading with its line number and leaves no commands.
 */
#include "tools/session/SessionScript.h"

#include "card/VirtualCard.h"
#include "platform/win32.h"
#include "tools/session/SessionWords.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <strings.h>

namespace {

bool same(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// One row per command. The limits count arguments without the command word, and usage completes
// the sentence "... takes ..." in the error message.
struct CommandShape {
    const char* word;
    SessionAction action;
    int fewest;
    int most;
    // True when the command is refused before "start". Plug and unplug have it false and may stand
    // on either side.
    bool needsProgram;
    const char* usage;
};

const CommandShape kCommands[] = {
    {"plug", SessionAction::Plug, 0, 1, false,
     "a card to plug in, or nothing to plug back the card unplugged last, as in: plug typical"},
    {"unplug", SessionAction::Unplug, 0, 0, false, "nothing"},
    {"start", SessionAction::Start, 0, 0, false, "nothing"},
    {"drag", SessionAction::Drag, 4, 4, true,
     "a group, a channel, a fader number and a level, as in: drag Output \"Out 1/2\" 1 -300"},
    {"mute", SessionAction::Mute, 2, 2, true,
     "a group and a channel, as in: mute Input \"In 1/2\""},
    {"gang", SessionAction::Gang, 2, 2, true,
     "a group and a channel, as in: gang Output \"Out 3/4\""},
    {"show", SessionAction::Show, 2, 2, true,
     "a group and a channel, as in: show Monitor \"Mix to Out 3/4\""},
    {"sync", SessionAction::Sync, 1, 1, true, "a sync source, as in: sync S/PDIF"},
    {"input-monitor", SessionAction::InputMonitor, 1, 1, true,
     "a choice of the input-monitor selector, as in: input-monitor off"},
    {"tray", SessionAction::Tray, 1, 2, true,
     "an optional button (left or right) and Open, Exit or none, as in: tray Exit"},
    {"close", SessionAction::Close, 0, 0, true, "nothing"},
    {"key", SessionAction::Key, 1, 1, true, "a key, as in: key Escape"},
};

struct KeyName {
    const char* name;
    int code;
};

const KeyName kKeys[] = {
    {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},      {"Space", VK_SPACE},
    {"Left", VK_LEFT},    {"Right", VK_RIGHT},   {"Up", VK_UP},        {"Down", VK_DOWN},
    {"Home", VK_HOME},    {"End", VK_END},       {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT},
};

// The spelling stored in a command whatever case the script uses; the runner compares it exactly.
const char* const kGroups[] = {"Output", "Input", "Monitor"};

std::string commandList() {
    return itemList(kCommands, [](const CommandShape& c) { return c.word; });
}

std::string presetList() {
    return itemList(kAllCardPresets, [](CardPreset p) { return cardPresetName(p); });
}

std::string keyList() {
    return itemList(kKeys, [](const KeyName& k) { return k.name; });
}

// Accepts a word only when all of it is a decimal number in the range: "-300" passes, "1x" fails
// because reading stops at the "x". The value is left untouched on failure.
bool wholeNumber(const std::string& word, long lowest, long highest, int& value) {
    if (word.empty())
        return false;
    // strtol reports overflow only through errno and does not reset it, so it is cleared first.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lowest || v > highest)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The command as a reader would write it again: words with spaces (or none) in quotes.
std::string rejoin(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty())
            text += ' ';
        // An empty word needs quotes too, or it would vanish from the text.
        text += w.empty() || w.find_first_of(" \t") != std::string::npos ? inQuotes(w) : w;
    }
    return text;
}

// What the script has done so far, for the checks that depend on order.
struct Progress {
    // For both line numbers, 0 means that it has not happened yet; script lines count from 1.
    int startLine = 0;
    int endLine = 0;
    // Cards plugged in at this point of the script; together with unplugged it lets the reader
    // refuse an unplug or a bare plug that would find no card.
    int plugged = 0;
    int unplugged = 0; // cards out that "plug" alone can put back
};

// Reads the arguments of one command; the empty string when they are good.
std::string readArguments(const std::vector<std::string>& words, SessionCommand& c,
                          Progress& progress) {
    // words[0] is the command itself. The caller has checked the count against the command's
    // limits, so the indexes used below exist.
    const size_t count = words.size() - 1;
    switch (c.action) {
    case SessionAction::Plug:
        if (count == 1) {
            std::optional<CardPreset> preset = cardPresetNamed(words[1]);
            if (!preset)
                return "there is no card " + inQuotes(words[1]) +
                       "; the cards are: " + presetList();
            // Stores the preset's own name, which the runner looks up again.
            c.name = cardPresetName(*preset);
        } else if (progress.unplugged == 0) {
            return "no card was unplugged that could be plugged back; name a card, as in: plug "
                   "typical";
        } else {
            --progress.unplugged;
        }
        ++progress.plugged;
        return "";
    case SessionAction::Unplug:
        if (progress.plugged == 0)
            return "no card is plugged in";
        --progress.plugged;
        ++progress.unplugged;
        return "";
    case SessionAction::Start:
        if (progress.startLine)
            return "the program was started already, at line " + std::to_string(progress.startLine);
        progress.startLine = c.line;
        return "";
    case SessionAction::Drag:
    case SessionAction::Mute:
    case SessionAction::Gang:
    case SessionAction::Show: {
        for (const char* g : kGroups)
            if (same(words[1], g))
                c.group = g;
        if (c.group.empty())
            return "there is no group " + inQuotes(words[1]) +
                   "; the groups are: Output, Input, "
                   "Monitor";
        // Channel names depend on the card, so they are checked only when the step is played.
        c.name = words[2];
        if (c.action != SessionAction::Drag)
            return "";
        // Only the general limit; whether this channel has that many faders is checked by the
        // runner.
        if (!wholeNumber(words[3], 1, 8, c.fader))
            return "the fader is a number from 1 to 8, not " + inQuotes(words[3]);
        if (!wholeNumber(words[4], -32768, 32767, c.value))
            return "the level is a whole number from -32768 to 32767, not " + inQuotes(words[4]);
        return "";
    }
    case SessionAction::Sync:
    case SessionAction::InputMonitor:
        c.name = words[1];
        return "";
    case SessionAction::Tray: {
        if (count == 2) {
            if (same(words[1], "left"))
                c.leftButton = true;
            else if (!same(words[1], "right"))
                return "the button is left or right, not " + inQuotes(words[1]);
        }
        // The item is the last word: words[2] in "tray left Open", words[1] in "tray Exit".
        const std::string& item = words[count];
        if (same(item, "Open"))
            c.name = "Open";
        else if (same(item, "Exit"))
            c.name = "Exit";
        else if (!same(item, "none"))
            return "the tray menu has Open and Exit (or none, to close it unused), not " +
                   inQuotes(item);
        // Remembered so that any later command is refused.
        if (c.name == "Exit")
            progress.endLine = c.line;
        return "";
    }
    case SessionAction::Close:
        return "";
    case SessionAction::Key:
        for (const KeyName& k : kKeys)
            if (same(words[1], k.name)) {
                c.name = k.name;
                c.value = k.code;
                return "";
            }
        return "there is no key " + inQuotes(words[1]) + "; the keys are: " + keyList();
    }
    return "";
}

} // namespace

std::string ScriptError::describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

// Splits at spaces, tabs and carriage returns, the last so that files with Windows line ends work.
// Outside quotes "#" starts a comment, even right after a word. For example, drag "Out 1/2" 1#x
// gives three words: drag, Out 1/2 and 1. On failure error is set and words may hold the part read
// so far.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    const size_t n = line.size();
    auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (i < n) {
        if (space(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "a quote is opened and never closed";
                return false;
            }
            // Takes the text between the quotes as it is, so "" gives an empty word, and a "#" or
            // spaces inside belong to it.
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < n && !space(line[i]) && line[i] != '#') {
                error = "a closing quote must end its word";
                return false;
            }
        } else {
            while (i < n && !space(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote must begin its word";
                    return false;
                }
                word += line[i++];
            }
        }
        words.push_back(word);
    }
    return true;
}

// Checks run from the general to the particular: command word, place in the script, number of
// arguments, then the arguments themselves. Blank and comment lines are skipped but still counted,
// so line numbers match the file.
ScriptReading readSessionScript(const std::string& text) {
    ScriptReading reading;
    auto fail = [&reading](int line, const std::string& message) {
        reading.ok = false;
        // A failed reading hands out no commands, so half a script cannot be played.
        reading.script.commands.clear();
        reading.error = {line, message};
        return reading;
    };

    std::istringstream in(text);
    std::string line;
    Progress progress;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> words;
        std::string problem;
        if (!splitScriptLine(line, words, problem))
            return fail(number, problem);
        if (words.empty())
            continue;

        const CommandShape* shape = nullptr;
        // Command words must match exactly, in lower case; the fixed words among the arguments
        // ignore case.
        for (const CommandShape& c : kCommands)
            if (words[0] == c.word)
                shape = &c;
        if (!shape)
            return fail(number, "there is no command " + inQuotes(words[0]) +
                                    "; the commands are: " + commandList());
        if (progress.endLine)
            return fail(number, "the program ends at line " + std::to_string(progress.endLine) +
                                    " (tray Exit); nothing can come after it");
        if (shape->needsProgram && !progress.startLine)
            return fail(number, inQuotes(shape->word) +
                                    " acts on the running program; put it after \"start\"");
        const int arguments = static_cast<int>(words.size()) - 1;
        if (arguments < shape->fewest || arguments > shape->most)
            return fail(number, inQuotes(shape->word) + " takes " + shape->usage);

        SessionCommand command;
        command.action = shape->action;
        command.line = number;
        command.text = rejoin(words);
        const std::string problemWithArguments = readArguments(words, command, progress);
        if (!problemWithArguments.empty())
            return fail(number, problemWithArguments);
        reading.script.commands.push_back(command);
    }
    // Can only be known after the last line, so it is reported without a line number.
    if (!progress.startLine)
        return fail(0, "the script never starts the program: it needs a line \"start\"");
    reading.ok = true;
    return reading;
}
