/*
 * Paints a button whose face carries a triangle and leaves presses and clicks to TRButton. paint()
 * has paintFace() draw the face and passes the content area it answers to trianglePoints(), so the
 * triangle moves with the face while the button shows down.
 */
#include "gui/TRArrowButton.h"

#include "gui/TRPainter.h"

TRArrowButton::TRArrowButton(const TRRect& rect, int32_t arrowDirection)
    : TRButton(0, rect, false, false), arrowDirection_(arrowDirection) {}

void TRArrowButton::setArrowDirection(int32_t direction) {
    if (direction == arrowDirection_)
        return;
    arrowDirection_ = direction;
    invalidate(false);
}

bool TRArrowButton::acceptsFocus() {
    return false;
}

bool TRArrowButton::trianglePoints(const TRRect& r, int32_t direction, TRPoint points[4]) {
    const int32_t b = r.x + 2, c = r.x + r.width - 2;
    const int32_t d = r.y + 2, e = r.y + r.height - 2;
    // Half the base, rounded down. For Down at x 0, a width of 10 gives b 2, c 8, f 3 and both tip
    // corners at 5; a width of 11 gives c 9 and tips at 5 and 6.
    const int32_t f = (r.width - 4) / 2, m = (d + e) / 2;
    // An odd width leaves a two-pixel flat tip, an even one a sharp tip.
    switch (direction) {
    case Up:
        points[0] = {b - 1, e - 1};
        points[1] = {c - 1, e - 1};
        points[2] = {c - f - 1, d - 1};
        points[3] = {b + f - 1, d - 1};
        return true;
    case Down:
        points[0] = {b, d};
        points[1] = {c, d};
        points[2] = {c - f, e};
        points[3] = {b + f, e};
        return true;
    case Left:
        // Sideways the tip is a single point, stored first and last to fill the four corners
        // paint() draws.
        points[0] = {b, m};
        points[1] = {c, d};
        points[2] = {c, e};
        points[3] = {b, m};
        return true;
    case Right:
        points[0] = {c, m};
        points[1] = {b, d};
        points[2] = {b, e};
        points[3] = {c, m};
        return true;
    default:
        return false;
    }
}

void TRArrowButton::paint(TRPainter& p) {
    if (!getPalette())
        return;
    const TRRect content = paintFace(p);
    TRPoint corners[4];
    // An unknown direction leaves the corners unset, so only the face is drawn.
    if (trianglePoints(content, arrowDirection_, corners))
        p.drawPolygon(corners, 4, isEnabled() ? TRColorRole::Text : TRColorRole::DisabledText,
                      true);
}
