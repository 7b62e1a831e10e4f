// A group of several channels in a display mode the panel has no way to show: its box
// stays empty.
#pragma once

#include "panel/GroupView.h"

class EmptyGroupView : public GroupView {
protected:
    void buildInside(TRGroupBox*, const MixerGroup&, const GroupLayout&) override {}
};
