/*
 * Takes a popup from open to close inside its host dialog, with host_ marking it as open. open
 * joins the dialog's tree, then takes focus and capture; close gives these back and leaves the
 * tree before it tells the client. In between, mouse events go first to the child in
 * localCapture_, and without one a press outside closes the popup.
 */
#include "gui/TRPopup.h"

#include "gui/TRModalDialog.h"
#include "gui/TRPainter.h"

namespace {

constexpr char kEscape = 27;

// By address only: w may be a widget that is gone, so it is never dereferenced.
bool treeHolds(TRWidget* root, const TRWidget* w) {
    // Only descendants count: root itself is not compared with w.
    for (int i = 0; i < root->childCount(); ++i) {
        TRWidget* c = root->childAt(i);
        if (c && (c == w || treeHolds(c, w)))
            return true;
    }
    return false;
}

} // namespace

TRPopup::TRPopup(const TRRect& rect) : TRWidget(0, rect) {}

TRPopup::~TRPopup() = default;

void TRPopup::open(TRModalDialog* dialog, TRWidget* client, const TRRect& rect) {
    if (!dialog || host_)
        return;
    host_ = dialog;
    client_ = client;
    // Read before setFocus below, or the popup would record itself as the widget to return to.
    savedFocus_ = dialog->getFocusIfActive();
    setRect(rect);
    dialog->addChild(this);
    dialog->setFocus(this);
    captureMouse();
    setVisible(true);
    setEnabled(true);
    // Runs last, so an override finds the popup in the tree, focused, visible and enabled.
    onOpened();
}

void TRPopup::close() {
    Hold hold(this);
    if (!host_)
        return;
    TRModalDialog* dialog = host_;
    // A dialog that is being destroyed has already cut its children loose; it must not be
    // asked anything any more.
    const bool dialogLives = getDialog() == dialog;
    if (localCapture_) {
        TRWidget* holder = localCapture_;
        Hold holdHolder(holder);
        holder->onCaptureLost();
        localCapture_ = nullptr;
    }
    setEnabled(false);
    setVisible(false);
    releaseMouse();
    // From here isOpen is false, so a nested close returns at once and a handler may open the
    // popup again. The local dialog pointer serves the rest.
    host_ = nullptr;
    if (dialogLives) {
        dialog->invalidateRect(getRect(), true);
        // The widget may have left the tree while the popup was open, so it is looked up before it
        // is used.
        if (savedFocus_ && treeHolds(dialog, savedFocus_))
            dialog->setFocus(savedFocus_);
        dialog->removeWidget(this);
    }
    savedFocus_ = nullptr;
    onClosed();
    // Cleared first: the client may open the popup again from its handler.
    if (TRWidget* told = client_) {
        client_ = nullptr;
        told->onPopupClosed(this);
    }
}

bool TRPopup::setCapture(TRWidget* w) {
    if (w == this)
        return TRWidget::setCapture(w);
    // The first child to ask keeps the capture; until it is released every further request from a
    // child fails, even one from the holder.
    if (!w || localCapture_)
        return false;
    localCapture_ = w;
    return true;
}

void TRPopup::releaseCapture(TRWidget* w) {
    if (w == this)
        return TRWidget::releaseCapture(w);
    // A child that is not the holder cannot release another's capture.
    if (w && w == localCapture_)
        localCapture_ = nullptr;
}

void TRPopup::dropLocalCapture(TRWidget* w) {
    if (!localCapture_ || !w)
        return;
    // Walks the tree below w, so call this while w still exists. The holder is not sent
    // onCaptureLost.
    if (localCapture_ == w || treeHolds(w, localCapture_))
        localCapture_ = nullptr;
}

bool TRPopup::offerToLocalCapture(Pointer kind, int x, int y, bool left, bool right, bool shift,
                                  bool ctrl) {
    // Copied because the handler may release the capture during the dispatch.
    TRWidget* holder = localCapture_;
    if (!holder)
        return false;
    Hold hold(holder);
    switch (kind) {
    case Pointer::Move:
        holder->dispatchMouseMove(x, y, left, right, shift, ctrl);
        break;
    case Pointer::Down:
        holder->dispatchMouseDown(x, y, left, right, shift, ctrl);
        break;
    case Pointer::Up:
        holder->dispatchMouseUp(x, y, left, right, shift, ctrl);
        break;
    }
    // True means a holder was there, whatever its dispatch returned.
    return true;
}

void TRPopup::paint(TRPainter& p) {
    if (!getPalette())
        return;
    p.fillRect(getRect(), TRColorRole::Face);
    p.drawBevel(getRect(), true);
}

bool TRPopup::onChar(char ch, bool, bool, bool) {
    if (ch == kEscape)
        close();
    // Every character counts as handled, not just Escape.
    return true;
}

bool TRPopup::onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return offerToLocalCapture(Pointer::Move, x, y, left, right, shift, ctrl);
}

bool TRPopup::onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    if (offerToLocalCapture(Pointer::Down, x, y, left, right, shift, ctrl))
        return true;
    // The local holder was asked first, so a press outside while a child has the capture does not
    // close the popup.
    if (!getRect().contains(x, y))
        close();
    return true;
}

bool TRPopup::onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    return offerToLocalCapture(Pointer::Up, x, y, left, right, shift, ctrl);
}

void TRPopup::onCaptureLost() {
    close();
}

void TRPopup::onClosed() {}

void TRPopup::onOpened() {}
