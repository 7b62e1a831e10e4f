#include "SoakSession.h"

#include "RecordChecks.h"
#include "app/PanelApplication.h"
#include "base/TRObject.h"
#include "device/TRDevice.h"
#include "device/TRDeviceManager.h"
#include "gui/TRArrowButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "gui/TRModalDialog.h"
#include "panel/MixerPanel.h"
#include "platform/win32.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace soak {

namespace {

constexpr size_t kRecentActions = 16;
constexpr size_t kMostPulled = 8;
constexpr size_t kMostFindings = 40;
constexpr int kMostCards = 4;
// Idle calls after the final Exit before the session ends the program itself.
constexpr int kPatienceAfterExit = 50;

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

int panelWindows() {
    int n = 0;
    for (HWND window : host::topLevelWindows())
        n += host::windowClass(window) == TRModalDialog::kClassName;
    return n;
}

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

template <typename T>
T* pick(Random& random, const std::vector<T*>& from) {
    return from.empty() ? nullptr : from[random.below(static_cast<int>(from.size()))];
}

bool isFaderOf(const MixerPanel& panel, const TRFader* fader) {
    for (const GroupWidgets* g :
         {&panel.monitorWidgets(), &panel.inputWidgets(), &panel.outputWidgets()})
        for (const StripWidgets& strip : g->strips)
            for (const TRFader* f : strip.faders)
                if (f && f == fader)
                    return true;
    return false;
}

std::string at(const char* what, POINT p) {
    return std::string(what) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

const char* buttonName(host::MouseButton button) {
    return button == host::MouseButton::Left ? "left" : "right";
}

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
        std::random_device device;
        s.seed = (uint64_t(device()) << 32 | device()) ^
                 uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    if (const char* actions = std::getenv("VELMAR_SOAK_ACTIONS"); actions && *actions) {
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
    std::snprintf(text, sizeof text, "VELMAR_SOAK_SEED=0x%016" PRIx64 " VELMAR_SOAK_ACTIONS=%ld",
                  seed, actions);
    return text;
}

uint64_t Random::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::below(int n) {
    return n < 2 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n));
}

Session::Accounts Session::Accounts::now() {
    Accounts a;
    a.windows = host::liveWindowCount();
    a.gdi = host::gdiCounts();
    a.menus = host::liveMenus();
    a.trayIcons = host::trayIcons().size();
    a.deviceHandles = host::openDeviceHandles();
    a.deviceInfoSets = host::openDeviceInfoSets();
    a.objects = TRObject::liveObjects();
    return a;
}

Session::Session(const Settings& settings) : settings_(settings), random_(settings.seed) {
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
    held_[0] = held_[1] = false; // the reset let go of the buttons
    note(plug(VirtualCard(CardPreset::Largest), "largest") + " on a fresh desktop");
    before_ = Accounts::now();
}

void Session::runProgram() {
    ++outcome_.programRuns;
    exitAsked_ = false;
    idleAfterExit_ = 0;
    inTray_.reset();
    layout_.reset();
    stranded_.clear();
    plan_.clear();

    beginStep();
    host::setIdleHook([this] { onIdle(); });
    char commandLine[] = "";
    const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    host::clearIdleHook();

    checkStep(false);
    if (exitCode != 0)
        fail("the program ended with exit code " + std::to_string(exitCode));
    checkEnded();
}

void Session::onIdle() {
    if (exitAsked_) {
        if (++idleAfterExit_ == kPatienceAfterExit) {
            fail("the program still runs after \"Exit\" was chosen");
            if (PanelApplication* app = application())
                app->exitCommand(trayWindow());
        } else if (idleAfterExit_ > 2 * kPatienceAfterExit) {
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
    exitAsked_ = true;
    note(clickTray("Exit", host::TrayClick::right) + " (end of session)");
}

void Session::beginStep() {
    host::clearDebugOutput();
    shadows_.clear();
    for (DWORD devnode : host::pluggedCards()) {
        VirtualCard* card = host::card(devnode);
        card->clearRequests();
        shadows_.emplace(devnode, *card);
    }
    start_ = StepStart{};
    if (MixerPanel* panel = openPanel()) {
        start_.panel = panel;
        start_.window = panel->getWindow();
        start_.devnode = panel->device() ? panel->device()->devnode() : 0;
        start_.record = panel->state();
        start_.dragged = dynamic_cast<TRFader*>(panel->getCapture());
    }
}

// ---- checks ----

void Session::checkStep(bool running) {
    std::map<DWORD, std::optional<MixerState>> replies;
    std::map<DWORD, std::optional<MixerState>> reads;
    for (auto& entry : shadows_)
        checkRequests(entry.first, replies[entry.first], reads[entry.first]);

    MixerPanel* panel = openPanel();
    if (panelWindows() != (panel ? 1 : 0))
        fail(std::to_string(panelWindows()) + " panel windows with " +
             (panel ? "one panel" : "no panel") + " open");
    if (panel) {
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
                const std::vector<std::string> changes =
                    foreignChanges(r.handed, *held, built ? &*built : nullptr);
                for (size_t i = 0; i < changes.size() && i < 8; ++i)
                    fail("the write to " + name + " changed " + changes[i]);
                if (changes.size() > 8)
                    fail("... and " + std::to_string(changes.size() - 8) + " more bytes");
            }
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
    if (host::openDeviceHandles() != static_cast<size_t>(listed))
        fail(std::to_string(host::openDeviceHandles()) + " device handles open for " +
             std::to_string(listed) + " listed devices");
}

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
        if (std::memcmp(&panel.state(), &expected, kRecordSize) != 0) {
            const auto* a = reinterpret_cast<const unsigned char*>(&panel.state());
            const auto* b = reinterpret_cast<const unsigned char*>(&expected);
            int reported = 0;
            for (size_t i = 0; i < kRecordSize && reported < 8; ++i)
                if (a[i] != b[i]) {
                    fail("the panel holds " + fieldAt(i) + " byte as " + std::to_string(a[i]) +
                         ", the card answered " + std::to_string(b[i]));
                    ++reported;
                }
        }
    } else {
        layout_.reset();
        stranded_.clear();
    }

    std::vector<const TRFader*> skipped = stranded_;
    if (auto* dragged = dynamic_cast<TRFader*>(panel.getCapture()))
        skipped.push_back(dragged);
    const std::vector<std::string> differences =
        shownDifferences(panel, layout_ ? &*layout_ : nullptr, skipped);
    for (size_t i = 0; i < differences.size() && i < 8; ++i)
        fail("the panel shows " + differences[i]);
}

void Session::checkClosed() {
    Accounts expected = before_;
    expected.windows += 1; // the tray window
    expected.menus += 1;
    expected.trayIcons += 1;
    const Accounts now = Accounts::now();
    // What the program keeps while it sits in the tray is learnt at the first close of a
    // run; every later close must come back to it.
    if (!inTray_)
        inTray_ = now;
    expected.gdi = inTray_->gdi;
    expected.objects = inTray_->objects;
    compareAccounts(now, expected, "after the panel closed");
}

void Session::checkEnded() {
    if (XApplication::instance() || XApplication::isRunning())
        fail("the application object outlived the program");
    compareAccounts(Accounts::now(), before_, "after the program ended");
}

void Session::compareAccounts(const Accounts& now, const Accounts& expected, const char* when) {
    const auto compare = [&](long long have, long long want, const char* what) {
        if (have != want)
            fail(std::string(when) + ": " + std::to_string(have) + " " + what + ", expected " +
                 std::to_string(want));
    };
    compare(now.windows, expected.windows, "windows");
    compare(now.gdi.pens, expected.gdi.pens, "pens");
    compare(now.gdi.brushes, expected.gdi.brushes, "brushes");
    compare(now.gdi.fonts, expected.gdi.fonts, "fonts");
    compare(now.gdi.bitmaps, expected.gdi.bitmaps, "bitmaps");
    compare(now.gdi.icons, expected.gdi.icons, "icons");
    compare(now.gdi.dcs, expected.gdi.dcs, "device contexts");
    compare(now.menus, expected.menus, "menus");
    compare(static_cast<long long>(now.trayIcons), static_cast<long long>(expected.trayIcons),
            "tray icons");
    compare(static_cast<long long>(now.deviceHandles),
            static_cast<long long>(expected.deviceHandles), "device handles");
    compare(static_cast<long long>(now.deviceInfoSets),
            static_cast<long long>(expected.deviceInfoSets), "device information sets");
    compare(now.objects, expected.objects,
            "library objects (widgets, list items, devices, "
            "resource entries, strings)");
}

void Session::fail(const std::string& what) {
    stopping_ = true;
    if (outcome_.failures.size() < kMostFindings)
        outcome_.failures.push_back("action " + std::to_string(outcome_.actions) + " (run " +
                                    std::to_string(outcome_.programRuns) + "): " + what);
}

void Session::note(const std::string& action) {
    mix(action.data(), action.size());
    recent_.push_back(std::to_string(outcome_.actions) + ": " + action);
    if (recent_.size() > kRecentActions)
        recent_.pop_front();
}

// FNV-1a.
void Session::mix(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        outcome_.digest ^= p[i];
        outcome_.digest *= 0x100000001B3ull;
    }
}

// ---- the person at the desktop ----

void Session::act() {
    ++outcome_.actions;
    std::string what;
    if (!plan_.empty() && random_.percent(85)) {
        const std::function<std::string()> next = plan_.front();
        plan_.pop_front();
        what = next();
    } else {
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

std::string Session::actOnPanel(MixerPanel& panel) {
    HWND window = panel.getWindow();
    const int roll = random_.below(100);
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

std::string Session::actInTray() {
    const bool open = openPanel() != nullptr;
    const int roll = random_.below(100);
    const host::TrayClick click =
        random_.percent(50) ? host::TrayClick::right : host::TrayClick::left;
    if (roll < 15) {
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

std::string Session::actOnCards() {
    const int roll = random_.below(100);
    if (roll < 25) {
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
        const MixerState state = pulled_[i];
        pulled_.erase(pulled_.begin() + i);
        return plug(VirtualCard(state), "pulled-out");
    }
    if (roll < 90)
        return switchFault();
    if (roll < 95) {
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
    const int margin = random_.percent(90) ? 10 : 100;
    return POINT{random_.between(-margin, client.right + margin),
                 random_.between(-margin, client.bottom + margin)};
}

POINT Session::onAWidget(MixerPanel& panel, bool& found) {
    std::vector<TRWidget*> shown;
    collectVisible(&panel, shown);
    TRWidget* w = pick(random_, shown);
    found = w != nullptr;
    if (!w)
        return POINT{};
    if (auto* fader = dynamic_cast<TRFader*>(w); fader && random_.percent(50)) {
        const TRRect& knob = fader->knobRect();
        return POINT{knob.centerX(), knob.centerY()};
    }
    const TRRect& r = w->getRect();
    return POINT{r.x + random_.below(r.width), r.y + random_.below(r.height)};
}

std::string Session::moveMouse(HWND window, MixerPanel& panel) {
    bool found = false;
    POINT p = random_.percent(50) ? onAWidget(panel, found) : POINT{};
    if (!found)
        p = somewhere(window, panel);
    host::mouseMove(window, p.x, p.y);
    return at(held_[0] || held_[1] ? "drag to" : "move to", p);
}

std::string Session::press(HWND window, MixerPanel& panel, host::MouseButton button) {
    const int b = buttonIndex(button);
    if (held_[b])
        return release(window, panel, button);
    bool found = false;
    POINT p = random_.percent(70) ? onAWidget(panel, found) : POINT{};
    if (!found)
        p = somewhere(window, panel);
    host::mouseDown(window, p.x, p.y, button);
    held_[b] = true;
    pressedAt_[b] = p;
    return at((std::string("press ") + buttonName(button) + " at").c_str(), p);
}

std::string Session::release(HWND window, MixerPanel& panel, host::MouseButton button) {
    const int b = buttonIndex(button);
    if (!held_[b])
        return moveMouse(window, panel);
    bool found = false;
    POINT p = pressedAt_[b];
    const int roll = random_.below(100);
    if (roll >= 40)
        p = roll < 70 ? onAWidget(panel, found) : somewhere(window, panel);
    if (roll >= 40 && roll < 70 && !found)
        p = somewhere(window, panel);
    host::mouseUp(window, p.x, p.y, button);
    held_[b] = false;
    return at((std::string("release ") + buttonName(button) + " at").c_str(), p);
}

std::string Session::clickWidget(HWND window, MixerPanel& panel) {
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
    int total = 0;
    for (const Key& k : kKeys)
        total += k.weight;
    int roll = random_.below(total);
    const Key* key = kKeys;
    for (const Key& k : kKeys) {
        if (roll < k.weight) {
            key = &k;
            break;
        }
        roll -= k.weight;
    }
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
    if (choice)
        host::chooseMenuItem(std::string(choice));
    else
        host::dismissMenu();
    HWND tray = trayWindow();
    if (!tray || !host::clickTrayIcon(tray, PanelApplication::kTrayIconId, click)) {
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
    for (TRFader* f : visibleOf<TRFader>(&panel))
        if (f->isEnabled())
            faders.push_back(f);
    TRFader* fader = pick(random_, faders);
    if (!fader)
        return moveMouse(panel.getWindow(), panel);
    if (held_[0])
        return release(panel.getWindow(), panel, host::MouseButton::Left);
    const TRRect& r = fader->getRect();
    const POINT knob{fader->knobRect().centerX(), fader->knobRect().centerY()};
    const POINT half{knob.x + random_.between(-3, 3), (knob.y + r.y + r.height / 2) / 2};
    const POINT end{knob.x + random_.between(-30, 30), random_.between(r.y - 20, r.bottom() + 20)};
    host::mouseDown(panel.getWindow(), knob.x, knob.y);
    held_[0] = true;
    pressedAt_[0] = knob;
    for (const POINT& p : {half, end})
        plan_.push_back([this, p] {
            MixerPanel* now = openPanel();
            if (!now)
                return std::string("drag on, but the panel is gone");
            host::mouseMove(now->getWindow(), p.x, p.y);
            return at("drag the knob to", p);
        });
    plan_.push_back([this, end] {
        MixerPanel* now = openPanel();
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
    TRArrowButton* arrow = combo->arrowButton();
    const TRRect& r = arrow ? arrow->getRect() : combo->getRect();
    const POINT p{r.centerX(), r.centerY()};
    host::click(panel.getWindow(), p.x, p.y);
    plan_.push_back([this] {
        MixerPanel* now = openPanel();
        if (!now)
            return std::string("choose, but the panel is gone");
        for (TRComboBox* c : visibleOf<TRComboBox>(now)) {
            const TRListPopup* list = c->listPopup();
            if (!list || !list->isVisible())
                continue;
            const TRRect& box = list->getRect();
            const int row = list->rowHeight();
            const POINT p{box.x + random_.below(box.width),
                          box.y + random_.between(-1, 9) * row + row / 2};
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
    const MixerState state = host::card(devnode)->state();
    const bool gone =
        host::unplugCard(devnode, polite ? host::Removal::Polite : host::Removal::Surprise);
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
    const CardFault fault =
        clear ? on[random_.below(static_cast<int>(on.size()))]
              : kAllCardFaults[random_.below(static_cast<int>(kAllCardFaults.size()))];
    const bool set = !card->hasFault(fault);
    card->setFault(fault, set);
    shadows_.at(devnode).setFault(fault, set);
    ++outcome_.faultSwitches;
    return std::string("card ") + std::to_string(devnode) + ": " + faultName(fault) +
           (set ? " on" : " off");
}

} // namespace soak
