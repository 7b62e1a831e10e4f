// One channel of a group on the panel: its Mute toggle, a fader per fader of the channel
// and, for more than one fader, its Gang toggle. The strip builds these widgets where the
// layout puts them, shows its channel's record on them, and applies a change that one of
// them sends. Every pointer is weak: the widgets belong to the group's box.
#pragma once

#include "device/MixerState.h"
#include "panel/PanelLayout.h"

class TRFader;
class TRToggleButton;
class TRWidget;

struct StripWidgets {
    TRToggleButton* mute = nullptr;
    TRFader* faders[8] = {};
    TRToggleButton* gang = nullptr; // null for a channel of one fader
};

class ChannelStrip {
public:
    // Adds the strip's widgets to parent; a channel without faders gets none.
    void build(TRWidget* parent, const MixerChannel& channel, const StripLayout& layout);
    // Puts the channel on the widgets with setters that never notify.
    void show(const MixerChannel& channel);
    void hide();
    // Changes the channel as the sender, one of this strip's widgets, asks; false when the
    // sender is none of them or may not change the channel now.
    bool apply(MixerChannel& channel, const TRWidget* sender);

    const StripWidgets& widgets() const { return widgets_; }

private:
    StripWidgets widgets_;
};
