// A line of text, or a block wrapped at words. It takes no focus and no input.
#pragma once

#include "base/TRColor.h"
#include "gui/TRTextAlign.h"
#include "gui/TRWidget.h"

class TRLabel : public TRWidget {
public:
    TRLabel(int textId, const TRRect& rect);

    // A wrapped block always starts at the top.
    TRVerticalAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(TRVerticalAlign align);
    TRHorizontalAlign horizontalAlign() const { return horizontalAlign_; }
    void setHorizontalAlign(TRHorizontalAlign align);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    // From now on the text is drawn in c, enabled or not.
    void setTextColor(const TRColor& c);
    const TRColor& textColor() const { return textColor_; }
    bool hasTextColor() const { return hasTextColor_; }

    void paint(TRPainter& p) override;
    int typeId() override { return TRTypeId::Label; }

private:
    TRVerticalAlign verticalAlign_ = TRVerticalAlign::Center;
    TRHorizontalAlign horizontalAlign_ = TRHorizontalAlign::Left;
    bool wordWrap_ = true;
    TRColor textColor_;
    bool hasTextColor_ = false;
};
