// A scroll bar: a button at each end and a track between them with a thumb whose size
// and place show the visible page within the range. The end buttons move by one, a press
// in the track beside the thumb by a page, and the thumb can be dragged. The list popup
// uses a vertical one when its items do not fit.
//
// Positions run from minimum to maximum; a page of pageSize positions is visible, so the
// largest position that shows a full page is maximum - pageSize + 1. Every change the user
// makes is reported to the parent as a button event with code kPositionChanged and the new
// position.
#pragma once

#include "gui/TRAxis.h"
#include "gui/TRWidget.h"

class TRArrowButton;

// The two end buttons and the track of a scroll bar in rect.
struct TRScrollBarLayout {
    TRRect back;
    TRRect forward;
    TRRect track;
};
TRScrollBarLayout scrollBarLayout(const TRRect& rect, bool vertical);

// The track cut along the axis into the part before the thumb, the thumb and the part
// after it. Proportions are taken of the track length plus one; a range of no positions
// gives the whole of that to the thumb.
struct TRScrollBarParts {
    TRRect pageBack;
    TRRect thumb;
    TRRect pageForward;
};
TRScrollBarParts scrollBarParts(const TRRect& track, bool vertical, int32_t minimum,
                                int32_t maximum, int32_t position, int32_t pageSize);

// The position a thumb drag reaches after moving distance pixels along a track of
// trackLength pixels from where it started at startPosition: at least minimum, and no
// further than the last full page. A track of no length moves nothing.
int32_t scrollBarDragPosition(int32_t minimum, int32_t maximum, int32_t pageSize,
                              int32_t trackLength, int32_t distance, int32_t startPosition);

class TRScrollBar : public TRWidget {
public:
    static constexpr int kPositionChanged = 4;

    TRScrollBar(const TRRect& rect, bool vertical);
    ~TRScrollBar() override;

    // A maximum below the minimum becomes the minimum, a position outside the range is
    // brought in, and the page is cut to what the range holds after the position.
    void setRange(int32_t minimum, int32_t maximum, int32_t position, int32_t pageSize);
    int32_t position() const { return position_; }
    int32_t minimum() const { return minimum_; }
    int32_t maximum() const { return maximum_; }
    int32_t pageSize() const { return pageSize_; }
    bool isVertical() const { return vertical_; }
    bool isDragging() const { return dragging_; }
    const TRRect& trackRect() const { return trackRect_; }
    const TRRect& thumbRect() const { return thumbRect_; }
    const TRRect& pageBackRect() const { return pageBackRect_; }
    const TRRect& pageForwardRect() const { return pageForwardRect_; }
    TRArrowButton* backButton() const { return backButton_; }
    TRArrowButton* forwardButton() const { return forwardButton_; }

    // What the buttons and the track do, one step each; nothing at the end of the range.
    void scrollBackByOne();
    void scrollForwardByOne();
    void scrollBackByPage();
    void scrollForwardByPage();

    void onButtonEvent(int event, TRWidget* sender, int a, int b) override;
    void onRectChanged() override;
    void paint(TRPainter& p) override;
    bool onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    int typeId() override { return TRTypeId::ScrollBar; }
    void onCaptureLost() override;

private:
    TRAxis axis() const { return TRAxis{vertical_}; }
    // Cuts the track where the thumb is now.
    void layOutParts();
    void moveToPosition(int32_t position);
    void endDrag();

    bool vertical_ = true;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    int32_t position_ = 0;
    int32_t pageSize_ = 0;
    TRPoint dragStart_;
    bool dragging_ = false;
    int32_t dragStartPosition_ = 0;
    TRRect trackRect_;
    TRRect pageBackRect_;
    TRRect thumbRect_;
    TRRect pageForwardRect_;
    TRArrowButton* backButton_ = nullptr;    // retained; also a child
    TRArrowButton* forwardButton_ = nullptr; // retained; also a child
};
