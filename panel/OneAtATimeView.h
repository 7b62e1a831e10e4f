// A group that shows one channel at a time: a selector lists the channels, and of the
// strips, which lie on top of each other, only the chosen channel's is shown.
#pragma once

#include "panel/GroupView.h"

class OneAtATimeView : public GroupView {
public:
    TRComboBox* selector() const override { return selector_; }

protected:
    void buildInside(TRGroupBox* box, const MixerGroup& group, const GroupLayout& layout) override;
    void showChoice(int shown) override;
    bool applyChoice(MixerGroup& now, const TRWidget* sender) override;

private:
    TRComboBox* selector_ = nullptr;
};
