// The person at the desktop: one action whenever the program waits, chosen from the seed.
#include "SoakSession.h"

#include "SoakProgram.h"
#include "device/MixerRecord.h"
#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "platform/win32.h"
#include "tools/paneldriver/PanelDriver.h"

#include <string>
#include <vector>

namespace soak {

namespace {

// Limits the records kept in pulled_ for plugging back in; unplug drops the oldest once there are
// this many.
constexpr size_t kMostPulled = 8;
constexpr int kMostCards = 4;

// Walks the tree depth first, each parent before its children, and leaves out root itself. A
// hidden widget is skipped with everything under it, even children that are marked visible
// themselves.
void collectVisible(TRWidget* w, std::vector<TRWidget*>& into) {
    for (int i = 0; i < w->childCount(); ++i) {
        TRWidget* child = w->childAt(i);
        if (!child || !child->isVisible())
            continue;
        into.push_back(child);
        collectVisible(child, into);
    }
}

template <typename T>
std::vector<T*> visibleOf(TRWidget* root) {
    std::vector<TRWidget*> all;
    collectVisible(root, all);
    std::vector<T*> found;
    for (TRWidget* w : all)
        if (auto* t = dynamic_cast<T*>(w))
            found.push_back(t);
    return found;
}

// Gives null for an empty list, without drawing a number; callers must check for it.
template <typename T>
T* pick(Random& random, const std::vector<T*>& from) {
    return from.empty() ? nullptr : from[random.below(static_cast<int>(from.size()))];
}

std::string at(const char* what, POINT p) {
    return std::string(what) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

const char* buttonName(host::MouseButton button) {
    return button == host::MouseButton::Left ? "left" : "right";
}

// The index of a button in held_ and pressedAt_, which press, release and the planned drags share.
int buttonIndex(host::MouseButton button) {
    return button == host::MouseButton::Left ? 0 : 1;
}

const char* faultName(CardFault fault) {
    switch (fault) {
    case CardFault::RefuseOpen:
        return "refuse open";
    case CardFault::FailRead:
        return "fail read";
    case CardFault::FailWrite:
        return "fail write";
    case CardFault::InvalidRecord:
        return "invalid record";
    case CardFault::CountsAboveLimit:
        return "counts above limit";
    case CardFault::CountsBelowLimit:
        return "counts below limit";
    case CardFault::UnterminatedNames:
        return "unterminated names";
    case CardFault::EmptyRanges:
        return "empty ranges";
    case CardFault::UnknownDisplayMode:
        return "unknown display mode";
    }
    return "?";
}

struct Key {
    UINT code;
    const char* name;
    // A share, not a percentage: typeKey adds the weights up. They come to 79 here, so Tab is
    // typed about one time in four.
    int weight;
};

const Key kKeys[] = {{VK_TAB, "Tab", 20},     {VK_SPACE, "Space", 14},
                     {VK_RETURN, "Enter", 1}, {VK_ESCAPE, "Escape", 1},
                     {VK_UP, "Up", 8},        {VK_DOWN, "Down", 8},
                     {VK_LEFT, "Left", 6},    {VK_RIGHT, "Right", 6},
                     {VK_HOME, "Home", 3},    {VK_END, "End", 3},
                     {VK_PRIOR, "PageUp", 3}, {VK_NEXT, "PageDown", 3},
                     {'A', "A", 2},           {VK_F4, "F4", 1}};

// Decimal, or hexadecimal after 0x, as the seed is printed; nothing else.
} // namespace

// Each call does one thing and notes it. Planned steps, such as the rest of a drag, go first 85
// times in 100; otherwise a random action comes between and the plan waits. With a panel open,
// rolls 0 to 3 go to the cards, 4 to 6 to the tray and the rest to the panel. Without one,
// everything from 4 up goes to the tray.
void Session::act() {
    ++outcome_.actions;
    std::string what;
    if (!plan_.empty() && random_.percent(85)) {
        // The step is copied and taken off the queue before it runs, so it stays alive and is not
        // run twice, whatever it does to plan_.
        const std::function<std::string()> next = plan_.front();
        plan_.pop_front();
        what = next();
    } else {
        // Asked for afresh at each action, since an earlier one may have closed the panel.
        MixerPanel* panel = openPanel();
        const int roll = random_.below(100);
        if (roll < 4)
            what = actOnCards();
        else if (panel && roll >= 7)
            what = actOnPanel(*panel);
        else
            what = actInTray();
    }
    note(what);
}

// The roll splits 100 into ranges, each limit being the sum of the shares so far: 22 for moving,
// 10 for pressing, 10 for releasing, 16 for clicking and so on. Changing one share means shifting
// the limits after it.
std::string Session::actOnPanel(MixerPanel& panel) {
    HWND window = panel.getWindow();
    const int roll = random_.below(100);
    // Drawn before the branches, so it uses up random numbers even when the action needs no
    // button. Moving it would change what a given seed plays.
    const host::MouseButton button =
        random_.percent(85) ? host::MouseButton::Left : host::MouseButton::Right;
    if (roll < 22)
        return moveMouse(window, panel);
    if (roll < 32)
        return press(window, panel, button);
    if (roll < 42)
        return release(window, panel, button);
    if (roll < 58)
        return clickWidget(window, panel);
    if (roll < 65)
        return planDrag(panel);
    if (roll < 70)
        return planChoice(panel);
    if (roll < 94)
        return typeKey();
    if (roll < 98) {
        if (random_.percent(50)) {
            host::deactivate();
            return "turn to another program";
        }
        host::activate(window);
        return "bring the panel to the front";
    }
    if (random_.percent(30))
        return host::clickCloseButton(window) ? "click the caption's close button"
                                              : "click where no close button is";
    ShowWindow(window, SW_MINIMIZE);
    return "minimise the panel";
}

// The limits depend on whether a panel is open. Choosing Open takes 37 of 100 rolls with a panel
// and 54 without, and choosing Exit takes 3 against 1.
std::string Session::actInTray() {
    const bool open = openPanel() != nullptr;
    const int roll = random_.below(100);
    const host::TrayClick click =
        random_.percent(50) ? host::TrayClick::right : host::TrayClick::left;
    if (roll < 15) {
        // The request is posted, not sent, so the program meets it in its own message loop.
        if (HWND tray = trayWindow())
            PostMessageA(tray, PanelApplication::kOpenRequest, 0, 0);
        return "start the program a second time";
    }
    if (roll < (open ? 20 : 30))
        return typeKey();
    if (roll < (open ? 23 : 31))
        return clickTray("Exit", click);
    if (roll < (open ? 60 : 85))
        return clickTray("Open", click);
    return clickTray(nullptr, click);
}

// With nothing in pulled_, rolls 50 to 59 fall through to switchFault, which then gets 30 of 100
// instead of 20.
std::string Session::actOnCards() {
    const int roll = random_.below(100);
    if (roll < 25) {
        // At the limit the action turns into an unplug, so the step still does something.
        if (static_cast<int>(host::pluggedCards().size()) >= kMostCards)
            return unplug();
        const CardPreset preset =
            random_.percent(70)
                ? CardPreset::Largest
                : kAllCardPresets[random_.below(static_cast<int>(kAllCardPresets.size()))];
        return plug(VirtualCard(preset), cardPresetName(preset));
    }
    if (roll < 50)
        return unplug();
    if (roll < 60 && !pulled_.empty()) {
        const int i = random_.below(static_cast<int>(pulled_.size()));
        // Copied by value because the next line erases the element it comes from.
        const MixerState state = pulled_[i];
        pulled_.erase(pulled_.begin() + i);
        return plug(VirtualCard(state), "pulled-out");
    }
    if (roll < 80)
        return switchFault();
    if (roll < 90)
        return turnKnob();
    if (roll < 95) {
        // Flips how later arrivals and removals are announced; the setting holds until this branch
        // is taken again.
        devnodeEvents_ = !devnodeEvents_;
        host::setDeviceBroadcasts(devnodeEvents_ ? host::DeviceBroadcasts::DevnodeEvents
                                                 : host::DeviceBroadcasts::DevnodesChanged);
        return devnodeEvents_ ? "cards announce each arrival and removal"
                              : "cards announce only that the device tree changed";
    }
    host::sendToTopLevelWindows(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    return "the device tree changed with no card coming or going";
}

POINT Session::somewhere(HWND window, MixerPanel&) {
    const RECT client = host::clientRect(window);
    // Mostly just outside the client area at worst, sometimes far outside. In a client 400 wide, x
    // runs from about -10 to 410, or from -100 to 500.
    const int margin = random_.percent(90) ? 10 : 100;
    return POINT{random_.between(-margin, client.right + margin),
                 random_.between(-margin, client.bottom + margin)};
}

// Picks among all visible widgets, containers included. When found comes back false the point is
// only a filler, and callers take one from somewhere instead.
POINT Session::onAWidget(MixerPanel& panel, bool& found) {
    std::vector<TRWidget*> shown;
    collectVisible(&panel, shown);
    TRWidget* w = pick(random_, shown);
    found = w != nullptr;
    if (!w)
        return POINT{};
    // A random point on a fader may miss its knob, so half the time the knob itself is aimed at.
    if (auto* fader = dynamic_cast<TRFader*>(w); fader && random_.percent(50))
        return PanelDriver::knobCentre(*fader);
    const TRRect& r = w->getRect();
    return POINT{r.x + random_.below(r.width), r.y + random_.below(r.height)};
}

std::string Session::moveMouse(HWND window, MixerPanel& panel) {
    bool found = false;
    // When the coin falls the other way, onAWidget is not called and found stays false, which
    // leads to the fallback below.
    POINT p = random_.percent(50) ? onAWidget(panel, found) : POINT{};
    if (!found)
        p = somewhere(window, panel);
    host::mouseMove(window, p.x, p.y);
    return at(held_[0] || held_[1] ? "drag to" : "move to", p);
}

std::string Session::press(HWND window, MixerPanel& panel, host::MouseButton button) {
    const int b = buttonIndex(button);
    // A button that is down cannot go down again, so the action becomes a release. In the same
    // way, release turns into a move when the button is up.
    if (held_[b])
        return release(window, panel, button);
    bool found = false;
    POINT p = random_.percent(70) ? onAWidget(panel, found) : POINT{};
    if (!found)
        p = somewhere(window, panel);
    host::mouseDown(window, p.x, p.y, button);
    // held_ and pressedAt_ have to follow each mouse-down sent, because release and the planned
    // drag steps decide by them.
    held_[b] = true;
    pressedAt_[b] = p;
    return at((std::string("press ") + buttonName(button) + " at").c_str(), p);
}

std::string Session::release(HWND window, MixerPanel& panel, host::MouseButton button) {
    const int b = buttonIndex(button);
    if (!held_[b])
        return moveMouse(window, panel);
    bool found = false;
    // Rolls 0 to 39 let go where the button went down, 40 to 69 on some widget and the rest
    // anywhere, so that presses also end away from where they began.
    POINT p = pressedAt_[b];
    const int roll = random_.below(100);
    if (roll >= 40)
        p = roll < 70 ? onAWidget(panel, found) : somewhere(window, panel);
    // Only the middle range can come back without a widget; the last one already has its point
    // from somewhere.
    if (roll >= 40 && roll < 70 && !found)
        p = somewhere(window, panel);
    host::mouseUp(window, p.x, p.y, button);
    held_[b] = false;
    return at((std::string("release ") + buttonName(button) + " at").c_str(), p);
}

std::string Session::clickWidget(HWND window, MixerPanel& panel) {
    // A whole click needs the left button up to begin with, so a held one is let go first.
    if (held_[0])
        return release(window, panel, host::MouseButton::Left);
    bool found = false;
    POINT p = onAWidget(panel, found);
    if (!found)
        p = somewhere(window, panel);
    host::click(window, p.x, p.y);
    return at("click", p);
}

std::string Session::typeKey() {
    // Space held down across other input: a button's key press that the next events meet.
    if (spaceHeld_ || random_.percent(3)) {
        // While Space is down, the next call here lets go of it without drawing a number, so no
        // other key is typed in between; mouse, tray and card actions may be.
        spaceHeld_ = !spaceHeld_;
        if (spaceHeld_)
            host::keyDown(VK_SPACE);
        else
            host::keyUp(VK_SPACE);
        return spaceHeld_ ? "hold Space down" : "let go of Space";
    }
    int total = 0;
    for (const Key& k : kKeys)
        total += k.weight;
    // Walks the table, taking each weight off the roll until one covers it. A roll of 40 loses 20
    // for Tab, 14 for Space and 1 each for Enter and Escape; the 4 left is below Up's 8, so Up is
    // typed.
    int roll = random_.below(total);
    const Key* key = kKeys;
    for (const Key& k : kKeys) {
        if (roll < k.weight) {
            key = &k;
            break;
        }
        roll -= k.weight;
    }
    // F4 is sent only together with Alt, and returns before the draw for Shift.
    if (key->code == VK_F4) {
        host::pressKey(VK_F4, {VK_MENU});
        return "type Alt+F4";
    }
    if (random_.percent(15)) {
        host::pressKey(key->code, {VK_SHIFT});
        return std::string("type Shift+") + key->name;
    }
    host::pressKey(key->code);
    return std::string("type ") + key->name;
}

std::string Session::clickTray(const char* choice, host::TrayClick click) {
    // The answer to the menu is given before the click, so that it is ready when the click brings
    // the menu up. A null choice dismisses the menu.
    if (choice)
        host::chooseMenuItem(std::string(choice));
    else
        host::dismissMenu();
    HWND tray = trayWindow();
    if (!tray || !host::clickTrayIcon(tray, PanelApplication::kTrayIconId, click)) {
        // A missing icon counts as a failure of the session, and the application, if there is one,
        // is then told to exit.
        fail("there is no tray icon to click");
        if (PanelApplication* app = application())
            app->exitCommand(tray);
    }
    return std::string(click == host::TrayClick::left ? "left" : "right") +
           "-click the tray icon and choose " + (choice ? choice : "nothing");
}

// A press on a knob, two moves and a release, each its own action, so that anything may
// come between: a key, a card pulled out, the panel closed.
std::string Session::planDrag(MixerPanel& panel) {
    std::vector<TRFader*> faders;
    // Disabled faders are left out, since the plan is for a drag that moves a knob.
    for (TRFader* f : visibleOf<TRFader>(&panel))
        if (f->isEnabled())
            faders.push_back(f);
    TRFader* fader = pick(random_, faders);
    if (!fader)
        return moveMouse(panel.getWindow(), panel);
    // A drag starts with a press of its own, so a left button already down is let go instead and
    // nothing is planned.
    if (held_[0])
        return release(panel.getWindow(), panel, host::MouseButton::Left);
    const TRRect& r = fader->getRect();
    const POINT knob = PanelDriver::knobCentre(*fader);
    // Halfway from the knob to the middle of the fader: with the knob at y 40 and a fader from 20
    // to 120, the middle is 70 and this point is at 55. The end point may lie up to 20 above or
    // below the fader and 30 to either side of the knob.
    const POINT half{knob.x + random_.between(-3, 3), (knob.y + r.y + r.height / 2) / 2};
    const POINT end{knob.x + random_.between(-30, 30), random_.between(r.y - 20, r.bottom() + 20)};
    host::mouseDown(panel.getWindow(), knob.x, knob.y);
    // Recorded like any press, so a random release coming between the steps can end the drag
    // early.
    held_[0] = true;
    pressedAt_[0] = knob;
    for (const POINT& p : {half, end})
        plan_.push_back([p] {
            // The step keeps only its point and looks the panel up when it runs; the reference
            // given to planDrag may be dead by then.
            MixerPanel* now = openPanel();
            if (!now)
                return std::string("drag on, but the panel is gone");
            host::mouseMove(now->getWindow(), p.x, p.y);
            return at("drag the knob to", p);
        });
    plan_.push_back([this, end] {
        MixerPanel* now = openPanel();
        // Something else may have let go of the button since, and a second mouse-up would then
        // have no press to match.
        if (!now || !held_[0])
            return std::string("let go, but the panel is gone or the button is up");
        host::mouseUp(now->getWindow(), end.x, end.y);
        held_[0] = false;
        return at("let go of the knob at", end);
    });
    return at("grab the knob at", knob);
}

// Opens a selector's list with its arrow; the next part clicks one of its rows, or just
// beside them.
std::string Session::planChoice(MixerPanel& panel) {
    TRComboBox* combo = pick(random_, visibleOf<TRComboBox>(&panel));
    if (!combo)
        return typeKey();
    if (held_[0])
        return release(panel.getWindow(), panel, host::MouseButton::Left);
    const TRArrowButton* arrow = combo->arrowButton();
    // This point serves only the note; openList does the opening.
    const TRRect& r = arrow ? arrow->getRect() : combo->getRect();
    const POINT p{r.centerX(), r.centerY()};
    PanelDriver(panel).openList(combo);
    plan_.push_back([this] {
        MixerPanel* now = openPanel();
        if (!now)
            return std::string("choose, but the panel is gone");
        // Looks for whichever list is open now, which need not be that of the selector picked
        // earlier, as other actions may have come between.
        for (TRComboBox* c : visibleOf<TRComboBox>(now)) {
            const TRListPopup* list = c->listPopup();
            if (!list || !list->isVisible())
                continue;
            const TRRect& box = list->getRect();
            // Any x within the list, but the y of a row's centre. Row numbers are drawn from a
            // fixed span whatever the list's length, so some fall outside its rows.
            const int x = box.x + random_.below(box.width);
            const POINT p{x, PanelDriver::listRowCentre(*c, random_.between(-1, 9))->y};
            host::click(now->getWindow(), p.x, p.y);
            return at("click in the open list at", p);
        }
        return std::string("choose, but no list is open");
    });
    return at("open the list at", p);
}

std::string Session::plug(const VirtualCard& card, const std::string& what) {
    const DWORD devnode = host::plugCard(card);
    // The card as plugged, before the program's requests: what the checks replay them on.
    VirtualCard copy = card;
    copy.clearRequests();
    // Replaces a shadow left under the same devnode, so the checks don't replay requests on an
    // earlier card.
    shadows_.insert_or_assign(devnode, copy);
    ++outcome_.plugs;
    return "plug in a " + what + " card as " + std::to_string(devnode);
}

std::string Session::unplug() {
    const std::vector<DWORD> cards = host::pluggedCards();
    if (cards.empty())
        return plug(VirtualCard(CardPreset::Largest), "largest");
    const DWORD devnode = cards[random_.below(static_cast<int>(cards.size()))];
    const bool polite = random_.percent(60);
    // Read before the removal, because the card can't be asked once it is gone.
    const MixerState state = host::card(devnode)->state();
    const bool gone =
        host::unplugCard(devnode, polite ? host::Removal::Polite : host::Removal::Surprise);
    // A polite removal may be refused. The card then stays in, and neither the count nor pulled_
    // changes.
    if (gone) {
        ++outcome_.unplugs;
        if (pulled_.size() >= kMostPulled)
            pulled_.erase(pulled_.begin());
        pulled_.push_back(state);
    }
    return std::string(polite ? "ask to pull out" : "pull out") + " card " +
           std::to_string(devnode) + (gone ? "" : ", refused");
}

std::string Session::switchFault() {
    const std::vector<DWORD> cards = host::pluggedCards();
    if (cards.empty())
        return plug(VirtualCard(CardPreset::Largest), "largest");
    const DWORD devnode = cards[random_.below(static_cast<int>(cards.size()))];
    VirtualCard* card = host::card(devnode);
    std::vector<CardFault> on;
    for (CardFault f : kAllCardFaults)
        if (card->hasFault(f))
            on.push_back(f);
    // Faults come and go, most of the time one at a time: several at once would leave
    // little of a card to use.
    const bool clear = !on.empty() && random_.percent(on.size() >= 2 ? 80 : 55);
    // When not clearing, the draw is from all faults and may hit one that is already on; the line
    // below then turns it off. With none on, the one drawn is always switched on.
    const CardFault fault =
        clear ? on[random_.below(static_cast<int>(on.size()))]
              : kAllCardFaults[random_.below(static_cast<int>(kAllCardFaults.size()))];
    const bool set = !card->hasFault(fault);
    card->setFault(fault, set);
    // The shadow must carry the same faults as the card, or requests replayed on it would be
    // answered differently.
    shadows_.at(devnode).setFault(fault, set);
    ++outcome_.faultSwitches;
    return std::string("card ") + std::to_string(devnode) + ": " + faultName(fault) +
           (set ? " on" : " off");
}

// The card changes by itself, as when a knob on its front is turned: the panel learns of
// it only at its next rebuild, and a write before that hands the panel's level back.
std::string Session::turnKnob() {
    const std::vector<DWORD> cards = host::pluggedCards();
    if (cards.empty())
        return plug(VirtualCard(CardPreset::Largest), "largest");
    const DWORD devnode = cards[random_.below(static_cast<int>(cards.size()))];
    VirtualCard* card = host::card(devnode);
    MixerState state = card->state();
    // These point into the local copy, so nothing reaches the card until setState.
    MixerGroup* groups[] = {&state.output, &state.input, &state.monitor};
    MixerGroup& group = *groups[random_.below(3)];
    const int channels = mixerrecord::usedChannels(group);
    if (channels == 0)
        return "turn a knob on card " + std::to_string(devnode) + ", which has none";
    const int c = random_.below(channels);
    MixerChannel& channel = group.channels[c];
    FaderLevel& level = channel.faders[random_.below(mixerrecord::kSlots)];
    // An empty or reversed range has no level to draw from, so the value is left as it is.
    if (level.min < level.max)
        level.value = static_cast<int16_t>(random_.between(level.min, level.max));
    if (channel.muteAvailable && random_.percent(30))
        channel.muteOn = channel.muteOn == 0 ? 1 : 0;
    // The card and its shadow get the same whole record; updating just one would make them
    // disagree at the next check.
    card->setState(state);
    shadows_.at(devnode).setState(state);
    return "turn a knob on card " + std::to_string(devnode) + ", channel " + std::to_string(c);
}

} // namespace soak
