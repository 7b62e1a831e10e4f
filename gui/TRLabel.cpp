#include "gui/TRLabel.h"

#include "gui/TRPainter.h"
#include "resources/TRResourceStore.h"

TRLabel::TRLabel(int textId, const TRRect& rect) : TRWidget(textId, rect) {}

void TRLabel::setVerticalAlign(int32_t align) {
    if (align == verticalAlign_)
        return;
    verticalAlign_ = align;
    invalidate(true);
}

void TRLabel::setHorizontalAlign(int32_t align) {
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
    hasTextColor_ = true;
    invalidate(true);
}

void TRLabel::paint(TRPainter& p) {
    TRResourceStore* store = getResources();
    if (!store)
        return;
    // No fill of its own: the dialog erases behind a label that changed.
    p.setBackColor(store->colour(0));
    if (hasTextColor_)
        p.setTextColor(textColor_);
    else
        p.setTextColor(store->colour(isEnabled() ? 3 : 4));
    p.drawText(getRect(), getText(), verticalAlign_, horizontalAlign_, wordWrap_, true);
}
