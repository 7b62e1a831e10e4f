// A screen reader's view of a window, in plain Win32 so that the same code reads the
// panel on the simulated desktop and, built for Windows, from another process under Wine:
// the client object of a window, walked depth first with AccessibleChildren, every object
// and simple element read for role, name, value, description, state, location and default
// action, and printed one line each.
#pragma once

#include "platform/win32.h"

#include <cstdio>
#include <string>
#include <vector>

namespace accwalk {

struct Node {
    int depth = 0;
    LONG role = 0;
    std::string name;
    std::string value;
    std::string description;
    std::string action;
    LONG state = 0;
    RECT location{};
    bool simple = false; // a simple element, read through its container
    std::string error;   // the calls that failed, when any did
};

// Latin-1 back from UTF-16; what is not Latin-1 becomes '?'.
inline std::string narrow(BSTR text) {
    std::string out;
    const UINT n = text ? SysStringLen(text) : 0;
    for (UINT i = 0; i < n; ++i)
        out += text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
    return out;
}

inline std::string roleName(LONG role) {
    struct Name {
        LONG role;
        const char* name;
    };
    static const Name names[] = {
        {ROLE_SYSTEM_CLIENT, "client"},         {ROLE_SYSTEM_WINDOW, "window"},
        {ROLE_SYSTEM_GROUPING, "grouping"},     {ROLE_SYSTEM_PUSHBUTTON, "push button"},
        {ROLE_SYSTEM_CHECKBUTTON, "check box"}, {ROLE_SYSTEM_SLIDER, "slider"},
        {ROLE_SYSTEM_COMBOBOX, "combo box"},    {ROLE_SYSTEM_LIST, "list"},
        {ROLE_SYSTEM_LISTITEM, "list item"},    {ROLE_SYSTEM_GRAPHIC, "graphic"},
        {ROLE_SYSTEM_STATICTEXT, "text"},
    };
    for (const Name& n : names)
        if (n.role == role)
            return n.name;
    char number[32];
    std::snprintf(number, sizeof number, "role %ld", static_cast<long>(role));
    return number;
}

inline std::string stateNames(LONG state) {
    struct Name {
        LONG bit;
        const char* name;
    };
    static const Name names[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"},
        {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_PRESSED, "pressed"},
        {STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_READONLY, "read-only"},
        {STATE_SYSTEM_HOTTRACKED, "hot"},          {STATE_SYSTEM_DEFAULT, "default"},
        {STATE_SYSTEM_EXPANDED, "expanded"},       {STATE_SYSTEM_COLLAPSED, "collapsed"},
        {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_FOCUSABLE, "focusable"},
        {STATE_SYSTEM_SELECTABLE, "selectable"},   {STATE_SYSTEM_HASPOPUP, "has popup"},
    };
    std::string out;
    for (const Name& n : names) {
        if (state & n.bit) {
            if (!out.empty())
                out += ' ';
            out += n.name;
        }
    }
    return out;
}

inline VARIANT childVariant(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Reads one object (child CHILDID_SELF) or one simple element of it.
inline Node read(IAccessible* acc, LONG child, int depth) {
    Node node;
    node.depth = depth;
    node.simple = child != CHILDID_SELF;
    const VARIANT id = childVariant(child);
    auto note = [&](const char* call, HRESULT hr) {
        char text[64];
        std::snprintf(text, sizeof text, "%s%s 0x%08lx", node.error.empty() ? "" : ", ", call,
                      static_cast<unsigned long>(hr));
        node.error += text;
    };
    using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
    auto text = [&](const char* call, Getter get, std::string& out) {
        BSTR b = nullptr;
        const HRESULT hr = (acc->*get)(id, &b);
        if (SUCCEEDED(hr))
            out = narrow(b);
        else if (hr != DISP_E_MEMBERNOTFOUND)
            note(call, hr);
        SysFreeString(b);
    };
    text("name", &IAccessible::get_accName, node.name);
    text("value", &IAccessible::get_accValue, node.value);
    text("description", &IAccessible::get_accDescription, node.description);
    text("action", &IAccessible::get_accDefaultAction, node.action);
    VARIANT v;
    VariantInit(&v);
    HRESULT hr = acc->get_accRole(id, &v);
    if (SUCCEEDED(hr) && v.vt == VT_I4)
        node.role = v.lVal;
    else
        note("role", hr);
    VariantClear(&v);
    hr = acc->get_accState(id, &v);
    if (SUCCEEDED(hr) && v.vt == VT_I4)
        node.state = v.lVal;
    else
        note("state", hr);
    VariantClear(&v);
    LONG x = 0, y = 0, w = 0, h = 0;
    hr = acc->accLocation(&x, &y, &w, &h, id);
    if (SUCCEEDED(hr))
        node.location = RECT{x, y, x + w, y + h};
    else
        note("location", hr);
    return node;
}

inline void walk(IAccessible* acc, int depth, std::vector<Node>& out) {
    out.push_back(read(acc, CHILDID_SELF, depth));
    LONG count = 0;
    if (FAILED(acc->get_accChildCount(&count)) || count <= 0)
        return;
    std::vector<VARIANT> children(static_cast<size_t>(count));
    LONG obtained = 0;
    if (FAILED(AccessibleChildren(acc, 0, count, children.data(), &obtained)))
        return;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& c = children[static_cast<size_t>(i)];
        if (c.vt == VT_DISPATCH && c.pdispVal) {
            IAccessible* inner = nullptr;
            if (SUCCEEDED(c.pdispVal->QueryInterface(IID_IAccessible,
                                                     reinterpret_cast<void**>(&inner))) &&
                inner) {
                walk(inner, depth + 1, out);
                inner->Release();
            }
        } else if (c.vt == VT_I4) {
            out.push_back(read(acc, c.lVal, depth + 1));
        }
        VariantClear(&c);
    }
}

// The window's client object, or null.
inline IAccessible* clientObject(HWND hwnd) {
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&acc))))
        return nullptr;
    return acc;
}

inline std::vector<Node> walkTree(IAccessible* root) {
    std::vector<Node> nodes;
    if (root)
        walk(root, 0, nodes);
    return nodes;
}

// What find answers: an object and, for a simple element, its child id in that object.
struct Found {
    IAccessible* object = nullptr; // counted: the caller releases it
    LONG child = CHILDID_SELF;
};

inline std::string nameOf(IAccessible* acc, LONG child) {
    BSTR b = nullptr;
    std::string name;
    if (SUCCEEDED(acc->get_accName(childVariant(child), &b)))
        name = narrow(b);
    SysFreeString(b);
    return name;
}

// The name of the object a VT_DISPATCH variant holds. The interface must be asked for:
// through a proxy the IDispatch pointer is not the IAccessible one.
inline std::string nameOfDispatch(IDispatch* dispatch) {
    IAccessible* acc = nullptr;
    if (!dispatch ||
        FAILED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&acc))) || !acc)
        return "(not accessible)";
    std::string name = nameOf(acc, CHILDID_SELF);
    acc->Release();
    return name;
}

inline LONG roleOf(IAccessible* acc, LONG child) {
    VARIANT v;
    VariantInit(&v);
    const HRESULT hr = acc->get_accRole(childVariant(child), &v);
    return SUCCEEDED(hr) && v.vt == VT_I4 ? v.lVal : 0;
}

// The first object or simple element named name (and of that role, unless it is 0), depth
// first.
inline Found find(IAccessible* acc, const std::string& name, LONG role = 0) {
    if (nameOf(acc, CHILDID_SELF) == name && (role == 0 || roleOf(acc, CHILDID_SELF) == role)) {
        acc->AddRef();
        return Found{acc, CHILDID_SELF};
    }
    LONG count = 0;
    if (FAILED(acc->get_accChildCount(&count)) || count <= 0)
        return Found{};
    std::vector<VARIANT> children(static_cast<size_t>(count));
    LONG obtained = 0;
    if (FAILED(AccessibleChildren(acc, 0, count, children.data(), &obtained)))
        return Found{};
    Found found;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& c = children[static_cast<size_t>(i)];
        if (!found.object && c.vt == VT_DISPATCH && c.pdispVal) {
            IAccessible* inner = nullptr;
            if (SUCCEEDED(c.pdispVal->QueryInterface(IID_IAccessible,
                                                     reinterpret_cast<void**>(&inner))) &&
                inner) {
                found = find(inner, name, role);
                inner->Release();
            }
        } else if (!found.object && c.vt == VT_I4 && nameOf(acc, c.lVal) == name &&
                   (role == 0 || roleOf(acc, c.lVal) == role)) {
            acc->AddRef();
            found = Found{acc, c.lVal};
        }
        VariantClear(&c);
    }
    return found;
}

// One line: indentation by depth, role, "name", value=..., [states], at x,y wxh, action,
// description and any failed calls. Locations are relative to origin (the client area's
// screen position), so that a line does not depend on where the window is.
inline std::string line(const Node& n, POINT origin) {
    std::string s(static_cast<size_t>(n.depth) * 2, ' ');
    s += roleName(n.role) + " \"" + n.name + "\"";
    if (!n.value.empty())
        s += " value=" + n.value;
    const std::string states = stateNames(n.state);
    if (!states.empty())
        s += " [" + states + "]";
    char at[96];
    std::snprintf(at, sizeof at, " at %ld,%ld %ldx%ld",
                  static_cast<long>(n.location.left - origin.x),
                  static_cast<long>(n.location.top - origin.y),
                  static_cast<long>(n.location.right - n.location.left),
                  static_cast<long>(n.location.bottom - n.location.top));
    s += at;
    if (!n.action.empty())
        s += " action=" + n.action;
    if (!n.description.empty())
        s += " (" + n.description + ")";
    if (!n.error.empty())
        s += " FAILED: " + n.error;
    return s;
}

} // namespace accwalk
