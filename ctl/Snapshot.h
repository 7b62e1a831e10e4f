// A snapshot: every setting of a card that the program may change (levels, Mute, Gang, the
// sync source, the input monitor), keyed by the names the card reports, so that it applies
// to any card whose channels carry the same names, whatever their order. Saved as JSON in
// the versioned format docs/snapshot-format.md describes; SnapshotReader reads it back.
#pragma once

#include "device/MixerState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SnapshotChannel {
    std::string name;  // the record's bytes when known is true, else the file's text
    bool known = true; // false: a name with characters no record name can hold
    std::optional<bool> mute;
    std::optional<bool> gang;
    std::optional<std::vector<int16_t>> levels;
};

class Snapshot {
public:
    static constexpr const char* kFormat = "Velmar mixer snapshot";
    static constexpr int kVersion = 1;

    // Every setting the card has now.
    static Snapshot of(const MixerState& state);

    std::string toJson() const;

    // Changes the settings that match the card's to the snapshot's and returns a line for
    // each one that matched nothing or that the card cannot take. Only the fields the
    // program owns are changed, and only where the setting differs from the card's.
    std::vector<std::string> applyTo(MixerState& state) const;

    std::optional<std::string> syncSource; // bytes, as a name of the record
    bool syncSourceKnown = true;
    std::optional<int> inputMonitor;        // index into the input-monitor modes
    std::optional<bool> inputMonitorSwitch; // with ASIO only: the switch the card keeps
    // In the order of cardcontrols::kGroups.
    std::vector<SnapshotChannel> groups[3];
};
