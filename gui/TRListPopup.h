// The drop-down list of a combo box: a popup that shows the items one per row with a
// check mark at the chosen one, highlights the row under the pressed mouse and chooses it
// on release, and grows a vertical scroll bar when the items do not fit. It shrinks to
// its items when they are fewer than its rows.
#pragma once

#include "base/TRPtrArray.h"
#include "base/TRString.h"
#include "gui/TRPopup.h"

class TRScrollBar;

// One entry of a list: its text, whether it is the chosen one, and a number of the
// owner's.
class TRListItem : public TRObject {
public:
    explicit TRListItem(const char* text);

    const char* text() const { return text_.text(); }
    bool isSelected() const { return selected_; }
    void setSelected(bool on) { selected_ = on; }
    int32_t value() const { return value_; }
    void setValue(int32_t v) { value_ = v; }

private:
    TRString text_;
    bool selected_ = false;
    int32_t value_ = 0;
};

// The item shown at y: rows count from the top of the popup's rectangle (not from inside
// its 2-pixel border) and start at topIndex.
int32_t listRowAt(int32_t y, int32_t top, int32_t rowHeight, int32_t topIndex);

class TRListPopup : public TRPopup {
public:
    static constexpr int32_t kScrollBarWidth = 16;

    TRListPopup();
    ~TRListPopup() override;

    int addItem(const char* text);
    int count() const { return items_.count(); }
    // Null for a missing index.
    TRListItem* item(int index) const;
    void clear();
    // The index of the first chosen item, or -1.
    int firstSelected() const;

    int32_t hotIndex() const { return hotIndex_; }
    int32_t topIndex() const { return topIndex_; }
    int32_t rowHeight() const { return rowHeight_; }
    bool isPressed() const { return pressed_; }
    TRScrollBar* scrollBar() const { return scrollBar_; }

    void onButtonEvent(int event, TRWidget* sender, int a, int b) override;
    void paint(TRPainter& p) override;
    bool onKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onDoubleClick(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    int typeId() override { return TRTypeId::ListPopup; }
    // Scrolls the rows by kWheelRows a notch (the system's default), wherever the pointer
    // is while the list is open.
    static constexpr int kWheelRows = 3;
    bool onMouseWheel(int x, int y, int notches, bool pointed) override;
    void onOpened() override;

private:
    int32_t rowAt(int32_t y) const;
    // Fits the popup and its scroll bar to the items; answers the number of rows shown.
    int32_t fitToItems(const TRRect& area);
    void removeScrollBar();
    void paintRow(TRPainter& p, const TRRect& inner, int32_t row);

    bool ensureHotVisible_ = false;
    int32_t topIndex_ = 0;
    bool pressed_ = false;
    int32_t hotIndex_ = -1;
    int32_t rowHeight_ = 1;
    TRPtrArray items_;
    TRScrollBar* scrollBar_ = nullptr; // retained; a child while present
};
