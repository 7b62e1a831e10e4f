/*
 * Keeps the alignment, wrapping and colour of a text and hands them to the painter on each paint.
 * The setters only store a value and invalidate; an alignment or wrapping that is already set
 * causes no repaint.
 */
#include "gui/TRLabel.h"

#include "gui/TRPainter.h"

TRLabel::TRLabel(int textId, const TRRect& rect) : TRWidget(textId, rect) {}

void TRLabel::setVerticalAlign(TRVerticalAlign align) {
    if (align == verticalAlign_)
        return;
    verticalAlign_ = align;
    invalidate(true);
}

void TRLabel::setHorizontalAlign(TRHorizontalAlign align) {
    if (align == horizontalAlign_)
        return;
    horizontalAlign_ = align;
    invalidate(true);
}

void TRLabel::setWordWrap(bool on) {
    if (on == wordWrap_)
        return;
    wordWrap_ = on;
    invalidate(false);
}

void TRLabel::setTextColor(const TRColor& c) {
    textColor_ = c;
    // Nothing here clears this flag, so once a colour is set the label no longer follows the
    // palette's text or disabled colour.
    hasTextColor_ = true;
    invalidate(true);
}

void TRLabel::paint(TRPainter& p) {
    if (!getPalette())
        return;
    // No fill of its own: the dialog erases behind a label that changed.
    p.setBackColor(TRColorRole::Background);
    if (hasTextColor_)
        p.setTextColor(textColor_);
    else
        p.setTextColor(isEnabled() ? TRColorRole::Text : TRColorRole::DisabledText);
    p.drawText(getRect(), getText(), verticalAlign_, horizontalAlign_,
               wordWrap_ ? TRTextWrap::WordBreak : TRTextWrap::SingleLine, TREllipsis::End);
}
