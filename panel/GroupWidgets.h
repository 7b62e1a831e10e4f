// The widgets the panel builds for one channel group of the record and for each of its
// channels. Every pointer is weak: the widgets belong to the panel's widget tree, and the
// panel clears these pointers whenever it removes them.
#pragma once

class TRComboBox;
class TRFader;
class TRGroupBox;
class TRLabel;
class TRToggleButton;

// One channel: its Mute toggle, a fader per fader of the channel, and the Gang toggle of
// a channel with more than one fader.
struct StripWidgets {
    TRToggleButton* mute = nullptr;
    TRFader* faders[8] = {};
    TRToggleButton* gang = nullptr;
};

struct GroupWidgets {
    TRGroupBox* box = nullptr;      // null while the group has no channels
    TRComboBox* selector = nullptr; // the channel selector of a one-at-a-time group
    TRLabel* labels[8] = {};        // the channel names of a side-by-side group
    StripWidgets strips[8];
};
