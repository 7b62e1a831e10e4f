// The dialog's widgets as Microsoft Active Accessibility objects, for screen readers and
// other assistive technology. One object stands for one widget (or for the list of a combo
// box, whose items are its simple elements) and mirrors the widget tree: a widget's
// accessible children are its children that have an accessible role.
//
// An object never holds its widget: it keeps the widget's id, which is never reused, and
// finds the widget again in the dialog's tree on every call. A client may hold an object
// as long as it likes; once the widget has been removed (a rebuild of the panel) or the
// dialog has gone, every call answers E_INVALIDARG.
//
// Child ids: events and get_accChild name a widget by its id, and the list of a combo box
// by the combo box's id with kListPart added; the items of a list are 1 to its count.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

class TRComboBox;
class TRListPopup;
class TRModalDialog;
class TRWidget;

// What the objects of one dialog share: the way back to the dialog, cut when the dialog
// goes. Counted: the dialog holds one reference, every object one more.
struct TRAccessibleAnchor {
    TRModalDialog* dialog = nullptr; // weak: cleared by the dialog's destructor
    ULONG references = 1;

    void retain() { ++references; }
    void release() {
        if (--references == 0)
            delete this;
    }
};

class TRAccessible final : public IAccessible, public IEnumVARIANT {
public:
    static constexpr LONG kListPart = 0x40000000;

    // The answer to WM_GETOBJECT for the client area: the dialog's own object handed over
    // with LresultFromObject. anchor is the dialog's, made on first use.
    static LRESULT serve(TRModalDialog* dialog, TRAccessibleAnchor*& anchor, WPARAM wParam);
    // Cuts the objects off the dialog, which is going, and drops its reference.
    static void detach(TRAccessibleAnchor*& anchor);
    // The child id events carry for w: CHILDID_SELF for the dialog, 0 for a widget that
    // assistive technology does not see (then no event is sent).
    static LONG childIdFor(TRModalDialog* dialog, TRWidget* w);

    TRAccessible(const TRAccessible&) = delete;
    TRAccessible& operator=(const TRAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no automation; clients use the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IEnumVARIANT, over the accessible children in order.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override;

private:
    // What a call is about: a widget, the list of a combo box, or an item of that list.
    struct Target {
        TRWidget* widget = nullptr;
        bool list = false;
        int item = -1;
    };

    // Small answers shared by the reading and the acting half.
    static bool childId(const VARIANT& v, LONG& id);
    static void setEmpty(VARIANT* v);
    static void setEmpty(BSTR* text);
    static void setEmpty(IDispatch** object);
    static void setId(VARIANT* v, LONG id);
    static bool isPopup(TRWidget* w);
    static TRComboBox* asCombo(TRWidget* w);
    static TRListPopup* openListOf(TRWidget* w);
    // w hangs below top (or is top) through widgets that all have an accessible role.
    static bool exposedBelow(TRWidget* w, TRWidget* top);
    static bool qualifiesForFocus(TRWidget* w);

    TRAccessible(TRAccessibleAnchor* anchor, LONG id);
    ~TRAccessible();

    // Null when the widget has gone (or the dialog has).
    TRWidget* widget() const;
    bool isList() const { return (id_ & kListPart) != 0; }
    // The target of a child argument, or an HRESULT error.
    HRESULT resolve(const VARIANT& child, Target& out) const;
    // What every property of a child shares: no place for the answer is E_POINTER, the
    // answer starts empty, and a child that does not resolve is an error; body answers for
    // the target, as HRESULT body(const Target&).
    template <class Answer, class Body>
    HRESULT answerFor(const VARIANT& child, Answer* answer, Body body) const;
    // A new object for a child id of this one's subtree, or null.
    TRAccessible* objectFor(LONG id) const;
    // The ids of the accessible children in order: the items of a list, the list of a
    // combo box, else the children with an accessible role.
    std::vector<LONG> childIds() const;
    // The id of the accessible parent; 0 for the dialog's own object.
    LONG parentId() const;
    // The widget or list the focus is on, as a child id; 0 for none.
    LONG focusId() const;
    // Fills v with the object for id (VT_DISPATCH), or CHILDID_SELF when id is this one's.
    void answer(LONG id, VARIANT* v) const;
    RECT screenRect(const Target& t) const;

    ULONG references_ = 1;
    TRAccessibleAnchor* anchor_; // retained
    LONG id_;
    ULONG cursor_ = 0; // the enumeration's position
};
