/*
 * Turns mouse, keyboard and capture events into presses and clicks. No variable records the press:
 * press() derives it from the mouse capture and from whether shownState_ differs from state_, so a
 * handler has to ask before it releases the capture or calls show(). The handlers end a press with
 * show(false) before click(), so the parent hears Released before Clicked. setState() is the
 * silent way out, with neither.
 */
#include "gui/TRButton.h"

#include "gui/TRModalDialog.h"
#include "gui/TRPainter.h"

namespace {

constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kSpace = 32;
constexpr unsigned char kSpaceKey = 32; // VK_SPACE

} // namespace

TRButton::TRButton(int textId, const TRRect& rect, bool isDefault, bool isCancel)
    : TRWidget(textId, rect), isDefault_(isDefault), isCancel_(isCancel) {
    setTabStop(true);
}

void TRButton::setDefault(bool on) {
    if (on == isDefault_)
        return;
    isDefault_ = on;
    invalidate(false);
}

void TRButton::setCancel(bool on) {
    if (on == isCancel_)
        return;
    isCancel_ = on;
    invalidate(false);
}

TRButton::Press TRButton::press() {
    // With the capture, a button at rest is a press dragged away; without it, a button at rest is
    // not pressed at all.
    if (getCapture() == this)
        return isHeldDown() ? Press::Mouse : Press::MouseAway;
    return isHeldDown() ? Press::Key : Press::None;
}

void TRButton::show(bool down) {
    // Relative to the latched state: a button latched down shows up while pressed, so its press
    // reports Released and its end Pressed.
    shownState_ = down ? !state_ : state_;
    notifyButtonEvent(shownState_ ? TRButtonEvent::Pressed : TRButtonEvent::Released, 0, 0);
    invalidate(false);
}

bool TRButton::acceptsFocus() {
    return true;
}

bool TRButton::onMouseDown(int, int, bool, bool, bool, bool) {
    // A press already under way, by mouse or space bar, swallows a further mouse button.
    if (isHeldDown())
        return true;
    // Without the capture the release could go unseen, so no press begins.
    if (!captureMouse())
        return false;
    if (acceptsFocus())
        takeFocus();
    show(true);
    return true;
}

bool TRButton::onMouseMove(int x, int y, bool, bool, bool, bool) {
    const Press now = press();
    if (now != Press::Mouse && now != Press::MouseAway)
        return false;
    const bool inside = getRect().contains(x, y);
    // Only crossing the edge changes anything, so the parent gets one event per crossing and not
    // one per move.
    if (inside && now == Press::MouseAway)
        show(true);
    else if (!inside && now == Press::Mouse)
        show(false);
    return true;
}

bool TRButton::onMouseUp(int x, int y, bool, bool, bool, bool) {
    if (press() == Press::None)
        return false;
    releaseMouse();
    // The pointer was off the button, which already showed its rest state: the press ends without
    // a click.
    if (!isHeldDown())
        return true;
    show(false);
    if (getRect().contains(x, y))
        click();
    return true;
}

void TRButton::onCaptureLost() {
    // Losing the capture cancels the press; no click follows.
    if (isHeldDown())
        show(false);
}

bool TRButton::onChar(char ch, bool, bool, bool) {
    if (!isVisible() || !isEnabled())
        return false;
    // Another character cancels the press and is used up by that, so Enter typed while the space
    // bar is down does not click as well.
    if (isHeldDown() && ch != kSpace) {
        show(false);
        return true;
    }
    switch (ch) {
    case kEnter:
        if (!isDefault_)
            return false;
        click();
        return true;
    case kEscape:
        if (!isCancel_)
            return false;
        click();
        return true;
    case kSpace:
        // Auto-repeat delivers more spaces while the key is held: they change nothing.
        if (press() == Press::None)
            show(true);
        return true;
    default:
        return false;
    }
}

bool TRButton::onKeyUp(unsigned char virtualKey, bool, bool, bool) {
    if (press() != Press::Key)
        return false;
    show(false);
    // The release of any key ends a key press, but only the space bar's own release clicks.
    if (virtualKey == kSpaceKey)
        click();
    return true;
}

void TRButton::click() {
    TRModalDialog* dialog = getDialog();
    // The button's id becomes the result of the dialog. Outside a dialog even a default or cancel
    // button reports an ordinary click.
    if ((isDefault_ || isCancel_) && dialog)
        dialog->endModal(getId());
    else
        notifyButtonEvent(TRButtonEvent::Clicked, 0, 0);
}

bool TRButton::getState() {
    return state_;
}

void TRButton::setState(bool state) {
    if (state == state_)
        return;
    // A mouse press dragged off the button still holds the capture; it ends here too, so
    // that the release that follows cannot click a button whose meaning just changed.
    // The capture may be all that still holds a button taken out of its tree.
    Hold self(this);
    if (press() != Press::None)
        releaseMouse();
    // Both are set together, which leaves isHeldDown() false and so no press.
    state_ = state;
    shownState_ = state;
    invalidate(false);
}

TRRect TRButton::paintFace(TRPainter& p) {
    const TRRect& r = getRect();
    p.setBackColor(TRColorRole::Face);
    p.fillRect(r, TRColorRole::Face);
    p.drawBevel(r, !shownState_);
    TRRect content = r;
    content.inset(2, 2);
    if (getActiveFocus() == this)
        p.drawFrame(content);
    // Moved only after the focus frame is drawn, so the frame stays still while the caption shifts
    // by one pixel.
    if (shownState_) {
        content.x += 1;
        content.y += 1;
    }
    return content;
}

void TRButton::paint(TRPainter& p) {
    if (!getPalette())
        return;
    const TRRect content = paintFace(p);
    p.setTextColor(isEnabled() ? TRColorRole::Text : TRColorRole::DisabledText);
    p.drawText(content, getText(), TRVerticalAlign::Center, TRHorizontalAlign::Center,
               TRTextWrap::SingleLine, TREllipsis::End);
}
