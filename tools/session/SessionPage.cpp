// The page of a session: its steps in order, what happened in each, and the picture of the
// screen after it.
#include "tools/session/SessionRunner.h"

namespace {

// Replaces the four characters with a meaning in HTML and copies the rest, so "a<b" becomes
// "a&lt;b". The text is walked once, character by character, so the "&" of an inserted entity is
// not escaped again. Single quotes pass unchanged, which means that attribute values built with
// this must stand in double quotes.
std::string escaped(const std::string& s) {
    std::string e;
    for (char ch : s) {
        switch (ch) {
        case '&':
            e += "&amp;";
            break;
        case '<':
            e += "&lt;";
            break;
        case '>':
            e += "&gt;";
            break;
        case '"':
            e += "&quot;";
            break;
        default:
            e += ch;
        }
    }
    return e;
}

} // namespace

// Builds the page as one string, and every text taken from the script, the narration or the
// settings goes through escaped() on its way in.
std::string sessionPage(const SessionOutcome& outcome, const SessionSettings& settings) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Velmar Control Panel session</title>\n<style>\n"
                       "body { font-family: sans-serif; margin: 2em; max-width: 1100px; }\n"
                       "section { margin-bottom: 2.5em; }\n"
                       "h2 { font-size: 1.1em; font-family: monospace; }\n"
                       "ul { list-style: none; padding-left: 1em; font-family: monospace; }\n"
                       "li { white-space: pre-wrap; }\n"
                       ".failed { color: #a00000; }\n"
                       "img { max-width: 100%; border: 1px solid #888; }\n"
                       "</style>\n</head>\n<body>\n<h1>Velmar Control Panel session</h1>\n";
    html += "<p>Script: " + escaped(settings.scriptName) +
            ". Each picture shows the screen after its step; a menu opened during the step is "
            "drawn as it was shown, its chosen item highlighted.</p>\n";
    for (const SessionStep& step : outcome.steps) {
        html += "<section>\n<h2" + std::string(step.failed ? " class=\"failed\"" : "") + ">" +
                std::to_string(step.number) + ". " + escaped(step.command);
        if (step.line)
            html += " <small>(line " + std::to_string(step.line) + ")</small>";
        html += "</h2>\n<ul>\n";
        for (const std::string& line : step.happened)
            html += "<li>" + escaped(line) + "</li>\n";
        html += "</ul>\n";
        // An empty picture name means that the file could not be written, so no image element is
        // made for it. The name has no folder in it, so the page must lie beside the pictures.
        if (!step.picture.empty())
            html += "<img src=\"" + escaped(step.picture) + "\" alt=\"the screen after step " +
                    std::to_string(step.number) + "\">\n";
        html += "</section>\n";
    }
    // Without this flag the exit code would still be the initial 0 and say nothing about the
    // program.
    if (outcome.programRan)
        html += "<p>The program ended with exit code " + std::to_string(outcome.programExitCode) +
                ".</p>\n";
    if (outcome.exitCode == kSessionFailed)
        html += "<p class=\"failed\">The session did not go as the script says.</p>\n";
    html += "</body>\n</html>\n";
    return html;
}
