// A Velmar card and its kernel driver, as the control panel sees them through the two
// control codes: it holds a mixer-state record, answers the read request with it, takes
// what a program may change from the write request, and keeps a log of every request for
// tests. Faults a test switches on make it misbehave the ways real drivers do.
//
// Platform-free: the host device stack (or a driver wrapper) turns its statuses into the
// operating system's errors.
#pragma once

#include "device/DriverContract.h"
#include "device/MixerState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The cards a test can plug without building a record by hand.
enum class CardPreset {
    Typical,          // Output and Input side by side, Monitor one at a time, sync, input monitor
    Largest,          // three groups of 8 channels of 8 faders, 8 sync sources, 63-character names
    SyncOnly,         // three sync sources and nothing else
    InputMonitorOnly, // the input-monitor switch and nothing else
    OneFader,         // one group with one channel of one fader
    Empty,            // nothing at all: a card whose record is not valid
};

inline constexpr std::array<CardPreset, 6> kAllCardPresets = {
    CardPreset::Typical,          CardPreset::Largest,  CardPreset::SyncOnly,
    CardPreset::InputMonitorOnly, CardPreset::OneFader, CardPreset::Empty};

// "typical", "largest", "sync-only", "input-monitor-only", "one-fader", "empty".
const char* cardPresetName(CardPreset preset);
std::optional<CardPreset> cardPresetNamed(std::string_view name);

// The record a preset card starts with.
MixerState presetState(CardPreset preset);

enum class CardFault {
    RefuseOpen,    // the control path cannot be opened (access refused)
    FailRead,      // the read request fails; the buffer is left as it was
    FailWrite,     // the write request fails; the card keeps its state
    InvalidRecord, // answers carry no group, sync source or switch
    // Hostile values in every answer, each on its own so a test can aim at one reader:
    CountsAboveLimit,   // group and sync counts, fader counts beyond 8
    CountsBelowLimit,   // counts below -1
    UnterminatedNames,  // channel and sync names fill all 64 bytes without a NUL
    EmptyRanges,        // fader ranges with min equal to max or above it
    UnknownDisplayMode, // display mode 7 in every group
};

inline constexpr std::array<CardFault, 9> kAllCardFaults = {
    CardFault::RefuseOpen,        CardFault::FailRead,         CardFault::FailWrite,
    CardFault::InvalidRecord,     CardFault::CountsAboveLimit, CardFault::CountsBelowLimit,
    CardFault::UnterminatedNames, CardFault::EmptyRanges,      CardFault::UnknownDisplayMode};

// What became of a request, as the driver would complete it.
enum class CardStatus {
    Success,
    InvalidFunction,  // a control code the driver does not know
    BufferTooSmall,   // the output buffer cannot hold the record
    InvalidParameter, // a buffer of the wrong length, or none
    DeviceFailure,    // the hardware did not answer
};

struct CardRequest {
    uint32_t code = 0;
    uint32_t bytesIn = 0;  // input buffer length as passed
    uint32_t bytesOut = 0; // output buffer length as passed
    uint32_t bytesReturned = 0;
    CardStatus status = CardStatus::Success;
    MixerState handed{}; // the write request's record as it arrived; zero otherwise
};

class VirtualCard {
public:
    static constexpr uint32_t kReadState = driver::kReadStateCode;
    static constexpr uint32_t kWriteState = driver::kWriteStateCode;

    VirtualCard(); // the empty card
    explicit VirtualCard(CardPreset preset);
    explicit VirtualCard(const MixerState& state);

    // The card's own record, unaffected by faults. setState stands for the hardware
    // changing by itself (a knob turned, a clock lost).
    const MixerState& state() const { return state_; }
    void setState(const MixerState& state) { state_ = state; }

    // The driver's answer to opening its control path.
    bool open() const;

    // One control request. The write request takes the record from the input buffer when
    // one of the record's size is given, otherwise from the output buffer, and answers in
    // the output buffer either way.
    CardStatus request(uint32_t code, const void* in, uint32_t inLength, void* out,
                       uint32_t outLength, uint32_t* bytesReturned);

    void setFault(CardFault fault, bool on = true);
    bool hasFault(CardFault fault) const;
    void clearFaults() { faults_ = 0; }

    const std::vector<CardRequest>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

    // The record the card would answer with now: its state with the answer faults applied.
    MixerState answer() const;

private:
    CardStatus serve(CardRequest& entry, const void* in, void* out);
    void take(const MixerState& handed);

    MixerState state_;
    uint32_t faults_ = 0;
    std::vector<CardRequest> requests_;
};
