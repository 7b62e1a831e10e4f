// Uses the mixer panel on the simulated desktop as a person would: finds its widgets (a
// group's box, a channel's strip, the selectors) through the panel's layout and group
// views, and clicks, drags and chooses on them with the desktop's mouse, at whatever DPI
// the panel is drawn. Every action happens at once; the caller's message loop delivers it.
#pragma once

#include "panel/ChannelStrip.h"
#include "panel/MixerPanel.h"
#include "panel/PanelLayout.h"
#include "platform/win32.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TRButton;
class TRComboBox;
class TRFader;
class TRGroupBox;
class TRImageView;
class TRLabel;
class TRWidget;

// A group's widgets as they are now, all weak; empty for a group without channels.
struct GroupWidgets {
    TRGroupBox* box = nullptr;
    TRComboBox* selector = nullptr; // one at a time only
    TRLabel* labels[8] = {};        // side by side only
    StripWidgets strips[8];
};

// Every widget below w, in tree order.
std::vector<TRWidget*> subtree(TRWidget* w);

class PanelDriver {
public:
    explicit PanelDriver(MixerPanel& panel) : panel_(panel) {}

    // ---- finding ----
    GroupWidgets group(PanelGroup which) const;
    // The strip of the channel of that name (case ignored) in the group, with its index;
    // null when the group has no such channel.
    const StripWidgets* channel(PanelGroup which, const std::string& name,
                                int* index = nullptr) const;
    // The fixed widgets and the selector row, found where the layout puts them; null
    // where the panel has none.
    TRButton* closeButton() const;
    TRImageView* header() const;
    TRLabel* syncLabel() const;
    TRComboBox* syncSelector() const;
    TRLabel* inputMonitorLabel() const;
    TRComboBox* inputMonitorSelector() const;

    // ---- acting ----
    // The panel's widgets lie in 96-DPI units; the pointer moves in the window's pixels.
    // Every action points at the middle of the pixels its unit covers at the panel's DPI.
    int pixel(int u) const;
    void click(TRWidget* widget) const;
    // Where the knob was last painted; a fader not painted yet has an empty knob.
    static bool knobDrawn(const TRFader& fader);
    static POINT knobCentre(const TRFader& fader);
    // Takes the knob, moves the pointer along the track to the row (column for a
    // horizontal fader) and lets go there.
    void dragFaderTo(TRFader* fader, int position) const;
    // The track position whose value comes nearest the level.
    static int positionForLevel(const TRFader& fader, int level);
    void dragFaderToLevel(TRFader* fader, int level) const;

    // Clicks the selector's arrow (or, without one, the selector), which opens its list.
    void openList(TRComboBox* combo) const;
    // The point in the middle of row (counted from the list's top row, and possibly
    // outside it) of the selector's open list; nothing while the list is closed.
    static std::optional<POINT> listRowCentre(const TRComboBox& combo, int row);
    enum class Choice { Chosen, ListClosed, RowNotShown };
    // Clicks item index in the open list, unless the list is closed or shows the item only
    // when scrolled.
    Choice choose(TRComboBox* combo, int index) const;

    HWND window() const { return panel_.getWindow(); }

private:
    template <typename T>
    T* childAt(const std::optional<TRRect>& rect, int typeId) const;

    MixerPanel& panel_;
};
