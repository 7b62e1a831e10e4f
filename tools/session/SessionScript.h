// A session script: what a person does with the control panel on the simulated desktop,
// one command a line, as velmar-session plays it. Reading a script checks everything that
// can be checked without the program (command names, argument counts, numbers, card and
// key names, the order of start, plugging and the end); what depends on the panel the
// card builds (channel and source names) is checked while the session runs.
#pragma once

#include <string>
#include <vector>

enum class SessionAction {
    Plug,         // plug [preset]: a new card of the preset, or back the card unplugged last
    Unplug,       // unplug: the card plugged last that is still in
    Start,        // start: the program, through its entry point
    Drag,         // drag <group> <channel> <fader> <value>
    Mute,         // mute <group> <channel>: a click on the channel's Mute button
    Gang,         // gang <group> <channel>: a click on the channel's Gang button
    Show,         // show <group> <channel>: the channel chosen in a group's selector
    Sync,         // sync <source>
    InputMonitor, // input-monitor <choice>
    Tray,         // tray [left|right] <Open|Exit|none>
    Close,        // close: a click on the panel's Close button
    Key,          // key <name>
};

struct SessionCommand {
    SessionAction action = SessionAction::Start;
    int line = 0;      // where it stands in the script, from 1
    std::string text;  // the command as written, without its comment
    std::string group; // "Output", "Input" or "Monitor"
    std::string name;  // channel, source, choice, menu item ("" for none), preset or key
    int fader = 0;     // from 1
    int value = 0;     // Drag: the level aimed at; Key: the virtual-key code
    bool leftButton = false;
};

struct SessionScript {
    std::vector<SessionCommand> commands;
};

struct ScriptError {
    int line = 0; // 0: the script as a whole
    std::string message;

    // "line 7: ..." or the message alone.
    std::string describe() const;
};

struct ScriptReading {
    bool ok = false;
    SessionScript script;
    ScriptError error; // the first problem, when not ok
};

ScriptReading readSessionScript(const std::string& text);

// Splits one line into words: spaces separate them, double quotes keep spaces inside one,
// '#' outside quotes starts a comment. False (with the problem in error) for a quote left
// open or one in the middle of a word.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error);
