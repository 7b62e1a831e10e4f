#include "tools/session/SessionRunner.h"

#include "app/PanelApplication.h"
#include "card/VirtualCard.h"
#include "gui/TRArrowButton.h"
#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "gui/TRToggleButton.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "tools/session/DesktopPicture.h"
#include "tools/session/RecordWords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <strings.h>

namespace {

// How many more waits the program gets to end after "Exit" was chosen for it.
constexpr int kWaitsToEnd = 50;

// A card of the session, under the number the session gives it; plugging it back in keeps
// the number.
struct CardSlot {
    int number = 0;
    DWORD devnode = 0;
    bool plugged = false;
    size_t reported = 0; // requests of the card already told
    MixerState known{};  // what the card held when last told
};

// What a person sees of the program, taken before and after every step.
struct Sight {
    std::vector<std::string> trayTips;
    bool panelShown = false;
    std::string panelTitle;
    size_t menus = 0;
    size_t boxes = 0;
};

bool sameText(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

PanelApplication* application() {
    return dynamic_cast<PanelApplication*>(XApplication::instance());
}

MixerPanel* openPanel() {
    PanelApplication* app = application();
    return app ? app->panel() : nullptr;
}

HWND trayWindow() {
    return host::findWindow(PanelApplication::kTrayClassName);
}

Sight look() {
    Sight s;
    for (const host::TrayIcon& icon : host::trayIcons())
        s.trayTips.push_back(icon.tip);
    if (MixerPanel* panel = openPanel()) {
        HWND window = panel->getWindow();
        s.panelShown = window && host::isVisible(window);
        s.panelTitle = host::windowTitle(window);
    }
    s.menus = host::shownMenus().size();
    s.boxes = host::shownMessageBoxes().size();
    return s;
}

std::string itemList(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items)
        list += (list.empty() ? "" : ", ") + item;
    return list;
}

void clickCentre(TRWidget* w) {
    const TRRect& r = w->getRect();
    host::click(w->getDialog()->getWindow(), r.centerX(), r.centerY());
}

class Session {
public:
    Session(const SessionScript& script, const SessionSettings& settings, std::ostream& out)
        : script_(script), settings_(settings), out_(out) {}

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

    void plug(const SessionCommand& c);
    void unplug();
    void tellCards();
    void tellSight();

    MixerPanel* needPanel();
    // The open panel showing a card, or null with the step failed.
    MixerPanel* needCard();
    const GroupWidgets* groupWidgets(MixerPanel* panel, const std::string& group,
                                     const MixerGroup*& record);
    // The strip of the command's channel, or null with the step failed.
    const StripWidgets* strip(const SessionCommand& c);
    TRComboBox* selector(const SessionCommand& c);
    int itemIndex(TRComboBox* combo, const std::string& item);

    void drag(const SessionCommand& c);
    void toggle(const SessionCommand& c);
    void openList(const SessionCommand& c);
    void chooseRow(const SessionCommand& c);
    void tray(const SessionCommand& c);

    const SessionScript& script_;
    const SessionSettings& settings_;
    std::ostream& out_;
    SessionOutcome outcome_;
    std::vector<CardSlot> cards_;
    std::deque<Action> actions_;
    size_t next_ = 0;
    bool open_ = false;
    bool failed_ = false;
    bool ending_ = false;
    int waitsAfterExit_ = 0;
    Sight before_;
};

void Session::begin(const std::string& command, int line) {
    SessionStep step;
    step.number = static_cast<int>(outcome_.steps.size()) + 1;
    step.line = line;
    step.command = command;
    outcome_.steps.push_back(step);
    before_ = look();
    open_ = true;
}

void Session::fail(const std::string& problem) {
    SessionStep& step = outcome_.steps.back();
    step.failed = true;
    step.happened.push_back(
        "This cannot be done: " + (step.line ? "line " + std::to_string(step.line) + ": " : "") +
        problem + ".");
    failed_ = true;
    actions_.clear();
}

void Session::tellCards() {
    SessionStep& step = outcome_.steps.back();
    for (CardSlot& slot : cards_) {
        const VirtualCard* card = host::card(slot.devnode);
        if (!card)
            continue;
        const std::vector<CardRequest>& requests = card->requests();
        int reads = 0;
        int writes = 0;
        int refused = 0;
        MixerState last = slot.known;
        for (size_t i = slot.reported; i < requests.size(); ++i) {
            const CardRequest& r = requests[i];
            if (r.code == VirtualCard::kReadState) {
                ++reads;
            } else if (r.code == VirtualCard::kWriteState) {
                ++writes;
                refused += r.status != CardStatus::Success;
                last = r.handed;
            }
        }
        const std::string name = "card " + std::to_string(slot.number);
        if (reads)
            step.happened.push_back("The panel reads the settings of " + name +
                                    (reads > 1 ? " (" + std::to_string(reads) + " reads)." : "."));
        if (writes) {
            step.happened.push_back(
                "Card " + std::to_string(slot.number) + " receives " +
                (writes == 1 ? std::string("a record") : std::to_string(writes) + " records") +
                (refused ? " (it refuses " + std::to_string(refused) + ")" : "") + ":");
            std::vector<std::string> changes = describeRecordChanges(slot.known, last);
            if (changes.empty())
                changes.push_back("nothing the panel shows has changed");
            for (const std::string& line : changes)
                step.happened.push_back("  " + line);
        }
        slot.reported = requests.size();
        slot.known = card->state();
    }
}

void Session::tellSight() {
    SessionStep& step = outcome_.steps.back();
    const Sight now = look();
    const std::vector<host::ShownMenu> menus = host::shownMenus();
    for (size_t i = before_.menus; i < menus.size(); ++i) {
        std::vector<std::string> items;
        std::string chosen;
        for (const host::MenuItem& item : menus[i].items) {
            items.push_back(item.text);
            if (item.id == menus[i].chosen && menus[i].chosen)
                chosen = item.text;
        }
        step.happened.push_back(
            "The tray menu opens at (" + std::to_string(menus[i].at.x) + ", " +
            std::to_string(menus[i].at.y) + "): " + itemList(items) + "; " +
            (chosen.empty() ? "it closes without a choice." : inQuotes(chosen) + " is chosen."));
    }
    const std::vector<host::ShownMessageBox> boxes = host::shownMessageBoxes();
    for (size_t i = before_.boxes; i < boxes.size(); ++i)
        step.happened.push_back("A message box titled " + inQuotes(boxes[i].caption) + " says " +
                                inQuotes(boxes[i].text) + ".");

    if (now.panelShown && !before_.panelShown)
        step.happened.push_back("The panel opens: " + inQuotes(now.panelTitle) + ".");
    else if (!now.panelShown && before_.panelShown)
        step.happened.push_back("The panel closes.");
    else if (now.panelShown && now.panelTitle != before_.panelTitle)
        step.happened.push_back("The panel's title is now " + inQuotes(now.panelTitle) + ".");
    if (before_.trayTips.empty() && !now.trayTips.empty())
        step.happened.push_back(
            "Its icon appears in the notification area: " + inQuotes(now.trayTips.front()) + ".");
    else if (!before_.trayTips.empty() && now.trayTips.empty())
        step.happened.push_back("Its icon leaves the notification area.");
}

void Session::finish(const std::string& last) {
    tellSight();
    tellCards();
    SessionStep& step = outcome_.steps.back();
    if (!last.empty())
        step.happened.push_back(last);

    const std::vector<host::ShownMenu> menus = host::shownMenus();
    const host::ShownMenu* menu = menus.size() > before_.menus ? &menus.back() : nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "step-%02d.png", step.number);
    if (host::writePng(desktopPicture(menu), settings_.pictureFolder + "/" + name))
        step.picture = name;
    else
        step.happened.push_back("(The picture could not be written.)");

    out_ << (step.number < 10 ? " " : "") << step.number << ". " << step.command;
    if (step.line)
        out_ << "   (line " << step.line << ")";
    out_ << '\n';
    for (const std::string& line : step.happened)
        out_ << "    " << line << '\n';
    out_.flush();
    open_ = false;
}

void Session::plug(const SessionCommand& c) {
    SessionStep& step = outcome_.steps.back();
    if (!c.name.empty()) {
        const CardPreset preset = *cardPresetNamed(c.name);
        CardSlot slot;
        slot.number = static_cast<int>(cards_.size()) + 1;
        slot.plugged = true;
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
        VirtualCard again = *host::card(it->devnode);
        again.clearRequests();
        it->plugged = true;
        it->reported = 0;
        it->known = again.state();
        step.happened.push_back("Card " + std::to_string(it->number) +
                                " is plugged back in, with the settings it had.");
        it->devnode = host::plugCard(again);
        return;
    }
}

void Session::unplug() {
    for (auto it = cards_.rbegin(); it != cards_.rend(); ++it) {
        if (!it->plugged)
            continue;
        tellCards(); // what it received before it went
        it->plugged = false;
        outcome_.steps.back().happened.push_back("Card " + std::to_string(it->number) +
                                                 " is pulled out.");
        host::unplugCard(it->devnode, host::Removal::Surprise);
        return;
    }
}

MixerPanel* Session::needPanel() {
    MixerPanel* panel = openPanel();
    if (!panel || !panel->getWindow()) {
        fail("the panel is not open; first: tray Open");
        return nullptr;
    }
    return panel;
}

MixerPanel* Session::needCard() {
    MixerPanel* panel = needPanel();
    if (panel && !panel->device()) {
        fail("the panel has no card to show; first: plug typical");
        return nullptr;
    }
    return panel;
}

const GroupWidgets* Session::groupWidgets(MixerPanel* panel, const std::string& group,
                                          const MixerGroup*& record) {
    if (group == "Output") {
        record = &panel->state().output;
        return &panel->outputWidgets();
    }
    if (group == "Input") {
        record = &panel->state().input;
        return &panel->inputWidgets();
    }
    record = &panel->state().monitor;
    return &panel->monitorWidgets();
}

const StripWidgets* Session::strip(const SessionCommand& c) {
    MixerPanel* panel = needCard();
    if (!panel)
        return nullptr;
    const MixerGroup* record = nullptr;
    const GroupWidgets* widgets = groupWidgets(panel, c.group, record);
    if (!widgets->box) {
        fail("the panel shows no " + c.group + " group for this card");
        return nullptr;
    }
    std::vector<std::string> names;
    const int channels = record->channelCount < 0 ? 0 : std::min(record->channelCount, 8);
    for (int i = 0; i < channels; ++i) {
        names.push_back(recordName(record->channels[i].name));
        if (!sameText(names.back(), c.name))
            continue;
        const StripWidgets& s = widgets->strips[i];
        const TRWidget* any = s.mute ? static_cast<TRWidget*>(s.mute) : s.faders[0];
        if (any && !any->isVisible()) {
            fail(c.group + " shows one channel at a time, and " + inQuotes(names.back()) +
                 " is not the one shown; first: show " + c.group + " " + inQuotes(names.back()));
            return nullptr;
        }
        return &s;
    }
    fail(c.group + " has no channel " + inQuotes(c.name) + "; it has: " + itemList(names));
    return nullptr;
}

void Session::drag(const SessionCommand& c) {
    const StripWidgets* s = strip(c);
    if (!s)
        return;
    int faders = 0;
    while (faders < 8 && s->faders[faders])
        ++faders;
    if (c.fader > faders) {
        fail(inQuotes(c.name) + " has " + std::to_string(faders) +
             (faders == 1 ? " fader" : " faders") + ", so there is no fader " +
             std::to_string(c.fader));
        return;
    }
    TRFader* fader = s->faders[c.fader - 1];
    if (!fader->isEnabled()) {
        fail("the faders of " + inQuotes(c.name) +
             " cannot be moved now: the channel is muted, or the card gives it no level");
        return;
    }
    const TRRect knob = fader->knobRect();
    if (knob.width <= 0 || knob.height <= 0) {
        fail("the fader has not been drawn yet, so there is no knob to take hold of");
        return;
    }
    // The pointer position whose value comes nearest the level aimed at.
    const bool vertical = fader->isVertical();
    int best = fader->trackStart();
    long bestDistance = -1;
    for (int at = fader->trackStart(); at <= fader->trackEnd(); ++at) {
        const long distance =
            std::labs(faderValueAt(at, fader->trackStart(), fader->trackEnd(), fader->minimum(),
                                   fader->maximum(), vertical, fader->value()) -
                      long(c.value));
        if (bestDistance < 0 || distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    HWND window = fader->getDialog()->getWindow();
    const int x = knob.centerX();
    const int y = knob.centerY();
    host::mouseDown(window, x, y);
    if (vertical)
        host::mouseMove(window, x, best);
    else
        host::mouseMove(window, best, y);
    host::mouseUp(window, vertical ? x : best, vertical ? best : y);
}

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
    clickCentre(button);
}

TRComboBox* Session::selector(const SessionCommand& c) {
    MixerPanel* panel = needCard();
    if (!panel)
        return nullptr;
    TRComboBox* combo = nullptr;
    if (c.action == SessionAction::Sync) {
        combo = panel->syncSelector();
        if (!combo)
            fail("this card has no sync sources to choose from");
    } else if (c.action == SessionAction::InputMonitor) {
        combo = panel->inputMonitorSelector();
        if (!combo)
            fail("this card has no input-monitor switch");
    } else {
        const MixerGroup* record = nullptr;
        const GroupWidgets* widgets = groupWidgets(panel, c.group, record);
        combo = widgets->selector;
        if (!widgets->box)
            fail("the panel shows no " + c.group + " group for this card");
        else if (!combo)
            fail(c.group + " has no channel selector: it shows its channels side by side, or "
                           "has fewer than two");
    }
    return combo;
}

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

void Session::openList(const SessionCommand& c) {
    TRComboBox* combo = selector(c);
    if (!combo || itemIndex(combo, c.name) < 0)
        return;
    clickCentre(combo->arrowButton());
}

void Session::chooseRow(const SessionCommand& c) {
    TRComboBox* combo = selector(c);
    if (!combo)
        return;
    const int index = itemIndex(combo, c.name);
    const TRListPopup* list = combo->listPopup();
    if (index < 0)
        return;
    if (!list || !list->isVisible()) {
        fail("the list of choices did not open");
        return;
    }
    const TRRect& r = list->getRect();
    const int rowHeight = list->rowHeight();
    const int y = r.y + (index - list->topIndex()) * rowHeight + rowHeight / 2;
    if (index < list->topIndex() || y >= r.y + r.height) {
        fail("the list shows " + inQuotes(c.name) +
             " only when scrolled, which a session does not do");
        return;
    }
    host::click(combo->getDialog()->getWindow(), r.x + r.width / 2, y);
}

void Session::tray(const SessionCommand& c) {
    if (c.name.empty())
        host::dismissMenu();
    else
        host::chooseMenuItem(c.name);
    const host::TrayClick click = c.leftButton ? host::TrayClick::left : host::TrayClick::right;
    if (!host::clickTrayIcon(trayWindow(), PanelApplication::kTrayIconId, click))
        fail("the program has no icon in the notification area");
}

void Session::queue(const SessionCommand& c) {
    switch (c.action) {
    case SessionAction::Plug:
        actions_.push_back([this, &c] { plug(c); });
        break;
    case SessionAction::Unplug:
        actions_.push_back([this] { unplug(); });
        break;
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
        actions_.push_back([this, &c] { openList(c); });
        actions_.push_back([this, &c] { chooseRow(c); });
        break;
    case SessionAction::Tray:
        actions_.push_back([this, &c] { tray(c); });
        break;
    case SessionAction::Close:
        actions_.push_back([this] {
            if (MixerPanel* panel = needPanel())
                clickCentre(panel->closeButton());
        });
        break;
    case SessionAction::Key:
        actions_.push_back([&c] { host::pressKey(static_cast<UINT>(c.value)); });
        break;
    }
}

void Session::endProgram() {
    if (ending_) {
        if (++waitsAfterExit_ <= kWaitsToEnd)
            return;
        out_ << "The program did not end after \"Exit\" was chosen; the session gives up.\n";
        outcome_.exitCode = kSessionFailed;
        std::ofstream(settings_.pictureFolder + "/index.html") << sessionPage(outcome_, settings_);
        std::exit(kSessionFailed);
    }
    ending_ = true;
    begin("tray Exit", 0);
    outcome_.steps.back().happened.push_back(
        failed_ ? "After the error the session ends the program through its tray menu."
                : "The script is over; the session ends the program through its tray menu.");
    actions_.push_back([this] {
        host::chooseMenuItem(std::string("Exit"));
        if (!host::clickTrayIcon(trayWindow(), PanelApplication::kTrayIconId,
                                 host::TrayClick::right)) {
            // Without its icon the program still has its tray window to hear "Exit".
            if (PanelApplication* app = application())
                app->exitCommand(trayWindow());
        }
    });
}

void Session::onIdle() {
    if (actions_.empty()) {
        if (open_)
            finish();
        if (failed_ || next_ >= script_.commands.size()) {
            endProgram();
            if (actions_.empty())
                return;
        } else {
            const SessionCommand& c = script_.commands[next_++];
            begin(c.text, c.line);
            queue(c);
        }
    }
    Action action = std::move(actions_.front());
    actions_.pop_front();
    action();
}

SessionOutcome Session::play() {
    std::error_code error;
    std::filesystem::create_directories(settings_.pictureFolder, error);
    for (const auto& entry : std::filesystem::directory_iterator(settings_.pictureFolder, error)) {
        const std::string name = entry.path().filename().string();
        if ((name.rfind("step-", 0) == 0 && entry.path().extension() == ".png") ||
            name == "index.html")
            std::filesystem::remove(entry.path(), error);
    }

    out_ << "Velmar Control Panel on the simulated desktop, playing " << settings_.scriptName
         << "\n\n";
    host::reset();
    // Up to "start" the desktop is prepared; nothing of the program runs yet.
    while (next_ < script_.commands.size() &&
           script_.commands[next_].action != SessionAction::Start) {
        const SessionCommand& c = script_.commands[next_++];
        begin(c.text, c.line);
        queue(c);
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
        char commandLine[] = "";
        outcome_.programExitCode =
            WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
        outcome_.programRan = true;
        host::clearIdleHook();
        if (!open_)
            begin("(the program ends by itself)", 0);
        actions_.clear();
        finish("The program ends with exit code " + std::to_string(outcome_.programExitCode) + ".");
    }
    const char* why = failed_ ? "the session stopped at the error" : "the program had ended";
    for (; next_ < script_.commands.size(); ++next_) {
        out_ << "    Not played, as " << why << ": line " << script_.commands[next_].line << ": "
             << script_.commands[next_].text << '\n';
        failed_ = true;
    }
    outcome_.exitCode = failed_ ? kSessionFailed : outcome_.programExitCode;

    const std::string page = settings_.pictureFolder + "/index.html";
    std::ofstream(page) << sessionPage(outcome_, settings_);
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
