/*
 * Maintains the widget tree and passes calls through it in both directions. Requests and
 * notifications climb the parent links until an override answers, and whatever needs the window
 * goes to the dialog found the same way. Painting and input descend: the public dispatch functions
 * pack their arguments into an Event, dispatch offers it to the children first, and handle calls
 * the matching virtual handler. Handlers may change the tree, so those descents walk a
 * ChildSnapshot and notifications hold the parent. Walks that index children_ directly rely on
 * calling no handler on the way.
 */
#include "gui/TRWidget.h"

#include "gui/TRModalDialog.h"
#include "gui/TRPainter.h"
#include "resources/TRResourceStore.h"

#include <vector>

// Starts at 1 so that 0 stays free for addChild to report failure.
int32_t TRWidget::nextId_ = 1;

namespace {

// The children as they were when a walk began, each held. A handler called during the
// walk may add, remove or destroy children; the walk then neither indexes a list that has
// changed under it nor calls a widget that is gone, and it asks a child only while the
// child is still in the list.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const TRPtrArray& list) {
        const int n = list.count();
        // All the memory is obtained before the first retain. If push_back threw halfway, the
        // destructor would not run and the references already taken would be lost.
        items_.reserve(n > 0 ? n : 0);
        for (int i = 0; i < n; ++i) {
            auto* w = static_cast<TRWidget*>(list.at(i));
            // Holding the widget also keeps its address from being reused, so a later
            // children_.contains(c) cannot take a new widget for this one.
            if (w)
                w->retain();
            items_.push_back(w);
        }
    }
    // A copy would release every held widget a second time.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    // A widget removed during the walk may be destroyed here, when its last reference goes.
    ~ChildSnapshot() {
        for (TRWidget* w : items_)
            if (w)
                w->release();
    }

    std::vector<TRWidget*>::const_iterator begin() const { return items_.begin(); }
    std::vector<TRWidget*>::const_iterator end() const { return items_.end(); }

private:
    std::vector<TRWidget*> items_;
};

// Counts w itself and looks only at the tab stop flags, so hidden and disabled stops count as
// well.
bool subtreeHasTabStop(TRWidget* w) {
    if (w->isTabStop())
        return true;
    for (int i = 0; i < w->childCount(); ++i) {
        TRWidget* c = w->childAt(i);
        if (c && subtreeHasTabStop(c))
            return true;
    }
    return false;
}

} // namespace

struct TRWidget::Event {
    Input kind;
    int key = 0; // character, virtual key or TRKey code
    int x = 0;
    int y = 0;
    bool left = false;
    bool right = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    // Decides whether dispatch tests the pointer position against a child's rectangle; a new mouse
    // kind has to be listed here.
    bool isMouse() const {
        return kind == Input::MouseMove || kind == Input::MouseDown || kind == Input::MouseUp ||
               kind == Input::DoubleClick || kind == Input::Wheel;
    }
    static Event keys(Input kind, int key, bool shift, bool ctrl, bool alt) {
        Event e{kind};
        e.key = key;
        e.shift = shift;
        e.ctrl = ctrl;
        e.alt = alt;
        return e;
    }
    static Event mouse(Input kind, int x, int y, bool left, bool right, bool shift, bool ctrl) {
        Event e{kind};
        e.x = x;
        e.y = y;
        e.left = left;
        e.right = right;
        e.shift = shift;
        e.ctrl = ctrl;
        return e;
    }
};

// id_ is declared before tabIndex_, so it is set by the time tabIndex_ copies it. The tab index
// remains the id until numberTabOrder replaces it.
TRWidget::TRWidget(int textId, const TRRect& rect)
    : id_(nextId_++), tabIndex_(id_), textId_(textId), rect_(rect) {}

TRWidget::~TRWidget() {
    // In a destructor this call reaches TRWidget's own getDialog, which climbs parent_. For a
    // dialog being destroyed, which has no parent, it gives null and the block is skipped.
    if (TRModalDialog* dialog = getDialog()) {
        dialog->forgetWidget(this);
        // A capture holder taken out of this widget's list earlier survives it; it must
        // not be left with a link to a widget that is gone.
        TRWidget* held = dialog->getCapture();
        if (held && held != this && held->parent_ == this)
            held->parent_ = parent_;
    }
    // Children that someone else holds outlive this widget. They keep a way up to the
    // dialog through this widget's own parent instead of a link to freed memory.
    for (int i = 0; i < children_.count(); ++i) {
        auto* c = static_cast<TRWidget*>(children_.at(i));
        // The test leaves alone a child that has since been added to another parent. Relinking
        // comes before removeAll, because a child destroyed there looks for the dialog through its
        // own parent link.
        if (c && c->parent_ == this)
            c->parent_ = parent_;
    }
    children_.removeAll();
}

// Forwarding slots.

bool TRWidget::setCapture(TRWidget* w) {
    return parent_ ? parent_->setCapture(w) : false;
}

void TRWidget::releaseCapture(TRWidget* w) {
    if (parent_)
        parent_->releaseCapture(w);
}

void TRWidget::onValueChanged(TRWidget* sender) {
    if (!parent_)
        return;
    // The handler may drop the tree's reference on the parent while the parent's method is still
    // running. Only the parent is held, so this widget may be gone when the call returns and no
    // member may be read after it. The other forwarding notifications follow the same pattern.
    Hold hold(parent_);
    parent_->onValueChanged(sender);
}

void TRWidget::onSelectionChanged(TRWidget* sender) {
    if (!parent_)
        return;
    Hold hold(parent_);
    parent_->onSelectionChanged(sender);
}

void TRWidget::onToggled(TRWidget* sender) {
    if (!parent_)
        return;
    Hold hold(parent_);
    parent_->onToggled(sender);
}

void TRWidget::onSpareNotify1(int32_t value) {
    if (!parent_)
        return;
    Hold hold(parent_);
    parent_->onSpareNotify1(value);
}

void TRWidget::onSpareNotify2(int32_t value) {
    if (!parent_)
        return;
    Hold hold(parent_);
    parent_->onSpareNotify2(value);
}

void TRWidget::onSpareNotify3(int32_t value) {
    if (!parent_)
        return;
    Hold hold(parent_);
    parent_->onSpareNotify3(value);
}

void TRWidget::onSpareNotify4(int32_t value) {
    if (!parent_)
        return;
    Hold hold(parent_);
    parent_->onSpareNotify4(value);
}

void TRWidget::onButtonEvent(int event, TRWidget* sender, int a, int b) {
    if (!parent_)
        return;
    Hold hold(parent_);
    parent_->onButtonEvent(event, sender, a, b);
}

bool TRWidget::onPostedNotify(int param) {
    if (!parent_)
        return false;
    Hold hold(parent_);
    return parent_->onPostedNotify(param);
}

void TRWidget::onFocusGained() {}
void TRWidget::onFocusLost() {}
void TRWidget::onVisibleChanged(bool) {}
void TRWidget::onPopupClosed(TRWidget*) {}

bool TRWidget::reservedQuery() {
    return true;
}

void TRWidget::onRectChanged() {}

bool TRWidget::acceptsFocus() {
    return false;
}

TRWidget* TRWidget::getCapture() {
    return parent_ ? parent_->getCapture() : nullptr;
}

void TRWidget::setText(const char* s) {
    // Compared before the assignment overwrites the old text.
    const bool renamed = text_.compareText(s) != 0;
    text_.assign(s ? s : "");
    // With the id at 0, a lookup still pending cannot replace this text: resolveText then only
    // clears textPending_.
    textId_ = 0;
    invalidate(true);
    // The text serves as the accessible name only while no explicit name is set, so otherwise the
    // name has not changed.
    if (renamed && accessibleName_.isEmpty())
        accessEvent(TRAccessEvent::NameChange);
}

void TRWidget::setEnabled(bool enabled) {
    // Compares this widget's own flag; isEnabled would mix in the ancestors and could miss a
    // change.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    invalidate(false);
    accessEvent(TRAccessEvent::StateChange);
}

void TRWidget::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    onVisibleChanged(visible);
    invalidate(true);
    accessEvent(TRAccessEvent::StateChange);
}

TRModalDialog* TRWidget::getDialog() {
    return parent_ ? parent_->getDialog() : nullptr;
}

void TRWidget::paint(TRPainter&) {}

bool TRWidget::onChar(char, bool, bool, bool) {
    return false;
}

bool TRWidget::onKeyUp(unsigned char, bool, bool, bool) {
    return false;
}

bool TRWidget::onKeyDown(int, bool, bool, bool) {
    return false;
}

bool TRWidget::onMouseMove(int, int, bool, bool, bool, bool) {
    return false;
}

bool TRWidget::onMouseDown(int, int, bool, bool, bool, bool) {
    return false;
}

bool TRWidget::onMouseUp(int, int, bool, bool, bool, bool) {
    return false;
}

bool TRWidget::onDoubleClick(int, int, bool, bool, bool, bool) {
    return false;
}

void TRWidget::onCaptureLost() {}

bool TRWidget::onMouseWheel(int, int, int, bool) {
    return false;
}

// Tree.

int TRWidget::addChild(TRWidget* child) {
    if (!child || children_.contains(child))
        return 0;
    // A widget among its own ancestors would make every walk of the tree endless.
    for (TRWidget* w = this; w; w = w->parent_)
        if (w == child)
            return 0;
    // If the list refuses the child, its parent link is left as it was.
    if (!children_.add(child))
        return 0;
    child->parent_ = this;
    // A container arriving with tab stops inside moves the order as much as a tab stop
    // does; without renumbering, Tab could not reach them until the dialog runs again.
    if (subtreeHasTabStop(child))
        if (TRModalDialog* dialog = getDialog())
            dialog->renumberTabOrder();
    return child->id_;
}

void TRWidget::detach() {
    // Must come first, since removeChild may destroy this widget.
    invalidate(true);
    if (parent_)
        parent_->removeChild(this);
}

bool TRWidget::removeChild(TRWidget* child) {
    return child && children_.remove(child);
}

void TRWidget::removeFromTree(TRWidget* w) {
    if (!w)
        return;
    children_.remove(w);
    // Taken after the removal, so the snapshot does not hold w and keep it alive. From here on w
    // is only handed down, not dereferenced.
    ChildSnapshot rest(children_);
    for (TRWidget* c : rest)
        if (c && children_.contains(c))
            c->removeFromTree(w);
}

TRWidget* TRWidget::findById(int id) {
    // Depth first: a child is compared before its own descendants, and its whole subtree before
    // the next sibling.
    for (int i = 0; i < children_.count(); ++i) {
        TRWidget* c = childAt(i);
        if (!c)
            continue;
        if (c->id_ == id)
            return c;
        if (TRWidget* found = c->findById(id))
            return found;
    }
    return nullptr;
}

TRWidget* TRWidget::childAt(int index) const {
    return static_cast<TRWidget*>(children_.at(index));
}

// Geometry.

void TRWidget::setRect(const TRRect& r) {
    // The first call repaints the area being left and the last one the area now covered.
    invalidate(false);
    rect_ = r;
    // Children are not moved by setRect; a widget that has some places them in this override, as
    // TRScrollBar does with its buttons.
    onRectChanged();
    invalidate(false);
}

void TRWidget::moveBy(int dx, int dy) {
    invalidate(false);
    rect_.x += dx;
    rect_.y += dy;
    // Child rectangles are not relative to the parent, so each descendant must be shifted by the
    // same amount.
    for (int i = 0; i < children_.count(); ++i)
        if (TRWidget* c = childAt(i))
            c->moveBy(dx, dy);
    invalidate(false);
}

void TRWidget::moveTo(const TRPoint& p) {
    // Going from (10, 20) to (15, 18) shifts the whole subtree by 5 and -2.
    moveBy(p.x - rect_.x, p.y - rect_.y);
}

void TRWidget::invalidate(bool erase) {
    if (TRModalDialog* dialog = getDialog())
        dialog->invalidateRect(rect_, erase);
}

// Text.

void TRWidget::setTextId(int id) {
    // The id drops to 0 once its string is loaded, so setting the same id later loads the string
    // again, while repeating it before then does nothing.
    if (id == textId_)
        return;
    textId_ = id;
    textPending_ = true;
    invalidate(true);
}

void TRWidget::resolveText() {
    if (!textPending_)
        return;
    if (textId_ != 0) {
        TRResourceStore* store = getResources();
        // Outside a dialog with a store the id waits: the widget shows its string once it
        // hangs where one can be found.
        if (!store)
            return;
        text_.assign(store->getString(static_cast<uint32_t>(textId_)));
        textId_ = 0;
    }
    // Reached with an id of 0 as well, in which case the current text is kept.
    textPending_ = false;
}

const char* TRWidget::getText() {
    resolveText();
    return text_.text();
}

// State.

bool TRWidget::isEnabled() const {
    for (const TRWidget* w = this; w; w = w->parent_)
        if (!w->enabled_)
            return false;
    return true;
}

bool TRWidget::isVisible() const {
    for (const TRWidget* w = this; w; w = w->parent_)
        if (!w->visible_)
            return false;
    return true;
}

void TRWidget::setTabStop(bool on) {
    if (on == tabStop_)
        return;
    tabStop_ = on;
    // Outside a dialog nothing is renumbered now; addChild does it when a subtree containing a tab
    // stop is added to one.
    if (TRModalDialog* dialog = getDialog())
        dialog->renumberTabOrder();
}

TRResourceStore* TRWidget::getResources() {
    TRModalDialog* dialog = getDialog();
    return dialog ? dialog->resources() : nullptr;
}

const TRPalette* TRWidget::getPalette() {
    TRModalDialog* dialog = getDialog();
    return dialog ? dialog->palette() : nullptr;
}

void TRWidget::takeFocus() {
    if (TRModalDialog* dialog = getDialog())
        dialog->setFocus(this);
}

TRWidget* TRWidget::getActiveFocus() {
    TRModalDialog* dialog = getDialog();
    return dialog ? dialog->getFocusIfActive() : nullptr;
}

bool TRWidget::captureMouse() {
    return setCapture(this);
}

void TRWidget::releaseMouse() {
    releaseCapture(this);
}

void TRWidget::notifyButtonEvent(int event, int a, int b) {
    if (!parent_)
        return;
    Hold hold(parent_);
    // Goes straight to the parent and not through this widget's own onButtonEvent, so an override
    // such as the scroll bar's does not receive its own event.
    parent_->onButtonEvent(event, this, a, b);
}

bool TRWidget::postNotify(int param) {
    TRModalDialog* dialog = getDialog();
    return dialog ? dialog->postNotifyMessage(param) : false;
}

// Routing.

void TRWidget::paintTree(TRPainter& p, const TRRect& area) {
    resolveText();
    // Painted before the children are listed, so a child that paint adds is drawn in the same
    // pass, and children appear on top of their parent.
    paint(p);
    // A paint handler may change the tree too (a list that grows a scroll bar).
    ChildSnapshot kids(children_);
    for (TRWidget* c : kids) {
        if (!c || !children_.contains(c))
            continue;
        // A child outside the area is skipped with its whole subtree, so a descendant reaching
        // beyond that child's rectangle is not painted either.
        if (!c->isVisible() || !c->rect_.intersects(area))
            continue;
        c->paintTree(p, area);
    }
}

bool TRWidget::dispatch(const Event& e) {
    ChildSnapshot kids(children_);
    for (TRWidget* c : kids) {
        if (!c || !children_.contains(c))
            continue;
        // Both calls also check the ancestors, so a handler that hides or disables this widget
        // during the walk stops the remaining children from being asked.
        if (!c->isVisible() || !c->isEnabled())
            continue;
        // Key events skip this test and visit the visible, enabled widgets in order until one
        // returns true; focus plays no part here. For the mouse, a descendant can be reached only
        // through rectangles that contain the point.
        if (e.isMouse() && !c->rect_.contains(e.x, e.y))
            continue;
        if (c->dispatch(e))
            return true;
    }
    // The widget's own handler runs only after every child has declined, even if one of them
    // removed this widget from the tree meanwhile.
    return handle(e);
}

bool TRWidget::handle(const Event& e) {
    switch (e.kind) {
    case Input::Char:
        return onChar(static_cast<char>(e.key), e.shift, e.ctrl, e.alt);
    case Input::KeyUp:
        return onKeyUp(static_cast<unsigned char>(e.key), e.shift, e.ctrl, e.alt);
    case Input::KeyDown:
        return onKeyDown(e.key, e.shift, e.ctrl, e.alt);
    case Input::MouseMove:
        return onMouseMove(e.x, e.y, e.left, e.right, e.shift, e.ctrl);
    case Input::MouseDown:
        return onMouseDown(e.x, e.y, e.left, e.right, e.shift, e.ctrl);
    case Input::MouseUp:
        return onMouseUp(e.x, e.y, e.left, e.right, e.shift, e.ctrl);
    case Input::DoubleClick:
        return onDoubleClick(e.x, e.y, e.left, e.right, e.shift, e.ctrl);
    case Input::Wheel:
        // For the wheel, key carries the notches. Events routed this way follow the pointer, so
        // pointed is true.
        return onMouseWheel(e.x, e.y, e.key, true);
    }
    return false;
}

bool TRWidget::dispatchChar(char ch, bool shift, bool ctrl, bool alt) {
    // Without the cast a signed char such as 0xE9 would be stored as -23 instead of 233; handle
    // converts it back to the same char.
    return dispatch(Event::keys(Input::Char, static_cast<unsigned char>(ch), shift, ctrl, alt));
}

bool TRWidget::dispatchKeyUp(unsigned char virtualKey, bool shift, bool ctrl, bool alt) {
    return dispatch(Event::keys(Input::KeyUp, virtualKey, shift, ctrl, alt));
}

bool TRWidget::dispatchKeyDown(int key, bool shift, bool ctrl, bool alt) {
    return dispatch(Event::keys(Input::KeyDown, key, shift, ctrl, alt));
}

bool TRWidget::dispatchMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return dispatch(Event::mouse(Input::MouseMove, x, y, left, right, shift, ctrl));
}

bool TRWidget::dispatchMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return dispatch(Event::mouse(Input::MouseDown, x, y, left, right, shift, ctrl));
}

bool TRWidget::dispatchMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return dispatch(Event::mouse(Input::MouseUp, x, y, left, right, shift, ctrl));
}

bool TRWidget::dispatchDoubleClick(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return dispatch(Event::mouse(Input::DoubleClick, x, y, left, right, shift, ctrl));
}

bool TRWidget::dispatchMouseWheel(int x, int y, int notches) {
    // This call receives no button or modifier state, so the event carries them all as false.
    Event e = Event::mouse(Input::Wheel, x, y, false, false, false, false);
    e.key = notches;
    return dispatch(e);
}

// Tab order.

void TRWidget::numberTabOrder(int& next) {
    // next is shared through the whole recursion. Starting at 1, a plain panel holding two tab
    // stops gets 0, the stops get 1 and 2, and next ends at 3.
    tabIndex_ = tabStop_ ? next++ : 0;
    for (int i = 0; i < children_.count(); ++i)
        if (TRWidget* c = childAt(i))
            c->numberTabOrder(next);
}

TRWidget* TRWidget::findByTabIndex(int index) {
    // The flag is needed as well as the number, because a widget not yet numbered still has its id
    // in tabIndex_.
    if (tabStop_ && tabIndex_ == index)
        return this;
    for (int i = 0; i < children_.count(); ++i) {
        TRWidget* c = childAt(i);
        if (!c)
            continue;
        if (TRWidget* found = c->findByTabIndex(index))
            return found;
    }
    return nullptr;
}

int TRWidget::maxTabIndex(int seed) {
    // The running best passes through each subtree as its seed, so a seed of 0 over stops numbered
    // 1 to 3 gives 3, and a larger seed comes back unchanged.
    int best = seed;
    for (int i = 0; i < children_.count(); ++i)
        if (TRWidget* c = childAt(i))
            best = c->maxTabIndex(best);
    return best > tabIndex_ ? best : tabIndex_;
}
