// A group that shows its channels next to each other, each strip under a label with the
// channel's name.
#pragma once

#include "panel/GroupView.h"

class SideBySideView : public GroupView {
public:
    TRLabel* label(int channel) const override { return labels_[channel]; }

protected:
    void buildInside(TRGroupBox* box, const MixerGroup& group, const GroupLayout& layout) override;

private:
    TRLabel* labels_[8] = {};
};
