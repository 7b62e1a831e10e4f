// velmar-card-actions: what the program on the simulated desktop writes to a card for a
// list of pointer and key actions, so that the same actions under Wine can be held to it
// byte for byte.
//   velmar-card-actions [--faults LIST] RECORD ACTIONS FOLDER
// RECORD is a card's record file; ACTIONS holds steps, each a "step NAME" line and the
// actions under it, in the panel's client pixels:
//   click X Y | drag X1 Y1 X2 Y2 | key Down|Up|Left|Right|Home|End|Return|Escape|Tab|space
//   | unplug | plug (the card pulled out, and plugged back in with what it holds)
// LIST names the card's faults, comma-separated, as VirtualCard's tests name them (for
// example fail-write). FOLDER receives panel.png, the panel before the first step,
// panel.txt, its title and client size, and NAME.bin for every step:
// the records written while it was played, one after the other, and NAME.png, the panel
// after it. Ends with the program's
// exit code, 2 when the files cannot be read or no panel appears.
#include "app/PanelApplication.h"
#include "card/RecordFile.h"
#include "card/VirtualCard.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {

struct Step {
    std::string name;
    std::vector<std::function<void(HWND)>> actions;
};

// The card being played with; plugging it back gives it a new device node.
DWORD cardNode = 0;

const std::map<std::string, UINT> kKeys = {
    {"Down", VK_DOWN}, {"Up", VK_UP},       {"Left", VK_LEFT},     {"Right", VK_RIGHT},
    {"Home", VK_HOME}, {"End", VK_END},     {"Return", VK_RETURN}, {"Escape", VK_ESCAPE},
    {"Tab", VK_TAB},   {"space", VK_SPACE},
};

bool readSteps(const std::string& path, std::vector<Step>& steps) {
    std::ifstream file(path);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb;
        if (!(words >> verb))
            continue;
        if (verb == "step") {
            steps.push_back({});
            if (!(words >> steps.back().name))
                return false;
            continue;
        }
        if (steps.empty())
            return false;
        auto& actions = steps.back().actions;
        int x1, y1, x2, y2;
        std::string key;
        if (verb == "click" && words >> x1 >> y1) {
            actions.push_back([=](HWND w) { host::click(w, x1, y1); });
        } else if (verb == "drag" && words >> x1 >> y1 >> x2 >> y2) {
            actions.push_back([=](HWND w) { host::mouseDown(w, x1, y1); });
            actions.push_back([=](HWND w) { host::mouseMove(w, x2, y2); });
            actions.push_back([=](HWND w) { host::mouseUp(w, x2, y2); });
        } else if (verb == "unplug") {
            actions.push_back([](HWND) { host::unplugCard(cardNode, host::Removal::Surprise); });
        } else if (verb == "plug") {
            actions.push_back([](HWND) {
                VirtualCard again = *host::card(cardNode);
                again.clearRequests();
                cardNode = host::plugCard(again);
            });
        } else if (verb == "key" && words >> key && kKeys.count(key)) {
            const UINT vk = kKeys.at(key);
            actions.push_back([=](HWND) { host::pressKey(vk); });
        } else {
            std::cerr << "velmar-card-actions: cannot read \"" << line << "\"\n";
            return false;
        }
    }
    return true;
}

HWND shownPanel() {
    for (HWND window : host::topLevelWindows())
        if (host::isVisible(window) &&
            host::windowTitle(window).rfind("Velmar Control Panel", 0) == 0)
            return window;
    return nullptr;
}

class Player {
public:
    Player(std::vector<Step> steps, std::string folder)
        : steps_(std::move(steps)), folder_(std::move(folder)) {}

    bool failed() const { return !started_; }

    // One action for every time the program waits: by the next wait it has done all the
    // action asked of it.
    void onIdle() {
        HWND panel = shownPanel();
        if (!started_) {
            if (!panel) {
                if (++waits_ > 100)
                    endProgram();
                return;
            }
            started_ = true;
            const RECT client = host::clientRect(panel);
            std::ofstream(folder_ + "/panel.txt")
                << host::windowTitle(panel) << '\n'
                << client.right - client.left << 'x' << client.bottom - client.top << '\n';
            host::writePng(host::clientPicture(panel), folder_ + "/panel.png");
            reported_ = host::card(cardNode)->requests().size();
        }
        if (!pending_.empty()) {
            auto action = std::move(pending_.front());
            pending_.pop_front();
            const DWORD before = cardNode;
            action(panel);
            if (cardNode != before)
                reported_ = 0;
            return;
        }
        if (current_ >= 0) {
            keepWrites(steps_[current_].name);
            host::writePng(host::clientPicture(panel),
                           folder_ + "/" + steps_[current_].name + ".png");
        }
        if (++current_ < static_cast<int>(steps_.size())) {
            for (auto& action : steps_[current_].actions)
                pending_.push_back(action);
            onIdle();
            return;
        }
        endProgram();
    }

private:
    void keepWrites(const std::string& name) {
        const auto& requests = host::card(cardNode)->requests();
        std::ofstream file(folder_ + "/" + name + ".bin", std::ios::binary | std::ios::trunc);
        int count = 0;
        for (size_t i = reported_; i < requests.size(); ++i)
            if (requests[i].code == VirtualCard::kWriteState) {
                file.write(reinterpret_cast<const char*>(&requests[i].handed), sizeof(MixerState));
                ++count;
            }
        reported_ = requests.size();
        std::cout << name << ' ' << count << '\n';
    }

    void endProgram() {
        if (ending_ || ++exitWaits_ % 20 != 1)
            return;
        host::chooseMenuItem(std::string("Exit"));
        host::clickTrayIcon(host::findWindow(PanelApplication::kTrayClassName),
                            PanelApplication::kTrayIconId, host::TrayClick::right);
    }

    std::vector<Step> steps_;
    std::string folder_;
    std::deque<std::function<void(HWND)>> pending_;
    size_t reported_ = 0;
    int current_ = -1;
    int waits_ = 0;
    int exitWaits_ = 0;
    bool started_ = false;
    bool ending_ = false;
};

const std::map<std::string, CardFault> kFaultNames = {
    {"refuse-open", CardFault::RefuseOpen},
    {"fail-read", CardFault::FailRead},
    {"fail-write", CardFault::FailWrite},
    {"invalid-record", CardFault::InvalidRecord},
    {"counts-above-limit", CardFault::CountsAboveLimit},
    {"counts-below-limit", CardFault::CountsBelowLimit},
    {"unterminated-names", CardFault::UnterminatedNames},
    {"empty-ranges", CardFault::EmptyRanges},
    {"unknown-display-mode", CardFault::UnknownDisplayMode},
};

bool readFaults(const std::string& list, std::vector<CardFault>& faults) {
    std::istringstream names(list);
    std::string name;
    while (std::getline(names, name, ',')) {
        if (name == "none")
            continue;
        if (!kFaultNames.count(name))
            return false;
        faults.push_back(kFaultNames.at(name));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<CardFault> faults;
    if (argc == 6 && std::strcmp(argv[1], "--faults") == 0 && readFaults(argv[2], faults)) {
        argv += 2;
        argc -= 2;
    }
    if (argc != 4) {
        std::cerr << "usage: velmar-card-actions [--faults LIST] RECORD ACTIONS FOLDER\n";
        return 2;
    }
    const std::optional<MixerState> record = loadRecordFile(argv[1]);
    std::vector<Step> steps;
    if (!record || !readSteps(argv[2], steps)) {
        std::cerr << "velmar-card-actions: cannot read " << argv[1] << " or " << argv[2] << '\n';
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[3], error);
    host::reset();
    VirtualCard card(*record);
    for (CardFault fault : faults)
        card.setFault(fault);
    cardNode = host::plugCard(card);
    Player player(std::move(steps), argv[3]);
    host::setIdleHook([&player] { player.onIdle(); });
    char commandLine[] = "";
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    host::clearIdleHook();
    host::reset();
    if (player.failed()) {
        std::cerr << "velmar-card-actions: no panel appeared\n";
        return 2;
    }
    return code;
}
