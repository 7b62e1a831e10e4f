// The changes of one `set` call, in the words the session script uses for the same
// controls, applied one after the other to a copy of the card's record:
//
//   sync S/PDIF
//   input-monitor off
//   Output "Out 1/2" mute on
//   Output "Out 1/2" gang off
//   Input "In 1/2" fader 2 -300
//
// Several changes follow each other in one call. Each one is checked against the record as
// the changes before it left it (a Gang switched off earlier in the call lets one fader
// move alone), and a level is refused, with the range, when the fader cannot take it.
#pragma once

#include "ctl/CtlFailure.h"
#include "device/MixerState.h"

#include <string>
#include <vector>

class ChangeWords {
public:
    // On a failure state holds the changes before the failing one; the caller writes
    // nothing then.
    static CtlFailure apply(const std::vector<std::string>& words, MixerState& state);

    // What a `set` with no words is told.
    static const char* example();
};
