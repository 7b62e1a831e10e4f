/*
 * Plays a script by feeding its commands to the program from an idle hook. Commands before "start"
 * run directly in play(); then WinMain is called, and onIdle() takes over each time the program
 * waits. A step is opened by begin(), carried out by the actions that queue() lines up, and closed
 * by finish(), which narrates it and takes the picture. fail() marks the open step and drops its
 * remaining actions, after which the session only ends the program. All of this shares the last
 * entry of outcome_.steps as the current step.
 */
#include "tools/session/SessionRunner.h"

#include "app/PanelApplication.h"
#include "card/VirtualCard.h"
#include "device/MixerRecord.h"
#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRToggleButton.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "tools/paneldriver/PanelDriver.h"
#include "tools/session/RecordWords.h"
#include "tools/session/SessionNarrator.h"
#include "tools/session/SessionPictures.h"
#include "tools/session/SessionWords.h"

#include <deque>
#include <functional>
#include <strings.h>

using namespace mixerrecord;

namespace {

// How many more waits the program gets to end after "Exit" was chosen for it.
constexpr int kWaitsToEnd = 50;

// Ignores case, so a script may write "off" for an item shown as "Off".
bool sameText(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Null when there is no application object or it is of another type.
PanelApplication* application() {
    return dynamic_cast<PanelApplication*>(XApplication::instance());
}

HWND trayWindow() {
    return host::findWindow(PanelApplication::kTrayClassName);
}

// The script runner: runs the commands one at a time, each when the program next waits
// for input, through the panel driver; the narrator tells what each step did and the
// picture writer keeps the screen after it.
class Session {
public:
    // Script and settings are kept as references, and queued actions refer to single commands of
    // the script, so both must outlive the session and stay unchanged.
    Session(const SessionScript& script, const SessionSettings& settings, std::ostream& out)
        : script_(script), settings_(settings), out_(out), narrator_(out),
          pictures_(settings.pictureFolder) {}

    SessionOutcome play();

private:
    using Action = std::function<void()>;

    void onIdle();
    void begin(const std::string& command, int line);
    // Tells what the step did, the last line last, and takes the picture.
    void finish(const std::string& last = "");
    void fail(const std::string& problem);
    void queue(const SessionCommand& c);
    void endProgram();
    // The program did not end when told to: its loops are ended from outside, so that the
    // session returns with its failure instead of waiting for ever.
    void giveUp();

    void plug(const SessionCommand& c);
    void unplug();

    // The open panel with a live window, or null with the step failed.
    MixerPanel* needPanel();
    // The open panel showing a card, or null with the step failed.
    MixerPanel* needCard();
    // The strip of the command's channel, or null with the step failed.
    const StripWidgets* strip(const SessionCommand& c);
    // The combo box the command is about, or null with the step failed.
    TRComboBox* selector(const SessionCommand& c);
    // The row of the item, or -1 with the step failed.
    int itemIndex(TRComboBox* combo, const std::string& item);

    void drag(const SessionCommand& c);
    void toggle(const SessionCommand& c);
    void openList(const SessionCommand& c);
    void chooseRow(const SessionCommand& c);
    void tray(const SessionCommand& c);

    const SessionScript& script_;
    const SessionSettings& settings_;
    std::ostream& out_;
    SessionNarrator narrator_;
    SessionPictures pictures_;
    SessionOutcome outcome_;
    // Every card ever plugged, in order of first plugging. An unplugged card keeps its slot, so a
    // slot's number stays its position plus one.
    std::vector<CardSlot> cards_;
    // What is left to do of the current step; one action runs per wait of the program.
    std::deque<Action> actions_;
    // Index of the next script command to play; commands from here on count as not played when the
    // program ends.
    size_t next_ = 0;
    // True between begin() and finish(), while the last entry of outcome_.steps is still being
    // played.
    bool open_ = false;
    bool failed_ = false;
    // Set once the session itself has asked the program to end, so that it asks only once.
    bool ending_ = false;
    bool gaveUp_ = false;
    int waitsAfterExit_ = 0;
};

// Compares exactly, which works because the script reader stores the group in this spelling
// however it was typed. Anything other than the first two counts as Monitor.
PanelGroup groupNamed(const std::string& name) {
    if (name == "Output")
        return PanelGroup::Output;
    if (name == "Input")
        return PanelGroup::Input;
    return PanelGroup::Monitor;
}

void Session::begin(const std::string& command, int line) {
    SessionStep step;
    // Numbers run from 1 and include steps the session adds, so they can differ from script line
    // numbers.
    step.number = static_cast<int>(outcome_.steps.size()) + 1;
    step.line = line;
    step.command = command;
    outcome_.steps.push_back(step);
    narrator_.beforeStep();
    open_ = true;
}

// Records the problem but leaves the step open. At the next wait onIdle() closes it with its
// picture, sees failed_ and turns to ending the program instead of playing the next command.
void Session::fail(const std::string& problem) {
    SessionStep& step = outcome_.steps.back();
    step.failed = true;
    step.happened.push_back(
        "This cannot be done: " + (step.line ? "line " + std::to_string(step.line) + ": " : "") +
        problem + ".");
    failed_ = true;
    // Later actions of the step rely on this one: when a list cannot be opened, no row may be
    // chosen from it.
    actions_.clear();
}

// Needs an open step. The narration is completed before the step is printed, and the step is
// printed only after the picture is tried, so that a missing picture is told as well.
void Session::finish(const std::string& last) {
    SessionStep& step = outcome_.steps.back();
    narrator_.tellSight(step);
    SessionNarrator::tellCards(step, cards_);
    if (!last.empty())
        step.happened.push_back(last);

    // Held in a local so that the menu picked from it can be used while the picture is drawn.
    const std::vector<host::ShownMenu> menus = host::shownMenus();
    step.picture = pictures_.writeStep(step.number, narrator_.menuOfStep(menus));
    // A missing picture is only noted; it does not fail the session.
    if (step.picture.empty())
        step.happened.push_back("(The picture could not be written.)");
    narrator_.print(step);
    open_ = false;
}

void Session::plug(const SessionCommand& c) {
    SessionStep& step = outcome_.steps.back();
    if (!c.name.empty()) {
        // Dereferenced unchecked, because the script reader accepts only names that
        // cardPresetNamed() knows.
        const CardPreset preset = *cardPresetNamed(c.name);
        CardSlot slot;
        slot.number = static_cast<int>(cards_.size()) + 1;
        slot.plugged = true;
        // The state the card starts with, kept as the base against which later changes can be
        // told.
        slot.known = presetState(preset);
        step.happened.push_back("Card " + std::to_string(slot.number) + " (" + c.name +
                                ") is plugged in.");
        slot.devnode = host::plugCard(preset);
        cards_.push_back(slot);
        return;
    }
    // The script reader made sure there is one to put back.
    for (auto it = cards_.rbegin(); it != cards_.rend(); ++it) {
        if (it->plugged)
            continue;
        // Works on a copy of the card that was pulled out, which carries its settings over to the
        // new plugging.
        VirtualCard again = *host::card(it->devnode);
        // The requests from before the removal were told when the card was pulled out. Clearing
        // them goes together with setting reported back to 0 below; doing only one of the two
        // would put the count out of step with the list.
        again.clearRequests();
        it->plugged = true;
        it->reported = 0;
        it->known = again.state();
        step.happened.push_back("Card " + std::to_string(it->number) +
                                " is plugged back in, with the settings it had.");
        // Plugging in yields a new device node, which replaces the old one in the slot.
        it->devnode = host::plugCard(again);
        return;
    }
}

// Pulls out the plugged card with the highest number: with cards 1 and 2 in, card 2 goes first.
void Session::unplug() {
    for (auto it = cards_.rbegin(); it != cards_.rend(); ++it) {
        if (!it->plugged)
            continue;
        // What it received before it went.
        SessionNarrator::tellCards(outcome_.steps.back(), cards_);
        it->plugged = false;
        outcome_.steps.back().happened.push_back("Card " + std::to_string(it->number) +
                                                 " is pulled out.");
        host::unplugCard(it->devnode, host::Removal::Surprise);
        return;
    }
}

MixerPanel* Session::needPanel() {
    MixerPanel* panel = openPanel();
    // A panel object without a window counts as not open.
    if (!panel || !panel->getWindow()) {
        fail("the panel is not open; first: tray Open");
        return nullptr;
    }
    return panel;
}

MixerPanel* Session::needCard() {
    MixerPanel* panel = needPanel();
    // When needPanel() returned null the step has failed already, so no second problem is added.
    if (panel && !panel->device()) {
        fail("the panel has no card to show; first: plug typical");
        return nullptr;
    }
    return panel;
}

// Checks from the outside in: card, group, channel, and whether the channel is the one shown. The
// first check that fails gives the message, which where possible names the command that would
// help.
const StripWidgets* Session::strip(const SessionCommand& c) {
    MixerPanel* panel = needCard();
    if (!panel)
        return nullptr;
    const PanelGroup which = groupNamed(c.group);
    const PanelDriver driver(*panel);
    if (!panel->group(which)) {
        fail("the panel shows no " + c.group + " group for this card");
        return nullptr;
    }
    int index = 0;
    const StripWidgets* s = driver.channel(which, c.name, &index);
    const MixerGroup& record = groupRecord(panel->state(), which);
    if (!s) {
        // Lists the channels the card really has, so that the script's writer can correct the
        // name.
        std::vector<std::string> names;
        for (int i = 0; i < usedChannels(record); ++i)
            names.push_back(recordName(record.channels[i].name));
        fail(c.group + " has no channel " + inQuotes(c.name) + "; it has: " + itemList(names));
        return nullptr;
    }
    // One widget stands for the whole strip: the Mute button, or the first fader when there is
    // none. A strip with neither skips the visibility check.
    const TRWidget* any = s->mute ? static_cast<TRWidget*>(s->mute) : s->faders[0];
    if (any && !any->isVisible()) {
        const std::string name = recordName(record.channels[index].name);
        fail(c.group + " shows one channel at a time, and " + inQuotes(name) +
             " is not the one shown; first: show " + c.group + " " + inQuotes(name));
        return nullptr;
    }
    return s;
}

void Session::drag(const SessionCommand& c) {
    const StripWidgets* s = strip(c);
    if (!s)
        return;
    // The fader array is filled from the front and ends at the first null or at kSlots, so the
    // count is also the highest fader number allowed. With two faders, "fader 3" is refused here
    // and never used as an index.
    int faders = 0;
    while (faders < kSlots && s->faders[faders])
        ++faders;
    if (c.fader > faders) {
        fail(inQuotes(c.name) + " has " + std::to_string(faders) +
             (faders == 1 ? " fader" : " faders") + ", so there is no fader " +
             std::to_string(c.fader));
        return;
    }
    // Scripts count faders from 1, the array from 0.
    TRFader* fader = s->faders[c.fader - 1];
    // A disabled fader would not follow the mouse, so the step fails with a reason instead of
    // appearing to work.
    if (!fader->isEnabled()) {
        fail("the faders of " + inQuotes(c.name) +
             " cannot be moved now: the channel is muted, or the card gives it no level");
        return;
    }
    if (!PanelDriver::knobDrawn(*fader)) {
        fail("the fader has not been drawn yet, so there is no knob to take hold of");
        return;
    }
    // openPanel() is not null here, since strip() has just found the panel.
    PanelDriver(*openPanel()).dragFaderToLevel(fader, c.value);
}

// Serves both Mute and Gang. A button that does not exist and one that is disabled are told apart,
// because the first depends on the channel and the second on what the card offers.
void Session::toggle(const SessionCommand& c) {
    const StripWidgets* s = strip(c);
    if (!s)
        return;
    const bool mute = c.action == SessionAction::Mute;
    TRToggleButton* button = mute ? s->mute : s->gang;
    if (!button) {
        fail(inQuotes(c.name) + (mute ? " has no Mute button" : " has no Gang button"));
        return;
    }
    if (!button->isEnabled()) {
        fail("the " + std::string(mute ? "Mute" : "Gang") + " button of " + inQuotes(c.name) +
             " cannot be used: the card does not offer it");
        return;
    }
    PanelDriver(*openPanel()).click(button);
}

// Sync and InputMonitor have one selector each for the panel; Show looks for the selector of the
// command's group. There a missing box means that the group is absent, while a box without a
// selector means that there is nothing to switch.
TRComboBox* Session::selector(const SessionCommand& c) {
    MixerPanel* panel = needCard();
    if (!panel)
        return nullptr;
    const PanelDriver driver(*panel);
    TRComboBox* combo = nullptr;
    if (c.action == SessionAction::Sync) {
        combo = driver.syncSelector();
        if (!combo)
            fail("this card has no sync sources to choose from");
    } else if (c.action == SessionAction::InputMonitor) {
        combo = driver.inputMonitorSelector();
        if (!combo)
            fail("this card has no input-monitor switch");
    } else {
        const GroupWidgets widgets = driver.group(groupNamed(c.group));
        combo = widgets.selector;
        if (!widgets.box)
            fail("the panel shows no " + c.group + " group for this card");
        else if (!combo)
            fail(c.group + " has no channel selector: it shows its channels side by side, or "
                           "has fewer than two");
    }
    return combo;
}

// Returns the first row whose text matches without regard to case. The texts passed on the way are
// collected only for the message that lists the choices; a row without text is listed as empty.
int Session::itemIndex(TRComboBox* combo, const std::string& item) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) {
        items.push_back(combo->itemText(i) ? combo->itemText(i) : "");
        if (sameText(items.back(), item))
            return i;
    }
    fail("there is no " + inQuotes(item) + " to choose; the choices are: " + itemList(items));
    return -1;
}

// Looks the item up before opening, so that a wrong name fails while the list is still closed.
void Session::openList(const SessionCommand& c) {
    TRComboBox* combo = selector(c);
    if (!combo || itemIndex(combo, c.name) < 0)
        return;
    PanelDriver(*openPanel()).openList(combo);
}

// Runs one wait after openList() and finds the combo box and the row afresh, as the program has
// run in between and the panel may have changed or closed.
void Session::chooseRow(const SessionCommand& c) {
    TRComboBox* combo = selector(c);
    if (!combo)
        return;
    const int index = itemIndex(combo, c.name);
    if (index < 0)
        return;
    switch (PanelDriver(*openPanel()).choose(combo, index)) {
    case PanelDriver::Choice::Chosen:
        break;
    case PanelDriver::Choice::ListClosed:
        fail("the list of choices did not open");
        break;
    case PanelDriver::Choice::RowNotShown:
        fail("the list shows " + inQuotes(c.name) +
             " only when scrolled, which a session does not do");
        break;
    }
}

// The answer to the menu is set before the click, so that it is in place when the click brings the
// menu up. An empty name comes from "none" and closes the menu unused.
void Session::tray(const SessionCommand& c) {
    if (c.name.empty())
        host::dismissMenu();
    else
        host::chooseMenuItem(c.name);
    const host::TrayClick click = c.leftButton ? host::TrayClick::left : host::TrayClick::right;
    if (!host::clickTrayIcon(trayWindow(), PanelApplication::kTrayIconId, click))
        fail("the program has no icon in the notification area");
}

// Turns a command into actions without running them. The lambdas hold the command by reference, so
// it must be an element of the script and not a temporary.
void Session::queue(const SessionCommand& c) {
    switch (c.action) {
    case SessionAction::Plug:
        actions_.push_back([this, &c] { plug(c); });
        break;
    case SessionAction::Unplug:
        actions_.push_back([this] { unplug(); });
        break;
    // Nothing to queue: play() carries out "start" itself by calling WinMain.
    case SessionAction::Start:
        break;
    case SessionAction::Drag:
        actions_.push_back([this, &c] { drag(c); });
        break;
    case SessionAction::Mute:
    case SessionAction::Gang:
        actions_.push_back([this, &c] { toggle(c); });
        break;
    case SessionAction::Show:
    case SessionAction::Sync:
    case SessionAction::InputMonitor:
        // Two actions, so two waits: the program can open and draw its list before a row is chosen
        // from it.
        actions_.push_back([this, &c] { openList(c); });
        actions_.push_back([this, &c] { chooseRow(c); });
        break;
    case SessionAction::Tray:
        actions_.push_back([this, &c] { tray(c); });
        break;
    case SessionAction::Close:
        actions_.push_back([this] {
            if (MixerPanel* panel = needPanel()) {
                const PanelDriver driver(*panel);
                driver.click(driver.closeButton());
            }
        });
        break;
    case SessionAction::Key:
        // The script reader has already turned the key's name into its code in value.
        actions_.push_back([&c] { host::pressKey(static_cast<UINT>(c.value)); });
        break;
    }
}

// The panel's modal loop is ended first, then a quit message is posted for the program's message
// loop; either one left running would keep WinMain from returning.
void Session::giveUp() {
    if (MixerPanel* panel = openPanel())
        panel->endModal(kSessionFailed);
    PostQuitMessage(kSessionFailed);
}

// Called at each wait once there is nothing more to play. The first call queues a tray "Exit", the
// following ones count waits, and when the program still runs after kWaitsToEnd of them the
// session gives up.
void Session::endProgram() {
    // Ending one loop may bring the program to a wait in another, so giving up is repeated at
    // every further wait.
    if (gaveUp_) {
        giveUp();
        return;
    }
    if (ending_) {
        // Waits 1 to 50 return here; the 51st gives up.
        if (++waitsAfterExit_ <= kWaitsToEnd)
            return;
        out_ << "The program did not end after \"Exit\" was chosen; the session gives up.\n";
        gaveUp_ = true;
        failed_ = true;
        giveUp();
        return;
    }
    ending_ = true;
    begin("tray Exit", 0);
    outcome_.steps.back().happened.push_back(
        failed_ ? "After the error the session ends the program through its tray menu."
                : "The script is over; the session ends the program through its tray menu.");
    actions_.push_back([] {
        host::chooseMenuItem(std::string("Exit"));
        if (!host::clickTrayIcon(trayWindow(), PanelApplication::kTrayIconId,
                                 host::TrayClick::right)) {
            // Without its icon the program still has its tray window to hear "Exit".
            if (PanelApplication* app = application())
                app->exitCommand(trayWindow());
        }
    });
}

// The idle hook: runs one action per wait. A step is closed only at the wait after its last
// action, when the program has handled the input, so that the narration and the picture show its
// effect.
void Session::onIdle() {
    if (actions_.empty()) {
        if (open_)
            finish();
        if (failed_ || next_ >= script_.commands.size()) {
            endProgram();
            // Empty when endProgram() is only counting or giving up; otherwise its "Exit" action
            // runs in this same wait.
            if (actions_.empty())
                return;
        } else {
            const SessionCommand& c = script_.commands[next_++];
            begin(c.text, c.line);
            // Must queue at least one action, as the queue is read below without a check. "start"
            // queues none, but the reader refuses a second one, so it cannot get here.
            queue(c);
        }
    }
    // Taken out of the queue before it runs, because fail() may clear the queue during the action,
    // and a wait inside the action must not find it again.
    Action action = std::move(actions_.front());
    actions_.pop_front();
    action();
}

SessionOutcome Session::play() {
    pictures_.prepare();
    out_ << "Velmar Control Panel on the simulated desktop, playing " << settings_.scriptName
         << "\n\n";
    // Clears the desktop before the first card is plugged in, so that nothing of an earlier
    // session remains.
    host::reset();
    // Up to "start" the desktop is prepared; nothing of the program runs yet.
    while (next_ < script_.commands.size() &&
           script_.commands[next_].action != SessionAction::Start) {
        const SessionCommand& c = script_.commands[next_++];
        begin(c.text, c.line);
        queue(c);
        // No program waits for input yet, so the queue is emptied here instead of by onIdle().
        while (!actions_.empty()) {
            Action action = std::move(actions_.front());
            actions_.pop_front();
            action();
        }
        finish();
    }
    if (next_ < script_.commands.size()) {
        const SessionCommand& start = script_.commands[next_++];
        begin(start.text, start.line);
        outcome_.steps.back().happened.push_back("The program starts.");
        host::setIdleHook([this] { onIdle(); });
        // WinMain takes a pointer to writable characters, which a string literal is not.
        char commandLine[] = "";
        // Returns only when the program has ended; all later steps run inside this call, through
        // the idle hook.
        outcome_.programExitCode =
            WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
        outcome_.programRan = true;
        host::clearIdleHook();
        // If a step is still open, the program ended during it and the end is told there, as after
        // "tray Exit". Otherwise the end gets a step of its own.
        if (!open_)
            begin("(the program ends by itself)", 0);
        // Actions the program did not live to see, such as choosing a row, are dropped.
        actions_.clear();
        finish("The program ends with exit code " + std::to_string(outcome_.programExitCode) + ".");
    }
    // Settled before the loop, which sets failed_ itself and would otherwise change the reason.
    const char* why = failed_ ? "the session stopped at the error" : "the program had ended";
    for (; next_ < script_.commands.size(); ++next_) {
        out_ << "    Not played, as " << why << ": line " << script_.commands[next_].line << ": "
             << script_.commands[next_].text << '\n';
        // A command left unplayed makes the session fail even when the program ended normally.
        failed_ = true;
    }
    // Must be set before the page is written, because the page reads it to tell whether the
    // session failed.
    outcome_.exitCode = failed_ ? kSessionFailed : outcome_.programExitCode;

    const std::string page = pictures_.writePage(outcome_, settings_);
    out_ << "\nPictures of every step, and a page that shows them: " << page << '\n';
    if (failed_)
        out_ << "The session did not go as the script says (exit code " << kSessionFailed << ").\n";
    out_.flush();
    host::reset();
    return outcome_;
}

} // namespace

SessionOutcome playSession(const SessionScript& script, const SessionSettings& settings,
                           std::ostream& out) {
    Session session(script, settings, out);
    return session.play();
}
