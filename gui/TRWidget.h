// The base of every visible element. Widgets have no window of their own: they are nodes
// of one tree whose root is the dialog (TRModalDialog), they paint into the dialog's window
// through the painter they are handed, their rectangles are in the dialog's client
// coordinates, and everything that needs the window (repainting, focus, mouse capture,
// the resource store, the palette) is asked of the dialog found by walking up the parent links.
//
// Ownership: a parent's child list holds one reference on each child; a widget whose last
// reference goes is destroyed. A widget that is never added belongs to its creator, who
// deletes it. The dialog's mouse capture holds a reference too.
//
// Input goes children first and stops at the first widget that consumes it; changes are
// reported by notifications that climb the parent chain until an ancestor overrides them.
#pragma once

#include "base/TRObject.h"
#include "base/TRPtrArray.h"
#include "base/TRRect.h"
#include "base/TRString.h"

#include <cstdint>

class TRModalDialog;
class TRPainter;
class TRPalette;
class TRResourceStore;

// The keys that reach onKeyDown; the dialog maps virtual keys to them.
namespace TRKey {
enum : int {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    PageUp = 4,
    PageDown = 5,
    Home = 6,
    End = 7,
    Delete = 8,
    Backspace = 9,
};
} // namespace TRKey

// What typeId answers for each concrete class.
namespace TRTypeId {
enum : int {
    Button = 1,
    ToggleButton = 2,
    GroupBox = 6,
    ComboBox = 7,
    ListPopup = 8,
    Popup = 9,
    ArrowButton = 10,
    Label = 11,
    ModalDialog = 12,
    Fader = 13,
    ImageView = 14,
    ScrollBar = 16,
};
} // namespace TRTypeId

// The codes of onButtonEvent that buttons send.
namespace TRButtonEvent {
enum : int {
    Pressed = 1,
    Released = 2,
    Clicked = 3,
};
} // namespace TRButtonEvent

// What a widget stands for to assistive technology. None keeps a widget out of the
// accessible tree with its whole subtree: the parts a control draws for itself (the arrow
// of a combo box, the scroll bar of its list) and the popups, which their owners show.
enum class TRAccessRole {
    None,
    Client,
    Grouping,
    PushButton,
    CheckButton,
    Slider,
    ComboBox,
    Graphic,
    StaticText,
};

// The states a widget reports beyond those every widget has (unavailable, invisible,
// focusable, focused), which the accessible object works out itself.
namespace TRAccessState {
enum : uint32_t {
    Checked = 1u << 0,
    Pressed = 1u << 1,
    Default = 1u << 2,
    Expanded = 1u << 3,
    Collapsed = 1u << 4,
    HasPopup = 1u << 5,
    ReadOnly = 1u << 6,
};
} // namespace TRAccessState

// What assistive technology is told when a widget changes.
enum class TRAccessEvent { Focus, ValueChange, StateChange, NameChange, Reorder };

class TRWidget : public TRObject {
public:
    // Keeps a widget alive across a call that may drop the tree's reference on it (a
    // handler that removes its own widget, a notification that rebuilds the panel). A
    // widget that nothing counts (the root dialog, a widget never added) belongs to its
    // creator and is not held: releasing it would delete it.
    class Hold {
    public:
        explicit Hold(TRWidget* w) : w_(w && w->references() > 0 ? w : nullptr) {
            if (w_)
                w_->retain();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() {
            if (w_)
                w_->release();
        }

    private:
        TRWidget* w_;
    };

    TRWidget(int textId, const TRRect& rect);
    TRWidget(const TRWidget&) = delete;
    TRWidget& operator=(const TRWidget&) = delete;
    ~TRWidget() override;

    // The virtual operations continue TRObject's four slots in this order; controls and
    // the panel override them, so the order is part of the contract. "Forwards" below
    // means: the same call on the parent, or nothing (false, null) without one.

    // Slot 4, forwards; the dialog grants the capture.
    virtual bool setCapture(TRWidget* w);
    // Slot 5, forwards; the dialog releases the capture for null or for its holder.
    virtual void releaseCapture(TRWidget* w);
    // Slots 6 to 8, forward.
    virtual void onValueChanged(TRWidget* sender);
    virtual void onSelectionChanged(TRWidget* sender);
    virtual void onToggled(TRWidget* sender);
    // Slots 9 to 12, forward; nothing sends them.
    virtual void onSpareNotify1(int32_t value);
    virtual void onSpareNotify2(int32_t value);
    virtual void onSpareNotify3(int32_t value);
    virtual void onSpareNotify4(int32_t value);
    // Slot 13, forwards; buttons send TRButtonEvent codes with a = b = 0.
    virtual void onButtonEvent(int event, TRWidget* sender, int a, int b);
    // Slot 14, forwards; the dialog's window calls it for postNotify's message.
    virtual bool onPostedNotify(int param);
    // Slots 15 to 18: nothing.
    virtual void onFocusGained();
    virtual void onFocusLost();
    virtual void onVisibleChanged(bool visible);
    virtual void onPopupClosed(TRWidget* popup);
    // Slot 19: true; nothing asks it.
    virtual bool reservedQuery();
    // Slot 20: nothing; setRect calls it after the rectangle changed.
    virtual void onRectChanged();
    // Slot 21: false.
    virtual bool acceptsFocus();
    // Slot 22, forwards; the dialog answers the capture holder.
    virtual TRWidget* getCapture();
    // Slot 23: the text, dropping the text id; repaints with erase.
    virtual void setText(const char* s);
    // Slot 24: repaints without erase when the flag changes.
    virtual void setEnabled(bool enabled);
    // Slot 25: onVisibleChanged, then repaints with erase, when the flag changes.
    virtual void setVisible(bool visible);
    // Slot 26, forwards; the dialog answers itself.
    virtual TRModalDialog* getDialog();
    // Slot 27: nothing.
    virtual void paint(TRPainter& p);
    // Slots 28 to 34: false. True means the event was consumed. Mouse coordinates are the
    // dialog's client coordinates; left and right tell which buttons are down.
    virtual bool onChar(char ch, bool shift, bool ctrl, bool alt);
    virtual bool onKeyUp(unsigned char virtualKey, bool shift, bool ctrl, bool alt);
    virtual bool onKeyDown(int key, bool shift, bool ctrl, bool alt);
    virtual bool onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl);
    virtual bool onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl);
    virtual bool onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl);
    virtual bool onDoubleClick(int x, int y, bool left, bool right, bool shift, bool ctrl);
    // Slot 35: a TRTypeId value.
    virtual int typeId() = 0;
    // Slot 36: nothing; the dialog calls it on the capture holder before it takes the
    // capture away.
    virtual void onCaptureLost();
    // The mouse wheel turned by notches whole notches (positive away from the user) with
    // the pointer at (x, y). pointed is false when the dialog offers the turn to the focus
    // widget because nothing under the pointer took it. False: not consumed.
    virtual bool onMouseWheel(int x, int y, int notches, bool pointed);

    // Accessibility, after the widget slots. The name is the one its builder gave it, or
    // else its text; a description only a control that has one gives.
    virtual TRAccessRole accessibleRole() { return TRAccessRole::None; }
    virtual void accessibleValue(TRString& out) { out.assign(""); }
    virtual void accessibleDescription(TRString& out) { out.assign(""); }
    virtual uint32_t accessibleState() { return 0; }
    // The default action's name, or null when the widget has none.
    virtual const char* accessibleAction() { return nullptr; }
    // Does the default action the way the user's click or key does it; false when the
    // widget has none or cannot now (hidden, disabled).
    virtual bool doAccessibleAction() { return false; }
    // The children in the order a reader meets them, index 0 to childCount - 1; the child
    // list's order unless a widget knows better.
    virtual TRWidget* accessibleChildAt(int index) { return childAt(index); }
    const char* accessibleName();
    void setAccessibleName(const char* name);
    // Tells assistive technology through the dialog; nothing outside a dialog.
    void accessEvent(TRAccessEvent event);

    // Tree. addChild returns the child's id, or 0 for null or a child already here.
    int addChild(TRWidget* child);
    // Repaints its area and leaves its parent's list, which normally destroys it: the
    // caller must not touch the widget afterwards unless it holds a reference. The parent
    // link stays, so a widget that survives still reaches its dialog.
    void detach();
    // Takes w out of this widget's list and out of every subtree below.
    void removeFromTree(TRWidget* w);
    // Searches the subtrees in child order; the widget itself is not compared.
    TRWidget* findById(int id);
    TRWidget* getParent() const { return parent_; }
    int childCount() const { return children_.count(); }
    TRWidget* childAt(int index) const;

    // Geometry and repainting.
    TRRect& getRect() { return rect_; }
    const TRRect& getRect() const { return rect_; }
    void setRect(const TRRect& r);
    bool intersects(const TRRect& area) const { return rect_.intersects(area); }
    // Moves the whole subtree; onRectChanged is not called.
    void moveBy(int dx, int dy);
    void moveTo(const TRPoint& p);
    void invalidate(bool erase);

    // Text. The string for a text id is looked up once, the first time the text is used
    // while the widget hangs in a dialog that has a resource store.
    void setTextId(int id);
    const char* getText();
    int getTextId() const { return textId_; }

    // State. isEnabled and isVisible are the effective states: this widget's flag and
    // every ancestor's.
    bool isEnabled() const;
    bool isVisible() const;
    bool isOwnEnabled() const { return enabled_; }
    bool isOwnVisible() const { return visible_; }
    void setTabStop(bool on);
    bool isTabStop() const { return tabStop_; }
    int getId() const { return id_; }
    int getTabIndex() const { return tabIndex_; }

    // Dialog access; all of these do nothing or answer null or false outside a dialog.
    TRResourceStore* getResources();
    const TRPalette* getPalette();
    void takeFocus();
    // The dialog's focus widget while its window is active.
    TRWidget* getActiveFocus();
    bool captureMouse();
    void releaseMouse();
    void notifyButtonEvent(int event, int a, int b);
    // Has the dialog's window call onPostedNotify(param) on the dialog later.
    bool postNotify(int param);

    // Routing, started by the dialog. Children first in list order (the earlier of two
    // overlapping children is asked first); a child is visited only when it is visible and
    // enabled, and for the mouse only when its rectangle contains the point. The widget the
    // call starts on is not tested. A handler may remove or destroy widgets, this one
    // included: each child is held while it is asked.
    void paintTree(TRPainter& p, const TRRect& area);
    bool dispatchChar(char ch, bool shift, bool ctrl, bool alt);
    bool dispatchKeyUp(unsigned char virtualKey, bool shift, bool ctrl, bool alt);
    bool dispatchKeyDown(int key, bool shift, bool ctrl, bool alt);
    bool dispatchMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl);
    bool dispatchMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl);
    bool dispatchMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl);
    bool dispatchDoubleClick(int x, int y, bool left, bool right, bool shift, bool ctrl);
    bool dispatchMouseWheel(int x, int y, int notches);

    // Tab order: tab stops are numbered from next in pre-order, everything else gets 0.
    void numberTabOrder(int& next);
    TRWidget* findByTabIndex(int index);
    int maxTabIndex(int seed);

    // The id the next widget will take.
    static int32_t nextId() { return nextId_; }

protected:
    // Resolves a pending text id when a store is reachable.
    void resolveText();
    // Removes child from the list; the list's reference goes, which may destroy it.
    bool removeChild(TRWidget* child);

private:
    enum class Input { Char, KeyUp, KeyDown, MouseMove, MouseDown, MouseUp, DoubleClick, Wheel };
    struct Event;
    bool dispatch(const Event& e);
    bool handle(const Event& e);

    static int32_t nextId_;

    int32_t id_ = 0;
    int32_t tabIndex_ = 0;
    bool tabStop_ = false;
    TRWidget* parent_ = nullptr; // weak: the parent's list owns this widget
    bool textPending_ = true;
    int32_t textId_ = 0;
    TRString text_;
    TRRect rect_;
    TRPtrArray children_;
    bool enabled_ = true;
    bool visible_ = true;
    TRString accessibleName_;
};
