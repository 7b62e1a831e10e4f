/*
 * Draws an etched frame and then writes the caption over its top edge. The order matters: the
 * caption's fill has to erase a frame line that is already there.
 */
#include "gui/TRGroupBox.h"

#include "base/TRString.h"
#include "gui/TRPainter.h"

TRGroupBox::TRGroupBox(int textId, const TRRect& rect) : TRWidget(textId, rect) {}

void TRGroupBox::paint(TRPainter& p) {
    if (!getPalette())
        return;
    const TRRect& r = getRect();
    const char* caption = getText();
    const int32_t th = p.textHeight(caption);

    // The frame's top edge runs through the middle of the caption.
    TRRect frame(r.x, r.y + th / 2, r.width, r.height - th / 2);
    // Two bevels with opposite flags, one pixel apart, give the etched line.
    p.drawBevel(frame, true);
    frame.inset(1, 1);
    p.drawBevel(frame, false);

    p.setBackColor(TRColorRole::Background);
    const TRRect strip(r.x + 4, r.y, r.width - 8, th);
    // With no caption the frame's top edge stays unbroken.
    if (!caption[0])
        return;
    TRString padded(" ");
    padded.append(caption);
    padded.append(" ");
    // The erased gap is as wide as the padded caption but at most the strip: in a box 100 wide
    // that is 92.
    int32_t cut = p.textWidth(padded.text());
    if (cut > strip.width)
        cut = strip.width;
    p.fillRect(TRRect(strip.x, strip.y, cut, th), TRColorRole::Background);
    p.setTextColor(isEnabled() ? TRColorRole::Text : TRColorRole::DisabledText);
    p.drawText(strip, padded.text(), TRVerticalAlign::Top, TRHorizontalAlign::Left,
               TRTextWrap::SingleLine, TREllipsis::End);
}
