// Plays a session script against the real program on the simulated desktop. The commands
// before "start" act on the desktop at once; "start" calls the program's entry point, and
// every later command runs when the program next waits for input, so the program's own
// message loops carry the whole session. After each step the runner says what happened and
// what the card received, and takes a picture of the screen; at the end it writes a page
// that shows the steps in order.
#pragma once

#include "tools/session/SessionScript.h"

#include <ostream>
#include <string>
#include <vector>

struct SessionSettings {
    std::string scriptName;    // as the reader knows the script
    std::string pictureFolder; // created when missing; earlier pictures in it are replaced
};

// The end code of a session whose script asked for something the panel could not do, or
// whose program did not end when told to.
constexpr int kSessionFailed = 2;

struct SessionStep {
    int number = 0;
    int line = 0;        // 0 for a step the runner added
    std::string command; // as written in the script
    std::vector<std::string> happened;
    std::string picture; // file name inside the picture folder; empty when none was written
    bool failed = false;
};

struct SessionOutcome {
    int exitCode = 0; // the program's, or kSessionFailed
    int programExitCode = 0;
    bool programRan = false;
    std::vector<SessionStep> steps;
};

// Plays the script; the steps are printed to out as they finish.
SessionOutcome playSession(const SessionScript& script, const SessionSettings& settings,
                           std::ostream& out);

// The page showing the steps and their pictures, as HTML.
std::string sessionPage(const SessionOutcome& outcome, const SessionSettings& settings);
