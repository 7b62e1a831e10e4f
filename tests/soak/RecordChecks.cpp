/*
 * Compares a mixer panel with mixer records in two ways and returns the differences as lines of
 * text, none meaning agreement. foreignChanges() looks at a record the panel wrote and reports
 * bytes that differ from the held one although no widget could have changed them;
 * panelOwnedBytes() works out which ones could. shownDifferences() looks at the widgets: which of
 * them exist follows from the layout record, what they show from the panel's current state. The
 * two records may differ, so they are passed separately.
 */
#include "RecordChecks.h"

#include "device/MixerRecord.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRLabel.h"
#include "gui/TRToggleButton.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "tests/support/RecordFields.h"
#include "tools/paneldriver/PanelDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace soak {

namespace {

// The record read as the driver contract says; which widgets it should give is worked out
// here apart from the panel, so that the checks do not share the panel's mistakes.
using mixerrecord::clampToSlots;
using mixerrecord::FieldText;
using mixerrecord::maskIndex;
using mixerrecord::usedFaders;

// Pointers to members let one loop visit the three groups of whichever record is at hand.
struct NamedGroup {
    const char* name;
    MixerGroup MixerState::*record;
    PanelGroup group;
};

const NamedGroup kGroups[] = {{"output", &MixerState::output, PanelGroup::Output},
                              {"input", &MixerState::input, PanelGroup::Input},
                              {"monitor", &MixerState::monitor, PanelGroup::Monitor}};

// The channels whose strips take input: all of a side-by-side group, the one shown of a
// one-at-a-time group, the only one of a group of one; none for another display mode.
std::vector<int> activeChannels(const MixerGroup& group) {
    // The count comes straight from the record, so it is brought into the range of the slots
    // before it is used as a loop bound.
    const int channels = clampToSlots(group.channelCount);
    std::vector<int> active;
    if (channels == 1 || group.displayMode == 1)
        for (int c = 0; c < channels; ++c)
            active.push_back(c);
    else if (channels > 1 && group.displayMode == 0) {
        const int shown = maskIndex(group.selectedMask);
        // The mask may name no channel of this group: with three channels an index of 5 leaves
        // none active.
        if (shown >= 0 && shown < channels)
            active.push_back(shown);
    }
    return active;
}

// Turns pointers to fields into marks on byte positions. The fields must lie inside the record
// given as base, since the offset is taken as a plain difference, and that record must outlive the
// mask.
class Mask {
public:
    explicit Mask(const MixerState& base) : base_(reinterpret_cast<const unsigned char*>(&base)) {}

    void own(const void* field, size_t size) {
        // A field of 4 bytes that starts 12 bytes into the record marks bytes 12 to 15.
        const size_t at = static_cast<const unsigned char*>(field) - base_;
        for (size_t i = 0; i < size; ++i)
            bytes[at + i] = true;
    }

    RecordMask bytes{};

private:
    const unsigned char* base_;
};

} // namespace

// Collects the bytes that some widget can change. The sync and input monitor selectors are judged
// by the layout record, or by the held one when layout is null; the groups are always judged by
// the held record. The marks are offsets into the held record.
RecordMask panelOwnedBytes(const MixerState& held, const MixerState* layout) {
    const MixerState& built = layout ? *layout : held;
    Mask mask(held);
    // The mark is taken out of the byte comparison because foreignChanges() checks its value on
    // its own.
    mask.own(&held.writeMark, 1);
    if (built.sync.count > 0)
        mask.own(&held.sync.selectedMask, 1);
    // One selector with three choices is stored in two bytes, so both belong to it.
    if (built.inputMonitorPresent != 0) {
        mask.own(&held.inputMonitorAsio, 1);
        mask.own(&held.inputMonitorOn, 1);
    }
    for (const NamedGroup& view : kGroups) {
        const MixerGroup& group = held.*view.record;
        // Only a group that shows one channel at a time has a selector that can change this mask.
        if (clampToSlots(group.channelCount) > 1 && group.displayMode == 0)
            mask.own(&group.selectedMask, 1);
        for (int c : activeChannels(group)) {
            const MixerChannel& channel = group.channels[c];
            const int faders = usedFaders(channel);
            // A channel without used faders has no strip, so not even its mute byte can change.
            if (faders == 0)
                continue;
            if (channel.muteAvailable != 0)
                mask.own(&channel.muteOn, 1);
            // Ganging needs at least two faders; a single one has no such button.
            if (faders > 1)
                mask.own(&channel.gangOff, 1);
            // A ganged move sets every level of the channel, whichever fader moved.
            bool anyRange = false;
            for (int k = 0; k < faders; ++k)
                anyRange = anyRange || channel.faders[k].min < channel.faders[k].max;
            if (channel.levelAvailable == 0 || !anyRange)
                continue;
            for (int k = 0; k < faders; ++k)
                if (faders > 1 || channel.faders[k].min < channel.faders[k].max)
                    mask.own(&channel.faders[k].value, sizeof channel.faders[k].value);
        }
    }
    return mask.bytes;
}

// Reports bytes that the panel had no business changing, each with its position, field name and
// both values. An owned byte may hold anything, with the write mark as the exception.
std::vector<std::string> foreignChanges(const MixerState& written, const MixerState& held,
                                        const MixerState* layout) {
    const RecordMask owned = panelOwnedBytes(held, layout);
    const auto* w = reinterpret_cast<const unsigned char*>(&written);
    const auto* h = reinterpret_cast<const unsigned char*>(&held);
    std::vector<std::string> changes;
    for (size_t i = 0; i < kRecordSize; ++i) {
        if (owned[i] || w[i] == h[i])
            continue;
        char text[160];
        std::snprintf(text, sizeof text, "byte %zu (%s) written as %d, the card's is %d", i,
                      testsupport::fieldAt(i).c_str(), w[i], h[i]);
        changes.push_back(text);
    }
    // Must be zero in a written record, whatever the held one says.
    if (written.writeMark != 0)
        changes.push_back("the write mark was handed over as " + std::to_string(written.writeMark));
    return changes;
}

namespace {

// Collects the differences with the name of the widget they concern.
class Differences {
public:
    void expect(bool holds, const std::string& what) {
        if (!holds)
            lines.push_back(what);
    }
    template <typename T>
    void expectEqual(const T& shown, const T& meant, const std::string& what) {
        if (!(shown == meant))
            lines.push_back(what + ": shows " + std::to_string(shown) + ", the record says " +
                            std::to_string(meant));
    }

    std::vector<std::string> lines;
};

std::string stripName(const char* group, int channel) {
    return std::string(group) + ".channels[" + std::to_string(channel) + "]";
}

void compareItems(Differences& d, const TRComboBox* combo, const std::vector<std::string>& items,
                  const std::string& what) {
    // No selector is right only if there is nothing to choose from.
    if (!combo) {
        d.expect(items.empty(), what + " has no selector");
        return;
    }
    d.expectEqual(combo->count(), static_cast<int>(items.size()), what + " items");
    // Stops at the shorter of the two lists. A difference in length is already reported above, and
    // neither list is read past its end.
    for (int i = 0; i < combo->count() && i < static_cast<int>(items.size()); ++i)
        d.expect(combo->itemText(i) == items[i], what + " item " + std::to_string(i) + " is \"" +
                                                     combo->itemText(i) + "\", not \"" + items[i] +
                                                     "\"");
}

// Which widgets exist and what the selectors offer, as the layout builds them.
void compareStructure(Differences& d, MixerPanel& panel, const MixerState& layout) {
    std::vector<std::string> sources;
    for (int i = 0; i < clampToSlots(layout.sync.count); ++i)
        sources.push_back(FieldText(layout.sync.names[i]).text());
    compareItems(d, PanelDriver(panel).syncSelector(), sources, "sync");
    d.expect((PanelDriver(panel).syncLabel() != nullptr) == !sources.empty(), "sync label");
    const bool monitorSwitch = layout.inputMonitorPresent != 0;
    d.expect((PanelDriver(panel).inputMonitorSelector() != nullptr) == monitorSwitch,
             "input monitor selector");
    d.expect((PanelDriver(panel).inputMonitorLabel() != nullptr) == monitorSwitch,
             "input monitor label");
    if (monitorSwitch)
        compareItems(d, PanelDriver(panel).inputMonitorSelector(), {"on", "off", "ASIO controlled"},
                     "input monitor");

    for (const NamedGroup& view : kGroups) {
        const MixerGroup& group = layout.*view.record;
        const GroupWidgets widgets = PanelDriver(panel).group(view.group);
        const int channels = clampToSlots(group.channelCount);
        d.expect((widgets.box != nullptr) == (channels > 0), std::string(view.name) + " box");
        // Display mode 0 stacks the channels behind a selector, mode 1 puts them side by side. A
        // group of one is neither, whatever its mode.
        const bool stacked = channels > 1 && group.displayMode == 0;
        std::vector<std::string> names;
        for (int c = 0; stacked && c < channels; ++c)
            names.push_back(FieldText(group.channels[c].name).text());
        compareItems(d, widgets.selector, names, std::string(view.name) + " channel");
        const bool sideBySide = channels > 1 && group.displayMode == 1;
        // Several channels in any other mode give a box without strips, selector or labels.
        const bool strips = channels == 1 || stacked || sideBySide;
        // Goes through all eight slots, not just those in use, so that a widget left behind in an
        // unused slot is noticed.
        for (int c = 0; c < 8; ++c) {
            const std::string name = stripName(view.name, c);
            const MixerChannel& channel = group.channels[c];
            // Zero expected faders means that mute, gang and all eight fader pointers have to be
            // null.
            const int faders = c < channels && strips ? usedFaders(channel) : 0;
            const StripWidgets& strip = widgets.strips[c];
            d.expect((strip.mute != nullptr) == (faders > 0), name + " mute");
            d.expect((strip.gang != nullptr) == (faders > 1), name + " gang");
            for (int k = 0; k < 8; ++k)
                d.expect((strip.faders[k] != nullptr) == (k < faders),
                         name + " fader " + std::to_string(k));
            TRLabel* label = widgets.labels[c];
            d.expect((label != nullptr) == (sideBySide && c < channels), name + " label");
            if (label && c < channels)
                d.expect(label->getText() == std::string(FieldText(channel.name).text()),
                         name + " label text");
        }
    }
}

// Faders on this list are excused from the comparison of values only; their visibility and
// enabling are still checked.
bool stranded(const TRFader* fader, const std::vector<const TRFader*>& skipped) {
    return std::find(skipped.begin(), skipped.end(), fader) != skipped.end();
}

void compareStrip(Differences& d, const MixerChannel& channel, const StripWidgets& strip,
                  const std::string& name, const std::vector<const TRFader*>& skipped) {
    const int faders = usedFaders(channel);
    if (faders == 0)
        return;
    bool muted = false;
    if (TRToggleButton* mute = strip.mute) {
        const bool available = channel.muteAvailable != 0;
        // Only the value 1 counts as muted, and only where the channel has a mute at all; 2 shows
        // as not pressed.
        muted = available && channel.muteOn == 1;
        d.expectEqual(mute->getState(), muted, name + " mute pressed");
        d.expectEqual(mute->isOwnEnabled(), available, name + " mute enabled");
        d.expect(mute->isOwnVisible(), name + " mute hidden");
    }
    if (TRToggleButton* gang = strip.gang) {
        // The record stores the opposite of what the button shows: 0 means ganged, hence pressed.
        d.expectEqual(gang->getState(), channel.gangOff == 0, name + " gang pressed");
        d.expect(gang->isOwnEnabled(), name + " gang disabled");
        d.expect(gang->isOwnVisible(), name + " gang hidden");
    }
    for (int k = 0; k < faders; ++k) {
        const TRFader* fader = strip.faders[k];
        // Whether the fader should exist is for compareStructure() to say.
        if (!fader)
            continue;
        const std::string what = name + ".faders[" + std::to_string(k) + "]";
        const FaderLevel& level = channel.faders[k];
        // To carry a level the fader must have exactly the record's range, and that range must not
        // be empty. One that does not is expected to be disabled.
        const bool carries = channel.levelAvailable != 0 && level.min < level.max &&
                             fader->minimum() == level.min && fader->maximum() == level.max;
        d.expect(fader->isOwnVisible(), what + " hidden");
        d.expectEqual(fader->isOwnEnabled(), carries && !muted, what + " enabled");
        // A level the fader's range cannot show leaves the knob where it was.
        const int meant = !carries ? 0 : muted ? level.min : level.value;
        if (!stranded(fader, skipped) && meant >= fader->minimum() && meant <= fader->maximum())
            d.expectEqual(static_cast<int>(fader->value()), meant, what + " value");
    }
}

// The strips of channels not shown may exist, as the selector can bring them up, but nothing of
// them may be visible.
void hidden(Differences& d, const StripWidgets& strip, const std::string& name) {
    d.expect(!strip.mute || !strip.mute->isOwnVisible(), name + " mute shown");
    d.expect(!strip.gang || !strip.gang->isOwnVisible(), name + " gang shown");
    for (const TRFader* fader : strip.faders)
        d.expect(!fader || !fader->isOwnVisible(), name + " fader shown");
}

// What the last refresh put on the widgets that exist.
void compareState(Differences& d, MixerPanel& panel, const std::vector<const TRFader*>& skipped) {
    const MixerState& s = panel.state();
    if (TRComboBox* sync = PanelDriver(panel).syncSelector())
        d.expectEqual(sync->selectedIndex(), maskIndex(s.sync.selectedMask), "sync selection");
    if (TRComboBox* monitor = PanelDriver(panel).inputMonitorSelector()) {
        // The indexes follow the item order on, off, ASIO controlled. ASIO outranks the other
        // byte, so with both set the answer is 2.
        const int meant = s.inputMonitorAsio != 0 ? 2 : s.inputMonitorOn != 0 ? 0 : 1;
        d.expectEqual(monitor->selectedIndex(), meant, "input monitor selection");
    }
    for (const NamedGroup& view : kGroups) {
        const MixerGroup& group = s.*view.record;
        const GroupWidgets widgets = PanelDriver(panel).group(view.group);
        const int channels = clampToSlots(group.channelCount);
        if (channels == 1 || (channels > 1 && group.displayMode == 1)) {
            for (int c = 0; c < channels; ++c)
                compareStrip(d, group.channels[c], widgets.strips[c], stripName(view.name, c),
                             skipped);
        } else if (channels > 1 && group.displayMode == 0) {
            // Without a selector no channel counts as shown, and every strip has to be hidden.
            const int shown = widgets.selector ? maskIndex(group.selectedMask) : -1;
            if (widgets.selector)
                d.expectEqual(widgets.selector->selectedIndex(), shown,
                              std::string(view.name) + " channel selection");
            for (int c = 0; c < 8; ++c) {
                if (c == shown)
                    compareStrip(d, group.channels[c], widgets.strips[c], stripName(view.name, c),
                                 skipped);
                else
                    hidden(d, widgets.strips[c], stripName(view.name, c));
            }
        }
    }
}

} // namespace

// Checks title and height, then structure, then state. A null layout leaves out the structure
// check. The stranded faders are those whose value is not to be compared.
std::vector<std::string> shownDifferences(MixerPanel& panel, const MixerState* layout,
                                          const std::vector<const TRFader*>& stranded) {
    Differences d;
    const bool connected = panel.device() != nullptr;
    if (HWND window = panel.getWindow()) {
        d.expect(host::windowTitle(window) ==
                     (connected ? MixerPanel::kTitle : MixerPanel::kTitleNotConnected),
                 "title \"" + host::windowTitle(window) + "\"");
        // A minimised window has no client height worth comparing.
        if (!host::isMinimized(window))
            d.expectEqual(static_cast<int>(host::clientRect(window).bottom), connected ? 280 : 80,
                          "client height");
    }
    // Without a device the panel must look as if built from a default record, and there is no
    // state to compare.
    if (!connected) {
        compareStructure(d, panel, MixerState{});
        return d.lines;
    }
    if (layout)
        compareStructure(d, panel, *layout);
    compareState(d, panel, stranded);
    return d.lines;
}

} // namespace soak
