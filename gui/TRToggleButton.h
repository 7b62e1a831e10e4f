// A check box with a caption. A click does not flip it: the toggle reports the click with
// onToggled and shows whatever state its owner then gives it with setState.
#pragma once

#include "gui/TRButton.h"

class TRToggleButton : public TRButton {
public:
    TRToggleButton(int textId, const TRRect& rect);

    void paint(TRPainter& p) override;
    int typeId() override { return TRTypeId::ToggleButton; }
    void click() override;
    TRAccessRole accessibleRole() override { return TRAccessRole::CheckButton; }
    uint32_t accessibleState() override { return getState() ? TRAccessState::Checked : 0u; }
    const char* accessibleAction() override { return getState() ? "Uncheck" : "Check"; }
};
