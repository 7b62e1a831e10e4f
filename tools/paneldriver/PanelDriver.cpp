/*
 * Turns requests such as "drag this fader to that level" into mouse input for the panel's window.
 * Fixed widgets are found by computing a layout and searching the panel's children for the right
 * type at exactly that rectangle; groups and channels come from the panel's group views. Actions
 * work in the panel's own units and convert through pixel() just before the host's mouse calls.
 * choose() needs a list that is already open, so the click from openList() must have been
 * delivered first.
 */
#include "tools/paneldriver/PanelDriver.h"

#include "device/MixerRecord.h"
#include "gui/TRArrowButton.h"
#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"
#include "gui/TRListPopup.h"
#include "platform/host/HostDesktop.h"

#include <cstdlib>
#include <strings.h>

using namespace mixerrecord;

namespace {

// The selector row as the layout places it for a record with or without sync sources and
// input monitor: where each of its widgets can be, whatever else the record holds.
PanelLayout rowLayout(bool sync, bool inputMonitor) {
    MixerState s{};
    s.sync.count = sync ? 1 : 0;
    s.inputMonitorPresent = inputMonitor ? 1 : 0;
    return layoutPanel(s);
}

} // namespace

// Returns the first direct child whose type and rectangle both match, or null when the layout gave
// no rectangle. The static_cast rests on the type check, so T and typeId must name the same widget
// class.
template <typename T>
T* PanelDriver::childAt(const std::optional<TRRect>& rect, int typeId) const {
    if (!rect)
        return nullptr;
    for (int i = 0; i < panel_.childCount(); ++i) {
        TRWidget* w = panel_.childAt(i);
        if (w && w->typeId() == typeId && w->getRect() == *rect)
            return static_cast<T*>(w);
    }
    return nullptr;
}

GroupWidgets PanelDriver::group(PanelGroup which) const {
    GroupWidgets g;
    const GroupView* view = panel_.group(which);
    if (!view)
        return g;
    g.box = view->box();
    g.selector = view->selector();
    for (int i = 0; i < kSlots; ++i) {
        // GroupWidgets has room for 8 labels and 8 strips, so kSlots must not exceed that.
        g.labels[i] = view->label(i);
        g.strips[i] = view->strip(i).widgets();
    }
    return g;
}

const StripWidgets* PanelDriver::channel(PanelGroup which, const std::string& name,
                                         int* index) const {
    const GroupView* view = panel_.group(which);
    if (!view)
        return nullptr;
    const MixerGroup& record = groupRecord(panel_.state(), which);
    // Only used channels are searched, and the first match wins if a name occurs twice. Without a
    // match, index is left unwritten.
    for (int i = 0; i < usedChannels(record); ++i) {
        if (strcasecmp(FieldText(record.channels[i].name).text(), name.c_str()) != 0)
            continue;
        if (index)
            *index = i;
        return &view->strip(i).widgets();
    }
    return nullptr;
}

TRButton* PanelDriver::closeButton() const {
    for (const PanelLayout& p : {layoutPanel(MixerState{}), layoutWithoutCard()})
        if (auto* b = childAt<TRButton>(p.closeButton, TRTypeId::Button))
            return b;
    return nullptr;
}

TRImageView* PanelDriver::header() const {
    return childAt<TRImageView>(layoutWithoutCard().header, TRTypeId::ImageView);
}

TRLabel* PanelDriver::syncLabel() const {
    return childAt<TRLabel>(rowLayout(true, false).syncLabel, TRTypeId::Label);
}

TRComboBox* PanelDriver::syncSelector() const {
    return childAt<TRComboBox>(rowLayout(true, false).syncSelector, TRTypeId::ComboBox);
}

TRLabel* PanelDriver::inputMonitorLabel() const {
    // The label's place may depend on whether sync sources share the row, and childAt() needs the
    // exact rectangle, so both layouts are tried.
    for (bool sync : {false, true})
        if (auto* l = childAt<TRLabel>(rowLayout(sync, true).inputMonitorLabel, TRTypeId::Label))
            return l;
    return nullptr;
}

TRComboBox* PanelDriver::inputMonitorSelector() const {
    for (bool sync : {false, true})
        if (auto* c =
                childAt<TRComboBox>(rowLayout(sync, true).inputMonitorSelector, TRTypeId::ComboBox))
            return c;
    return nullptr;
}

int PanelDriver::pixel(int u) const {
    // Averages the first and last pixel of the unit. If u maps to 20 and u + 1 to 22, the unit
    // covers pixels 20 and 21, and 41 / 2 gives 20.
    return (panel_.toDevice(u) + panel_.toDevice(u + 1) - 1) / 2;
}

void PanelDriver::click(TRWidget* widget) const {
    const TRRect& r = widget->getRect();
    host::click(window(), pixel(r.centerX()), pixel(r.centerY()));
}

bool PanelDriver::knobDrawn(const TRFader& fader) {
    const TRRect& knob = fader.knobRect();
    return knob.width > 0 && knob.height > 0;
}

POINT PanelDriver::knobCentre(const TRFader& fader) {
    const TRRect& knob = fader.knobRect();
    return POINT{knob.centerX(), knob.centerY()};
}

void PanelDriver::dragFaderTo(TRFader* fader, int position) const {
    const POINT knob = knobCentre(*fader);
    const bool vertical = fader->isVertical();
    // Start and end are fixed before any input is sent. The pointer keeps the knob's other
    // coordinate throughout, so it moves along one axis only.
    const int x = pixel(knob.x), y = pixel(knob.y), to = pixel(position);
    host::mouseDown(window(), x, y);
    if (vertical) {
        host::mouseMove(window(), x, to);
        host::mouseUp(window(), x, to);
    } else {
        host::mouseMove(window(), to, y);
        host::mouseUp(window(), to, y);
    }
}

int PanelDriver::positionForLevel(const TRFader& fader, int level) {
    int best = fader.trackStart();
    long bestDistance = -1;
    // Tries each track position, both ends included. On a tie the lower coordinate stays: for
    // values 0, 10, 20 and level 15 the distances are 15, 5, 5, and the second position is kept.
    for (int at = fader.trackStart(); at <= fader.trackEnd(); ++at) {
        const long distance =
            std::labs(faderValueAt(at, fader.trackStart(), fader.trackEnd(), fader.minimum(),
                                   fader.maximum(), fader.isVertical(), fader.value()) -
                      long(level));
        if (bestDistance < 0 || distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

void PanelDriver::dragFaderToLevel(TRFader* fader, int level) const {
    dragFaderTo(fader, positionForLevel(*fader, level));
}

void PanelDriver::openList(TRComboBox* combo) const {
    TRArrowButton* arrow = combo->arrowButton();
    click(arrow ? static_cast<TRWidget*>(arrow) : combo);
}

std::optional<POINT> PanelDriver::listRowCentre(const TRComboBox& combo, int row) {
    const TRListPopup* list = combo.listPopup();
    if (!list || !list->isVisible())
        return std::nullopt;
    const TRRect& r = list->getRect();
    const int rowHeight = list->rowHeight();
    // With the list at y 100 and rows 15 high, row 2 gives 100 + 30 + 7 = 137. The row is not
    // checked against the list's bounds.
    return POINT{r.x + r.width / 2, r.y + row * rowHeight + rowHeight / 2};
}

PanelDriver::Choice PanelDriver::choose(TRComboBox* combo, int index) const {
    const TRListPopup* list = combo->listPopup();
    if (!list || !list->isVisible())
        return Choice::ListClosed;
    const int row = index - list->topIndex();
    const std::optional<POINT> at = listRowCentre(*combo, row);
    const TRRect& r = list->getRect();
    // The point exists because the list was just found visible. A row cut off at the bottom still
    // counts as shown while its centre lies inside the list; a negative row is scrolled off above.
    if (row < 0 || at->y >= r.y + r.height)
        return Choice::RowNotShown;
    host::click(window(), pixel(at->x), pixel(at->y));
    return Choice::Chosen;
}

std::vector<TRWidget*> subtree(TRWidget* w) {
    std::vector<TRWidget*> all;
    for (int i = 0; i < w->childCount(); ++i) {
        TRWidget* c = w->childAt(i);
        if (!c)
            continue;
        // A child goes in before its own descendants, and w itself is left out.
        all.push_back(c);
        for (TRWidget* below : subtree(c))
            all.push_back(below);
    }
    return all;
}
