// A small push button showing a filled triangle instead of a caption: the drop-down
// button of the combo box and the end buttons of the scroll bar. Pressing it never takes
// the keyboard focus.
#pragma once

#include "gui/TRButton.h"

class TRArrowButton : public TRButton {
public:
    enum Direction : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

    TRArrowButton(const TRRect& rect, int32_t arrowDirection);

    int32_t arrowDirection() const { return arrowDirection_; }
    void setArrowDirection(int32_t direction);

    bool acceptsFocus() override;
    void paint(TRPainter& p) override;
    int typeId() override { return TRTypeId::ArrowButton; }
    // A part of the control it belongs to, which answers for it.
    TRAccessRole accessibleRole() override { return TRAccessRole::None; }

    // The four corners of the triangle drawn in the content area r; false (and nothing
    // stored) for a direction that is none of the four.
    static bool trianglePoints(const TRRect& r, int32_t direction, TRPoint points[4]);

private:
    int32_t arrowDirection_ = Down;
};
