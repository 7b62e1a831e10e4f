/*
 * Parses the words of one call and applies each change straight to the record it is given. Changes
 * keeps a position in the word list: next takes the first word of a change and hands over to sync,
 * inputMonitor or channel, which take the remaining words and check them before they write. All
 * steps work on the same record, which is how a later change sees an earlier one. The first
 * failure ends the run and is returned to the caller.
 */
#include "ctl/ChangeWords.h"

#include "ctl/CardControls.h"
#include "device/MixerRecord.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

using namespace cardcontrols;
using namespace mixerrecord;

namespace {

// Ignores case, so keywords and group titles can be typed either way. Names the card gives go
// through findName instead, which prefers the exact spelling.
bool sameWord(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

CtlFailure usage(const std::string& message) {
    return CtlFailure::of(CtlExit::Usage, message);
}

CtlFailure noControl(const std::string& message) {
    return CtlFailure::of(CtlExit::NoControl, message);
}

// A whole number in decimal, with an optional sign; outOfRange is set for one too large
// for any level, so the message can still give the fader's range.
bool wholeNumber(const std::string& word, long long& value, bool& outOfRange) {
    outOfRange = false;
    if (word.empty())
        return false;
    size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    // A sign with no digit after it is not a number.
    if (i == word.size())
        return false;
    // strtoll would skip leading spaces and stop at the first character it cannot use, reading
    // "12a" as 12. Checking each digit first rules out both.
    for (size_t k = i; k < word.size(); ++k)
        if (word[k] < '0' || word[k] > '9')
            return false;
    // strtoll never resets errno, so an ERANGE left by an earlier call would otherwise be taken
    // for this number's.
    errno = 0;
    value = std::strtoll(word.c_str(), nullptr, 10);
    outOfRange = errno == ERANGE;
    // True even when the number overflowed: value then holds the nearest limit of long long, so a
    // caller has to look at outOfRange before it relies on value.
    return true;
}

// Walks the words of one call; each parse step consumes the words of one change.
class Changes {
public:
    Changes(const std::vector<std::string>& words, MixerState& state)
        : words_(words), state_(state) {}

    CtlFailure run() {
        if (words_.empty())
            return usage(std::string("set needs at least one change, as in: ") +
                         ChangeWords::example());
        // The loop ends because next takes at least one word each time.
        while (at_ < words_.size())
            if (CtlFailure failure = next())
                return failure;
        return CtlFailure::none();
    }

private:
    // Leaves word unchanged when none is left; the parse steps turn that false into a message
    // about what is missing.
    bool take(std::string& word) {
        if (at_ >= words_.size())
            return false;
        word = words_[at_++];
        return true;
    }

    CtlFailure next() {
        std::string word;
        // The result needs no check, since run calls next only while words remain.
        take(word);
        if (sameWord(word, "sync"))
            return sync();
        if (sameWord(word, "input-monitor"))
            return inputMonitor();
        for (const GroupEntry& entry : kGroups)
            if (sameWord(word, entry.title))
                return channel(entry);
        return noControl("no group or setting " + quoted(word) +
                         "; a change starts with sync, input-monitor, Monitor, Input or Output");
    }

    CtlFailure sync() {
        std::string source;
        if (!take(source))
            return usage("sync needs a source, as in: sync S/PDIF");
        const std::vector<std::string> names = syncSourceNames(state_);
        if (names.empty())
            return noControl("this card has no sync sources to choose from");
        const int index = findName(names, source);
        if (index < 0)
            return noControl("no sync source " + quoted(source) +
                             "; the sources are: " + nameList(names));
        // Assigned rather than combined with the old mask, so the source chosen before is dropped.
        state_.sync.selectedMask = maskOf(index);
        return CtlFailure::none();
    }

    CtlFailure inputMonitor() {
        std::string choice;
        // The word is taken before the card is looked at, so a missing choice is a Usage failure
        // even on a card without the switch.
        if (!take(choice))
            return usage("input-monitor needs a choice, as in: input-monitor off");
        if (state_.inputMonitorPresent == 0)
            return noControl("this card has no input-monitor switch");
        const std::vector<std::string> modes(std::begin(kInputMonitorChoices),
                                             std::end(kInputMonitorChoices));
        // The position in kInputMonitorChoices is used as the mode itself, so the order of that
        // array has to agree with the mode numbers.
        const int mode = findName(modes, choice);
        if (mode < 0)
            return noControl("no input-monitor choice " + quoted(choice) +
                             "; the choices are: " + nameList(modes));
        setInputMonitorMode(state_, mode);
        return CtlFailure::none();
    }

    CtlFailure channel(const GroupEntry& entry) {
        const std::string group = entry.title;
        std::string name, setting;
        if (!take(name) || !take(setting))
            return usage(group + " needs a channel, a setting and a value, as in: " + group +
                         " \"Out 1/2\" mute on");
        MixerGroup& record = state_.*entry.member;
        const std::vector<int> channels = channelsWithStrip(record);
        if (channels.empty())
            return noControl("this card has no " + group + " group");
        // Built in step with channels, so that an index found in names is also valid in channels.
        std::vector<std::string> names;
        for (int c : channels)
            names.push_back(channelName(record.channels[c]));
        const int found = findName(names, name);
        if (found < 0)
            return noControl("no channel " + quoted(name) + " in " + group +
                             "; the channels are: " + nameList(names));
        // Two steps lead back to the record: with strips at {0, 2}, the second name has found ==
        // 1, and channels[1] is record channel 2.
        MixerChannel& target = record.channels[channels[found]];
        const std::string where = group + " " + quoted(names[found]);

        if (sameWord(setting, "mute") || sameWord(setting, "gang")) {
            const bool mute = sameWord(setting, "mute");
            std::string value;
            if (!take(value))
                return usage(std::string(mute ? "mute" : "gang") + " needs on or off, as in: " +
                             where + (mute ? " mute on" : " gang off"));
            const bool on = sameWord(value, "on");
            if (!on && !sameWord(value, "off"))
                return noControl(std::string(mute ? "Mute" : "Gang") + " is on or off, not " +
                                 quoted(value));
            if (mute) {
                if (!hasMute(target))
                    return noControl(where + " has no Mute: the card does not offer it");
                target.muteOn = on ? 1 : 0;
            } else {
                if (!hasGang(target))
                    return noControl(where + " has no Gang: it has only one fader");
                // The record stores the opposite sense, gangOff, so switching Gang on writes 0.
                target.gangOff = on ? 0 : 1;
            }
            return CtlFailure::none();
        }
        if (sameWord(setting, "fader"))
            return level(target, where);
        return usage("no setting " + quoted(setting) +
                     " for a channel; the settings are: "
                     "mute, gang, fader");
    }

    CtlFailure level(MixerChannel& target, const std::string& where) {
        std::string number, value;
        if (!take(number) || !take(value))
            return usage("fader needs a fader number and a level, as in: " + where +
                         " fader 1 -300");
        long long fader = 0, level = 0;
        bool tooLarge = false;
        // The fader has to lie in 1 to kSlots before it is cast to int further down. Whether this
        // channel has that many faders is a separate question, answered below with NoControl
        // instead of Usage.
        if (!wholeNumber(number, fader, tooLarge) || tooLarge || fader < 1 || fader > kSlots)
            return usage("the fader is a number from 1 to 8, not " + quoted(number));
        // A level that overflowed is let through here; tooLarge is kept for the range check below.
        if (!wholeNumber(value, level, tooLarge))
            return usage("the level is a whole number, not " + quoted(value));
        const int faders = usedFaders(target);
        if (fader > faders)
            return noControl(where + " has " + std::to_string(faders) +
                             (faders == 1 ? " fader" : " faders") + ", so there is no fader " +
                             std::to_string(fader));
        if (!hasLevels(target))
            return noControl("the faders of " + where +
                             " carry no level the card lets a "
                             "program set");
        // A ganged channel moves all its faders to the level, as the panel's do; each one
        // must take it.
        const int first = isGanged(target) ? 0 : static_cast<int>(fader - 1);
        // For fader 2 of a two-fader channel the loops run from 0 to 1 when it is ganged and from
        // 1 to 1 when it is not.
        const int last = isGanged(target) ? faders - 1 : static_cast<int>(fader - 1);
        // Checks all the faders before the second loop writes one, so a level that a single ganged
        // fader refuses leaves the whole channel unmoved.
        for (int f = first; f <= last; ++f) {
            const FaderLevel& range = target.faders[f];
            // The note in brackets is added for the other faders of a ganged channel: if the call
            // names fader 1 and fader 2 cannot take the level, the message speaks of "fader 2
            // (ganged with fader 1)".
            const std::string name =
                where + " fader " + std::to_string(f + 1) +
                (f + 1 != fader ? " (ganged with fader " + std::to_string(fader) + ")" : "");
            if (!hasRange(range))
                return noControl(name + " has no range the card accepts (from " +
                                 std::to_string(range.min) + " to " + std::to_string(range.max) +
                                 ")");
            // tooLarge describes the level at this point, because the second wholeNumber call
            // replaced the answer for the fader number.
            if (tooLarge || level < range.min || level > range.max)
                return noControl("level " + value + " is outside the range of " + name + ": " +
                                 std::to_string(range.min) + " to " + std::to_string(range.max));
        }
        for (int f = first; f <= last; ++f)
            target.faders[f].value = static_cast<int16_t>(level);
        return CtlFailure::none();
    }

    // Held by reference, so both must outlive the object. apply creates and runs it within one
    // expression, which also starts each call at the first word.
    const std::vector<std::string>& words_;
    MixerState& state_;
    size_t at_ = 0;
};

} // namespace

CtlFailure ChangeWords::apply(const std::vector<std::string>& words, MixerState& state) {
    return Changes(words, state).run();
}

const char* ChangeWords::example() {
    return "set Output \"Out 1/2\" mute on";
}
