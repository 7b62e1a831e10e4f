// velmar-session: plays a session script with the real program on the simulated desktop
// and a virtual card, prints every step and what the card received, and writes a picture
// of the screen after each step with a page that shows them in order.
//   velmar-session SCRIPT FOLDER
// Ends with the program's exit code; 2 when the script cannot be read or asks for
// something the panel cannot do.
#include "tools/session/SessionRunner.h"
#include "tools/session/SessionScript.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velmar-session SCRIPT FOLDER\n"
                     "  plays the session SCRIPT and writes its pictures and page into FOLDER\n";
        return kSessionFailed;
    }
    const std::string scriptName = argv[1];
    std::ifstream file(scriptName);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) {
        std::cerr << "velmar-session: cannot read the script " << scriptName << '\n';
        return kSessionFailed;
    }
    const ScriptReading reading = readSessionScript(text.str());
    if (!reading.ok) {
        std::cerr << "velmar-session: " << scriptName << ", " << reading.error.describe() << '\n';
        return kSessionFailed;
    }
    SessionSettings settings;
    settings.scriptName = scriptName;
    settings.pictureFolder = argv[2];
    const SessionOutcome outcome = playSession(reading.script, settings, std::cout);
    std::cout << "Exit code " << outcome.exitCode << '\n';
    return outcome.exitCode;
}
