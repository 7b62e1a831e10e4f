// A group of one channel: its strip right under the box's caption, with neither a
// selector nor a name, whatever the group's display mode.
#pragma once

#include "panel/GroupView.h"

class OnlyChannelView : public GroupView {
protected:
    void buildInside(TRGroupBox* box, const MixerGroup& group, const GroupLayout& layout) override {
        buildStrips(box, group, layout);
    }
};
