/*
 * Tells a session's steps by comparing what can be seen before and after each one. beforeStep()
 * stores a snapshot in before_, the step runs, and tellSight() and menuOfStep() measure the
 * present against that snapshot. tellCards() does not use it: each CardSlot remembers how far its
 * card's requests have been told. The lines gather in the step's list, and print() writes them
 * out, so it comes last.
 */
#include "tools/session/SessionNarrator.h"

#include "app/PanelApplication.h"
#include "card/VirtualCard.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "tools/session/RecordWords.h"
#include "tools/session/SessionWords.h"

namespace {} // namespace

MixerPanel* openPanel() {
    auto* app = dynamic_cast<PanelApplication*>(XApplication::instance());
    // The cast gives null both when no application is running and when it is of another type.
    return app ? app->panel() : nullptr;
}

SessionNarrator::Sight SessionNarrator::look() {
    Sight s;
    for (const host::TrayIcon& icon : host::trayIcons())
        s.trayTips.push_back(icon.tip);
    if (MixerPanel* panel = openPanel()) {
        HWND window = panel->getWindow();
        s.panelShown = window && host::isVisible(window);
        s.panelTitle = host::windowTitle(window);
    }
    // Only the numbers of menus and boxes are kept. Whatever stands past these counts later is
    // new, which relies on the host adding at the end and keeping the earlier entries.
    s.menus = host::shownMenus().size();
    s.boxes = host::shownMessageBoxes().size();
    return s;
}

void SessionNarrator::beforeStep() {
    before_ = look();
}

const host::ShownMenu*
SessionNarrator::menuOfStep(const std::vector<host::ShownMenu>& menus) const {
    // If several menus opened, the last one is returned. The pointer leads into the caller's
    // vector and is valid only as long as that is left unchanged.
    return menus.size() > before_.menus ? &menus.back() : nullptr;
}

void SessionNarrator::tellCards(SessionStep& step, std::vector<CardSlot>& cards) {
    for (CardSlot& slot : cards) {
        // A slot whose card is not found is skipped with its bookkeeping untouched.
        const VirtualCard* card = host::card(slot.devnode);
        if (!card)
            continue;
        const std::vector<CardRequest>& requests = card->requests();
        int reads = 0;
        int writes = 0;
        int refused = 0;
        MixerState last = slot.known;
        // Starts at the first request not yet told: with 5 reported and 8 in the list, indexes 5
        // to 7 are read.
        for (size_t i = slot.reported; i < requests.size(); ++i) {
            const CardRequest& r = requests[i];
            if (r.code == VirtualCard::kReadState) {
                ++reads;
            } else if (r.code == VirtualCard::kWriteState) {
                ++writes;
                refused += r.status != CardStatus::Success;
                // Each write replaces the one before, refused or not, so several are told as one
                // net change: a fader written as -10 and then -20 from 0 reads "0 -> -20".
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
            // The line above ends in a colon, so something has to follow it.
            if (changes.empty())
                changes.push_back("nothing the panel shows has changed");
            for (const std::string& line : changes)
                step.happened.push_back("  " + line);
        }
        slot.reported = requests.size();
        // The next comparison starts from what the card itself holds, not from the last record it
        // was handed.
        slot.known = card->state();
    }
}

void SessionNarrator::tellSight(SessionStep& step) const {
    const Sight now = look();
    const std::vector<host::ShownMenu> menus = host::shownMenus();
    for (size_t i = before_.menus; i < menus.size(); ++i) {
        std::vector<std::string> items;
        std::string chosen;
        for (const host::MenuItem& item : menus[i].items) {
            items.push_back(item.text);
            // A chosen value of 0 means no choice, so it must not match an item whose id is 0.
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

    // At most one of these lines is told. A panel that opens already gives its title, so a title
    // change is reported only if the panel was shown before and still is.
    if (now.panelShown && !before_.panelShown)
        step.happened.push_back("The panel opens: " + inQuotes(now.panelTitle) + ".");
    else if (!now.panelShown && before_.panelShown)
        step.happened.push_back("The panel closes.");
    else if (now.panelShown && now.panelTitle != before_.panelTitle)
        step.happened.push_back("The panel's title is now " + inQuotes(now.panelTitle) + ".");
    // Only the change between no icon and some icon is told; a new tip on an icon already present
    // adds no line.
    if (before_.trayTips.empty() && !now.trayTips.empty())
        step.happened.push_back(
            "Its icon appears in the notification area: " + inQuotes(now.trayTips.front()) + ".");
    else if (!before_.trayTips.empty() && now.trayTips.empty())
        step.happened.push_back("Its icon leaves the notification area.");
}

void SessionNarrator::print(const SessionStep& step) {
    // The extra space lines up one-digit numbers with two-digit ones.
    out_ << (step.number < 10 ? " " : "") << step.number << ". " << step.command;
    if (step.line)
        out_ << "   (line " << step.line << ")";
    out_ << '\n';
    for (const std::string& line : step.happened)
        out_ << "    " << line << '\n';
    // Sends the step out at once, so it can be read before the next one ends.
    out_.flush();
}
