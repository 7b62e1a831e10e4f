/*
 * Fills a group's box with a channel selector over stacked strips, and turns the user's choice
 * into the record's selected mask for the panel to write.
 */
#include "panel/OneAtATimeView.h"

#include "device/MixerRecord.h"
#include "gui/TRComboBox.h"
#include "gui/TRGroupBox.h"

using namespace mixerrecord;

void OneAtATimeView::buildInside(TRGroupBox* box, const MixerGroup& group,
                                 const GroupLayout& layout) {
    selector_ = new TRComboBox(*layout.selector);
    box->addChild(selector_);
    // Item i must stay channel i, because applyChoice turns the selected index straight into a
    // channel mask.
    for (int i = 0; i < layout.channels; ++i) {
        selector_->addItem(FieldText(group.channels[i].name).text());
        strips_[i].build(box, group.channels[i], layout.strips[i]);
    }
}

void OneAtATimeView::showChoice(int shown) {
    selector_->setSelectedIndex(shown);
}

bool OneAtATimeView::applyChoice(MixerGroup& now, const TRWidget* sender) {
    if (!sender || sender != selector_)
        return false;
    int i = selector_->selectedIndex();
    const int channels = usedChannels(now);
    if (i > channels - 1)
        i = channels - 1;
    // Without channels the clamp above yields -1, so this stops it as well as a negative selection
    // before maskOf.
    if (i < 0)
        return false;
    // Written even when the channel was shown already.
    now.selectedMask = maskOf(i);
    return true;
}
