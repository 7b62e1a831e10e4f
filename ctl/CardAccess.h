// The cards as the command-line tool reaches them: through the same device manager, device
// object and driver requests as the panel. Every call reads the card's record once and
// writes it at most once; after a write, a running control panel is told that the card
// changed, so that an open panel shows what this program did.
#pragma once

#include "ctl/CtlFailure.h"
#include "device/MixerState.h"
#include "device/TRDeviceManager.h"

#include <string>

class TRDevice;

class CardAccess {
public:
    // Finds the cards and opens each one, as the panel does.
    CardAccess();

    int cardCount() const;
    // Cards are numbered from 1 in the order found.
    std::string path(int card) const;

    // Chooses the card the next read and write go to.
    CtlFailure choose(int card);
    // The chosen card's record, exactly as its driver gave it.
    CtlFailure read(MixerState& state);
    // Hands the record to the chosen card, with the write mark cleared as the panel clears
    // it, and tells a running panel about it. The driver answers in the same record.
    CtlFailure write(MixerState& state);

    // Posts the registered card-changed message to a running panel's tray window; false
    // when no panel program runs.
    static bool tellRunningPanel();

private:
    TRDevice* device() const;

    TRDeviceManager manager_;
    int chosen_ = 0;
};
