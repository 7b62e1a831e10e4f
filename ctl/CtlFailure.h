// What went wrong in a call of the command-line tool, as a script sees it: an exit code
// for each kind of failure, and one line naming the problem for standard error. The codes
// are documented in the README; a script may rely on them, so they never change meaning.
#pragma once

#include <string>
#include <utility>

enum class CtlExit : int {
    Ok = 0,
    Usage = 2,        // the command line is not one the tool understands
    NoCard = 3,       // no card, or none with the number given
    NoControl = 4,    // a group, channel, fader, source, choice or level the card does not have
    DriverFailed = 5, // the card's driver refused to open, failed a request or answered nonsense
    BadFile = 6,      // a file that cannot be read or written, or that is not a snapshot
};

struct CtlFailure {
    CtlExit code = CtlExit::Ok;
    std::string message; // one line, without the program's name

    explicit operator bool() const { return code != CtlExit::Ok; }

    static CtlFailure none() { return {}; }
    static CtlFailure of(CtlExit code, std::string message) { return {code, std::move(message)}; }
};
