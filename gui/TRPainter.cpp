#include "gui/TRPainter.h"

#include "gui/Win32Values.h"
#include "resources/TRBitmap.h"

#include <cstring>
#include <vector>

TRPainter::TRPainter(const TRPalette* palette, HDC dc, const TRFont& font)
    : dc_(dc), palette_(palette) {
    selectFont(font);
}

TRPainter::~TRPainter() {
    if (!dc_)
        return;
    for (HGDIOBJ saved : {savedPen_, savedFont_, savedBrush_}) {
        if (!saved)
            continue;
        HGDIOBJ mine = SelectObject(dc_, saved);
        if (mine && mine != HGDI_ERROR)
            DeleteObject(mine);
    }
}

void TRPainter::select(HGDIOBJ object, HGDIOBJ& saved) {
    if (!object)
        return;
    HGDIOBJ out = dc_ ? SelectObject(dc_, object) : nullptr;
    // An object that could not be selected would belong to nobody: without this, a
    // painter on a missing or broken device context leaks everything it creates.
    if (!out || out == HGDI_ERROR) {
        DeleteObject(object);
        return;
    }
    if (!saved)
        saved = out;
    else
        DeleteObject(out);
}

void TRPainter::selectFont(const TRFont& f) {
    HFONT font =
        CreateFontA(-f.height(), 0, 0, 0, f.bold() ? FW_BOLD : FW_NORMAL, f.italic(), f.underline(),
                    f.strikeout(), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.faceName());
    select(font, savedFont_);
}

void TRPainter::setPenColor(const TRColor& c) {
    select(CreatePen(PS_SOLID, 1, toCOLORREF(c)), savedPen_);
}

void TRPainter::setPenColor(TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        setPenColor(*c);
}

void TRPainter::setBrush(HBRUSH brush) {
    if (brush)
        select(brush, savedBrush_);
}

void TRPainter::setTextColor(const TRColor& c) {
    if (dc_)
        SetTextColor(dc_, toCOLORREF(c));
}

void TRPainter::setTextColor(TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        setTextColor(*c);
}

void TRPainter::setBackColor(const TRColor& c) {
    if (dc_)
        SetBkColor(dc_, toCOLORREF(c));
}

void TRPainter::setBackColor(TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        setBackColor(*c);
}

void TRPainter::offsetOrigin(const TRPoint& d) {
    origin_.x += d.x;
    origin_.y += d.y;
}

const TRColor* TRPainter::roleColor(TRColorRole role) const {
    return palette_ ? &palette_->color(role) : nullptr;
}

TRRect TRPainter::moved(TRRect r) const {
    r.x += origin_.x;
    r.y += origin_.y;
    return r;
}

void TRPainter::fillRect(TRRect r, const TRColor& c) {
    if (!dc_)
        return;
    const RECT area = toRECT(moved(r));
    HBRUSH brush = CreateSolidBrush(toCOLORREF(c));
    FillRect(dc_, &area, brush);
    DeleteObject(brush);
}

void TRPainter::fillRect(TRRect r, TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        fillRect(r, *c);
}

void TRPainter::moveTo(int x, int y) {
    MoveToEx(dc_, x + origin_.x, y + origin_.y, nullptr);
}

void TRPainter::lineTo(int x, int y) {
    LineTo(dc_, x + origin_.x, y + origin_.y);
}

void TRPainter::drawLine(int x1, int y1, int x2, int y2) {
    moveTo(x1, y1);
    lineTo(x2, y2);
}

void TRPainter::drawLine(int x1, int y1, int x2, int y2, const TRColor& c) {
    setPenColor(c);
    drawLine(x1, y1, x2, y2);
}

void TRPainter::drawLine(const TRPoint& a, const TRPoint& b, TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        drawLine(a.x, a.y, b.x, b.y, *c);
}

void TRPainter::outlineRect(TRRect r) {
    const int right = r.x + r.width - 1;
    const int bottom = r.y + r.height - 1;
    moveTo(r.x, bottom);
    lineTo(r.x, r.y);
    lineTo(right, r.y);
    lineTo(right, bottom);
    lineTo(r.x, bottom);
}

void TRPainter::drawFrame(TRRect r) {
    drawFrame(r, TRColorRole::Frame);
}

void TRPainter::drawFrame(TRRect r, const TRColor& c) {
    setPenColor(c);
    outlineRect(r);
}

void TRPainter::drawFrame(TRRect r, TRColorRole role) {
    if (const TRColor* c = roleColor(role))
        drawFrame(r, *c);
}

void TRPainter::drawBevel(TRRect r, const TRColor& topLeft, const TRColor& bottomRight) {
    const int right = r.x + r.width - 1;
    const int bottom = r.y + r.height - 1;
    moveTo(r.x, bottom);
    setPenColor(topLeft);
    lineTo(r.x, r.y);
    lineTo(right, r.y);
    setPenColor(bottomRight);
    lineTo(right, bottom);
    lineTo(r.x, bottom);
}

void TRPainter::drawBevel(TRRect r, TRColorRole topLeft, TRColorRole bottomRight) {
    const TRColor* light = roleColor(topLeft);
    const TRColor* dark = roleColor(bottomRight);
    if (light && dark)
        drawBevel(r, *light, *dark);
}

void TRPainter::drawBevel(TRRect r, bool raised) {
    if (raised)
        drawBevel(r, TRColorRole::Light, TRColorRole::Shadow);
    else
        drawBevel(r, TRColorRole::Shadow, TRColorRole::Light);
}

void TRPainter::drawRaisedBevel(TRRect r) {
    drawBevel(r, true);
}

void TRPainter::drawCheckMark(TRRect r, TRColorRole role) {
    const TRColor* c = roleColor(role);
    if (!c)
        return;
    setPenColor(*c);
    const int x = r.x, y = r.y, w = r.width, h = r.height;
    drawLine(x + 3, y + h / 2, x + w / 2, y + h - 3);
    drawLine(x + w / 2, y + h - 3, x + w - 3, y + 1);
    drawLine(x + 2, y + h / 2, x + w / 2 - 1, y + h - 3);
    drawLine(x + w / 2 - 1, y + h - 3, x + w - 4, y + 1);
}

UINT TRPainter::textFormat(TRVerticalAlign vAlign, TRHorizontalAlign hAlign, TRTextWrap wrap,
                           TREllipsis ellipsis) {
    UINT format = DT_NOCLIP;
    if (ellipsis == TREllipsis::End)
        format |= DT_END_ELLIPSIS;
    if (wrap == TRTextWrap::WordBreak) {
        format |= DT_WORDBREAK;
    } else {
        format |= DT_SINGLELINE;
        if (vAlign == TRVerticalAlign::Bottom)
            format |= DT_BOTTOM;
        else if (vAlign == TRVerticalAlign::Center)
            format |= DT_VCENTER;
    }
    if (hAlign == TRHorizontalAlign::Center)
        format |= DT_CENTER;
    else if (hAlign == TRHorizontalAlign::Right)
        format |= DT_RIGHT;
    return format;
}

void TRPainter::drawText(TRRect r, const char* s, TRVerticalAlign vAlign, TRHorizontalAlign hAlign,
                         TRTextWrap wrap, TREllipsis ellipsis) {
    if (!s)
        return;
    RECT area = toRECT(moved(r));
    DrawTextA(dc_, s, -1, &area, textFormat(vAlign, hAlign, wrap, ellipsis));
}

int TRPainter::textWidth(const char* s) {
    SIZE size{};
    if (s)
        GetTextExtentPoint32A(dc_, s, static_cast<int>(strlen(s)), &size);
    return size.cx;
}

int TRPainter::textHeight(const char* s) {
    SIZE size{};
    if (s)
        GetTextExtentPoint32A(dc_, s, static_cast<int>(strlen(s)), &size);
    return size.cy;
}

void TRPainter::drawPolygon(const TRPoint* points, int count, const TRColor& c, bool filled) {
    if (!points || count <= 0)
        return;
    std::vector<POINT> moved(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        moved[i].x = points[i].x + origin_.x;
        moved[i].y = points[i].y + origin_.y;
    }
    setPenColor(c);
    if (filled) {
        setBrush(CreateSolidBrush(toCOLORREF(c)));
        SetPolyFillMode(dc_, ALTERNATE);
        Polygon(dc_, moved.data(), count);
    } else {
        Polyline(dc_, moved.data(), count);
    }
}

void TRPainter::drawPolygon(const TRPoint* points, int count, TRColorRole role, bool filled) {
    if (const TRColor* c = roleColor(role))
        drawPolygon(points, count, *c, filled);
}

void TRPainter::fillCircle(int cx, int cy, int radius, const TRColor& c) {
    setBrush(CreateSolidBrush(toCOLORREF(c)));
    cx += origin_.x;
    cy += origin_.y;
    Ellipse(dc_, cx - radius, cy - radius, cx + radius, cy + radius);
}

void TRPainter::drawCircle(int cx, int cy, int radius) {
    cx += origin_.x;
    cy += origin_.y;
    Arc(dc_, cx - radius, cy - radius, cx + radius, cy + radius, cx + radius, cy, cx + radius, cy);
}

void TRPainter::drawImage(const TRBitmap* bitmap, TRRect r) {
    if (bitmap && dc_)
        bitmap->draw(dc_, moved(r));
}
