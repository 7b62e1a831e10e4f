// The push button, and the press machine every button shares. A press shows the opposite
// of the latched state until it ends; a press that ends over the button clicks it. The
// mouse holds its press through the dialog's capture, the space bar without one. A default
// or cancel button ends its dialog when clicked; any other reports the click to its parent.
//
// Every change of the shown state made by a press is reported to the parent as a button
// event: Pressed when the button now shows "down", Released when it shows "up".
#pragma once

#include "gui/TRWidget.h"

class TRButton : public TRWidget {
public:
    TRButton(int textId, const TRRect& rect, bool isDefault, bool isCancel);

    bool isDefault() const { return isDefault_; }
    bool isCancel() const { return isCancel_; }
    void setDefault(bool on);
    void setCancel(bool on);
    bool shownState() const { return shownState_; }
    // Showing the opposite of the latched state.
    bool isHeldDown() const { return shownState_ != state_; }

    bool acceptsFocus() override;
    void paint(TRPainter& p) override;
    bool onChar(char ch, bool shift, bool ctrl, bool alt) override;
    bool onKeyUp(unsigned char virtualKey, bool shift, bool ctrl, bool alt) override;
    bool onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    int typeId() override { return TRTypeId::Button; }
    void onCaptureLost() override;

    // Slots after the widget's, in this order.
    virtual void click();
    virtual bool getState();
    // Shows the state the owner decided, ending a press in progress without a click and
    // without any button event.
    virtual void setState(bool state);

protected:
    // Where a press stands. A mouse press owns the capture even while the pointer is off
    // the button (the button then shows its rest state); a key press owns no capture.
    enum class Press { None, Mouse, MouseAway, Key };
    Press press();

    // The face that push and arrow buttons share: background, bevel, focus outline.
    // Answers the content area, already moved while the button shows "down".
    TRRect paintFace(TRPainter& p);

private:
    // Shows "down" (the opposite of state) or the rest state, and reports the change.
    void show(bool down);

    bool isDefault_ = false;
    bool isCancel_ = false;
    bool state_ = false;
    bool shownState_ = false;
};
