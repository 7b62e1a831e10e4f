// A temporary widget that opens inside a dialog on top of everything else, takes the
// keyboard focus and the dialog's mouse capture, and closes on Escape, on a press outside
// it or when the capture is taken away; closing gives the focus back and tells the widget
// that opened it. While open, the popup keeps a capture of its own for its children (a
// scroll bar and its buttons), so they can hold the mouse among themselves while the
// dialog's capture stays with the popup.
#pragma once

#include "gui/TRWidget.h"

class TRPopup : public TRWidget {
public:
    explicit TRPopup(const TRRect& rect);
    ~TRPopup() override;

    // Nothing without a dialog or while already open.
    void open(TRModalDialog* dialog, TRWidget* client, const TRRect& rect);
    void close();
    bool isOpen() const { return host_ != nullptr; }
    TRModalDialog* host() const { return host_; }
    TRWidget* client() const { return client_; }
    // For a client that is going away before the popup closes: it will not be told.
    void forgetClient() { client_ = nullptr; }

    bool setCapture(TRWidget* w) override;
    void releaseCapture(TRWidget* w) override;
    TRWidget* getCapture() override { return localCapture_; }
    void paint(TRPainter& p) override;
    bool onChar(char ch, bool shift, bool ctrl, bool alt) override;
    bool onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    int typeId() override { return TRTypeId::Popup; }
    void onCaptureLost() override;

    // Slots after the widget's, in this order.
    virtual void onClosed();
    virtual void onOpened();

protected:
    enum class Pointer { Move, Down, Up };
    // The child holding the popup's own capture gets the pointer wherever it is, as the
    // dialog's capture holder does; without this, a thumb dragged off the scroll bar
    // would stop following and its release would land on the list. True when a holder
    // was there to take the event.
    bool offerToLocalCapture(Pointer kind, int x, int y, bool left, bool right, bool shift,
                             bool ctrl);
    // Forgets the local capture of w or of anything inside w, for a child about to go.
    void dropLocalCapture(TRWidget* w);

private:
    TRModalDialog* host_ = nullptr;    // weak: the popup is a child of it while open
    TRWidget* client_ = nullptr;       // weak: a client going away first calls forgetClient
    TRWidget* savedFocus_ = nullptr;   // weak: only used while it is still in host's tree
    TRWidget* localCapture_ = nullptr; // weak: a child of the popup
};
