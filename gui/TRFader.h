// The level control: a groove, optional tick marks and a knob that holds a 16-bit value
// within a range. It lies horizontally when its rectangle is wider than high and
// vertically otherwise; both orientations follow the same rules, turned, with the maximum
// at the top or at the right. The knob is dragged with the mouse; the arrow keys, Page
// Up/Down and Home/End move the value while the fader has the focus.
//
// Every change the user makes is reported with onValueChanged: during a drag at once when
// tracking, otherwise once when the knob is let go. Values set by the program are never
// reported.
#pragma once

#include "gui/TRAxis.h"
#include "gui/TRWidget.h"

#include <cstdint>

// Where the parts of a fader go, worked out from its rectangle alone.
struct TRFaderLayout {
    TRAxis axis;
    TRRect inner;  // the rectangle less 2 pixels all round; the focus outline runs on it
    TRRect groove; // the outer of the groove's two frames
    int32_t travel = 0;
    int32_t trackStart = 0;
    int32_t trackEnd = 0;
    int32_t tickNear = 0; // across the axis: the two columns the tick marks grow out of
    int32_t tickFar = 0;
    int32_t knobAcross = 0;
    int32_t knobThickness = 0;
    // Whether tick marks are drawn: asked for, and room left beside them for a knob.
    bool ticks = false;

    // Along the axis, where a value offset puts its tick; the minimum lies at the bottom
    // of a vertical fader and at the left of a horizontal one.
    int32_t tickAt(int32_t offset) const;
    TRRect knobAt(int32_t offset) const;
};

// The layout of a fader in rect, with room for tick marks or without.
TRFaderLayout faderLayout(const TRRect& rect, bool ticks);

// Pixels from the minimum's end of the travel to the value v.
int32_t faderOffset(int32_t v, int32_t minimum, int32_t maximum, int32_t travel);

// The value under the pointer at position (along the axis) while dragging, clamped to the
// range. Where the travel has no length (a fader 20 pixels long or less, or one never
// painted) no pointer position means anything, and the value stays current.
int32_t faderValueAt(int32_t position, int32_t trackStart, int32_t trackEnd, int32_t minimum,
                     int32_t maximum, bool vertical, int32_t current);

class TRFader : public TRWidget {
public:
    static constexpr int32_t kKnobLength = 9;
    // The thinnest knob a fader draws tick marks beside.
    static constexpr int32_t kMinimumKnobThickness = 4;

    TRFader(const TRRect& rect, int16_t minimum, int16_t maximum, bool tracking, uint16_t tickStep);

    // Refused when minimum >= maximum; the value is clamped into the new range.
    void setRange(int16_t minimum, int16_t maximum);
    // Ignored outside the range. Never reported.
    void setValue(int16_t v);
    // A level the user asks for another way than with the knob (assistive technology):
    // stored, shown and reported as a key press would; false outside the range or while
    // the fader is hidden or disabled.
    bool changeAsUser(long v);
    void setTickStep(uint16_t step);
    bool isTracking() const { return tracking_; }
    void setTracking(bool on) { tracking_ = on; }

    int16_t value() const { return value_; }
    int16_t minimum() const { return minimum_; }
    int16_t maximum() const { return maximum_; }
    uint16_t tickStep() const { return tickStep_; }
    int32_t lastNotified() const { return lastNotified_; }
    int32_t trackStart() const { return trackStart_; }
    int32_t trackEnd() const { return trackEnd_; }
    // Where the knob was last drawn; empty until the first paint, so no drag starts before.
    const TRRect& knobRect() const { return knobRect_; }
    bool isVertical() const { return getRect().width <= getRect().height; }

    bool acceptsFocus() override;
    void paint(TRPainter& p) override;
    bool onKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    int typeId() override { return TRTypeId::Fader; }
    void onCaptureLost() override;
    TRAccessRole accessibleRole() override { return TRAccessRole::Slider; }
    void accessibleValue(TRString& out) override { out.setNumber(value_); }
    // The builder's description, followed by the range.
    void accessibleDescription(TRString& out) override;

    // A notch away from the user raises the value by one tick step, a notch towards the
    // user lowers it, each reported as a key's step is; over the fader or, when the pointer
    // is over nothing that takes the wheel, as the focus widget.
    bool onMouseWheel(int x, int y, int notches, bool pointed) override;

private:
    void notify();
    // The user's change: stored, shown and reported.
    void change(int32_t v);

    int32_t lastNotified_ = 0;
    int32_t trackEnd_ = 0;
    int32_t trackStart_ = 0;
    TRRect knobRect_;
    int16_t minimum_ = -1;
    int16_t maximum_ = 1;
    uint16_t tickStep_ = 0;
    bool tracking_ = false;
    int16_t value_ = 0;
};
