/*
 * Creates the view that matches a group's layout, then carries data both ways between the group's
 * record and the widgets. Building fixes the view's type and fills its box through buildInside.
 * Showing and applying instead branch on displayOf for the record passed in, and hand each channel
 * to the strip with the same index. Applying alters only the record; passing it on and showing it
 * again is left to the caller.
 */
#include "panel/GroupView.h"

#include "device/MixerRecord.h"
#include "gui/TRGroupBox.h"
#include "panel/EmptyGroupView.h"
#include "panel/OneAtATimeView.h"
#include "panel/OnlyChannelView.h"
#include "panel/SideBySideView.h"

using namespace mixerrecord;

std::unique_ptr<GroupView> GroupView::build(TRWidget* parent, const MixerGroup& group,
                                            const GroupLayout& layout, const char* title) {
    std::unique_ptr<GroupView> view;
    switch (layout.display) {
    case GroupDisplay::None:
        return nullptr;
    case GroupDisplay::OnlyChannel:
        view = std::make_unique<OnlyChannelView>();
        break;
    case GroupDisplay::OneAtATime:
        view = std::make_unique<OneAtATimeView>();
        break;
    case GroupDisplay::SideBySide:
        view = std::make_unique<SideBySideView>();
        break;
    case GroupDisplay::Empty:
        view = std::make_unique<EmptyGroupView>();
        break;
    }
    view->box_ = new TRGroupBox(0, layout.box);
    view->box_->setText(title);
    view->buildInside(view->box_, group, layout);
    parent->addChild(view->box_);
    return view;
}

// Channel i goes to strip i, the pairing that show and apply rely on when they index both by the
// same number.
void GroupView::buildStrips(TRGroupBox* box, const MixerGroup& group, const GroupLayout& layout) {
    for (int i = 0; i < layout.channels; ++i)
        strips_[i].build(box, group.channels[i], layout.strips[i]);
}

// Clearing box_ makes a second call do nothing.
void GroupView::detach() {
    if (box_)
        box_->detach();
    box_ = nullptr;
}

// Showing and applying follow the record as it is now rather than as it was when the group
// was built: a driver may answer a write with another shape, and the widgets there are
// then used as far as the record still describes them.
void GroupView::show(const MixerGroup& now) {
    const int channels = usedChannels(now);
    switch (displayOf(now)) {
    case GroupDisplay::OnlyChannel:
        strips_[0].show(now.channels[0]);
        break;
    case GroupDisplay::OneAtATime: {
        // A view without a selector yields -1 whatever the mask says, so the loop below hides
        // every strip. With index 2, strip 2 is shown and the others are hidden.
        const int shown = selector() ? maskIndex(now.selectedMask) : -1;
        showChoice(shown);
        // Without a valid choice every strip stays hidden.
        for (int i = 0; i < kSlots; ++i) {
            if (i == shown)
                strips_[i].show(now.channels[i]);
            else
                strips_[i].hide();
        }
        break;
    }
    case GroupDisplay::SideBySide:
        for (int i = 0; i < channels; ++i)
            strips_[i].show(now.channels[i]);
        break;
    case GroupDisplay::None:
    case GroupDisplay::Empty:
        break;
    }
}

bool GroupView::apply(MixerGroup& now, const TRWidget* sender) {
    const int channels = usedChannels(now);
    switch (displayOf(now)) {
    case GroupDisplay::OnlyChannel:
        return strips_[0].apply(now.channels[0], sender);
    case GroupDisplay::OneAtATime: {
        // The selector is asked first; a choice it takes ends the call before the mask is read for
        // a strip.
        if (applyChoice(now, sender))
            return true;
        // Only the chosen channel's strip is asked, so a sender in another strip changes nothing.
        const int shown = maskIndex(now.selectedMask);
        return shown >= 0 && strips_[shown].apply(now.channels[shown], sender);
    }
    case GroupDisplay::SideBySide:
        for (int i = 0; i < channels; ++i)
            if (strips_[i].apply(now.channels[i], sender))
                return true;
        return false;
    case GroupDisplay::None:
    case GroupDisplay::Empty:
        break;
    }
    return false;
}
