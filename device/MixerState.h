// The mixer-state record exchanged with the card's driver: one fixed 3540-byte block that
// travels whole in both directions. The driver describes in it which groups, channels,
// faders and switches exist; the panel builds itself from it and hands it back changed.
//
// The layout is the driver's, byte for byte. Every field sits at its natural alignment, so
// the structures need no packing pragma; the checks below prove the layout on every
// compiler that builds this header (GCC, MinGW i686 and x86_64). Reserved bytes are named
// so that nothing is left to implicit padding, whose content would be unspecified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One fader: the level and the range it moves in.
struct FaderLevel {
    int16_t min;
    int16_t value;
    int16_t max;
};

struct MixerChannel {
    char name[64];      // NUL-terminated when the driver behaves
    int16_t faderCount; // 1 to 8; -1 means one fader as well; 0: no strip
    uint8_t muteAvailable;
    uint8_t reserved67[3];
    uint8_t muteOn;
    uint8_t levelAvailable;
    uint8_t gangOff; // 0: the faders move together
    uint8_t reserved73[3];
    FaderLevel faders[8];
};

struct MixerGroup {
    int32_t channelCount; // 0 (or less) hides the group
    int32_t displayMode;  // 0: one channel at a time, 1: side by side
    uint8_t reserved8[2];
    uint8_t selectedMask; // display mode 0: the channel shown, one-hot
    uint8_t reserved11;
    MixerChannel channels[8];
};

// The sync sources. The three reserved bytes at its end keep the following group on a
// four-byte boundary.
struct MixerSync {
    int32_t count;
    uint8_t selectedMask; // one-hot: bit i is source i
    char names[8][64];
    uint8_t reserved[3];
};

struct MixerState {
    MixerGroup output;
    MixerGroup input;
    MixerSync sync;
    MixerGroup monitor;
    uint8_t inputMonitorPresent;
    uint8_t inputMonitorAsio; // input monitoring left to the audio application
    uint8_t inputMonitorOn;   // consulted only while inputMonitorAsio is 0
    uint8_t reserved3535[2];
    uint8_t writeMark;
    uint8_t reserved3538[2];
};

static_assert(sizeof(FaderLevel) == 6, "FaderLevel layout");
static_assert(offsetof(FaderLevel, min) == 0, "FaderLevel layout");
static_assert(offsetof(FaderLevel, value) == 2, "FaderLevel layout");
static_assert(offsetof(FaderLevel, max) == 4, "FaderLevel layout");

static_assert(sizeof(MixerChannel) == 124, "MixerChannel layout");
static_assert(offsetof(MixerChannel, name) == 0, "MixerChannel layout");
static_assert(offsetof(MixerChannel, faderCount) == 64, "MixerChannel layout");
static_assert(offsetof(MixerChannel, muteAvailable) == 66, "MixerChannel layout");
static_assert(offsetof(MixerChannel, reserved67) == 67, "MixerChannel layout");
static_assert(offsetof(MixerChannel, muteOn) == 70, "MixerChannel layout");
static_assert(offsetof(MixerChannel, levelAvailable) == 71, "MixerChannel layout");
static_assert(offsetof(MixerChannel, gangOff) == 72, "MixerChannel layout");
static_assert(offsetof(MixerChannel, reserved73) == 73, "MixerChannel layout");
static_assert(offsetof(MixerChannel, faders) == 76, "MixerChannel layout");

static_assert(sizeof(MixerGroup) == 1004, "MixerGroup layout");
static_assert(offsetof(MixerGroup, channelCount) == 0, "MixerGroup layout");
static_assert(offsetof(MixerGroup, displayMode) == 4, "MixerGroup layout");
static_assert(offsetof(MixerGroup, reserved8) == 8, "MixerGroup layout");
static_assert(offsetof(MixerGroup, selectedMask) == 10, "MixerGroup layout");
static_assert(offsetof(MixerGroup, reserved11) == 11, "MixerGroup layout");
static_assert(offsetof(MixerGroup, channels) == 12, "MixerGroup layout");

static_assert(sizeof(MixerSync) == 520, "MixerSync layout");
static_assert(offsetof(MixerSync, count) == 0, "MixerSync layout");
static_assert(offsetof(MixerSync, selectedMask) == 4, "MixerSync layout");
static_assert(offsetof(MixerSync, names) == 5, "MixerSync layout");
static_assert(offsetof(MixerSync, reserved) == 517, "MixerSync layout");

static_assert(sizeof(MixerState) == 3540, "MixerState layout");
static_assert(offsetof(MixerState, output) == 0, "MixerState layout");
static_assert(offsetof(MixerState, input) == 1004, "MixerState layout");
static_assert(offsetof(MixerState, sync) + offsetof(MixerSync, count) == 2008, "MixerState layout");
static_assert(offsetof(MixerState, sync) + offsetof(MixerSync, selectedMask) == 2012,
              "MixerState layout");
static_assert(offsetof(MixerState, sync) + offsetof(MixerSync, names) == 2013, "MixerState layout");
static_assert(offsetof(MixerState, sync) + offsetof(MixerSync, reserved) == 2525,
              "MixerState layout");
static_assert(offsetof(MixerState, monitor) == 2528, "MixerState layout");
static_assert(offsetof(MixerState, inputMonitorPresent) == 3532, "MixerState layout");
static_assert(offsetof(MixerState, inputMonitorAsio) == 3533, "MixerState layout");
static_assert(offsetof(MixerState, inputMonitorOn) == 3534, "MixerState layout");
static_assert(offsetof(MixerState, reserved3535) == 3535, "MixerState layout");
static_assert(offsetof(MixerState, writeMark) == 3537, "MixerState layout");
static_assert(offsetof(MixerState, reserved3538) == 3538, "MixerState layout");

// The record is copied as bytes to and from the driver.
static_assert(std::is_trivially_copyable_v<MixerState> && std::is_standard_layout_v<MixerState>,
              "MixerState is plain bytes");
