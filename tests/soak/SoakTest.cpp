// The program under long random use. The session's seed is printed; giving it back with
// the same number of actions repeats the session exactly:
//   VELMAR_SOAK_SEED=0x... VELMAR_SOAK_ACTIONS=100000 ctest --preset asan -L soak
#include "SoakSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <sstream>

namespace {

// Short enough for every test run, long enough to open and close the panel many times and
// to meet every fault.
constexpr long kShortSession = 5000;

std::string report(const soak::Settings& settings, const soak::Outcome& outcome) {
    std::ostringstream out;
    out << "repeat with " << settings.repeatCommand() << "\n";
    for (const std::string& f : outcome.failures)
        out << "  " << f << "\n";
    out << "the last actions:\n";
    for (const std::string& a : outcome.lastActions)
        out << "  " << a << "\n";
    return out.str();
}

TEST(Soak, TheProgramLosesAndLeaksNothingUnderRandomUse) {
    const soak::Settings settings = soak::Settings::fromEnvironment(kShortSession);
    ASSERT_TRUE(settings.error.empty()) << settings.error;
    std::printf("soak: seed 0x%016" PRIx64 ", %ld actions (%s)\n", settings.seed, settings.actions,
                settings.repeatCommand().c_str());
    std::fflush(stdout);

    const auto started = std::chrono::steady_clock::now();
    const soak::Outcome outcome = soak::Session(settings).run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %ld actions in %.1f s: %d program runs, %d panels opened, %d closed, "
                "%ld reads, %ld writes, %d cards plugged, %d pulled out, %d fault switches\n",
                outcome.actions, seconds, outcome.programRuns, outcome.panelsOpened,
                outcome.panelCloses, outcome.reads, outcome.writes, outcome.plugs, outcome.unplugs,
                outcome.faultSwitches);

    EXPECT_TRUE(outcome.failures.empty()) << report(settings, outcome);
    EXPECT_EQ(outcome.actions, settings.actions) << report(settings, outcome);
    // A session that never reached the card or never closed the panel proves little.
    if (outcome.failures.empty() && settings.actions >= kShortSession) {
        EXPECT_GT(outcome.writes, 0);
        EXPECT_GT(outcome.panelCloses, 1);
        EXPECT_GT(outcome.unplugs, 0);
        EXPECT_GT(outcome.faultSwitches, 0);
    }
}

TEST(Soak, TheSameSeedRepeatsTheSession) {
    soak::Settings settings;
    settings.seed = 0x5EEDC0FFEE;
    settings.actions = 400;
    const soak::Outcome first = soak::Session(settings).run();
    const soak::Outcome again = soak::Session(settings).run();
    ASSERT_TRUE(first.failures.empty()) << report(settings, first);
    EXPECT_EQ(again.digest, first.digest);
    EXPECT_EQ(again.writes, first.writes);
    EXPECT_EQ(again.lastActions, first.lastActions);

    settings.seed += 1;
    EXPECT_NE(soak::Session(settings).run().digest, first.digest)
        << "another seed gave the same session";
}

} // namespace
