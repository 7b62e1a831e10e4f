/*
 * Draws a square check box with a centred caption, and reports a click through onToggled without
 * changing its own state.
 */
#include "gui/TRToggleButton.h"

#include "gui/TRPainter.h"

TRToggleButton::TRToggleButton(int textId, const TRRect& rect)
    : TRButton(textId, rect, false, false) {}

void TRToggleButton::click() {
    onToggled(this);
}

void TRToggleButton::paint(TRPainter& p) {
    if (!getPalette())
        return;
    const TRRect& r = getRect();
    p.setBackColor(TRColorRole::Face);
    p.fillRect(r, TRColorRole::Face);
    if (getActiveFocus() == this) {
        TRRect outline = r;
        outline.inset(1, 1);
        p.drawFrame(outline);
    }
    // The box is square, sized by the height, so a row of toggles lines up.
    const TRRect box(r.x + 4, r.y + 4, r.height - 8, r.height - 8);
    const TRColorRole ink = isEnabled() ? TRColorRole::Text : TRColorRole::DisabledText;
    // While the button is held the filled box replaces the check mark, even if the state is set.
    if (isHeldDown())
        p.fillRect(box, TRColorRole::Field);
    else if (getState())
        p.drawCheckMark(box, ink);
    p.drawBevel(box, true);

    // At a height of 20 the box covers offsets 4 to 16 and the caption area starts at 19.
    TRRect caption(r.x + r.height - 1, r.y + 1, r.width - r.height, r.height - 2);
    if (shownState()) {
        caption.x += 1;
        caption.y += 1;
    }
    p.setTextColor(ink);
    p.drawText(caption, getText(), TRVerticalAlign::Center, TRHorizontalAlign::Center,
               TRTextWrap::SingleLine, TREllipsis::End);
}
