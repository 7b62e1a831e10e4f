// One channel group of the panel: its framed box and a strip per channel inside it. How the
// group shows its channels is decided once, when it is built, by the type of view made for
// it; the view owns its strips and the widgets of its own kind (a channel selector, name
// labels). The box and every widget in it belong to the panel's widget tree; the view
// keeps weak pointers that the panel drops together with the box.
#pragma once

#include "device/MixerState.h"
#include "panel/ChannelStrip.h"
#include "panel/PanelLayout.h"

#include <memory>

class TRComboBox;
class TRGroupBox;
class TRLabel;
class TRWidget;

class GroupView {
public:
    // The view of the kind the layout says, with its box built and added to parent; null
    // for a group without channels.
    static std::unique_ptr<GroupView> build(TRWidget* parent, const MixerGroup& group,
                                            const GroupLayout& layout, const char* title);
    virtual ~GroupView() = default;
    GroupView(const GroupView&) = delete;
    GroupView& operator=(const GroupView&) = delete;

    TRGroupBox* box() const { return box_; }
    const ChannelStrip& strip(int channel) const { return strips_[channel]; }
    virtual TRComboBox* selector() const { return nullptr; }
    virtual TRLabel* label(int) const { return nullptr; }

    // Puts the group's record on its widgets, never notifying.
    void show(const MixerGroup& now);
    // Changes the group's record as the sender asks; false when the sender is none of the
    // group's widgets or may not change it now.
    bool apply(MixerGroup& now, const TRWidget* sender);
    // Removes the box with everything in it from the panel.
    void detach();

protected:
    GroupView() = default;

    // Adds the widgets inside the box, before the box goes on the panel.
    virtual void buildInside(TRGroupBox* box, const MixerGroup& group,
                             const GroupLayout& layout) = 0;
    // The channel selector of a one-at-a-time group: showing the chosen channel, and
    // taking the user's choice.
    virtual void showChoice(int) {}
    virtual bool applyChoice(MixerGroup&, const TRWidget*) { return false; }

    void buildStrips(TRGroupBox* box, const MixerGroup& group, const GroupLayout& layout);

    ChannelStrip strips_[8];

private:
    TRGroupBox* box_ = nullptr;
};
