// What a client does through an accessible object, rather than read: focus and selection,
// location, navigation, hit testing, default actions, setting a level, and the enumeration
// of the children.
#include "gui/TRAccessible.h"

#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "gui/TRModalDialog.h"

#include <cstdlib>

// Actions.

HRESULT TRAccessible::accSelect(LONG flags, VARIANT child) {
    Target t;
    const HRESULT hr = resolve(child, t);
    if (FAILED(hr))
        return hr;
    // Only these two flags are known here, so asking to add, extend or remove a selection is
    // refused even for a valid child.
    if (flags & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))
        return E_INVALIDARG;
    // A row can be chosen but cannot take the focus by itself. SELFLAG_TAKEFOCUS alone therefore
    // answers S_FALSE, while both flags together pick the row and the focus flag has no further
    // effect.
    if (t.item >= 0) {
        if (!(flags & SELFLAG_TAKESELECTION))
            return S_FALSE;
        return asCombo(t.widget)->pickItem(t.item) ? S_OK : S_FALSE;
    }
    // A widget needs exactly SELFLAG_TAKEFOCUS: no flags, or both at once, is an error here, as is
    // any request to the list part itself.
    if (flags != SELFLAG_TAKEFOCUS || t.list)
        return DISP_E_MEMBERNOTFOUND;
    // The dialog is a widget too, but it is turned down before takeFocus() can be tried on it.
    if (!qualifiesForFocus(t.widget) || t.widget == anchor_->dialog)
        return S_FALSE;
    t.widget->takeFocus();
    return S_OK;
}

HRESULT TRAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    Target t;
    const HRESULT hr = resolve(child, t);
    if (FAILED(hr))
        return hr;
    // The RECT holds edges, while the caller expects a size: left 10 and right 110 are answered as
    // left 10 and width 100.
    const RECT r = screenRect(t);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

HRESULT TRAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end)
        return E_POINTER;
    // Emptied before anything can fail, so the caller finds a valid VARIANT on each path that
    // follows.
    setEmpty(end);
    Target t;
    HRESULT hr = resolve(start, t);
    if (FAILED(hr))
        return hr;
    // resolve() has already accepted start, so only the plain number is needed from here on.
    LONG startId = 0;
    childId(start, startId);
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        // Only the object itself can be asked for its first or last child; a start that names a
        // child is refused.
        if (startId != CHILDID_SELF)
            return E_INVALIDARG;
        const std::vector<LONG> ids = childIds();
        if (ids.empty())
            return S_FALSE;
        answer(direction == NAVDIR_FIRSTCHILD ? ids.front() : ids.back(), end);
        return S_OK;
    }
    // The remaining directions are consecutive, from NAVDIR_UP (1) to NAVDIR_PREVIOUS (6), so two
    // comparisons cover them. The test against NAVDIR_RIGHT further down relies on the same order.
    if (direction < NAVDIR_UP || direction > NAVDIR_PREVIOUS)
        return E_INVALIDARG;

    // Siblings: of a child among this object's children, of this object among its parent's.
    const LONG self = startId == CHILDID_SELF ? id_ : startId;
    // The object whose childIds() are searched for self. If it becomes another object, that one
    // comes from objectFor() with a reference, which is released at the end.
    TRAccessible* container = this;
    if (startId == CHILDID_SELF) {
        // The client area's siblings belong to the window's object, which is the system's.
        const LONG parent = parentId();
        if (parent == 0)
            return S_FALSE;
        container = objectFor(parent);
    } else if (!isList()) {
        // A descendant's siblings are those of its own parent.
        TRWidget* w = t.widget;
        // The parent of a list part is the combo box itself, so the climb starts there rather than
        // one level up. Widgets without a role are passed over. If the climb ends at this object's
        // own widget or runs out of parents, the container stays this object.
        TRWidget* up = t.list ? w : w->getParent();
        while (up && up != widget() && up->accessibleRole() == TRAccessRole::None)
            up = up->getParent();
        if (up && up != widget())
            container = objectFor(up->getId());
    }
    const std::vector<LONG> ids = container->childIds();
    LONG found = 0;
    // Stays -1 when self is not among the container's children; each branch below is then skipped
    // and the answer is S_FALSE.
    int at = -1;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == self)
            at = static_cast<int>(i);
    if (at >= 0 && direction == NAVDIR_NEXT && at + 1 < static_cast<int>(ids.size()))
        found = ids[at + 1];
    else if (at >= 0 && direction == NAVDIR_PREVIOUS && at > 0)
        found = ids[at - 1];
    else if (at >= 0 && direction <= NAVDIR_RIGHT) {
        // The nearest sibling whose centre lies that way.
        auto centre = [&](LONG id, LONG& cx, LONG& cy) {
            VARIANT v;
            // The id goes back through the container's own resolve(), so list rows and widgets are
            // measured by the same code, in screen coordinates.
            setId(&v, id);
            Target s;
            if (FAILED(container->resolve(v, s)))
                return false;
            const RECT r = container->screenRect(s);
            cx = (r.left + r.right) / 2;
            cy = (r.top + r.bottom) / 2;
            return true;
        };
        LONG x0 = 0, y0 = 0;
        centre(self, x0, y0);
        // -1 means no candidate yet, so the first sibling that lies the right way is taken
        // whatever its distance.
        long long best = -1;
        for (LONG id : ids) {
            LONG x = 0, y = 0;
            if (id == self || !centre(id, x, y))
                continue;
            const LONG dx = x - x0, dy = y - y0;
            // Only the sign along the asked axis counts; sideways offset is left to the distance.
            // Going down from (100,100), a centre at (110,140) scores 100 + 1600 = 1700 and one at
            // (400,101) scores 90001, so the first wins.
            const bool that =
                (direction == NAVDIR_UP && dy < 0) || (direction == NAVDIR_DOWN && dy > 0) ||
                (direction == NAVDIR_LEFT && dx < 0) || (direction == NAVDIR_RIGHT && dx > 0);
            // Computed in 64 bits, since the square of an offset of 50000 already exceeds a LONG.
            const long long distance = 1LL * dx * dx + 1LL * dy * dy;
            // The strict comparison keeps the earlier child when two are equally near.
            if (that && (best < 0 || distance < best)) {
                best = distance;
                found = id;
            }
        }
    }
    if (found != 0) {
        // Rows have no object of their own and are answered by number. Any other child is answered
        // as an object, whose reference passes to the caller.
        if (container->isList())
            setId(end, found);
        else {
            end->vt = VT_DISPATCH;
            end->pdispVal = static_cast<IAccessible*>(objectFor(found));
        }
    }
    // Released only now, because isList() above still needed the container.
    if (container != this)
        container->Release();
    return found != 0 ? S_OK : S_FALSE;
}

HRESULT TRAccessible::accHitTest(LONG left, LONG top, VARIANT* child) {
    if (!child)
        return E_POINTER;
    setEmpty(child);
    TRWidget* w = widget();
    TRModalDialog* dialog = anchor_->dialog;
    if (!w)
        return E_INVALIDARG;
    // The point goes from screen pixels to client pixels and then to the dialog's units, in which
    // the widgets' rectangles are kept. Both steps must come before any contains().
    POINT p{left, top};
    if (dialog->getWindow())
        ScreenToClient(dialog->getWindow(), &p);
    p = POINT{dialog->toUnits(p.x), dialog->toUnits(p.y)};
    if (isList()) {
        TRListPopup* open = openListOf(w);
        if (!open || !open->getRect().contains(p.x, p.y))
            return S_FALSE;
        // Rows start two units below the list's top edge and count from 0, while child ids count
        // from 1, so row 0 is answered as 1. A point inside the list but on no row answers the
        // list itself.
        const int row = listRowAt(p.y, open->getRect().y + 2, open->rowHeight(), open->topIndex());
        setId(child, row >= 0 && row < open->count() ? row + 1 : CHILDID_SELF);
        return S_OK;
    }
    // An open list lies over everything else.
    TRWidget* focus = dialog->getFocus();
    // An open list holds the dialog's focus, which is how it is found here. If its client is no
    // combo box, or is not exposed below this object, the search goes on in the widget tree.
    if (focus && isPopup(focus) && focus->getRect().contains(p.x, p.y)) {
        TRWidget* combo = static_cast<TRPopup*>(focus)->client();
        if (asCombo(combo) && exposedBelow(combo, w)) {
            answer(combo->getId() | kListPart, child);
            return S_OK;
        }
    }
    if (!w->getRect().contains(p.x, p.y) || !w->isVisible())
        return S_FALSE;
    // Down the tree as the mouse goes: the earlier of overlapping children first.
    TRWidget* hit = w;
    // Each turn goes down one level and restarts the scan among the new widget's children; it ends
    // when none of them contains the point. A child without a role is neither answered nor
    // entered, so a point on a combo box's arrow button answers the combo box.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (int i = 0; i < hit->childCount(); ++i) {
            TRWidget* c = hit->childAt(i);
            if (c && c->accessibleRole() != TRAccessRole::None && c->isVisible() &&
                c->getRect().contains(p.x, p.y)) {
                hit = c;
                deeper = true;
                break;
            }
        }
    }
    answer(hit == w ? id_ : hit->getId(), child);
    return S_OK;
}

HRESULT TRAccessible::accDoDefaultAction(VARIANT child) {
    Target t;
    const HRESULT hr = resolve(child, t);
    if (FAILED(hr))
        return hr;
    // The default action of a row is to be chosen, by the same call that accSelect uses.
    if (t.item >= 0)
        return asCombo(t.widget)->pickItem(t.item) ? S_OK : E_FAIL;
    if (t.list || !t.widget->accessibleAction())
        return DISP_E_MEMBERNOTFOUND;
    // The action may end the dialog or change the tree, so the widget is held until its result has
    // been read.
    TRWidget::Hold hold(t.widget);
    return t.widget->doAccessibleAction() ? S_OK : E_FAIL;
}

HRESULT TRAccessible::put_accName(VARIANT, BSTR) {
    // Names cannot be changed from outside, whatever the child.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT TRAccessible::put_accValue(VARIANT child, BSTR value) {
    Target t;
    const HRESULT hr = resolve(child, t);
    if (FAILED(hr))
        return hr;
    // The fader is the only widget whose value can be written this way.
    if (t.list || t.widget->typeId() != TRTypeId::Fader)
        return DISP_E_MEMBERNOTFOUND;
    // A whole decimal number, nothing else.
    const UINT n = SysStringLen(value);
    TRString text;
    for (UINT i = 0; i < n; ++i) {
        if (value[i] > 0x7F)
            return E_INVALIDARG;
        text.appendChar(static_cast<char>(value[i]));
    }
    const char* digits = text.text()[0] == '-' ? text.text() + 1 : text.text();
    // strtol alone would skip leading blanks and accept a plus sign. Asking for a digit right
    // after an optional minus refuses " 5", "+5", a lone "-" and the empty text.
    if (*digits < '0' || *digits > '9')
        return E_INVALIDARG;
    char* end = nullptr;
    const long level = std::strtol(text.text(), &end, 10);
    // Parsing must reach the end of the text: "12a" stops at the letter and is refused.
    if (!end || *end != '\0')
        return E_INVALIDARG;
    TRWidget::Hold hold(t.widget);
    // A number too large for a long comes out of strtol as the nearest limit, which changeAsUser()
    // refuses as out of range, so no separate overflow test is needed.
    return static_cast<TRFader*>(t.widget)->changeAsUser(level) ? S_OK : E_INVALIDARG;
}

// Enumeration.

HRESULT TRAccessible::Next(ULONG count, VARIANT* items, ULONG* fetched) {
    if (fetched)
        *fetched = 0;
    // As COM asks, the count may be left out only when at most one item is wanted.
    if (!items || (count > 1 && !fetched))
        return E_POINTER;
    if (!widget())
        return E_INVALIDARG;
    // The children are listed afresh on each call, and cursor_ is only an index into that list. If
    // children come or go between calls, the same position can mean another child.
    const std::vector<LONG> ids = childIds();
    ULONG n = 0;
    while (n < count && cursor_ < ids.size()) {
        const LONG id = ids[cursor_++];
        if (isList()) {
            setId(&items[n], id);
        } else {
            items[n].vt = VT_DISPATCH;
            // The caller receives the reference and has to release it.
            items[n].pdispVal = static_cast<IAccessible*>(objectFor(id));
        }
        ++n;
    }
    if (fetched)
        *fetched = n;
    // With three children left and five asked for, three are stored and S_FALSE marks the end.
    return n == count ? S_OK : S_FALSE;
}

HRESULT TRAccessible::Skip(ULONG count) {
    if (!widget())
        return E_INVALIDARG;
    const ULONG total = static_cast<ULONG>(childIds().size());
    cursor_ += count;
    // Landing exactly on the end still succeeds: at 2 of 5, skipping 3 gives S_OK, while skipping
    // 4 stops at 5 and gives S_FALSE.
    if (cursor_ > total) {
        cursor_ = total;
        return S_FALSE;
    }
    return S_OK;
}

HRESULT TRAccessible::Reset() {
    cursor_ = 0;
    return S_OK;
}

HRESULT TRAccessible::Clone(IEnumVARIANT** copy) {
    if (!copy)
        return E_POINTER;
    // The copy is another object for the same id; the position is all that has to be carried over,
    // and the two then advance separately.
    auto* twin = objectFor(id_);
    twin->cursor_ = cursor_;
    *copy = static_cast<IEnumVARIANT*>(twin);
    return S_OK;
}
