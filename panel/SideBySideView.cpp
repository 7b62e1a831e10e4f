/*
 * Fills a group's box with a centred name label and a control strip per channel, keeping the label
 * pointers so that label() can return them by index.
 */
#include "panel/SideBySideView.h"

#include "device/MixerRecord.h"
#include "gui/TRGroupBox.h"
#include "gui/TRLabel.h"

using namespace mixerrecord;

void SideBySideView::buildInside(TRGroupBox* box, const MixerGroup& group,
                                 const GroupLayout& layout) {
    for (int i = 0; i < layout.channels; ++i) {
        const MixerChannel& channel = group.channels[i];
        auto* label = new TRLabel(0, *layout.labels[i]);
        label->setText(FieldText(channel.name).text());
        label->setHorizontalAlign(TRHorizontalAlign::Center);
        box->addChild(label);
        // labels_ has eight entries, so layout.channels must not exceed 8.
        labels_[i] = label;
        strips_[i].build(box, channel, layout.strips[i]);
    }
}
