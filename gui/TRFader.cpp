/*
 * Lays out, paints and operates a sliding control over a range of 16-bit values. faderLayout()
 * derives the geometry from the rectangle, while faderOffset() and faderValueAt() convert between
 * values and pixels. paint() also stores the knob and track positions the mouse handlers rely on,
 * so a knob can be grabbed only where it was last painted. Keys, wheel and accessibility clients
 * go through change(), which reports at once; a drag writes value_ itself and, without tracking_,
 * reports on release. lastNotified_ holds the value the owner already knows.
 */
#include "gui/TRFader.h"

#include "gui/TRPainter.h"

#include <cmath>
#include <initializer_list>

// Layout.

TRFaderLayout faderLayout(const TRRect& rect, bool ticks) {
    TRFaderLayout l;
    // The longer side gives the direction, and a square counts as vertical.
    l.axis.vertical = rect.width <= rect.height;
    const TRAxis& a = l.axis;
    l.inner = rect;
    l.inner.inset(2, 2);
    const int32_t along = a.along(l.inner), across = a.across(l.inner);
    const int32_t length = a.length(l.inner), thickness = a.thickness(l.inner);
    l.groove = a.rect(along + 2, across + thickness / 2 - 1, length - 4, 4);
    // The track stops eight pixels short of the inner area at both ends, which leaves room for the
    // knob. A vertical fader 120 high at y 0 has an inner length of 116, a travel of 100 and a
    // track from 10 to 110.
    l.travel = length - 16;
    l.trackStart = along + 8;
    l.trackEnd = l.trackStart + l.travel;
    l.knobThickness = thickness - 2;
    // Ticks take ten pixels from the knob. On a fader too thin for both, a knob the user
    // can see and grab matters more than the scale, so the ticks give way.
    l.ticks = ticks && l.knobThickness - 10 >= TRFader::kMinimumKnobThickness;
    if (l.ticks) {
        // With an inner area starting at 2 and 20 thick, the ticks start at 6 and 17, and the knob
        // shrinks from 18 to 8 and lies at 8 to 16, between them.
        l.tickNear = across + 4;
        l.tickFar = across + thickness - 5;
        l.knobThickness -= 10;
        l.knobAcross = l.tickNear + 2;
    } else {
        // Centred within the rectangle, where the ticked knob lies too.
        l.knobAcross = across + 1;
    }
    return l;
}

int32_t TRFaderLayout::tickAt(int32_t offset) const {
    // On a vertical fader the offset counts up from the bottom, so larger values lie higher.
    return axis.vertical ? trackEnd - offset : trackStart + offset;
}

TRRect TRFaderLayout::knobAt(int32_t offset) const {
    // The knob's centre row sits one pixel above its tick on a vertical fader, on it on a
    // horizontal one.
    const int32_t start = axis.vertical ? tickAt(offset) - 5 : tickAt(offset) - 4;
    return axis.rect(start, knobAcross, TRFader::kKnobLength, knobThickness);
}

int32_t faderOffset(int32_t v, int32_t minimum, int32_t maximum, int32_t travel) {
    // An empty range would divide by zero.
    if (maximum <= minimum)
        return 0;
    // In a range of -10 to 10, value 5 is 15/20 of the way, which on a travel of 100 is offset 75.
    // Fractions of a pixel are cut off.
    const double share = double(v - minimum) / double(maximum - minimum);
    return static_cast<int32_t>(share * travel);
}

int32_t faderValueAt(int32_t position, int32_t trackStart, int32_t trackEnd, int32_t minimum,
                     int32_t maximum, bool vertical, int32_t current) {
    // Without a track length or a range, no position means anything, so the current value is kept.
    if (trackEnd <= trackStart || maximum <= minimum)
        return current;
    // The inverse of faderOffset(). On a vertical track from 10 to 110 with values 0 to 200, a
    // pixel is worth 2; position 35 is 25 pixels down, so the value is 200 - 50 = 150.
    const double perPixel = double(maximum - minimum) / double(trackEnd - trackStart);
    const double moved = double(position - trackStart) * perPixel;
    const double v = std::trunc(vertical ? maximum - moved : minimum + moved);
    // Positions beyond either end of the track give the limit itself.
    if (v <= minimum)
        return minimum;
    if (v >= maximum)
        return maximum;
    return static_cast<int32_t>(v);
}

// The fader.

TRFader::TRFader(const TRRect& rect, int16_t minimum, int16_t maximum, bool tracking,
                 uint16_t tickStep)
    : TRWidget(0, rect) {
    setTabStop(true);
    // A range that is refused leaves the -1..1 the fields start with.
    setRange(minimum, maximum);
    tracking_ = tracking;
    tickStep_ = tickStep;
}

void TRFader::setRange(int16_t minimum, int16_t maximum) {
    // Equal limits are refused too, so an accepted range always has a length to divide by.
    if (minimum >= maximum)
        return;
    if (minimum == minimum_ && maximum == maximum_)
        return;
    minimum_ = minimum;
    maximum_ = maximum;
    // The value is pulled into the new range silently, with neither onValueChanged() nor an
    // accessibility event.
    if (value_ < minimum_)
        value_ = minimum_;
    if (value_ > maximum_)
        value_ = maximum_;
    invalidate(false);
}

void TRFader::setValue(int16_t v) {
    // A value outside the range is ignored, not moved to the nearest limit.
    if (v < minimum_ || v > maximum_)
        return;
    // Recorded even when the value stays the same: the program knows this value, so a drag that
    // ends on it has nothing to report.
    lastNotified_ = v;
    if (v == value_)
        return;
    value_ = v;
    invalidate(false);
    accessEvent(TRAccessEvent::ValueChange);
}

void TRFader::accessibleDescription(TRString& out) {
    out.format("range %d to %d", minimum_, maximum_);
}

void TRFader::setTickStep(uint16_t step) {
    // A step above 32767 turns negative as a 16-bit number and is refused. Zero is allowed and
    // means no ticks.
    if (step == tickStep_ || static_cast<int16_t>(step) < 0)
        return;
    tickStep_ = step;
    invalidate(false);
}

void TRFader::notify() {
    // Recorded before the call, so that a listener that calls setValue() does not have its own
    // record overwritten.
    lastNotified_ = value_;
    onValueChanged(this);
}

void TRFader::change(int32_t v) {
    // The callers have already limited v to the range, so the narrowing loses nothing.
    value_ = static_cast<int16_t>(v);
    invalidate(false);
    accessEvent(TRAccessEvent::ValueChange);
    notify();
}

bool TRFader::changeAsUser(long v) {
    if (v < minimum_ || v > maximum_ || !isVisible() || !isEnabled())
        return false;
    // Asking for the value already shown succeeds without a report.
    if (v != value_)
        change(static_cast<int32_t>(v));
    return true;
}

bool TRFader::acceptsFocus() {
    return true;
}

bool TRFader::onKeyDown(int key, bool, bool, bool) {
    if (!isVisible() || !isEnabled() || getActiveFocus() != this)
        return false;
    // Widened to 32 bits, so adding a step near the 16-bit limit cannot wrap.
    const int32_t v = value_;
    int32_t wanted = v;
    switch (key) {
    case TRKey::Up:
    case TRKey::Left:
        if (v < maximum_)
            wanted = v + tickStep_ < maximum_ ? v + tickStep_ : maximum_;
        break;
    case TRKey::Down:
    case TRKey::Right:
        if (v > minimum_)
            wanted = v - tickStep_ > minimum_ ? v - tickStep_ : minimum_;
        break;
    case TRKey::PageUp:
    case TRKey::Home:
        wanted = maximum_;
        break;
    case TRKey::PageDown:
    case TRKey::End:
        wanted = minimum_;
        break;
    default:
        return false;
    }
    if (wanted != v)
        change(wanted);
    return true;
}

bool TRFader::onMouseWheel(int, int, int notches, bool) {
    if (!isVisible() || !isEnabled())
        return false;
    // During a drag the knob follows the pointer alone.
    if (getCapture() == this)
        return true;
    // A fader without ticks still moves: by the smallest step there is.
    const int32_t step = tickStep_ > 0 ? tickStep_ : 1;
    for (int n = notches; n != 0; n += n > 0 ? -1 : 1) {
        // Read again for each notch, so a value set by a listener during the previous report is
        // the one stepped from.
        const int32_t v = value_;
        const int32_t wanted = n > 0 ? (v + step < maximum_ ? v + step : maximum_)
                                     : (v - step > minimum_ ? v - step : minimum_);
        if (wanted == v)
            break;
        change(wanted);
    }
    return true;
}

bool TRFader::onMouseDown(int x, int y, bool, bool, bool, bool) {
    takeFocus();
    // Pressing beside the knob takes the focus but moves nothing.
    if (!knobRect_.contains(x, y) || !captureMouse())
        return false;
    // The starting point of the drag: without tracking, a knob dragged away and back to this value
    // reports nothing on release.
    lastNotified_ = value_;
    invalidate(false);
    return true;
}

bool TRFader::onMouseMove(int x, int y, bool, bool, bool, bool) {
    if (getCapture() != this)
        return false;
    // Off the fader the knob waits where it was until the pointer comes back.
    if (!getRect().contains(x, y))
        return true;
    const TRAxis axis{isVertical()};
    // The pointer's position is taken as the new value directly, not as a distance from where the
    // knob was grabbed, so the knob moves under the pointer.
    const int32_t v = faderValueAt(axis.along(x, y), trackStart_, trackEnd_, minimum_, maximum_,
                                   axis.vertical, value_);
    if (v == value_)
        return true;
    value_ = static_cast<int16_t>(v);
    invalidate(false);
    accessEvent(TRAccessEvent::ValueChange);
    // Without tracking, the shown value and accessibility clients follow the drag, while the owner
    // hears only of the final value.
    if (tracking_)
        notify();
    return true;
}

bool TRFader::onMouseUp(int, int, bool, bool, bool, bool) {
    if (getCapture() != this)
        return false;
    releaseMouse();
    invalidate(false);
    // With tracking the last move has normally been reported already, and this keeps the release
    // from reporting it twice.
    if (lastNotified_ != value_)
        notify();
    return true;
}

void TRFader::onCaptureLost() {
    // Repainted because the knob has its own colour while the fader holds the capture.
    invalidate(false);
}

void TRFader::paint(TRPainter& p) {
    if (!getPalette())
        return;
    const TRRect& r = getRect();
    p.setBackColor(TRColorRole::Face);
    p.fillRect(r, TRColorRole::Face);
    const TRFaderLayout l = faderLayout(r, tickStep_ > 0);
    if (getActiveFocus() == this)
        p.drawFrame(l.inner);

    TRRect groove = l.groove;
    p.drawBevel(groove, TRColorRole::GrooveShadow, TRColorRole::GrooveHighlight);
    groove.inset(1, 1);
    p.drawBevel(groove, TRColorRole::GrooveDarkShadow, TRColorRole::GrooveLight);

    // Kept for onMouseMove(), which has to convert with the same track the user sees.
    trackStart_ = l.trackStart;
    trackEnd_ = l.trackEnd;

    if (l.ticks) {
        p.setPenColor(isEnabled() ? TRColorRole::Text : TRColorRole::DisabledText);
        // Layout allows ticks only for a step above zero, so the loop ends, and a 32-bit v can
        // pass the maximum without wrapping. The maximum gets a tick only if the steps reach it: 0
        // to 10 by 4 marks 0, 4 and 8.
        for (int32_t v = minimum_; v <= maximum_; v += tickStep_) {
            const int32_t at = l.tickAt(faderOffset(v, minimum_, maximum_, l.travel));
            for (const int32_t column : {l.tickNear, l.tickFar}) {
                // Both ticks are drawn away from the knob, which lies between the two columns.
                const int32_t outward = column == l.tickNear ? -3 : 3;
                const TRPoint from = l.axis.point(at, column);
                const TRPoint to = l.axis.point(at, column + outward);
                p.drawLine(from.x, from.y, to.x, to.y);
            }
        }
    }

    // Kept as the area in which onMouseDown() lets the knob be grabbed.
    knobRect_ = l.knobAt(faderOffset(value_, minimum_, maximum_, l.travel));
    p.fillRect(knobRect_, getCapture() == this ? TRColorRole::KnobGrabbed : TRColorRole::Knob);
    p.drawBevel(knobRect_, true);
}
