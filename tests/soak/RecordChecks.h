// What the soak holds the panel to after every step: that a write hands the driver back
// every byte of the record the panel has no control for, exactly as the driver gave it,
// and that the widgets show the record the panel holds.
#pragma once

#include "device/MixerState.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class MixerPanel;
class TRFader;

namespace soak {

constexpr size_t kRecordSize = sizeof(MixerState);

// The bytes of held that a write may change: the fields behind the controls the panel
// builds and shows for that record, and the write mark. The selectors of the top row come
// from the record the panel was laid out from (layout, when given: the card's answers may
// change between rebuilds), and they change held whatever it says of them.
using RecordMask = std::array<bool, kRecordSize>;
RecordMask panelOwnedBytes(const MixerState& held, const MixerState* layout = nullptr);

// Every way the written record departs from the one the panel held, one line each: bytes
// the panel does not own that changed, and a write mark that is not 0.
std::vector<std::string> foreignChanges(const MixerState& written, const MixerState& held,
                                        const MixerState* layout = nullptr);

// Every way the widgets depart from what the panel's record says they show, one line each.
// layout, when given, is the record the widgets were built from (the last read): the
// structure (which widgets exist, the selectors' items) is compared with it. The faders in
// stranded are skipped: a drag cut short by a lost capture leaves its knob where it was
// until the next refresh, as the toolkit intends.
std::vector<std::string> shownDifferences(MixerPanel& panel, const MixerState* layout,
                                          const std::vector<const TRFader*>& stranded);

} // namespace soak
