// A bitmap of the resource store drawn at the widget's rectangle, and nothing else.
#pragma once

#include "gui/TRWidget.h"

class TRBitmap;

class TRImageView : public TRWidget {
public:
    TRImageView(int32_t bitmapId, const TRRect& rect);
    ~TRImageView() override;

    // 0 once an id has been looked up and not found: the lookup is not repeated.
    int32_t bitmapId() const { return bitmapId_; }
    const TRBitmap* bitmap() const { return bitmap_; }

    void paint(TRPainter& p) override;
    int typeId() override { return TRTypeId::ImageView; }
    TRAccessRole accessibleRole() override { return TRAccessRole::Graphic; }
    uint32_t accessibleState() override { return TRAccessState::ReadOnly; }

private:
    int32_t bitmapId_ = 0;
    TRBitmap* bitmap_ = nullptr; // retained once found
};
