/*
 * Reaches the cards through one device manager and carries whole mixer records to and from the
 * chosen card. The constructor fills the manager's device list; choose then stores a number
 * counted from 1, which device() turns into the device that read and write use. Until a choose has
 * succeeded, both refuse with NoCard.
 */
#include "ctl/CardAccess.h"

#include "device/CardChangeNotice.h"
#include "device/TRDevice.h"

CardAccess::CardAccess() : manager_(nullptr) {
    manager_.update(0, false);
}

int CardAccess::cardCount() const {
    return manager_.devices().count();
}

std::string CardAccess::path(int card) const {
    TRDevice* device = manager_.deviceAt(card - 1);
    return device ? device->path().text() : "";
}

TRDevice* CardAccess::device() const {
    // chosen_ starts at 0, which means no choice, so only a positive number is shifted to the
    // manager's index from 0.
    return chosen_ > 0 ? manager_.deviceAt(chosen_ - 1) : nullptr;
}

CtlFailure CardAccess::choose(int card) {
    const int count = cardCount();
    if (count == 0)
        return CtlFailure::of(CtlExit::NoCard, "no Velmar card found");
    if (card < 1 || card > count)
        return CtlFailure::of(
            CtlExit::NoCard, "no card " + std::to_string(card) + "; the cards are " +
                                 (count == 1 ? std::string("1") : "1 to " + std::to_string(count)));
    // Reached only with a number in range, so a refused choice leaves the earlier one in place.
    chosen_ = card;
    return CtlFailure::none();
}

CtlFailure CardAccess::read(MixerState& state) {
    TRDevice* card = device();
    if (!card)
        return CtlFailure::of(CtlExit::NoCard, "no card chosen");
    if (card->readState(state))
        return CtlFailure::none();
    // readState zeroes the record before it asks, so a failed request and an answer that
    // describes nothing look alike; the driver is at fault either way.
    return CtlFailure::of(CtlExit::DriverFailed,
                          "the card's driver failed the read request, or answered with settings "
                          "that describe no control");
}

CtlFailure CardAccess::write(MixerState& state) {
    TRDevice* card = device();
    if (!card)
        return CtlFailure::of(CtlExit::NoCard, "no card chosen");
    state.writeMark = 0;
    if (!card->writeState(state))
        return CtlFailure::of(CtlExit::DriverFailed, "the card's driver refused the write request");
    // The result is ignored: the driver has already taken the record, so a panel that is not
    // running does not make the write a failure.
    tellRunningPanel();
    return CtlFailure::none();
}

bool CardAccess::tellRunningPanel() {
    const UINT message = RegisterWindowMessageA(cardnotice::kMessageName);
    HWND panel = FindWindowA(cardnotice::kPanelWindowClass, nullptr);
    // RegisterWindowMessageA returns 0 on failure. PostMessageA only queues the message and does
    // not wait for the panel to handle it.
    return message != 0 && panel && PostMessageA(panel, message, 0, 0);
}
