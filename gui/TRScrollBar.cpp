/*
 * Divides a bar into two buttons and a track, divides the track around the thumb, and turns
 * clicks, track presses and thumb drags into positions. The free functions do the arithmetic on
 * values the widget passes in. The part rectangles are stored because onMouseDown tests against
 * them, so whatever changes the range, position or track must call layOutParts afterwards. The
 * scroll steps and drags go through moveToPosition, which repaints and notifies the parent, while
 * setRange repaints without notifying. A drag runs from a thumb press that obtained the capture
 * until endDrag.
 */
#include "gui/TRScrollBar.h"

#include "gui/TRArrowButton.h"
#include "gui/TRPainter.h"

#include <algorithm>
#include <cstdint>

TRScrollBarLayout scrollBarLayout(const TRRect& rect, bool vertical) {
    const TRAxis a{vertical};
    const int32_t along = a.along(rect), across = a.across(rect);
    const int32_t length = a.length(rect), thickness = a.thickness(rect);
    // The shorter side makes the buttons square: a vertical bar 16 wide and 100 high gets buttons
    // of 16 at offsets 0 and 84, and a track of 68 starting at 16.
    const int32_t button = std::min(rect.width, rect.height);
    TRScrollBarLayout l;
    l.back = a.rect(along, across, button, thickness);
    l.forward = a.rect(along + length - button, across, button, thickness);
    l.track = a.rect(along + button, across, length - 2 * button, thickness);
    return l;
}

TRScrollBarParts scrollBarParts(const TRRect& track, bool vertical, int32_t minimum,
                                int32_t maximum, int32_t position, int32_t pageSize) {
    const TRAxis a{vertical};
    // Wide arithmetic: the products of hostile ranges and long tracks must not wrap.
    const int64_t n = int64_t(maximum) - minimum + 1;
    const int64_t length = int64_t(a.length(track)) + 1;
    int64_t offset = 0, thumb = length;
    // n is 0 when maximum is one below minimum; skipping the division then leaves the whole length
    // to the thumb.
    if (n != 0) {
        // A track of 99 gives a length of 100; with range 0 to 49, position 10 and page 20, the
        // offset is 20, the thumb 40 and the part after it 40.
        offset = (int64_t(position) - minimum) * length / n;
        thumb = length * pageSize / n;
    }
    const int32_t along = a.along(track), across = a.across(track);
    const int32_t thickness = a.thickness(track);
    TRScrollBarParts parts;
    parts.pageBack = a.rect(along, across, int32_t(offset), thickness);
    parts.thumb = a.rect(int32_t(along + offset), across, int32_t(thumb), thickness);
    // Taken as the remainder, so whatever the two divisions round off ends up here and the three
    // parts still add up to length.
    parts.pageForward = a.rect(int32_t(along + offset + thumb), across,
                               int32_t(length - offset - thumb), thickness);
    return parts;
}

int32_t scrollBarDragPosition(int32_t minimum, int32_t maximum, int32_t pageSize,
                              int32_t trackLength, int32_t distance, int32_t startPosition) {
    int64_t p = startPosition;
    // With range 0 to 49 and a track of 100, a distance of 30 adds 49 * 30 / 100 = 14. Division
    // truncates toward zero, so very short moves change nothing.
    if (trackLength != 0)
        p += (int64_t(maximum) - minimum) * distance / trackLength;
    if (p < minimum)
        p = minimum;
    // This limit is applied last, so the result stays at or above minimum only while the page is
    // no longer than the range, which setRange ensures.
    if (p + pageSize > maximum)
        p = int64_t(maximum) - pageSize + 1;
    return int32_t(p);
}

TRScrollBar::TRScrollBar(const TRRect& rect, bool vertical)
    : TRWidget(0, rect), vertical_(vertical) {
    backButton_ = new TRArrowButton(TRRect(), vertical ? TRArrowButton::Up : TRArrowButton::Left);
    forwardButton_ =
        new TRArrowButton(TRRect(), vertical ? TRArrowButton::Down : TRArrowButton::Right);
    // These references are separate from the child list's, so both pointers stay valid even if a
    // button leaves the tree.
    backButton_->retain();
    forwardButton_->retain();
    addChild(backButton_);
    addChild(forwardButton_);
    // The base constructor only stores the rectangle, so the first layout happens here, once both
    // buttons exist.
    onRectChanged();
}

TRScrollBar::~TRScrollBar() {
    backButton_->release();
    forwardButton_->release();
}

void TRScrollBar::setRange(int32_t minimum, int32_t maximum, int32_t position, int32_t pageSize) {
    if (maximum < minimum)
        maximum = minimum;
    if (position > maximum)
        position = maximum - 1;
    // Must follow the upper check, which can land below minimum: with both ends at 5, position 9
    // becomes 4 and then 5.
    if (position < minimum)
        position = minimum;
    // The range holds maximum - minimum + 1 positions, so a page starting at position
    // can show at most maximum - position + 1 of them. Cutting it one shorter would let
    // the list scroll one row past its last item.
    if (int64_t(position) + pageSize > int64_t(maximum) + 1)
        pageSize = maximum - position + 1;
    // Compared after the corrections, so repeating the same out-of-range arguments does not
    // repaint either.
    if (minimum == minimum_ && maximum == maximum_ && position == position_ &&
        pageSize == pageSize_)
        return;
    minimum_ = minimum;
    maximum_ = maximum;
    position_ = position;
    pageSize_ = pageSize;
    layOutParts();
    invalidate(false);
}

void TRScrollBar::layOutParts() {
    const TRScrollBarParts parts =
        scrollBarParts(trackRect_, vertical_, minimum_, maximum_, position_, pageSize_);
    pageBackRect_ = parts.pageBack;
    thumbRect_ = parts.thumb;
    pageForwardRect_ = parts.pageForward;
}

// Does not clamp; callers pass a position already within the range. The parent is told last, when
// position() and the parts agree with the new value.
void TRScrollBar::moveToPosition(int32_t position) {
    if (position == position_)
        return;
    position_ = position;
    layOutParts();
    invalidate(false);
    notifyButtonEvent(kPositionChanged, position_, 0);
}

void TRScrollBar::scrollBackByOne() {
    if (position_ <= minimum_)
        return;
    moveToPosition(position_ - 1);
}

void TRScrollBar::scrollForwardByOne() {
    // True once the last item is visible: with range 0 to 9 and page 4, position 5 may still move
    // and position 6 may not.
    if (int64_t(position_) + pageSize_ > maximum_)
        return;
    moveToPosition(position_ + 1);
}

void TRScrollBar::scrollBackByPage() {
    if (position_ <= minimum_)
        return;
    moveToPosition(std::max<int64_t>(int64_t(position_) - pageSize_, minimum_));
}

void TRScrollBar::scrollForwardByPage() {
    if (int64_t(position_) + pageSize_ > maximum_)
        return;
    int64_t p = int64_t(position_) + pageSize_;
    // With range 0 to 9 and page 4, a step from 4 reaches 8 and is pulled back to 6, the last full
    // page.
    if (p + pageSize_ > maximum_)
        p = int64_t(maximum_) - pageSize_ + 1;
    moveToPosition(int32_t(p));
}

void TRScrollBar::onButtonEvent(int event, TRWidget* sender, int a, int b) {
    if (sender != backButton_ && sender != forwardButton_)
        return TRWidget::onButtonEvent(event, sender, a, b);
    // Pressed and Released from the bar's own buttons end here, so the parent does not receive
    // them.
    if (event != TRButtonEvent::Clicked)
        return;
    if (sender == backButton_)
        scrollBackByOne();
    else
        scrollForwardByOne();
}

void TRScrollBar::onRectChanged() {
    const TRScrollBarLayout l = scrollBarLayout(getRect(), vertical_);
    backButton_->setRect(l.back);
    forwardButton_->setRect(l.forward);
    trackRect_ = l.track;
    layOutParts();
}

bool TRScrollBar::onMouseDown(int x, int y, bool left, bool, bool, bool) {
    if (!left)
        return false;
    const bool inBack = pageBackRect_.contains(x, y);
    const bool inThumb = thumbRect_.contains(x, y);
    if (!inBack && !inThumb && !pageForwardRect_.contains(x, y))
        return false;
    // Without the mouse the press could never end: no release would reach this bar.
    if (!captureMouse())
        return false;
    dragStart_ = TRPoint(x, y);
    if (inThumb) {
        dragging_ = true;
        dragStartPosition_ = position_;
    } else if (inBack) {
        scrollBackByPage();
    } else {
        scrollForwardByPage();
    }
    return true;
}

bool TRScrollBar::onMouseMove(int x, int y, bool, bool, bool, bool) {
    // A press beside the thumb holds the capture too, so the capture alone does not mean a drag.
    if (getCapture() != this || !dragging_)
        return false;
    // The window reports the pointer in unsigned 16-bit halves; above or left of it a
    // captured drag reads near 65535, which is a small negative distance, not a huge one.
    const TRAxis a = axis();
    const int32_t now = static_cast<int16_t>(static_cast<uint16_t>(a.along(x, y)));
    const int32_t start = a.along(dragStart_.x, dragStart_.y);
    // Measured from the press and not from the previous move, so rounding does not accumulate and
    // returning to the start point restores the starting position.
    const int32_t p = scrollBarDragPosition(minimum_, maximum_, pageSize_, a.length(trackRect_),
                                            now - start, dragStartPosition_);
    moveToPosition(p);
    return true;
}

bool TRScrollBar::onMouseUp(int, int, bool, bool, bool, bool) {
    if (getCapture() != this)
        return false;
    endDrag();
    return true;
}

void TRScrollBar::onCaptureLost() {
    endDrag();
}

void TRScrollBar::endDrag() {
    dragging_ = false;
    releaseMouse();
    invalidate(false);
}

// The end buttons are children, so paintTree draws them after this returns.
void TRScrollBar::paint(TRPainter& p) {
    if (!getPalette())
        return;
    layOutParts();
    p.fillRect(trackRect_, TRColorRole::Track);
    p.drawBevel(trackRect_, false);
    p.fillRect(thumbRect_, TRColorRole::Face);
    p.drawBevel(thumbRect_, true);
}
