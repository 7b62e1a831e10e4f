// How the command line is read: /tray and /exit, in any case, wherever they stand; every
// other word is ignored, so that old shortcuts keep opening the panel.
#include "app/PanelApplication.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Request = PanelApplication::StartRequest;

struct CommandLineCase {
    const char* commandLine;
    Request expected;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << '"' << (c.commandLine ? c.commandLine : "(null)") << '"';
}

class StartRequestFromCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(StartRequestFromCommandLine, IsReadFromItsWords) {
    EXPECT_EQ(PanelApplication::startRequest(GetParam().commandLine), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartRequestFromCommandLine,
    ::testing::Values(
        CommandLineCase{nullptr, Request::open}, CommandLineCase{"", Request::open},
        CommandLineCase{"   \t ", Request::open}, CommandLineCase{"/tray", Request::tray},
        CommandLineCase{"/TRAY", Request::tray}, CommandLineCase{"\t /Tray  ", Request::tray},
        // Quotes group a word and are not part of it.
        CommandLineCase{"\"/tray\"", Request::tray},
        CommandLineCase{"\"/tray extra\"", Request::open},
        CommandLineCase{"--verbose /tray \"C:\\My Files\"", Request::tray},
        // Near misses are unknown words like any other.
        CommandLineCase{"/trayx", Request::open}, CommandLineCase{"tray", Request::open},
        CommandLineCase{"-tray", Request::open}, CommandLineCase{"/tra", Request::open},
        CommandLineCase{"x/tray", Request::open}, CommandLineCase{"/exit", Request::exit},
        CommandLineCase{"/EXIT", Request::exit},
        // An uninstaller's request wins over a sign-in start, whatever the order.
        CommandLineCase{"/tray /exit", Request::exit},
        CommandLineCase{"/exit /tray", Request::exit},
        // An unclosed quote runs to the end of the line.
        CommandLineCase{"\"/tray", Request::tray},
        CommandLineCase{"\"unclosed /tray", Request::open}));

} // namespace
