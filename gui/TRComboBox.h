// The drop-down selector: the chosen item's text in a white field, with an arrow button
// at its right end that opens the list below the box. The arrow keys step through the
// items while the box has the focus. Every choice the user makes is reported with
// onSelectionChanged; choices set by the program are not.
#pragma once

#include "gui/TRWidget.h"

class TRArrowButton;
class TRListPopup;

class TRComboBox : public TRWidget {
public:
    static constexpr int32_t kListHeight = 100;

    explicit TRComboBox(const TRRect& rect);
    ~TRComboBox() override;

    // The new item's index.
    int addItem(const char* text);
    int count() const;
    // The empty text for a missing index.
    const char* itemText(int index) const;
    bool setItemValue(int index, int32_t value);
    // 0 for a missing index.
    int32_t itemValue(int index) const;
    int32_t selectedIndex() const { return selectedIndex_; }
    // Not reported. An index without an item is kept, and the box shows no text.
    void setSelectedIndex(int32_t index);
    void selectByValue(int32_t value);
    // Without repainting.
    void clear();

    TRListPopup* listPopup() const { return listPopup_; }
    int32_t arrowButtonId() const { return arrowButtonId_; }
    // Null once something took the button away.
    TRArrowButton* arrowButton();

    void onButtonEvent(int event, TRWidget* sender, int a, int b) override;
    void onPopupClosed(TRWidget* popup) override;
    bool reservedQuery() override;
    bool acceptsFocus() override;
    void paint(TRPainter& p) override;
    bool onKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    int typeId() override { return TRTypeId::ComboBox; }
    TRAccessRole accessibleRole() override { return TRAccessRole::ComboBox; }
    void accessibleValue(TRString& out) override { out.assign(itemText(selectedIndex_)); }
    uint32_t accessibleState() override;
    const char* accessibleAction() override { return isListOpen() ? "Close" : "Open"; }
    // Opens the list as the arrow button does, or closes an open one without a choice.
    bool doAccessibleAction() override;

    bool isListOpen() const;
    // Chooses the item as a click on it in the list does, open or not: reported when it
    // differs from the current choice; false for a missing index.
    bool pickItem(int index);

    // Over the closed box a notch away from the user chooses the item before, one towards
    // the user the item after, each reported; without the pointer over it, nothing.
    bool onMouseWheel(int x, int y, int notches, bool pointed) override;

private:
    void openList();
    // The user's choice: shown and reported.
    void choose(int32_t index);

    int32_t selectedIndex_ = -1;
    TRListPopup* listPopup_ = nullptr; // retained
    int32_t arrowButtonId_ = 0;
};
