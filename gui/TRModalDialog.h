// The root of a widget tree and the toolkit's only owner of an operating-system window.
// It turns the window's messages into widget calls (painting, keys, mouse, activation),
// keeps the state that belongs to the whole dialog (keyboard focus, mouse capture, cursor,
// resource store, palette, font) and runs a modal message loop until something ends it with a
// result code. The loop dispatches the messages of every window of the thread, so other
// windows' handlers run nested inside runModal and may change this dialog's tree.
//
// The widget tree lives in 96-DPI units. Where the dialog meets Windows it scales to the
// window's DPI: the client size it asks for, the painters it makes (which draw whole device
// pixels and the font at the scaled height), the invalidated areas, and the mouse
// positions it hands to the widgets, turned back into units. WM_DPICHANGED, when the window
// moves to a monitor of another DPI or the monitor's scaling changes, takes the suggested
// window rectangle and fits the client area to the same units at the new DPI.
#pragma once

#include "gui/TRFont.h"
#include "gui/TRPalette.h"
#include "gui/TRWidget.h"
#include "platform/win32.h"

class TRResourceStore;
struct TRAccessibleAnchor;

class TRModalDialog : public TRWidget {
public:
    // The private message that postNotify sends and onPostedNotify receives.
    static constexpr UINT kNotifyMessage = WM_USER + 1;
    static constexpr const char* kClassName = "TRModalDialog";
    // An owner argument meaning "no owner at all" (not even the foreground window).
    static inline const HWND kNoOwner = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

    // windowRect: the window's screen position and the wanted client size. Without a
    // resource store there is no window: runModal returns 0 at once. The palette is filled
    // from the store's colour table here, once.
    TRModalDialog(TRResourceStore* resources, HWND owner, int titleTextId,
                  const TRRect& windowRect);
    ~TRModalDialog() override;

    // Overridden widget slots.
    bool setCapture(TRWidget* w) override;
    void releaseCapture(TRWidget* w) override;
    void onRectChanged() override;
    TRWidget* getCapture() override { return captureWidget_; }
    void setText(const char* s) override;
    void setEnabled(bool enabled) override;
    void setVisible(bool visible) override;
    TRModalDialog* getDialog() override { return this; }
    int typeId() override { return TRTypeId::ModalDialog; }
    TRAccessRole accessibleRole() override { return TRAccessRole::Client; }
    // Slot 37: the dialog's background, in the palette's Background.
    virtual void paintBackground(TRPainter& p, const TRRect& area);

    int runModal();
    // The loop ends once the messages already queued have been dispatched.
    void endModal(int code);
    // Moves the focus to w (lost, then gained), even when w already has it. Null is ignored.
    void setFocus(TRWidget* w);
    // Takes w out wherever it hangs; its focus goes to the first qualifying tab stop and
    // its capture is released without telling it.
    void removeWidget(TRWidget* w);
    void invalidateRect(const TRRect& r, bool erase);
    void renumberTabOrder();
    // While the window is shown, a focus that went with its widget (or onto one that can no
    // longer take it) moves to the first qualifying tab stop, so that a focus is drawn.
    void keepFocus();
    // While a high-contrast theme is on, the palette is the system's colours by role
    // (replaced, with a repaint, when they changed); when the theme goes off, it is the
    // store's again. A palette set by hand stays while no theme is on. Called at creation
    // and whenever the system's colours or settings change.
    void followContrast();
    bool isActive();
    TRWidget* getFocusIfActive();
    TRWidget* getFocus() const { return focusWidget_; }
    // 0 none, 1 arrow, 2 wait, 3 to 10 the resize directions clockwise from top-left;
    // other kinds change nothing.
    void setCursorKind(int kind);
    int getCursorKind() const { return cursorKind_; }
    // Shows the window again and brings it to the top.
    void restore();
    TRPoint getCursorPos();
    void setFont(const TRFont& font) { font_ = font; }
    const TRFont& getFont() const { return font_; }
    HWND getWindow() const { return window_; }
    HWND getOwnerWindow() const { return ownerWindow_; }
    TRResourceStore* resources() const { return resources_; }
    // What every painter of this dialog paints with; null without a resource store, and
    // then nothing paints.
    const TRPalette* palette() const { return resources_ ? &palette_ : nullptr; }
    // Replaces the palette and repaints the whole window with it.
    void setPalette(const TRPalette& palette);
    int getResult() const { return result_; }
    // Dispatches every message already queued for the thread, then returns.
    void pumpMessages();
    // postNotify's message to the window; false without a window.
    bool postNotifyMessage(int param);

    // What the window procedure calls; public so that a derived dialog or a test can feed
    // the same events. Key and character handlers offer the event to the focus widget's
    // subtree first and then to the whole tree; Tab (without Ctrl or Alt) moves the focus.
    void setActive(bool active);
    void keyDown(int key, bool shift, bool ctrl, bool alt);
    void keyUp(unsigned char virtualKey, bool shift, bool ctrl, bool alt);
    void charTyped(char ch, bool shift, bool ctrl, bool alt);
    void mouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl);
    void mouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl);
    void mouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl);
    void doubleClick(int x, int y, bool left, bool right, bool shift, bool ctrl);
    // A wheel turn of delta (WHEEL_DELTA a notch) with the pointer at (x, y). Turns finer
    // than a notch add up until they make one; a turn the other way starts afresh. Each
    // whole notch goes to the widget under the pointer, and to the focus widget when
    // nothing there takes it; while a widget holds the capture it gets them.
    void mouseWheel(int x, int y, int delta);

    // The DPI the window is drawn at (96 without a window), and conversions between the
    // widgets' units and the window's device pixels.
    int toDevice(int units) const;
    // The unit a device pixel lies in.
    int toUnits(int pixel) const;
    // A device size back into units, the inverse of toDevice for sizes it made.
    int sizeToUnits(int pixels) const;

    // Tells assistive technology that w changed (NotifyWinEvent on the window's client
    // object); nothing for a widget it does not see or without a window.
    void notifyAccessEvent(TRAccessEvent event, TRWidget* w);

    // A widget that is going away tells its dialog, so that neither the focus nor the
    // capture is left pointing at it.
    void forgetWidget(TRWidget* w);

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void createWindow(HWND owner);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onPaint();
    void onEraseBackground(HDC dc);
    void onDpiChanged(unsigned dpi, const RECT* suggested);
    // A device rectangle as the units rectangle that covers it.
    TRRect unitsCovering(const RECT& r) const;
    // Tells the capture holder, then takes the capture away.
    void loseCapture();
    // The next qualifying tab stop after the focus (forward) or before it, wrapping; null
    // when none qualifies.
    TRWidget* nextTabStop(bool forward);
    TRWidget* firstTabStop();
    TRWidget* forwardFrom(int start);
    static bool qualifies(TRWidget* w);

    int32_t cursorKind_ = 1;
    TRResourceStore* resources_ = nullptr; // not owned
    TRPalette palette_;
    HWND ownerWindow_ = nullptr;
    HWND window_ = nullptr;
    int32_t result_ = 0;
    TRRect windowRect_;
    TRFont font_;
    TRWidget* captureWidget_ = nullptr; // holds a reference
    TRWidget* focusWidget_ = nullptr;   // weak: cleared by the widget's destructor
    bool active_ = false;
    bool endRequested_ = false;
    bool fitOnRestore_ = false;                  // rect was changed while the window was minimized
    TRAccessibleAnchor* accessAnchor_ = nullptr; // made when a client first asks
    bool comEntered_ = false;                    // this dialog entered the thread's COM apartment
    bool contrastPalette_ = false;               // the palette is the high-contrast one
    unsigned dpi_ = 96;
    int wheelRemainder_ = 0; // a fine wheel's turn not yet a whole notch
    bool waiting_ = false;   // the modal loop sleeps until a message arrives
};
