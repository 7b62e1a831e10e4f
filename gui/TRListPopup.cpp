/*
 * Runs an open list from its opening to the choice of a row. Layout happens in paint: it measures
 * the row height, fits the popup and its scroll bar to the items, and settles the first visible
 * row, which the mouse handlers then use to turn a position into an item. The scroll bar holds the
 * scroll position between paints, so a change of the top row has to be written back to it. Press
 * and drag move only the highlight; the release changes the selection and closes the list.
 */
#include "gui/TRListPopup.h"

#include "gui/TRPainter.h"
#include "gui/TRScrollBar.h"

TRListItem::TRListItem(const char* text) : text_(text ? text : "") {}

// With top 10, rows 13 high and topIndex 4, y = 50 gives 40 / 13 = 3, so item 7. The result is not
// checked against the item count; callers do that.
int32_t listRowAt(int32_t y, int32_t top, int32_t rowHeight, int32_t topIndex) {
    if (rowHeight <= 0)
        rowHeight = 1;
    return (y - top) / rowHeight + topIndex;
}

TRListPopup::TRListPopup() : TRPopup(TRRect()) {}

TRListPopup::~TRListPopup() {
    if (scrollBar_)
        scrollBar_->release();
}

int TRListPopup::addItem(const char* text) {
    auto* item = new TRListItem(text);
    // An item the array did not take is still owned here, so it is deleted.
    if (!items_.add(item)) {
        delete item;
        return -1;
    }
    return items_.count() - 1;
}

TRListItem* TRListPopup::item(int index) const {
    if (index < 0 || index >= items_.count())
        return nullptr;
    return static_cast<TRListItem*>(items_.at(index));
}

void TRListPopup::clear() {
    items_.removeAll();
}

int TRListPopup::firstSelected() const {
    for (int i = 0; i < items_.count(); ++i)
        if (item(i)->isSelected())
            return i;
    return -1;
}

int32_t TRListPopup::rowAt(int32_t y) const {
    return listRowAt(y, getRect().y, rowHeight_, topIndex_);
}

void TRListPopup::onOpened() {
    hotIndex_ = -1;
    topIndex_ = 0;
    pressed_ = false;
    // The row height is not known until paint, so scrolling to the chosen item is left to the
    // first paint.
    ensureHotVisible_ = true;
    hotIndex_ = firstSelected();
}

void TRListPopup::onButtonEvent(int event, TRWidget* sender, int, int) {
    // Nothing is copied from the bar here; the repaint reads its new position.
    if (sender && sender == scrollBar_ && event == TRScrollBar::kPositionChanged)
        invalidate(false);
}

bool TRListPopup::onMouseWheel(int, int, int notches, bool) {
    if (!scrollBar_)
        return true;
    // Counts down to zero from either side: -2 notches make -6, six single steps forward.
    for (int rows = notches * kWheelRows; rows != 0; rows += rows > 0 ? -1 : 1) {
        if (rows > 0)
            scrollBar_->scrollBackByOne();
        else
            scrollBar_->scrollForwardByOne();
    }
    return true;
}

bool TRListPopup::onKeyDown(int, bool, bool, bool) {
    // Navigation keys must not reach the controls under the open list.
    return true;
}

bool TRListPopup::onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    // The local capture gets each mouse event first, so a drag it holds does not reach the rows.
    if (offerToLocalCapture(Pointer::Down, x, y, left, right, shift, ctrl))
        return true;
    if (!getRect().contains(x, y)) {
        close();
        return true;
    }
    // This may lie past the last item when the popup has spare space; onMouseUp checks it before
    // choosing.
    hotIndex_ = rowAt(y);
    pressed_ = true;
    invalidate(false);
    return true;
}

bool TRListPopup::onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    if (offerToLocalCapture(Pointer::Move, x, y, left, right, shift, ctrl))
        return true;
    // Outside the popup the highlight stays on the last row, but a release there chooses nothing.
    if (!pressed_ || !getRect().contains(x, y))
        return true;
    const int32_t row = rowAt(y);
    if (row != hotIndex_) {
        hotIndex_ = row;
        invalidate(false);
    }
    return true;
}

bool TRListPopup::onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    if (offerToLocalCapture(Pointer::Up, x, y, left, right, shift, ctrl))
        return true;
    if (getRect().contains(x, y) && rowAt(y) == hotIndex_ && hotIndex_ != -1 &&
        hotIndex_ < count()) {
        // Clearing every item first keeps at most one chosen.
        for (int i = 0; i < count(); ++i)
            item(i)->setSelected(false);
        item(hotIndex_)->setSelected(true);
    }
    close();
    return true;
}

bool TRListPopup::onDoubleClick(int, int, bool, bool, bool, bool) {
    return true;
}

void TRListPopup::removeScrollBar() {
    if (!scrollBar_)
        return;
    TRScrollBar* bar = scrollBar_;
    scrollBar_ = nullptr;
    // The popup's own reference keeps the bar alive while it leaves the capture and the child
    // list, so it is released last.
    dropLocalCapture(bar);
    bar->detach();
    bar->release();
}

// Needs rowHeight_ to be at least 1, which paint sees to before calling.
int32_t TRListPopup::fitToItems(const TRRect& area) {
    TRRect inner = area;
    inner.inset(2, 2);
    const int32_t rows = inner.height / rowHeight_;
    const int32_t n = count();
    // Three items 13 high give a height of 3 * 13 + 4 = 43, the 4 being the border. The next paint
    // then finds exactly 3 rows and leaves the size alone.
    if (n < rows) {
        setRect(TRRect(area.x, area.y, area.width, n * rowHeight_ + 4));
        removeScrollBar();
        return rows;
    }
    if (n == rows)
        return rows;
    const TRRect barRect(area.x + area.width - kScrollBarWidth, area.y, kScrollBarWidth,
                         area.height);
    if (!scrollBar_) {
        scrollBar_ = new TRScrollBar(barRect, true);
        scrollBar_->retain();
        scrollBar_->setRange(0, n - 1, 0, rows);
        addChild(scrollBar_);
        return rows;
    }
    // A bar kept from an earlier opening follows the popup and the items as they are now.
    if (scrollBar_->getRect() != barRect)
        scrollBar_->setRect(barRect);
    // The position is kept within the last full page, so the range set here is the range
    // found on the next paint and painting comes to rest.
    const int32_t lastTop = n - rows;
    // With 20 items and 8 rows the last full page starts at 12, so a kept position of 15 becomes
    // 12.
    const int32_t top = scrollBar_->position() < lastTop ? scrollBar_->position() : lastTop;
    scrollBar_->setRange(0, n - 1, top, rows);
    return rows;
}

void TRListPopup::paint(TRPainter& p) {
    if (!getPalette())
        return;
    // Without a scroll bar the list starts at its first item.
    topIndex_ = 0;
    const int32_t measured = p.textHeight("ABC");
    // A font that measures nothing would leave no rows to divide the popup into.
    rowHeight_ = measured > 0 ? measured : 1;
    const int32_t rows = fitToItems(getRect());
    if (scrollBar_)
        topIndex_ = scrollBar_->position();
    // Brings the highlighted row into view with the least scrolling: with 8 rows from 0, item 15
    // moves the top to 8. The bar is told too, or the next paint would read its old position.
    if (ensureHotVisible_ && hotIndex_ != -1) {
        if (hotIndex_ < topIndex_) {
            topIndex_ = hotIndex_;
            if (scrollBar_)
                scrollBar_->setRange(0, count() - 1, topIndex_, rows);
        }
        if (hotIndex_ >= topIndex_ + rows) {
            topIndex_ = hotIndex_ - rows + 1;
            if (scrollBar_)
                scrollBar_->setRange(0, count() - 1, topIndex_, rows);
        }
    }
    // Done once per opening; otherwise each repaint would pull the list back after the user
    // scrolled away.
    ensureHotVisible_ = false;

    const TRRect& r = getRect();
    p.setBackColor(TRColorRole::Face);
    p.fillRect(r, TRColorRole::Face);
    p.drawBevel(r, true);
    TRRect inner = r;
    inner.inset(2, 2);
    for (int32_t row = 0; row < rows; ++row)
        paintRow(p, inner, row);
}

void TRListPopup::paintRow(TRPainter& p, const TRRect& inner, int32_t row) {
    const int32_t index = topIndex_ + row;
    TRListItem* entry = item(index);
    // There can be more rows than items, as in the paint that shrinks the popup.
    if (!entry)
        return;
    const int32_t top = inner.y + row * rowHeight_;
    // The first rowHeight pixels of a row are the column of the check mark.
    const TRRect cell(inner.x + rowHeight_, top, inner.width - rowHeight_, rowHeight_);
    // The highlight covers only the text cell, so the check mark keeps the face behind it.
    if (index == hotIndex_) {
        p.fillRect(cell, TRColorRole::Selection);
        p.setBackColor(TRColorRole::Selection);
        p.setTextColor(TRColorRole::SelectedText);
    } else {
        p.setBackColor(TRColorRole::Face);
        p.setTextColor(TRColorRole::Text);
    }
    p.drawText(cell, entry->text(), TRVerticalAlign::Center, TRHorizontalAlign::Left,
               TRTextWrap::SingleLine, TREllipsis::End);
    if (entry->isSelected())
        p.drawCheckMark(TRRect(inner.x, top, rowHeight_, rowHeight_), TRColorRole::Text);
}
