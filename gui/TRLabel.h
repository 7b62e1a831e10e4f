// A line of text, or a block wrapped at words. It takes no focus and no input.
#pragma once

#include "base/TRColor.h"
#include "gui/TRWidget.h"

class TRLabel : public TRWidget {
public:
    TRLabel(int textId, const TRRect& rect);

    // 0 bottom, 1 centre, 2 top; a wrapped block always starts at the top.
    int32_t verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(int32_t align);
    // 0 left, 1 centre, 2 right.
    int32_t horizontalAlign() const { return horizontalAlign_; }
    void setHorizontalAlign(int32_t align);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    // From now on the text is drawn in c, enabled or not.
    void setTextColor(const TRColor& c);
    const TRColor& textColor() const { return textColor_; }
    bool hasTextColor() const { return hasTextColor_; }

    void paint(TRPainter& p) override;
    int typeId() override { return TRTypeId::Label; }
    TRAccessRole accessibleRole() override { return TRAccessRole::StaticText; }
    uint32_t accessibleState() override { return TRAccessState::ReadOnly; }

private:
    int32_t verticalAlign_ = 1;
    int32_t horizontalAlign_ = 0;
    bool wordWrap_ = true;
    TRColor textColor_;
    bool hasTextColor_ = false;
};
