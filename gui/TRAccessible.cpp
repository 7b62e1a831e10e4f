/*
 * Answers the questions a screen reader asks about a dialog's widgets: name, role, state, value,
 * place, parent, children, focus and selection. A call usually starts from the stored id, which
 * widget() turns back into a live widget through the shared anchor; resolve() then narrows it to
 * the widget, combo box list or list item that the child argument names. answerFor() wraps that
 * path for most properties, so their bodies deal with a valid target only. Ids carry the list flag
 * throughout, because a combo box and its list share one widget. The anchor outlives the dialog
 * while objects still hold it, and detach() must clear its pointer when the dialog goes.
 */
#include "gui/TRAccessible.h"

#include "gui/Win32Values.h"

#include "gui/TRComboBox.h"
#include "gui/TRListPopup.h"
#include "gui/TRModalDialog.h"

#include <cstring>
#include <vector>

namespace {

// The role None leaves the switch and gives 0, as does a value outside the enumeration.
LONG systemRole(TRAccessRole role) {
    switch (role) {
    case TRAccessRole::Client:
        return ROLE_SYSTEM_CLIENT;
    case TRAccessRole::Grouping:
        return ROLE_SYSTEM_GROUPING;
    case TRAccessRole::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case TRAccessRole::CheckButton:
        return ROLE_SYSTEM_CHECKBUTTON;
    case TRAccessRole::Slider:
        return ROLE_SYSTEM_SLIDER;
    case TRAccessRole::ComboBox:
        return ROLE_SYSTEM_COMBOBOX;
    case TRAccessRole::Graphic:
        return ROLE_SYSTEM_GRAPHIC;
    case TRAccessRole::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case TRAccessRole::None:
        break;
    }
    return 0;
}

// Translates bit by bit through the table, so several flags combine and a flag without a row is
// dropped. Visibility, enabling, focus and selection are not in the table; get_accState works them
// out itself.
LONG systemState(uint32_t own) {
    struct Pair {
        uint32_t own;
        LONG system;
    };
    static const Pair pairs[] = {
        {TRAccessState::Checked, STATE_SYSTEM_CHECKED},
        {TRAccessState::Pressed, STATE_SYSTEM_PRESSED},
        {TRAccessState::Default, STATE_SYSTEM_DEFAULT},
        {TRAccessState::Expanded, STATE_SYSTEM_EXPANDED},
        {TRAccessState::Collapsed, STATE_SYSTEM_COLLAPSED},
        {TRAccessState::HasPopup, STATE_SYSTEM_HASPOPUP},
        {TRAccessState::ReadOnly, STATE_SYSTEM_READONLY},
    };
    LONG state = 0;
    for (const Pair& p : pairs)
        if (own & p.own)
            state |= p.system;
    return state;
}

// Our texts are 8-bit (the driver's names included) and go over as Latin-1.
BSTR toBstr(const char* text) {
    const size_t n = std::strlen(text);
    std::vector<OLECHAR> wide(n + 1);
    // The step through unsigned char matters where char is signed: byte 0xE9 must become 0x00E9,
    // not the sign-extended 0xFFE9.
    for (size_t i = 0; i < n; ++i)
        wide[i] = static_cast<OLECHAR>(static_cast<unsigned char>(text[i]));
    return SysAllocStringLen(wide.data(), static_cast<UINT>(n));
}

// S_FALSE and null for no text, as clients expect of a missing name or value.
HRESULT giveText(const char* text, BSTR* out) {
    if (!text || !*text)
        return S_FALSE;
    *out = toBstr(text);
    // The text was not empty here, so a null string can only mean that the allocation failed.
    return *out ? S_OK : E_OUTOFMEMORY;
}

TRRect listRect(TRComboBox* combo) {
    if (combo->isListOpen())
        return combo->listPopup()->getRect();
    // Where the list opens.
    const TRRect& r = combo->getRect();
    // A closed list still gets a place: a combo box at x 10, y 20, 100 wide and 18 high gives a
    // list at x 12, y 38, 96 wide.
    return TRRect(r.x + 2, r.y + r.height, r.width - 4, TRComboBox::kListHeight);
}

} // namespace

// Small answers.

bool TRAccessible::childId(const VARIANT& v, LONG& id) {
    // An absent child argument counts as the object itself. Types other than these three are
    // refused, which resolve() reports as E_INVALIDARG.
    switch (v.vt) {
    case VT_EMPTY:
        id = CHILDID_SELF;
        return true;
    case VT_I4:
        id = v.lVal;
        return true;
    case VT_INT:
        id = v.intVal;
        return true;
    default:
        return false;
    }
}

// The three overloads let answerFor() blank whichever kind of answer a property has. They
// overwrite without freeing, since an out parameter may arrive uninitialised and its old content
// must not be read as something owned.
void TRAccessible::setEmpty(VARIANT* v) {
    v->vt = VT_EMPTY;
}

void TRAccessible::setEmpty(BSTR* text) {
    *text = nullptr;
}

void TRAccessible::setEmpty(IDispatch** object) {
    *object = nullptr;
}

void TRAccessible::setId(VARIANT* v, LONG id) {
    v->vt = VT_I4;
    v->lVal = id;
}

bool TRAccessible::isPopup(TRWidget* w) {
    return w->typeId() == TRTypeId::Popup || w->typeId() == TRTypeId::ListPopup;
}

// Takes null and returns null for it, so callers can pass a popup's client or a lookup result
// unchecked. The type id makes the static cast valid.
TRComboBox* TRAccessible::asCombo(TRWidget* w) {
    return w && w->typeId() == TRTypeId::ComboBox ? static_cast<TRComboBox*>(w) : nullptr;
}

TRListPopup* TRAccessible::openListOf(TRWidget* w) {
    TRComboBox* combo = asCombo(w);
    return combo && combo->isListOpen() ? combo->listPopup() : nullptr;
}

// Walks up from w and stops at the first widget without a role, so one such ancestor hides its
// whole subtree. The role of top itself is not asked for, because the comparison comes first.
bool TRAccessible::exposedBelow(TRWidget* w, TRWidget* top) {
    for (TRWidget* p = w; p; p = p->getParent()) {
        if (p == top)
            return true;
        if (p->accessibleRole() == TRAccessRole::None)
            return false;
    }
    return false;
}

bool TRAccessible::qualifiesForFocus(TRWidget* w) {
    return w->isVisible() && w->isEnabled() && w->acceptsFocus();
}

// Serving and events.

LRESULT TRAccessible::serve(TRModalDialog* dialog, TRAccessibleAnchor*& anchor, WPARAM wParam) {
    // A new anchor starts with a count of one, which is the dialog's own reference. Later requests
    // reuse it, so all objects of a dialog are cut off together.
    if (!anchor) {
        anchor = new TRAccessibleAnchor();
        anchor->dialog = dialog;
    }
    auto* root = new TRAccessible(anchor, dialog->getId());
    const LRESULT result =
        LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(root));
    // Drops the reference the object was created with. From here on it lives by the references
    // taken while handing it over, and goes at once if there are none.
    root->Release();
    return result;
}

void TRAccessible::detach(TRAccessibleAnchor*& anchor) {
    if (!anchor)
        return;
    // The pointer must be cleared before the release: objects still held by clients then find no
    // dialog, and the release may delete the anchor, after which it can't be written to.
    anchor->dialog = nullptr;
    anchor->release();
    anchor = nullptr;
}

LONG TRAccessible::childIdFor(TRModalDialog* dialog, TRWidget* w) {
    if (!w)
        return 0;
    if (w == dialog)
        return CHILDID_SELF;
    // A popup is named through the combo box it serves, not by its own id: for a combo box with id
    // 12 its list is 0x4000000C. This is tested ahead of the exposure check, which would judge the
    // popup by its own place in the tree.
    if (isPopup(w)) {
        TRWidget* client = static_cast<TRPopup*>(w)->client();
        return asCombo(client) ? (client->getId() | kListPart) : 0;
    }
    if (!exposedBelow(w, dialog))
        return 0;
    return w->getId();
}

// Life.

TRAccessible::TRAccessible(TRAccessibleAnchor* anchor, LONG id) : anchor_(anchor), id_(id) {
    anchor_->retain();
}

TRAccessible::~TRAccessible() {
    anchor_->release();
}

// Both bases derive from IUnknown, so the cast has to name one of them. IUnknown goes through
// IAccessible each time, as COM requires one stable identity pointer per object.
HRESULT TRAccessible::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IAccessible))
        *object = static_cast<IAccessible*>(this);
    else if (IsEqualIID(riid, IID_IEnumVARIANT))
        *object = static_cast<IEnumVARIANT*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG TRAccessible::AddRef() {
    return ++references_;
}

ULONG TRAccessible::Release() {
    // The count is copied first because the member no longer exists after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TRAccessible::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

HRESULT TRAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT TRAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT TRAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// Finding the widget again.

TRWidget* TRAccessible::widget() const {
    TRModalDialog* dialog = anchor_->dialog;
    if (!dialog)
        return nullptr;
    // The list flag is not part of a widget's id and has to come off before the search.
    const LONG id = id_ & ~kListPart;
    TRWidget* w = id == dialog->getId() ? dialog : dialog->findById(id);
    // Exposure is checked anew on each call, so an object also stops answering when its widget or
    // an ancestor loses its role.
    if (!w || !exposedBelow(w, dialog))
        return nullptr;
    // Callers use asCombo() on the result without a null check when isList() holds; this line is
    // what permits it.
    if (isList() && !asCombo(w))
        return nullptr;
    return w;
}

// Reads the child id according to what this object is. For a list it is a position from 1: with
// four items, id 4 gives item 3 and id 5 is refused. For a widget it is an id anywhere in its
// subtree, with or without the list flag.
HRESULT TRAccessible::resolve(const VARIANT& child, Target& out) const {
    TRWidget* w = widget();
    LONG id = 0;
    if (!w || !childId(child, id))
        return E_INVALIDARG;
    out = Target();
    if (id == CHILDID_SELF) {
        out.widget = w;
        out.list = isList();
        return S_OK;
    }
    if (isList()) {
        if (id < 1 || id > asCombo(w)->count())
            return E_INVALIDARG;
        out.widget = w;
        out.list = true;
        out.item = id - 1;
        return S_OK;
    }
    // Searching from w rather than from the dialog keeps a client from reaching a widget outside
    // this object's subtree.
    TRWidget* below = w->findById(id & ~kListPart);
    if (!below || !exposedBelow(below, w))
        return E_INVALIDARG;
    // Only a combo box has a list; a target marked as a list must therefore hold one, as the
    // property bodies rely on it.
    if ((id & kListPart) && !asCombo(below))
        return E_INVALIDARG;
    out.widget = below;
    out.list = (id & kListPart) != 0;
    return S_OK;
}

// The new object starts with one reference, which passes to whoever receives the pointer.
TRAccessible* TRAccessible::objectFor(LONG id) const {
    return new TRAccessible(anchor_, id);
}

std::vector<LONG> TRAccessible::childIds() const {
    std::vector<LONG> ids;
    TRWidget* w = widget();
    if (!w)
        return ids;
    if (isList()) {
        for (int i = 1; i <= asCombo(w)->count(); ++i)
            ids.push_back(i);
        return ids;
    }
    // A combo box reports its list as its single child, open or not, and any widgets inside it are
    // left out.
    if (asCombo(w)) {
        ids.push_back(w->getId() | kListPart);
        return ids;
    }
    for (int i = 0; i < w->childCount(); ++i) {
        TRWidget* c = w->accessibleChildAt(i);
        if (c && c->accessibleRole() != TRAccessRole::None)
            ids.push_back(c->getId());
    }
    return ids;
}

// Items of a list have no objects of their own, so they go out as plain numbers; other children
// become a new object that the caller must release.
void TRAccessible::answer(LONG id, VARIANT* v) const {
    if (id == id_) {
        setId(v, CHILDID_SELF);
    } else if (isList()) {
        setId(v, id);
    } else {
        v->vt = VT_DISPATCH;
        v->pdispVal = static_cast<IAccessible*>(objectFor(id));
    }
}

// An inactive dialog has no focus to report, and an active one without a focused widget reports
// itself. An open popup with the focus counts as the list of its combo box.
LONG TRAccessible::focusId() const {
    TRModalDialog* dialog = anchor_->dialog;
    if (!dialog || !dialog->isActive())
        return 0;
    TRWidget* focus = dialog->getFocus();
    if (!focus)
        return dialog->getId();
    if (isPopup(focus)) {
        TRWidget* client = static_cast<TRPopup*>(focus)->client();
        return asCombo(client) ? (client->getId() | kListPart) : 0;
    }
    // Focus on a widget that is not exposed is credited to its nearest exposed ancestor, at the
    // latest the dialog.
    while (focus && focus != dialog && !exposedBelow(focus, dialog))
        focus = focus->getParent();
    return focus ? focus->getId() : 0;
}

template <class Answer, class Body>
HRESULT TRAccessible::answerFor(const VARIANT& child, Answer* answer, Body body) const {
    if (!answer)
        return E_POINTER;
    // Emptied before the child is resolved, so a failing call leaves a defined answer behind.
    setEmpty(answer);
    Target t;
    const HRESULT hr = resolve(child, t);
    return FAILED(hr) ? hr : body(t);
}

// Works in widget units first and converts to screen pixels at the end. For an item, the row
// counts from the first one shown: item 5 with top index 3 is row 2, two row heights below the
// inner edge.
RECT TRAccessible::screenRect(const Target& t) const {
    TRRect r = t.widget->getRect();
    if (t.list) {
        TRComboBox* combo = asCombo(t.widget);
        r = listRect(combo);
        if (t.item >= 0) {
            TRListPopup* list = combo->listPopup();
            TRRect inner = r;
            inner.inset(2, 2);
            const int row = t.item - list->topIndex();
            // Rounds down, so a partly visible last row doesn't count; a row height of 0 is
            // replaced by 1 to avoid dividing by zero. Items scrolled out of view, or in a closed
            // list, get an empty rectangle at the list's corner.
            const int rows = inner.height / (list->rowHeight() > 0 ? list->rowHeight() : 1);
            if (combo->isListOpen() && row >= 0 && row < rows)
                r = TRRect(inner.x, inner.y + row * list->rowHeight(), inner.width,
                           list->rowHeight());
            else
                r = TRRect(inner.x, inner.y, 0, 0);
        }
    }
    // The widgets' units become the window's device pixels, as the dialog draws them.
    POINT origin{0, 0};
    RECT device = toRECT(r);
    if (TRModalDialog* dialog = anchor_->dialog) {
        if (dialog->getWindow())
            ClientToScreen(dialog->getWindow(), &origin);
        // Edges are converted, not width and height, so that two touching rectangles still meet
        // after rounding.
        device = RECT{dialog->toDevice(r.x), dialog->toDevice(r.y), dialog->toDevice(r.right()),
                      dialog->toDevice(r.bottom())};
    }
    return RECT{origin.x + device.left, origin.y + device.top, origin.x + device.right,
                origin.y + device.bottom};
}

// Properties.

HRESULT TRAccessible::get_accParent(IDispatch** parent) {
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    TRWidget* w = widget();
    if (!w)
        return E_INVALIDARG;
    TRModalDialog* dialog = anchor_->dialog;
    if (w == dialog && !isList()) {
        // Above the client area stands the window's own object, which the system makes.
        if (!dialog->getWindow())
            return S_FALSE;
        const HRESULT hr = AccessibleObjectFromWindow(
            dialog->getWindow(), OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
        return SUCCEEDED(hr) && *parent ? S_OK : S_FALSE;
    }
    const LONG up = parentId();
    if (up == 0)
        return S_FALSE;
    *parent = static_cast<IAccessible*>(objectFor(up));
    return S_OK;
}

LONG TRAccessible::parentId() const {
    TRWidget* w = widget();
    TRModalDialog* dialog = anchor_->dialog;
    if (!w || (w == dialog && !isList()))
        return 0;
    // A list and its combo box share the widget, so the list's parent is that same id without the
    // flag.
    if (isList())
        return w->getId();
    TRWidget* up = w->getParent();
    while (up && up != dialog && up->accessibleRole() == TRAccessRole::None)
        up = up->getParent();
    return up ? up->getId() : 0;
}

HRESULT TRAccessible::get_accChildCount(LONG* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    // childIds() is empty for a vanished widget too; this test tells that error apart from a count
    // of zero.
    if (!widget())
        return E_INVALIDARG;
    *count = static_cast<LONG>(childIds().size());
    return S_OK;
}

HRESULT TRAccessible::get_accChild(VARIANT child, IDispatch** object) {
    return answerFor(child, object, [&](const Target& t) -> HRESULT {
        if (t.item >= 0)
            return S_FALSE; // a simple element: its container answers for it
        // The flag goes back on for a list, otherwise the client would get the combo box instead.
        const LONG id = t.widget->getId() | (t.list ? kListPart : 0);
        *object = static_cast<IAccessible*>(objectFor(id));
        return S_OK;
    });
}

HRESULT TRAccessible::get_accName(VARIANT child, BSTR* name) {
    return answerFor(child, name, [&](const Target& t) -> HRESULT {
        if (t.item >= 0)
            return giveText(asCombo(t.widget)->itemText(t.item), name);
        // A list has no name of its own and answers with that of its combo box.
        return giveText(t.widget->accessibleName(), name);
    });
}

HRESULT TRAccessible::get_accValue(VARIANT child, BSTR* value) {
    return answerFor(child, value, [&](const Target& t) -> HRESULT {
        const TRAccessRole role = t.widget->accessibleRole();
        if (t.list || (role != TRAccessRole::Slider && role != TRAccessRole::ComboBox))
            return DISP_E_MEMBERNOTFOUND;
        TRString text;
        t.widget->accessibleValue(text);
        return giveText(text.text(), value);
    });
}

HRESULT TRAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return answerFor(child, description, [&](const Target& t) -> HRESULT {
        if (t.list)
            return S_FALSE;
        TRString text;
        t.widget->accessibleDescription(text);
        return giveText(text.text(), description);
    });
}

HRESULT TRAccessible::get_accRole(VARIANT child, VARIANT* role) {
    return answerFor(child, role, [&](const Target& t) -> HRESULT {
        // The item test must come before the list test, because an item's target is marked as a
        // list as well.
        if (t.item >= 0)
            setId(role, ROLE_SYSTEM_LISTITEM);
        else if (t.list)
            setId(role, ROLE_SYSTEM_LIST);
        else
            setId(role, systemRole(t.widget->accessibleRole()));
        return S_OK;
    });
}

HRESULT TRAccessible::get_accState(VARIANT child, VARIANT* state) {
    return answerFor(child, state, [&](const Target& t) -> HRESULT {
        TRWidget* w = t.widget;
        TRModalDialog* dialog = anchor_->dialog;
        LONG s = 0;
        if (!w->isVisible())
            s |= STATE_SYSTEM_INVISIBLE;
        if (!w->isEnabled())
            s |= STATE_SYSTEM_UNAVAILABLE;
        const LONG focus = focusId();
        if (t.list) {
            TRComboBox* combo = asCombo(w);
            TRListPopup* open = openListOf(w);
            // A closed list is reported as invisible, and so are its items, even while the combo
            // box itself is shown.
            if (!open)
                s |= STATE_SYSTEM_INVISIBLE;
            if (t.item < 0) {
                if (open && focus == (w->getId() | kListPart))
                    s |= STATE_SYSTEM_FOCUSED;
            } else {
                s |= STATE_SYSTEM_SELECTABLE;
                // Selected is the combo box's current choice, while focus and hot tracking follow
                // the highlighted row; the two can be different items while the list is open.
                if (t.item == combo->selectedIndex())
                    s |= STATE_SYSTEM_SELECTED;
                if (open) {
                    s |= STATE_SYSTEM_FOCUSABLE;
                    if (open->hotIndex() == t.item) {
                        s |= STATE_SYSTEM_HOTTRACKED;
                        if (focus == (w->getId() | kListPart))
                            s |= STATE_SYSTEM_FOCUSED;
                    }
                }
            }
        } else {
            if (w != dialog && w->acceptsFocus() && qualifiesForFocus(w))
                s |= STATE_SYSTEM_FOCUSABLE;
            // The 0 of focusId() means no focus and must not match a widget.
            if (focus != 0 && focus == w->getId())
                s |= STATE_SYSTEM_FOCUSED;
            s |= systemState(w->accessibleState());
        }
        setId(state, s);
        return S_OK;
    });
}

HRESULT TRAccessible::get_accHelp(VARIANT child, BSTR* help) {
    // The child is still resolved first, so a bad one gives E_INVALIDARG rather than the answer
    // for an unsupported property.
    return answerFor(child, help, [](const Target&) -> HRESULT { return DISP_E_MEMBERNOTFOUND; });
}

// Has two answers, either of which may be null, so it follows the steps of answerFor() by hand.
HRESULT TRAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) {
    if (helpFile)
        *helpFile = nullptr;
    if (topic)
        *topic = 0;
    Target t;
    const HRESULT hr = resolve(child, t);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT TRAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return answerFor(child, shortcut,
                     [](const Target&) -> HRESULT { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT TRAccessible::get_accFocus(VARIANT* child) {
    if (!child)
        return E_POINTER;
    setEmpty(child);
    TRWidget* w = widget();
    if (!w)
        return E_INVALIDARG;
    const LONG focus = focusId();
    if (focus == 0)
        return S_FALSE;
    // Within a focused list the highlighted item is named: hot index 2 becomes child 3. Without a
    // valid highlight the list itself is the answer.
    if (focus == id_) {
        TRListPopup* open = isList() ? openListOf(w) : nullptr;
        if (open && open->hotIndex() >= 0 && open->hotIndex() < open->count())
            setId(child, open->hotIndex() + 1);
        else
            setId(child, CHILDID_SELF);
        return S_OK;
    }
    if (isList())
        return S_FALSE;
    // Focus elsewhere in the dialog is not this object's to report, so only a widget in its own
    // subtree is passed on.
    TRWidget* below = w->findById(focus & ~kListPart);
    if (!below || !exposedBelow(below, w))
        return S_FALSE;
    answer(focus, child);
    return S_OK;
}

HRESULT TRAccessible::get_accSelection(VARIANT* children) {
    if (!children)
        return E_POINTER;
    setEmpty(children);
    TRWidget* w = widget();
    if (!w)
        return E_INVALIDARG;
    TRComboBox* combo = isList() ? asCombo(w) : nullptr;
    // Only a list has a selection, and an index outside its items, such as a negative one, counts
    // as none.
    if (!combo || combo->selectedIndex() < 0 || combo->selectedIndex() >= combo->count())
        return S_FALSE;
    setId(children, combo->selectedIndex() + 1);
    return S_OK;
}

HRESULT TRAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return answerFor(child, action, [&](const Target& t) -> HRESULT {
        if (t.item >= 0)
            return giveText("Select", action);
        // A list as a whole has no action; only its items and widgets can have one.
        const char* name = t.list ? nullptr : t.widget->accessibleAction();
        return name ? giveText(name, action) : DISP_E_MEMBERNOTFOUND;
    });
}
