/*
 * Looks its bitmap up on the first paint that has a resource store, then holds a reference to it
 * until destruction, so later paints draw without searching again.
 */
#include "gui/TRImageView.h"

#include "gui/TRPainter.h"
#include "resources/TRBitmap.h"
#include "resources/TRResourceStore.h"

TRImageView::TRImageView(int32_t bitmapId, const TRRect& rect)
    : TRWidget(0, rect), bitmapId_(bitmapId) {}

TRImageView::~TRImageView() {
    if (bitmap_)
        bitmap_->release();
}

void TRImageView::paint(TRPainter& p) {
    TRResourceStore* store = getResources();
    if (!store)
        return;
    if (!bitmap_ && bitmapId_ > 0) {
        // A paint without a store returns earlier and keeps the id, so the lookup can still happen
        // later.
        bitmap_ = store->findBitmap(static_cast<uint32_t>(bitmapId_));
        if (bitmap_)
            bitmap_->retain();
        else
            bitmapId_ = 0;
    }
    if (bitmap_)
        p.drawImage(bitmap_, getRect());
}
