// Says what each step of a session did, as a person at the desktop and the cards would
// tell it: menus and message boxes that were shown, the panel opening, closing or changing
// its title, the tray icon coming and going, and what every card read and was handed, in
// the panel's words. Then prints the step.
#pragma once

#include "device/MixerState.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "tools/session/SessionRunner.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

class MixerPanel;

// The running program's panel, or null while it has none open.
MixerPanel* openPanel();

// A card of the session, under the number the session gives it; plugging it back in keeps
// the number.
struct CardSlot {
    int number = 0;
    DWORD devnode = 0;
    bool plugged = false;
    size_t reported = 0; // requests of the card already told
    MixerState known{};  // what the card held when last told
};

class SessionNarrator {
public:
    explicit SessionNarrator(std::ostream& out) : out_(out) {}

    // Takes in what a person sees before the step.
    void beforeStep();
    // What the person sees now that differs from before the step.
    void tellSight(SessionStep& step) const;
    // Every request the cards received since they were last told.
    static void tellCards(SessionStep& step, std::vector<CardSlot>& cards);
    // The menu opened during the step, or null.
    const host::ShownMenu* menuOfStep(const std::vector<host::ShownMenu>& menus) const;
    void print(const SessionStep& step);

private:
    struct Sight {
        std::vector<std::string> trayTips;
        bool panelShown = false;
        std::string panelTitle;
        size_t menus = 0;
        size_t boxes = 0;
    };
    static Sight look();

    std::ostream& out_;
    Sight before_;
};
