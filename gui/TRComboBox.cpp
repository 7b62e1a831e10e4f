/*
 * Shows one chosen item and lets the list, the keys, the wheel or an accessibility client change
 * it. The items live in the TRListPopup; the box keeps only selectedIndex_, and the items'
 * selected marks have to agree with it. The arrow's click arrives in onButtonEvent() and opens the
 * list, and its closing comes back through onPopupClosed(), which reads the choice from the marks.
 * Keys and wheel go through choose() instead, without opening anything.
 */
#include "gui/TRComboBox.h"

#include <algorithm>

#include "gui/TRArrowButton.h"
#include "gui/TRListPopup.h"
#include "gui/TRPainter.h"

TRComboBox::TRComboBox(const TRRect& rect) : TRWidget(0, rect) {
    setTabStop(true);
    listPopup_ = new TRListPopup();
    // The box's own reference keeps the list and its items alive while the list is closed.
    listPopup_->retain();
    // The button is a square with a one-pixel margin: in a box 100 wide and 20 high at x 0 it is
    // 18 on a side and spans x 81 to 99.
    const int32_t side = rect.height - 2;
    arrowButtonId_ = addChild(
        new TRArrowButton(TRRect(rect.x + rect.width - rect.height + 1, rect.y + 1, side, side),
                          TRArrowButton::Down));
}

TRComboBox::~TRComboBox() {
    // An open list must neither report to this box nor hand the focus back to it.
    listPopup_->forgetClient();
    listPopup_->close();
    // Released last, since both calls above still use the list.
    listPopup_->release();
}

int TRComboBox::addItem(const char* text) {
    return listPopup_->addItem(text);
}

int TRComboBox::count() const {
    return listPopup_->count();
}

const char* TRComboBox::itemText(int index) const {
    const TRListItem* entry = listPopup_->item(index);
    return entry ? entry->text() : "";
}

bool TRComboBox::setItemValue(int index, int32_t value) {
    TRListItem* entry = listPopup_->item(index);
    if (!entry)
        return false;
    entry->setValue(value);
    return true;
}

int32_t TRComboBox::itemValue(int index) const {
    const TRListItem* entry = listPopup_->item(index);
    return entry ? entry->value() : 0;
}

void TRComboBox::setSelectedIndex(int32_t index) {
    if (index == selectedIndex_)
        return;
    // item() gives null for an index without an item, such as the initial -1, so marks are touched
    // only on real items.
    if (TRListItem* old = listPopup_->item(selectedIndex_))
        old->setSelected(false);
    if (TRListItem* chosen = listPopup_->item(index))
        chosen->setSelected(true);
    selectedIndex_ = index;
    invalidate(true);
    // Accessibility clients hear of a choice set by the program too, although onSelectionChanged()
    // is not called.
    accessEvent(TRAccessEvent::ValueChange);
}

void TRComboBox::selectByValue(int32_t value) {
    for (int i = 0; i < count(); ++i)
        if (listPopup_->item(i)->value() == value)
            return setSelectedIndex(i);
}

void TRComboBox::clear() {
    listPopup_->clear();
    // Reset with the items, or the old index would point into whatever is added next.
    selectedIndex_ = -1;
}

TRArrowButton* TRComboBox::arrowButton() {
    // Looked up by id on each call rather than kept as a pointer, which would dangle once the
    // button is removed. The type is checked before the cast.
    TRWidget* w = findById(arrowButtonId_);
    return w && w->typeId() == TRTypeId::ArrowButton ? static_cast<TRArrowButton*>(w) : nullptr;
}

void TRComboBox::choose(int32_t index) {
    // Set before the report, so a listener that asks the box reads the new choice.
    setSelectedIndex(index);
    onSelectionChanged(this);
}

void TRComboBox::openList() {
    TRModalDialog* dialog = getDialog();
    if (!dialog)
        return;
    const TRRect& r = getRect();
    // The list hangs directly under the box and is two pixels narrower on each side: a box at
    // (10,10) of 120 by 20 gets a list at (12,30), 116 wide.
    const TRRect below(r.x + 2, r.y + r.height, r.width - 4, kListHeight);
    // Taken before the list opens, because an open list holds the focus itself.
    takeFocus();
    if (TRArrowButton* arrow = arrowButton()) {
        // Latches the arrow down for as long as the list is open. setState() sends no button
        // event, so this cannot lead back into openList().
        arrow->setState(true);
        arrow->setArrowDirection(TRArrowButton::Up);
    }
    listPopup_->open(dialog, this, below);
    accessEvent(TRAccessEvent::StateChange);
}

bool TRComboBox::isListOpen() const {
    return listPopup_->isOpen();
}

uint32_t TRComboBox::accessibleState() {
    return TRAccessState::HasPopup |
           (isListOpen() ? TRAccessState::Expanded : TRAccessState::Collapsed);
}

bool TRComboBox::doAccessibleAction() {
    if (!isVisible() || !isEnabled())
        return false;
    // Opening or closing runs listeners, which might remove the box.
    Hold self(this);
    if (isListOpen()) {
        // The marks still name the current choice unless the list changed them, so onPopupClosed()
        // normally finds nothing new to report.
        listPopup_->close();
        return true;
    }
    if (TRArrowButton* arrow = arrowButton())
        arrow->click();
    else
        openList();
    return true;
}

bool TRComboBox::pickItem(int index) {
    if (!listPopup_->item(index) || !isVisible() || !isEnabled())
        return false;
    Hold self(this);
    // Exactly one item may stay marked, because onPopupClosed() takes the first marked one as the
    // choice.
    for (int i = 0; i < count(); ++i)
        listPopup_->item(i)->setSelected(i == index);
    // Closing reports the marked item, as after a click in the list; a closed list is
    // taken through the same ending.
    if (isListOpen())
        listPopup_->close();
    else
        onPopupClosed(listPopup_);
    return true;
}

void TRComboBox::onButtonEvent(int event, TRWidget* sender, int, int) {
    // The arrow also sends Pressed and Released during a press; only the completed click opens the
    // list.
    if (event == TRButtonEvent::Clicked && sender && sender->getId() == arrowButtonId_)
        openList();
}

void TRComboBox::onPopupClosed(TRWidget* popup) {
    if (popup != listPopup_)
        return;
    if (TRArrowButton* arrow = arrowButton()) {
        // Undoes the latch and direction set in openList(), before the early return below, so that
        // the arrow is restored even when the choice is unchanged.
        arrow->setState(false);
        arrow->setArrowDirection(TRArrowButton::Down);
    }
    accessEvent(TRAccessEvent::StateChange);
    const int chosen = listPopup_->firstSelected();
    // No marked item, or the same one, leaves the choice alone and reports nothing.
    if (chosen < 0 || chosen == selectedIndex_)
        return;
    // Assigned directly, since the marks already show the new choice and setSelectedIndex() would
    // only set them again.
    selectedIndex_ = chosen;
    accessEvent(TRAccessEvent::ValueChange);
    onSelectionChanged(this);
    invalidate(true);
}

bool TRComboBox::reservedQuery() {
    return false;
}

bool TRComboBox::acceptsFocus() {
    return true;
}

bool TRComboBox::onMouseDown(int, int, bool, bool, bool, bool) {
    // Only the arrow opens the list; a press on the field just focuses the box.
    takeFocus();
    return true;
}

bool TRComboBox::onMouseWheel(int, int, int notches, bool pointed) {
    if (!pointed)
        return false;
    // One item per notch, each reported separately. From index 1, three notches away from the user
    // choose item 0 and then stop, as -1 is no item.
    for (int n = notches; n != 0; n += n > 0 ? -1 : 1) {
        // As the arrow keys step: never onto an item that does not exist.
        const int next = n > 0 ? std::min(selectedIndex_ - 1, count() - 1) : selectedIndex_ + 1;
        if (next < 0 || next >= count())
            break;
        choose(next);
    }
    return true;
}

bool TRComboBox::onKeyDown(int key, bool, bool, bool) {
    // Keys that arrive while another widget has the focus are left alone.
    if (getActiveFocus() != this)
        return false;
    switch (key) {
    case TRKey::Up:
    case TRKey::Left: {
        // A driver may report a choice past the items it names; stepping back from there
        // lands on the last real item, never on one that does not exist.
        const int previous = std::min(selectedIndex_ - 1, count() - 1);
        if (previous >= 0)
            choose(previous);
        return true;
    }
    case TRKey::Down:
    case TRKey::Right:
        // At the last item nothing is chosen or reported, but the key still counts as used.
        if (selectedIndex_ + 1 < count())
            choose(selectedIndex_ + 1);
        return true;
    default:
        return false;
    }
}

void TRComboBox::paint(TRPainter& p) {
    if (!getPalette())
        return;
    const TRRect& r = getRect();
    p.setBackColor(TRColorRole::Face);
    p.fillRect(r, TRColorRole::Face);
    if (getActiveFocus() == this)
        p.drawFrame(r);
    TRRect q = r;
    q.inset(1, 1);
    // The field ends where the arrow button begins: in the box 100 by 20 at x 0 it spans x 1 to
    // 81.
    TRRect field(q.x, q.y, q.width - q.height, q.height);
    p.drawFrame(field, TRColorRole::Shadow);
    field.inset(1, 1);
    const TRColorRole background = isEnabled() ? TRColorRole::Field : TRColorRole::Face;
    p.fillRect(field, background);
    p.setBackColor(background);
    field.inset(1, 1);
    field.x += 1;
    field.width -= 2;
    p.setTextColor(isEnabled() ? TRColorRole::Text : TRColorRole::DisabledText);
    // itemText() gives the empty text for an index without an item, so the field is then simply
    // blank.
    p.drawText(field, itemText(selectedIndex_), TRVerticalAlign::Center, TRHorizontalAlign::Left,
               TRTextWrap::SingleLine, TREllipsis::End);
}
