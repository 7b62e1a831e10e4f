// The preset cards. Levels are in the driver's units: output and monitor faders in tenths
// of a decibel from -144.0 dB to +6.0 dB, input gains on a 0..127 scale.
#include "card/VirtualCard.h"

#include "device/MixerRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr FaderLevel kDecibels{-1440, 0, 60};
constexpr FaderLevel kGain{0, 100, 127};

// Text past 63 characters is cut off. The zero fill leaves a NUL after the text even then, and no
// old bytes behind a shorter name.
void setName(char (&name)[64], std::string_view text) {
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), std::min(text.size(), sizeof name - 1));
}

struct ChannelShape {
    std::string_view name;
    int16_t faderCount;
    FaderLevel level;
    uint8_t gangOff;
};

// Only the first faderCount faders are written, so the count must not exceed the record's slots.
// Mute state and the remaining faders stay as they were, zero in a fresh record.
void setChannel(MixerChannel& channel, const ChannelShape& shape) {
    setName(channel.name, shape.name);
    channel.faderCount = shape.faderCount;
    channel.muteAvailable = 1;
    channel.levelAvailable = 1;
    channel.gangOff = shape.gangOff;
    for (int f = 0; f < shape.faderCount; ++f)
        channel.faders[f] = shape.level;
}

// N comes from the braced list, so the count always matches the channels given. It must fit the
// record's slots, as nothing here checks it.
template <size_t N>
void setGroup(MixerGroup& group, int32_t displayMode, const ChannelShape (&channels)[N]) {
    group.channelCount = static_cast<int32_t>(N);
    group.displayMode = displayMode;
    group.selectedMask = mixerrecord::maskOf(0);
    for (size_t c = 0; c < N; ++c)
        setChannel(group.channels[c], channels[c]);
}

template <size_t N>
void setSync(MixerSync& sync, const std::string_view (&names)[N]) {
    sync.count = static_cast<int32_t>(N);
    sync.selectedMask = mixerrecord::maskOf(0);
    for (size_t i = 0; i < N; ++i)
        setName(sync.names[i], names[i]);
}

constexpr std::string_view kClockSources[] = {"Internal", "S/PDIF", "Word Clock"};

MixerState typical() {
    MixerState s{};
    // Stereo pairs, the two sides of a pair moving together until the user splits them.
    setGroup(s.output, 1, {{"Out 1/2", 2, kDecibels, 0}, {"Out 3/4", 2, kDecibels, 0}});
    setGroup(s.input, 1, {{"In 1/2", 2, kGain, 0}, {"In 3/4", 2, kGain, 0}});
    // One monitor mix per output pair, each with a fader per input, set independently.
    setGroup(s.monitor, 0,
             {{"Mix to Out 1/2", 4, kDecibels, 1}, {"Mix to Out 3/4", 4, kDecibels, 1}});
    // These run after setGroup, which puts every fader at 0 dB. The first mix has inputs 1 and 2
    // at -6.0 dB, the second has inputs 3 and 4 at -12.0 dB.
    s.monitor.channels[0].faders[0].value = -60;
    s.monitor.channels[0].faders[1].value = -60;
    s.monitor.channels[1].faders[2].value = -120;
    s.monitor.channels[1].faders[3].value = -120;
    s.input.channels[1].muteOn = 1;
    setSync(s.sync, kClockSources);
    s.inputMonitorPresent = 1;
    s.inputMonitorOn = 1;
    return s;
}

// Every count at its limit and every name at its 63 characters, the most a panel can meet.
MixerState largest() {
    MixerState s{};
    const char* prefixes[] = {"Output", "Input", "Monitor mix"};
    MixerGroup* groups[] = {&s.output, &s.input, &s.monitor};
    for (int g = 0; g < 3; ++g) {
        MixerGroup& group = *groups[g];
        group.channelCount = mixerrecord::kSlots;
        group.displayMode = 0;
        group.selectedMask = mixerrecord::maskOf(0);
        for (int c = 0; c < mixerrecord::kSlots; ++c) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "%s %d - rack B, patch bay row 3, rear balanced TRS jack", prefixes[g],
                          c + 1);
            std::string name(text);
            // Pads or cuts to exactly 63. "Output 1 - ..." comes to 58 characters and gains five
            // dots, while "Monitor mix 1 - ..." is 63 already.
            name.resize(63, '.');
            MixerChannel& channel = group.channels[c];
            bool gain = groups[g] == &s.input;
            // The shape only views name, which is enough because setChannel copies the text before
            // this pass of the loop ends. It also gives all faders one level, so the slope must
            // come after it. The eighth fader ends at gain 30 or at -70.0 dB, both inside their
            // ranges.
            setChannel(channel,
                       {name, mixerrecord::kSlots, gain ? kGain : kDecibels, uint8_t(c % 2)});
            // A slope across the faders, so a panel that mixes them up shows it.
            for (int f = 0; f < mixerrecord::kSlots; ++f)
                channel.faders[f].value = static_cast<int16_t>(gain ? 100 - 10 * f : -100 * f);
        }
    }
    const std::string_view clocks[] = {"Internal",     "S/PDIF coaxial",   "S/PDIF optical",
                                       "ADAT 1",       "ADAT 2",           "Word Clock",
                                       "Word Clock 2", "Video black burst"};
    setSync(s.sync, clocks);
    // Must follow setSync, which selects the first source. This moves the selection to the eighth
    // and last.
    s.sync.selectedMask = mixerrecord::maskOf(7);
    s.inputMonitorPresent = 1;
    s.inputMonitorAsio = 1;
    return s;
}

MixerState syncOnly() {
    MixerState s{};
    setSync(s.sync, kClockSources);
    // Selects "Word Clock", the third source, so a reader that assumes the first one shows up.
    s.sync.selectedMask = mixerrecord::maskOf(2);
    return s;
}

MixerState inputMonitorOnly() {
    MixerState s{};
    s.inputMonitorPresent = 1;
    return s;
}

// The fader stands at -20.0 dB, away from both ends of its range and from zero.
MixerState oneFader() {
    MixerState s{};
    setGroup(s.output, 1, {{"Master", 1, {-1440, -200, 60}, 0}});
    return s;
}

struct PresetEntry {
    CardPreset preset;
    const char* name;
    MixerState (*make)();
};

// Empty must stay the last entry, because entryOf falls back to whatever stands there.
const PresetEntry kPresets[] = {
    {CardPreset::Typical, "typical", typical},
    {CardPreset::Largest, "largest", largest},
    {CardPreset::SyncOnly, "sync-only", syncOnly},
    {CardPreset::InputMonitorOnly, "input-monitor-only", inputMonitorOnly},
    {CardPreset::OneFader, "one-fader", oneFader},
    {CardPreset::Empty, "empty", [] { return MixerState{}; }},
};

// A value outside the table gets the last entry, so callers always have a valid reference into the
// static table.
const PresetEntry& entryOf(CardPreset preset) {
    for (const auto& entry : kPresets)
        if (entry.preset == preset)
            return entry;
    return kPresets[std::size(kPresets) - 1];
}

} // namespace

const char* cardPresetName(CardPreset preset) {
    return entryOf(preset).name;
}

// The match is exact, including case and hyphens. An unknown name gives nothing instead of falling
// back to Empty as entryOf does.
std::optional<CardPreset> cardPresetNamed(std::string_view name) {
    for (const auto& entry : kPresets)
        if (name == entry.name)
            return entry.preset;
    return std::nullopt;
}

// Builds a new record on each call, so a caller may change its copy freely.
MixerState presetState(CardPreset preset) {
    return entryOf(preset).make();
}
