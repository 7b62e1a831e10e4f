// Active Accessibility on the simulated desktop: the handing over of a server's object
// through WM_GETOBJECT, the client calls built on it, and the win events.
#include "platform/host/oleacc.h"

#include "platform/host/HostDesktop.h"
#include "platform/host/kernel32.h"
#include "platform/host/user32.h"

#include <map>
#include <vector>

const IID IID_IAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

namespace {

struct Hook {
    HWINEVENTHOOK handle;
    DWORD eventMin;
    DWORD eventMax;
    WINEVENTPROC proc;
    bool skipOwn; // every event here comes from the program's own process and thread
};

struct Accessibility {
    // The objects servers handed out and no client has taken yet, by their result.
    std::map<LRESULT, IUnknown*> pending;
    LRESULT nextResult = 1;
    std::vector<Hook> hooks;
    UINT_PTR nextHook = 1;
};

// A reset drops what servers handed out without releasing it: their objects may belong
// to windows that are already gone.
Accessibility& state() {
    return host::resettableState<Accessibility>();
}

} // namespace

LRESULT WINAPI LresultFromObject(REFIID riid, WPARAM, LPUNKNOWN object) {
    if (!object)
        return E_INVALIDARG;
    void* wanted = nullptr;
    const HRESULT hr = object->QueryInterface(riid, &wanted);
    if (FAILED(hr) || !wanted)
        return hr == S_OK ? E_NOINTERFACE : hr;
    Accessibility& s = state();
    const LRESULT result = s.nextResult++;
    s.pending[result] = static_cast<IUnknown*>(wanted);
    return result;
}

HRESULT WINAPI ObjectFromLresult(LRESULT result, REFIID riid, WPARAM, void** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    Accessibility& s = state();
    auto it = s.pending.find(result);
    if (result <= 0 || it == s.pending.end())
        return E_INVALIDARG;
    IUnknown* held = it->second;
    s.pending.erase(it);
    const HRESULT hr = held->QueryInterface(riid, object);
    held->Release();
    return hr;
}

HRESULT WINAPI AccessibleObjectFromWindow(HWND hwnd, DWORD objectId, REFIID riid, void** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!IsWindow(hwnd))
        return E_FAIL;
    // The wParam Wine sends; servers only pass it back.
    const WPARAM flags = 0xFFFFFFFF;
    const LRESULT result = SendMessageA(hwnd, WM_GETOBJECT, flags, static_cast<LPARAM>(objectId));
    if (result <= 0)
        return result < 0 ? static_cast<HRESULT>(result) : E_FAIL;
    return ObjectFromLresult(result, riid, flags, object);
}

HRESULT WINAPI AccessibleChildren(IAccessible* container, LONG start, LONG count, VARIANT* children,
                                  LONG* obtained) {
    if (!container || !children || !obtained || start < 0 || count < 0)
        return E_INVALIDARG;
    *obtained = 0;
    IEnumVARIANT* items = nullptr;
    if (SUCCEEDED(container->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items))) &&
        items) {
        items->Reset();
        HRESULT hr = start > 0 ? items->Skip(static_cast<ULONG>(start)) : S_OK;
        ULONG fetched = 0;
        if (SUCCEEDED(hr) && count > 0)
            hr = items->Next(static_cast<ULONG>(count), children, &fetched);
        items->Release();
        if (FAILED(hr))
            return hr;
        *obtained = static_cast<LONG>(fetched);
        return *obtained == count ? S_OK : S_FALSE;
    }
    // Without an enumerator the children are the ids 1 to the child count: an object for
    // those that have one, the id itself for simple elements.
    LONG total = 0;
    const HRESULT hr = container->get_accChildCount(&total);
    if (FAILED(hr))
        return hr;
    for (LONG id = start + 1; id <= total && *obtained < count; ++id) {
        VARIANT child;
        child.vt = VT_I4;
        child.lVal = id;
        IDispatch* object = nullptr;
        VARIANT& out = children[*obtained];
        if (container->get_accChild(child, &object) == S_OK && object) {
            out.vt = VT_DISPATCH;
            out.pdispVal = object;
        } else {
            out.vt = VT_I4;
            out.lVal = id;
        }
        ++*obtained;
    }
    return *obtained == count ? S_OK : S_FALSE;
}

HRESULT WINAPI AccessibleObjectFromEvent(HWND hwnd, DWORD objectId, DWORD childId,
                                         IAccessible** object, VARIANT* child) {
    if (!object || !child)
        return E_INVALIDARG;
    *object = nullptr;
    VariantInit(child);
    IAccessible* parent = nullptr;
    HRESULT hr = AccessibleObjectFromWindow(hwnd, objectId, IID_IAccessible,
                                            reinterpret_cast<void**>(&parent));
    if (FAILED(hr))
        return hr;
    child->vt = VT_I4;
    child->lVal = static_cast<LONG>(childId);
    if (childId == CHILDID_SELF) {
        *object = parent;
        return S_OK;
    }
    IDispatch* dispatch = nullptr;
    hr = parent->get_accChild(*child, &dispatch);
    if (hr == S_OK && dispatch) {
        IAccessible* own = nullptr;
        hr = dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&own));
        dispatch->Release();
        if (SUCCEEDED(hr) && own) {
            parent->Release();
            *object = own;
            child->lVal = CHILDID_SELF;
            return S_OK;
        }
    }
    if (FAILED(hr) && hr != E_NOINTERFACE) {
        parent->Release();
        VariantInit(child);
        return hr;
    }
    *object = parent;
    return S_OK;
}

void WINAPI NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
    // A hook may unhook itself or others while it runs: the walk is over a copy, and a
    // hook taken out on the way is skipped.
    const std::vector<Hook> hooks = state().hooks;
    for (const Hook& hook : hooks) {
        if (hook.skipOwn || event < hook.eventMin || event > hook.eventMax)
            continue;
        bool live = false;
        for (const Hook& now : state().hooks)
            live = live || now.handle == hook.handle;
        if (live)
            hook.proc(hook.handle, event, hwnd, idObject, idChild, GetCurrentThreadId(),
                      GetTickCount());
    }
}

HWINEVENTHOOK WINAPI SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE, WINEVENTPROC proc,
                                     DWORD, DWORD, DWORD flags) {
    // In-context hooks need a DLL to put into the server; the desktop has none.
    if (!proc || eventMin > eventMax || (flags & WINEVENT_INCONTEXT))
        return nullptr;
    Accessibility& s = state();
    auto handle = reinterpret_cast<HWINEVENTHOOK>(s.nextHook++);
    s.hooks.push_back({handle, eventMin, eventMax, proc,
                       (flags & (WINEVENT_SKIPOWNPROCESS | WINEVENT_SKIPOWNTHREAD)) != 0});
    return handle;
}

BOOL WINAPI UnhookWinEvent(HWINEVENTHOOK hook) {
    std::vector<Hook>& hooks = state().hooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (it->handle == hook) {
            hooks.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
