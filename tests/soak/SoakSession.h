// A long randomised session of the whole program on the simulated desktop: the real entry
// point runs with virtual cards (the largest one first), and whenever it waits for input a
// person does one thing at random: moves, presses and releases the mouse over the panel,
// types keys, clicks the tray icon and chooses in its menu, opens and closes the panel,
// plugs and pulls cards, turns their knobs, and switches card faults on and off. After
// every step the card's requests and the panel are checked, at every close of the panel
// and at every end of the program everything is counted, and the first failing step ends
// the session.
//
// Everything follows from the seed: the same seed and number of actions repeat a session
// exactly, down to every record the cards receive.
#pragma once

#include "card/VirtualCard.h"
#include "device/MixerState.h"
#include "platform/host/HostDesktop.h"
#include "tests/support/LeakGuard.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class MixerPanel;
class TRFader;

namespace soak {

struct Settings {
    uint64_t seed = 0;
    long actions = 0;
    // Why the environment could not be used; empty when it could.
    std::string error;

    // VELMAR_SOAK_SEED (decimal, or hexadecimal with 0x) and VELMAR_SOAK_ACTIONS when set;
    // otherwise a fresh seed and the given number of actions.
    static Settings fromEnvironment(long defaultActions);
    // How to give this session back.
    std::string repeatCommand() const;
};

// splitmix64: the same numbers from the same seed on every compiler and library, which the
// standard distributions do not promise.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // 0 to n - 1; 0 when n < 2.
    int below(int n);
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }

private:
    uint64_t state_;
};

struct Outcome {
    long actions = 0;
    int programRuns = 0;
    int panelsOpened = 0;
    int panelCloses = 0;
    long reads = 0;
    long writes = 0;
    int plugs = 0;
    int unplugs = 0;
    int faultSwitches = 0;
    // Of every action and every request the cards received, in order.
    uint64_t digest = 0;
    // The first failing step's findings; empty for a clean session.
    std::vector<std::string> failures;
    // The actions that led up to the end, oldest first.
    std::vector<std::string> lastActions;
};

class Session {
public:
    explicit Session(const Settings& settings);
    Outcome run();

private:
    // What the cards and the panel were at the start of a step.
    struct StepStart {
        MixerPanel* panel = nullptr;
        HWND window = nullptr;
        DWORD devnode = 0; // of the panel's device; devnodes count from 1
        MixerState record{};
        const TRFader* dragged = nullptr;
    };

    // A reset desktop with one largest card.
    void freshDesktop();
    void runProgram();
    void onIdle();
    void askExit();
    void beginStep();
    // running: the program still runs; else its end is being checked.
    void checkStep(bool running);
    void checkRequests(DWORD devnode, std::optional<MixerState>& lastReply,
                       std::optional<MixerState>& lastRead);
    void checkPanel(MixerPanel& panel, const std::map<DWORD, std::optional<MixerState>>& replies,
                    const std::map<DWORD, std::optional<MixerState>>& readsSeen);
    void checkDevices(MixerPanel& panel);
    void checkClosed();
    void checkEnded();
    void compareAccounts(const testsupport::Holdings& now, const testsupport::Holdings& expected,
                         const char* when);
    void fail(const std::string& what);
    void note(const std::string& action);
    void mix(const void* bytes, size_t size);

    // ---- the person at the desktop ----
    void act();
    std::string actOnPanel(MixerPanel& panel);
    std::string actInTray();
    std::string actOnCards();
    std::string moveMouse(HWND window, MixerPanel& panel);
    std::string press(HWND window, MixerPanel& panel, host::MouseButton button);
    std::string release(HWND window, MixerPanel& panel, host::MouseButton button);
    std::string clickWidget(HWND window, MixerPanel& panel);
    std::string typeKey();
    std::string clickTray(const char* choice, host::TrayClick click);
    std::string planDrag(MixerPanel& panel);
    std::string planChoice(MixerPanel& panel);
    std::string plug(const VirtualCard& card, const std::string& what);
    std::string unplug();
    std::string switchFault();
    std::string turnKnob();
    POINT somewhere(HWND window, MixerPanel& panel);
    POINT onAWidget(MixerPanel& panel, bool& found);

    Settings settings_;
    Random random_;
    Outcome outcome_;
    bool stopping_ = false;
    bool exitAsked_ = false;
    int idleAfterExit_ = 0;

    testsupport::Holdings before_;
    std::optional<testsupport::Holdings> inTray_; // a run's accounts with the panel closed
    StepStart start_;
    std::map<DWORD, VirtualCard> shadows_; // each plugged card as the step found it
    std::vector<MixerState> pulled_;       // cards pulled out, to be plugged back
    std::optional<MixerState> layout_;     // the record the open panel was built from
    std::vector<const TRFader*> stranded_;
    bool devnodeEvents_ = false;
    bool held_[2] = {false, false}; // left, right
    bool spaceHeld_ = false;
    POINT pressedAt_[2] = {};
    // The rest of a gesture begun by an earlier action: each part runs as an action of its
    // own, and other actions may come between.
    std::deque<std::function<std::string()>> plan_;
    std::deque<std::string> recent_;
};

} // namespace soak
