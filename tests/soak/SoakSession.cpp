/*
 * Runs the whole program through WinMain, again and again in one process, and drives it from the
 * host's idle hook. beginStep copies the plugged cards and notes the panel's state, an action
 * follows, and at the next idle call checkStep replays each card's requests on its copy to learn
 * what the panel must now hold and show. A finding raises stopping_, which makes onIdle choose
 * Exit instead of acting and ends the loop in run. The counts taken by freshDesktop are the
 * yardstick after a panel closes and after the program ends. Actions, requests and the cards'
 * final records feed one digest.
 */
#include "SoakSession.h"

#include "RecordChecks.h"
#include "SoakProgram.h"
#include "device/TRDevice.h"
#include "device/TRDeviceManager.h"
#include "gui/TRFader.h"
#include "gui/TRModalDialog.h"
#include "platform/win32.h"
#include "tests/support/RecordFields.h"
#include "tools/paneldriver/PanelDriver.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace soak {

namespace {

// A failing step goes on being checked, so one fault can give many findings; those past this
// number are dropped.
constexpr size_t kMostFindings = 40;
constexpr size_t kRecentActions = 16;
// Idle calls after the final Exit before the session ends the program itself.
constexpr int kPatienceAfterExit = 50;

int panelWindows() {
    int n = 0;
    for (HWND window : host::topLevelWindows())
        n += host::windowClass(window) == TRModalDialog::kClassName;
    return n;
}

// Compares addresses and never looks into fader, so a pointer to a fader that has since been
// destroyed may be passed.
bool isFaderOf(MixerPanel& panel, const TRFader* fader) {
    for (PanelGroup which : kPanelGroups)
        for (const StripWidgets& strip : PanelDriver(panel).group(which).strips)
            for (const TRFader* f : strip.faders)
                if (f && f == fader)
                    return true;
    return false;
}

// True only if the whole text is one number that fits. The first digit is tested because strtoull
// would skip blanks and accept a sign, turning "-1" into a huge value. "0x" fails for want of a
// digit, "12ab" because decimal parsing stops at the "a", and too large a number through errno.
bool parseWhole(const char* text, unsigned long long& value) {
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    if (!std::isxdigit(static_cast<unsigned char>(digits[0])))
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(digits, &end, hex ? 16 : 10);
    return errno == 0 && *end == '\0';
}

} // namespace

Settings Settings::fromEnvironment(long defaultActions) {
    Settings s;
    s.actions = defaultActions;
    unsigned long long value = 0;
    if (const char* seed = std::getenv("VELMAR_SOAK_SEED"); seed && *seed) {
        if (parseWhole(seed, value))
            s.seed = value;
        else
            s.error = std::string("VELMAR_SOAK_SEED is not a number: \"") + seed + "\"";
    } else {
        // random_device gives 32 bits a call, so two calls fill the seed. The clock is mixed in
        // for libraries whose random_device repeats itself.
        std::random_device device;
        s.seed = (uint64_t(device()) << 32 | device()) ^
                 uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    if (const char* actions = std::getenv("VELMAR_SOAK_ACTIONS"); actions && *actions) {
        // The upper limit of 100 million also fits a 32-bit long, as on Windows, so the cast loses
        // nothing.
        if (parseWhole(actions, value) && value > 0 && value <= 100000000ull)
            s.actions = static_cast<long>(value);
        else
            s.error =
                std::string("VELMAR_SOAK_ACTIONS is not a count of actions: \"") + actions + "\"";
    }
    return s;
}

std::string Settings::repeatCommand() const {
    char text[128];
    // The seed is padded to 16 hex digits: 0x5EEDC0FFEE is printed as 0x0000005eedc0ffee, which
    // parseWhole reads back as the same number.
    std::snprintf(text, sizeof text, "VELMAR_SOAK_SEED=0x%016" PRIx64 " VELMAR_SOAK_ACTIONS=%ld",
                  seed, actions);
    return text;
}

uint64_t Random::next() {
    // The state moves on by a fixed step and wraps at 64 bits; the lines below scramble only the
    // result. One draw more or less anywhere therefore shifts every later choice of a session.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::below(int n) {
    // With n below 2 no number is drawn, so the sequence stays where it was.
    return n < 2 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n));
}

Session::Session(const Settings& settings) : settings_(settings), random_(settings.seed) {
    // The usual 64-bit start value of FNV-1a, which mix carries on from.
    outcome_.digest = 0xCBF29CE484222325ull;
}

Outcome Session::run() {
    freshDesktop();
    while (!stopping_ && outcome_.actions < settings_.actions) {
        // Started again, the program meets the desktop it left or, as after a restart of
        // the machine, a fresh one; that also keeps the cards pulled out since the last
        // reset from piling up in the desktop's device table.
        if (outcome_.programRuns > 0 && random_.percent(50))
            freshDesktop();
        runProgram();
    }

    // Cards still plugged add their final records to the digest, so sessions that end with
    // different cards differ. This must come before the reset, which clears the desktop.
    for (DWORD devnode : host::pluggedCards())
        mix(&host::card(devnode)->state(), sizeof(MixerState));
    outcome_.lastActions.assign(recent_.begin(), recent_.end());
    host::reset();
    return outcome_;
}

void Session::freshDesktop() {
    host::reset();
    host::setDeviceBroadcasts(host::DeviceBroadcasts::DevnodesChanged);
    devnodeEvents_ = false;
    held_[0] = held_[1] = spaceHeld_ = false; // the reset let go of every button and key
    note(plug(VirtualCard(CardPreset::Largest), "largest") + " on a fresh desktop");
    // Taken after the card is plugged and before the program starts. A later run on a kept desktop
    // is still measured against these counts.
    before_ = testsupport::Holdings::now();
}

// One life of the program, from start to exit code. What belongs to the previous run is dropped
// first: a planned gesture or a stranded fader would refer to a panel that is gone.
void Session::runProgram() {
    ++outcome_.programRuns;
    exitAsked_ = false;
    idleAfterExit_ = 0;
    inTray_.reset();
    layout_.reset();
    stranded_.clear();
    plan_.clear();

    // The first idle call already checks a step, so the cards must be copied before WinMain;
    // requests made during start-up are then replayed too.
    beginStep();
    host::setIdleHook([this] { onIdle(); });
    // WinMain takes a pointer to writable characters, so a string literal cannot be passed.
    char commandLine[] = "";
    const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    host::clearIdleHook();

    // Idle calls after Exit neither check nor begin a step, so this covers everything since the
    // last beginStep, the shutdown included.
    checkStep(false);
    if (exitCode != 0)
        fail("the program ended with exit code " + std::to_string(exitCode));
    checkEnded();
}

// Each call closes the step before it and opens the next: check, take a new snapshot, then act.
// Acting before beginStep would lose the action's requests, since beginStep clears them.
void Session::onIdle() {
    if (exitAsked_) {
        // The equality makes this happen once, at the 50th idle call after Exit: the failure is
        // recorded and the exit command is called directly.
        if (++idleAfterExit_ == kPatienceAfterExit) {
            fail("the program still runs after \"Exit\" was chosen");
            if (PanelApplication* app = application())
                app->exitCommand(trayWindow());
        } else if (idleAfterExit_ > 2 * kPatienceAfterExit) {
            // From the 101st idle call on, the message loop itself is told to quit, so that a
            // program that ignores both exits does not hang the session.
            PostQuitMessage(0);
        }
        return;
    }
    checkStep(true);
    beginStep();
    if (stopping_ || outcome_.actions >= settings_.actions)
        askExit();
    else
        act();
}

void Session::askExit() {
    // Set before the click, so that an idle call raised while the menu is being worked counts as
    // waiting and starts no new action.
    exitAsked_ = true;
    note(clickTray("Exit", host::TrayClick::right) + " (end of session)");
}

void Session::beginStep() {
    host::clearDebugOutput();
    shadows_.clear();
    for (DWORD devnode : host::pluggedCards()) {
        VirtualCard* card = host::card(devnode);
        // Cleared before the copy is made, so that the card's list holds just this step's requests
        // and can be replayed from the copy's state.
        card->clearRequests();
        shadows_.emplace(devnode, *card);
    }
    start_ = StepStart{};
    if (MixerPanel* panel = openPanel()) {
        start_.panel = panel;
        start_.window = panel->getWindow();
        start_.devnode = panel->device() ? panel->device()->devnode() : 0;
        start_.record = panel->state();
        // Null when nothing has the capture or when a widget other than a fader has it.
        start_.dragged = dynamic_cast<TRFader*>(panel->getCapture());
    }
}

// ---- checks ----

void Session::checkStep(bool running) {
    std::map<DWORD, std::optional<MixerState>> replies;
    std::map<DWORD, std::optional<MixerState>> reads;
    // The lookups create an entry for each copied card; one left empty means that the card got no
    // such request in this step.
    for (auto& entry : shadows_)
        checkRequests(entry.first, replies[entry.first], reads[entry.first]);

    MixerPanel* panel = openPanel();
    if (panelWindows() != (panel ? 1 : 0))
        fail(std::to_string(panelWindows()) + " panel windows with " +
             (panel ? "one panel" : "no panel") + " open");
    if (panel) {
        // The window is compared as well as the address, because a new panel may be allocated
        // where the closed one was. A panel closed and reopened within one step counts as opened,
        // not as closed.
        if (panel != start_.panel || panel->getWindow() != start_.window) {
            ++outcome_.panelsOpened;
            layout_.reset();
            stranded_.clear();
        }
        checkDevices(*panel);
        checkPanel(*panel, replies, reads);
    } else if (start_.panel) {
        ++outcome_.panelCloses;
        layout_.reset();
        stranded_.clear();
        // A program that ended is counted as a whole afterwards.
        if (running)
            checkClosed();
    }
    if (host::openDeviceInfoSets() != 0)
        fail(std::to_string(host::openDeviceInfoSets()) + " device information sets held");
}

// Walks the card's requests in order and keeps held equal to what the panel should have in hand at
// each point. After a read and two writes, the second write is judged against the card's answer to
// the first, not against the record at the start of the step.
void Session::checkRequests(DWORD devnode, std::optional<MixerState>& lastReply,
                            std::optional<MixerState>& lastRead) {
    VirtualCard* card = host::card(devnode);
    VirtualCard& shadow = shadows_.at(devnode);
    // The record the panel held when the first request of the step reached this card, and
    // the one its widgets were built from.
    std::optional<MixerState> held;
    std::optional<MixerState> built;
    if (start_.devnode == devnode) {
        held = start_.record;
        built = layout_;
    }
    const std::string name = "card " + std::to_string(devnode);
    for (const CardRequest& r : card->requests()) {
        mix(&r.code, sizeof r.code);
        mix(&r.status, sizeof r.status);
        // The record travels in the output buffer for writes as well as reads, so the input size
        // must be zero.
        if (r.bytesIn != 0 || r.bytesOut != kRecordSize)
            fail(name + " was handed buffers of " + std::to_string(r.bytesIn) + " and " +
                 std::to_string(r.bytesOut) + " bytes, not the record in the output buffer");
        if (r.status == CardStatus::Success && r.bytesReturned != kRecordSize)
            fail(name + " answered " + std::to_string(r.bytesReturned) + " bytes");
        MixerState buffer{};
        if (r.code == VirtualCard::kWriteState) {
            ++outcome_.writes;
            mix(&r.handed, sizeof r.handed);
            if (!held) {
                fail("a write reached " + name + " before the panel had read it");
            } else {
                // At most eight changes are listed and the rest counted: eleven give eight lines
                // and "... and 3 more bytes".
                const std::vector<std::string> changes =
                    foreignChanges(r.handed, *held, built ? &*built : nullptr);
                for (size_t i = 0; i < changes.size() && i < 8; ++i)
                    fail("the write to " + name + " changed " + changes[i]);
                if (changes.size() > 8)
                    fail("... and " + std::to_string(changes.size() - 8) + " more bytes");
            }
            // The copy is given the same record the real card got, and its answer then overwrites
            // it in this buffer.
            buffer = r.handed;
        } else if (r.code == VirtualCard::kReadState) {
            ++outcome_.reads;
        } else {
            fail(name + " was sent control code " + std::to_string(r.code));
        }
        // The card as the step found it answers again, so its answer is known exactly.
        uint32_t returned = 0;
        shadow.request(r.code, nullptr, 0, &buffer, kRecordSize, &returned);
        held = buffer;
        lastReply = buffer;
        // Only a read moves the record the widgets were built from; a write changes what is held
        // but keeps the layout.
        if (r.code == VirtualCard::kReadState)
            lastRead = built = buffer;
    }
}

void Session::checkDevices(MixerPanel& panel) {
    TRDeviceManager* manager = panel.deviceManager();
    if (!manager) {
        fail("the panel has no device manager");
        return;
    }
    const int listed = manager->devices().count();
    if (panel.device() != manager->current())
        fail("the panel shows another device than the manager's current one");
    // There must be a current device exactly when the list is not empty, and it must be the first.
    // deviceAt(0) is not asked of an empty list.
    if ((manager->current() == nullptr) != (listed == 0) ||
        (listed > 0 && manager->current() != manager->deviceAt(0)))
        fail("the current device is not the first of " + std::to_string(listed) + " listed");
    for (int i = 0; i < listed; ++i) {
        const TRDevice* device = manager->deviceAt(i);
        if (!device->isOpen())
            fail("listed device " + std::to_string(device->devnode()) + " is closed");
        if (!host::isPlugged(device->devnode()))
            fail("card " + std::to_string(device->devnode()) +
                 " is listed after it was pulled out");
    }
    // One open handle for each listed device: more means one was not closed, fewer that one was
    // closed too early.
    if (host::openDeviceHandles() != static_cast<size_t>(listed))
        fail(std::to_string(host::openDeviceHandles()) + " device handles open for " +
             std::to_string(listed) + " listed devices");
}

// Compares the panel twice: its record with the card's last answer, then its widgets with that
// record. If the card got no request in the step, the record must still be the one from the step's
// start.
void Session::checkPanel(MixerPanel& panel,
                         const std::map<DWORD, std::optional<MixerState>>& replies,
                         const std::map<DWORD, std::optional<MixerState>>& reads) {
    const bool fresh = panel.getWindow() != start_.window || &panel != start_.panel;
    if (const TRDevice* device = panel.device()) {
        const DWORD devnode = device->devnode();
        const auto reply = replies.find(devnode);
        MixerState expected = start_.record;
        if (reply != replies.end() && reply->second) {
            // Every rebuild reads and every write refreshes: the widgets were set afresh.
            if (const auto read = reads.find(devnode); read != reads.end() && read->second)
                layout_ = *read->second;
            stranded_.clear();
            expected = *reply->second;
        } else {
            if (fresh || start_.devnode != devnode)
                fail("the panel shows card " + std::to_string(devnode) + " without reading it");
            // A drag cut short by a lost capture keeps its knob where it was dragged.
            if (start_.dragged && panel.getCapture() != start_.dragged &&
                isFaderOf(panel, start_.dragged))
                stranded_.push_back(start_.dragged);
        }
        const std::vector<std::string> departures =
            testsupport::recordDifferences(expected, panel.state());
        for (size_t i = 0; i < departures.size() && i < 8; ++i)
            fail("the panel's record departs from the card's answer in " + departures[i] +
                 " (the card's -> the panel's)");
    } else {
        layout_.reset();
        stranded_.clear();
    }

    // These knobs may stand away from the record, the one being dragged now and those left behind
    // by a broken drag, so they are not compared.
    std::vector<const TRFader*> skipped = stranded_;
    if (auto* dragged = dynamic_cast<TRFader*>(panel.getCapture()))
        skipped.push_back(dragged);
    const std::vector<std::string> differences =
        shownDifferences(panel, layout_ ? &*layout_ : nullptr, skipped);
    for (size_t i = 0; i < differences.size() && i < 8; ++i)
        fail("the panel shows " + differences[i]);
}

void Session::checkClosed() {
    testsupport::Holdings expected = before_;
    expected.windows += 1; // the tray window
    expected.menus += 1;
    expected.trayIcons += 1;
    const testsupport::Holdings now = testsupport::Holdings::now();
    // What the program keeps while it sits in the tray is learnt at the first close of a
    // run; every later close must come back to it.
    if (!inTray_)
        inTray_ = now;
    // At a run's first close these two are compared with themselves and cannot fail; a second
    // close with one GDI object more is reported.
    expected.gdi = inTray_->gdi;
    expected.objects = inTray_->objects;
    compareAccounts(now, expected, "after the panel closed");
}

// Runs after WinMain has returned, so nothing is allowed for the tray: the counts must be back at
// those from before the start.
void Session::checkEnded() {
    if (XApplication::instance() || XApplication::isRunning())
        fail("the application object outlived the program");
    compareAccounts(testsupport::Holdings::now(), before_, "after the program ended");
}

void Session::compareAccounts(const testsupport::Holdings& now,
                              const testsupport::Holdings& expected, const char* when) {
    for (const std::string& line : testsupport::differences(now, expected))
        fail(std::string(when) + ": " + line);
}

void Session::fail(const std::string& what) {
    // Only raises a flag, so the checks under way carry on and callers must still return by
    // themselves where they cannot continue.
    stopping_ = true;
    if (outcome_.failures.size() < kMostFindings)
        outcome_.failures.push_back("action " + std::to_string(outcome_.actions) + " (run " +
                                    std::to_string(outcome_.programRuns) + "): " + what);
}

void Session::note(const std::string& action) {
    // The text is part of the digest, so rewording an action changes the digest of every session
    // that performs it.
    mix(action.data(), action.size());
    recent_.push_back(std::to_string(outcome_.actions) + ": " + action);
    if (recent_.size() > kRecentActions)
        recent_.pop_front();
}

// FNV-1a.
void Session::mix(const void* bytes, size_t size) {
    // Values go in as they lie in memory, so digests are comparable only between builds with the
    // same byte order and layout.
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        outcome_.digest ^= p[i];
        outcome_.digest *= 0x100000001B3ull;
    }
}

} // namespace soak
