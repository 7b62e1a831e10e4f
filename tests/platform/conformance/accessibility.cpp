// Active Accessibility and the COM basics under it: BSTR and VARIANT, a window that serves
// its client object through WM_GETOBJECT and LresultFromObject, a client that takes it
// with AccessibleObjectFromWindow and reads its children with AccessibleChildren, win
// events from NotifyWinEvent to an out-of-context hook, and the high-contrast setting.
//
// On the simulated desktop the client and the server share the process and get the same
// object; Windows puts a proxy between them, so the cases only look at what both show.
#include "conformance.h"

#include <string>
#include <vector>

using namespace conformance;

namespace {

// Runs a series of checks from WinMain, each reporting through ok(). WinMain first enters a COM
// apartment and registers the window class, since the later checks create windows of it and pass
// interfaces around. One static server object stands behind serverProc, which notes each
// WM_GETOBJECT in asked and hands the object out; win events gather in received through the hook
// callback. These globals are shared, so a check resets what it reads before it acts.
const char kClass[] = "ConformanceAccessibility";

// A server object with two simple elements, named "first" and "second", and no
// enumerator, so that AccessibleChildren has to ask for them by id.
class TestObject final : public IAccessible {
public:
    // Starts at 1 for the static instance itself. Tests set it back to 1 before they look at how a
    // call changes it.
    ULONG references = 1;

    // The out pointer is cleared before the match, so a refused interface leaves null behind, as
    // COM callers expect. IUnknown, IDispatch and IAccessible share one pointer because each
    // derives from the one before.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        *object = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, IID_IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Only counts and never deletes: the object is a static, so reaching 0 must not free it.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        // A count of 0 says that there is no type information, which fits the E_NOTIMPL of the
        // other IDispatch methods.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        *parent = nullptr;
        return S_FALSE;
    }
    // The two elements are the ids 1 and 2; get_accChild and get_accName accept the same range, so
    // a change here has to be made there too.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        *count = 2;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        *object = nullptr;
        // S_FALSE with a null object means that the child exists but has no object of its own, and
        // the client goes on asking this container with the id. Id 0 is the container itself and
        // is refused here, like anything above 2.
        return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= 2 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // The texts are spelled out as OLECHAR arrays because an L"" literal is made of wchar_t,
        // which is four bytes on many systems other than Windows, while testStrings expects two
        // bytes per character.
        static const OLECHAR self[] = {'s', 'e', 'r', 'v', 'e', 'r', 0};
        static const OLECHAR first[] = {'f', 'i', 'r', 's', 't', 0};
        static const OLECHAR second[] = {'s', 'e', 'c', 'o', 'n', 'd', 0};
        // This check keeps the id inside names[]: 0 (CHILDID_SELF) is the server, 1 and 2 are the
        // elements. On refusal *name is left untouched, so callers start it at null.
        if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > 2)
            return E_INVALIDARG;
        const OLECHAR* names[] = {self, first, second};
        *name = SysAllocString(names[child.lVal]);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        *value = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* d) override {
        *d = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        role->vt = VT_I4;
        // The container reports itself as a client area and its elements as list items; the id is
        // not checked here.
        role->lVal = child.lVal == CHILDID_SELF ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_LISTITEM;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT* state) override {
        state->vt = VT_I4;
        state->lVal = STATE_SYSTEM_FOCUSABLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        *help = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* s) override {
        *s = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        // VT_EMPTY with S_FALSE is the answer for "no child": nothing has the focus. Selection,
        // navigation and hit test answer the same way.
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        children->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
        *action = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return S_FALSE; }
    // Four different fixed numbers, so that testServedObject would notice two of them swapped on
    // the way to the client.
    HRESULT STDMETHODCALLTYPE accLocation(LONG* l, LONG* t, LONG* w, LONG* h, VARIANT) override {
        *l = 10;
        *t = 20;
        *w = 30;
        *h = 40;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
        end->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* child) override {
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
};

// One instance serves the whole run. Windows and clients come and go, but the object outlives
// them.
TestObject server;
// What WM_GETOBJECT brought, for the checks.
struct Asked {
    int count = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
} asked;

// Counts and records each WM_GETOBJECT, also those for other object ids, which then go to
// DefWindowProcA. The result of LresultFromObject must be returned unchanged, because the system
// turns it back into the interface on the client's side.
LRESULT CALLBACK serverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT) {
        ++asked.count;
        asked.wParam = wParam;
        asked.lParam = lParam;
        // OBJID_CLIENT is negative, and a 64-bit lParam may carry it with or without sign
        // extension. Cutting it to 32 bits first makes both forms compare equal.
        if (static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT)
            return LresultFromObject(IID_IAccessible, wParam, &server);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Keeps the low byte of each character, which is enough for the ASCII names here. A null string
// gives an empty result, so it can be called after a failed get_accName.
std::string narrow(BSTR b) {
    std::string s;
    for (UINT i = 0; b && i < SysStringLen(b); ++i)
        s += static_cast<char>(b[i]);
    return s;
}

void testStrings() {
    const OLECHAR text[] = {'M', 'u', 't', 'e', 0};
    BSTR b = SysAllocString(text);
    ok(b != nullptr, "SysAllocString gives a string");
    ok(SysStringLen(b) == 4, "its length is %u", SysStringLen(b));
    ok(b[4] == 0, "it ends in a NUL");
    // A BSTR points at its first character, and the four bytes before it hold the length in bytes
    // without the terminator: 4 characters of 2 bytes make 8.
    ok(reinterpret_cast<const UINT*>(b)[-1] == 8, "the byte length stands before it");
    SysFreeString(b);
    // Takes "Mu" out of "Mute"; the terminator has to be added, as the source goes on with 't' at
    // that place.
    BSTR part = SysAllocStringLen(text, 2);
    ok(SysStringLen(part) == 2 && part[0] == 'M' && part[1] == 'u' && part[2] == 0,
       "SysAllocStringLen copies that many characters and ends them");
    SysFreeString(part);
    ok(SysStringLen(nullptr) == 0, "a null string is empty");
    ok(SysAllocString(nullptr) == nullptr, "no string from null");
    // Freeing null has no result to check; the call only has to return.
    SysFreeString(nullptr);

    VARIANT v;
    VariantInit(&v);
    ok(v.vt == VT_EMPTY, "VariantInit empties");
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    ok(VariantClear(&v) == S_OK && v.vt == VT_EMPTY, "VariantClear frees a string");
    server.references = 1;
    v.vt = VT_DISPATCH;
    v.pdispVal = &server;
    // Stands for the reference the VARIANT holds: the count goes from 1 to 2 here, and
    // VariantClear has to bring it back to 1.
    server.AddRef();
    ok(VariantClear(&v) == S_OK && v.vt == VT_EMPTY && server.references == 1,
       "VariantClear releases an interface (references %lu)",
       static_cast<unsigned long>(server.references));
}

void testServedObject() {
    HWND hwnd = CreateWindowExA(0, kClass, "served", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    // Reset after the window exists, so that requests sent while it was being created do not
    // count.
    asked = Asked();
    server.references = 1;
    IAccessible* client = nullptr;
    HRESULT hr = AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                            reinterpret_cast<void**>(&client));
    ok(hr == S_OK && client != nullptr, "AccessibleObjectFromWindow: 0x%08lx",
       static_cast<unsigned long>(hr));
    // The test asks for at least one request and not exactly one, as the system may also ask for
    // other objects or ask again.
    ok(asked.count >= 1, "the window was asked with WM_GETOBJECT");
    ok(static_cast<LONG>(static_cast<DWORD>(asked.lParam)) == OBJID_CLIENT,
       "for its client object (lParam %#lx)", static_cast<unsigned long>(asked.lParam));
    // The checks that follow call through client, so the test ends here without one, after
    // removing its window.
    if (!client) {
        DestroyWindow(hwnd);
        return;
    }
    VARIANT self;
    // VT_I4 with CHILDID_SELF (0) addresses the object itself and not one of its elements.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    // Null to begin with, so that narrow and SysFreeString can cope if the call fails without
    // setting it.
    BSTR name = nullptr;
    ok(client->get_accName(self, &name) == S_OK && narrow(name) == "server",
       "the client reads the server's name: \"%s\"", narrow(name).c_str());
    SysFreeString(name);

    VARIANT children[3];
    // Starts at -1, a count the call cannot return, so an untouched value does not pass.
    LONG obtained = -1;
    hr = AccessibleChildren(client, 0, 2, children, &obtained);
    ok(hr == S_OK && obtained == 2, "AccessibleChildren: 0x%08lx, %ld",
       static_cast<unsigned long>(hr), static_cast<long>(obtained));
    // The second bound keeps the loop within the two entries asked for, even if obtained came back
    // too large. Ids start at 1, so entry 0 holds element 1.
    for (LONG i = 0; i < obtained && i < 2; ++i)
        ok(children[i].vt == VT_I4 && children[i].lVal == i + 1,
           "child %ld is the simple element %ld", static_cast<long>(i), static_cast<long>(i + 1));
    // Skipping one child leaves only element 2, though three are asked for; the shortfall shows as
    // S_FALSE and a count of 1. The array has three places to match this request.
    hr = AccessibleChildren(client, 1, 3, children, &obtained);
    ok(hr == S_FALSE && obtained == 1 && children[0].vt == VT_I4 && children[0].lVal == 2,
       "from the second on, fewer than asked: 0x%08lx, %ld", static_cast<unsigned long>(hr),
       static_cast<long>(obtained));
    // An event's object: for a simple element, its container and the element's id.
    IAccessible* fromEvent = nullptr;
    VARIANT element;
    VariantInit(&element);
    hr = AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(OBJID_CLIENT), 2, &fromEvent, &element);
    ok(hr == S_OK && fromEvent && element.vt == VT_I4 && element.lVal == 2,
       "AccessibleObjectFromEvent gives the container and the element: 0x%08lx",
       static_cast<unsigned long>(hr));
    if (fromEvent) {
        BSTR second = nullptr;
        // The element goes back to the container it came with: the pair together names the child,
        // as neither does alone.
        ok(fromEvent->get_accName(element, &second) == S_OK && narrow(second) == "second",
           "whose name is \"%s\"", narrow(second).c_str());
        SysFreeString(second);
        fromEvent->Release();
    }
    // Zeros differ from the four numbers the server gives, so a location that was never written
    // fails the check.
    LONG l = 0, t = 0, w = 0, h = 0;
    ok(client->accLocation(&l, &t, &w, &h, self) == S_OK && l == 10 && t == 20 && w == 30 &&
           h == 40,
       "the location comes through");
    // The interface from AccessibleObjectFromWindow carries a reference that the client gives back
    // before the window goes.
    client->Release();
    DestroyWindow(hwnd);
}

struct WinEvent {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
// Filled by onWinEvent while messages are pumped, so a test has to call awaitEvents before reading
// it.
std::vector<WinEvent> received;

void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                         DWORD) {
    received.push_back({event, hwnd, object, child});
}

// Out-of-context events for a hook of this thread arrive while it takes messages.
void awaitEvents() {
    // Twenty rounds of 5 ms wait about 100 ms in any case, without stopping at the first event.
    // The full wait is needed where the test expects that nothing more arrives.
    for (int i = 0; i < 20; ++i) {
        pumpMessages();
        Sleep(5);
    }
}

void testWinEvents() {
    HWND hwnd = CreateWindowExA(0, kClass, "events", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    // The same event as lower and upper end makes a range of one. An out-of-context callback needs
    // no module, and the zeros for process and thread mean no restriction to either.
    HWINEVENTHOOK focus = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
                                          onWinEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    ok(focus != nullptr, "SetWinEventHook for one event");
    received.clear();
    // The child ids 5 and 6 are just numbers carried along, with no such elements behind them.
    // They tell the two events apart: only the focus event with 5 lies in the hooked range.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, 5);
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, 6);
    awaitEvents();
    ok(received.size() == 1, "only the hooked event arrives (%u)",
       static_cast<unsigned>(received.size()));
    if (!received.empty())
        ok(received[0].event == EVENT_OBJECT_FOCUS && received[0].hwnd == hwnd &&
               received[0].object == OBJID_CLIENT && received[0].child == 5,
           "with its window, object and child");
    ok(UnhookWinEvent(focus), "UnhookWinEvent");
    // The handle is no longer valid after the first call, so the second has to report failure.
    ok(!UnhookWinEvent(focus), "a hook goes once");
    received.clear();
    // The very event that arrived before, so its absence can only come from the removed hook.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, 5);
    awaitEvents();
    ok(received.empty(), "nothing after the unhook");
    DestroyWindow(hwnd);
}

void testHighContrast() {
    HIGHCONTRASTA info{};
    // The size must be filled in before the call, since it tells the system which structure it is
    // given.
    info.cbSize = sizeof info;
    ok(SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof info, &info, 0),
       "SPI_GETHIGHCONTRAST answers");
    ok((info.dwFlags & HCF_HIGHCONTRASTON) == 0, "a fresh desktop has no high contrast");
}

#ifndef _WIN32
// The desktop's switch, as the user turns the theme on in the system's settings: the
// colours change first, then the setting, and every top-level window hears of both.
std::vector<UINT> heardSettings;

// Writes both kinds of message into one list: a colour change as its message number, a setting
// change as the SPI code in wParam. That is how the test can compare the order with a single
// vector.
LRESULT CALLBACK settingsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE)
        heardSettings.push_back(message == WM_SETTINGCHANGE ? static_cast<UINT>(wParam) : message);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void testHighContrastSwitch() {
    registerClass("ConformanceSettings", settingsProc);
    HWND hwnd = CreateWindowExA(0, "ConformanceSettings", "settings", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
    // Kept from before the switch, to compare with after it is turned off.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Drops whatever the window heard while it was being created, as the order check compares the
    // entire list.
    heardSettings.clear();
    host::setHighContrast(true);
    HIGHCONTRASTA info{};
    info.cbSize = sizeof info;
    ok(SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof info, &info, 0) &&
           (info.dwFlags & HCF_HIGHCONTRASTON),
       "the switch is reported on");
    const std::vector<UINT> order = {WM_SYSCOLORCHANGE, SPI_SETHIGHCONTRAST};
    ok(heardSettings == order, "the window heard of the colours, then of the setting");
    ok(GetSysColor(COLOR_BTNFACE) == RGB(0, 0, 0) &&
           GetSysColor(COLOR_BTNTEXT) == RGB(255, 255, 255),
       "the scheme is white on black");
    heardSettings.clear();
    host::setHighContrast(true);
    // Windows must hear of a change, not of a call: the state was already on.
    ok(heardSettings.empty(), "setting it again says nothing");
    // Also leaves the desktop as the test found it.
    host::setHighContrast(false);
    ok(GetSysColor(COLOR_BTNFACE) == face, "off again, the classic colours are back");
    DestroyWindow(hwnd);
}
#endif

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Clients and servers alike live in a COM apartment; Wine refuses the hand-over
    // (CO_E_NOTINITIALIZED) otherwise.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_OK means that this call set up the apartment; S_FALSE would mean that the thread already
    // had one, and counts as a failure here.
    ok(com == S_OK, "CoInitializeEx: 0x%08lx", static_cast<unsigned long>(com));
    // The class has to exist before testServedObject and testWinEvents create their windows from
    // it.
    registerClass(kClass, serverProc);
    testStrings();
    testServedObject();
    testWinEvents();
    testHighContrast();
#ifndef _WIN32
    testHighContrastSwitch();
#endif
    // Comes after the last check, when the client interfaces have been released.
    CoUninitialize();
    return finish("accessibility");
}
