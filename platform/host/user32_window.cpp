// Window classes and the lifetime of windows: registration, creation with its messages,
// destruction of a window and everything it owns, and the links between windows.
#include "platform/host/paint_bridge.h"
#include "platform/host/user32_internal.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace host::detail {

// Keeps one Desktop holding the window classes, the windows and the input state, and builds on it
// the calls that register classes and create, destroy, find and relate windows. Windows refer to
// each other by handle, and code that has sent a message looks the handle up again, because the
// procedure may have destroyed the window. CreateWindowExA puts the window in the map and the
// z-order before its first message. DestroyWindow sends the closing messages first and then takes
// the window out, parking the object in a graveyard that is emptied here only when no procedure is
// running.
Desktop& desktop() {
    static Desktop d;
    return d;
}

// The pointer is borrowed from the map, so look the handle up again after anything that can run a
// window procedure. A null or unknown handle gives null and leaves the last error alone.
Window* findWindow(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    auto& windows = desktop().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

// For calls whose caller may read GetLastError; internal lookups use findWindow so that they do
// not disturb the error code.
Window* checkWindow(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

bool isTopLevel(const Window& w) {
    return w.parent == nullptr;
}

// Climbs parent links only, never owner links. For C inside B inside top-level A, hwnd moves from
// C to B to A and stops there. The result is null if the handle, or a parent on the way up, is not
// in the map.
HWND rootOf(HWND hwnd) {
    Window* w = findWindow(hwnd);
    while (w && w->parent) {
        hwnd = w->parent;
        w = findWindow(hwnd);
    }
    return w ? hwnd : nullptr;
}

// A window is not its own descendant, which is why DestroyWindow also compares the handles
// directly. A null hwnd gives false, so the focus or capture can be passed without a check.
bool isDescendant(HWND ancestor, HWND hwnd) {
    Window* w = findWindow(hwnd);
    while (w && w->parent) {
        if (w->parent == ancestor)
            return true;
        w = findWindow(w->parent);
    }
    return false;
}

bool isMinimized(const Window& w) {
    return (w.style & WS_MINIMIZE) != 0;
}

namespace {

// Each window comes before its own children and siblings keep their list order. Top-level A with
// children a1 and a2, followed by B, gives A, a1, a2, B.
void appendInZOrder(const std::vector<HWND>& level, std::vector<HWND>& out) {
    for (HWND h : level) {
        if (Window* w = findWindow(h)) {
            out.push_back(h);
            appendInZOrder(w->children, out);
        }
    }
}

// A destroyed window may still have its procedure on the stack, so its object is kept until
// callDepth is back to 0.
void freeGraveyardWhenIdle() {
    Desktop& d = desktop();
    if (d.callDepth == 0 && !d.graveyard.empty())
        d.graveyard.clear();
}

} // namespace

std::vector<HWND> windowsInZOrder() {
    std::vector<HWND> out;
    appendInZOrder(desktop().topLevel, out);
    return out;
}

// Calls can nest, since a procedure may send further messages, and only the return of the
// outermost one can free the graveyard. A Window pointer held across this call may therefore be
// dangling afterwards. An unknown window, or one with no procedure, answers 0.
LRESULT callProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w || !w->proc)
        return 0;
    WNDPROC proc = w->proc;
    Desktop& d = desktop();
    ++d.callDepth;
    LRESULT result = proc(hwnd, message, wParam, lParam);
    --d.callDepth;
    freeGraveyardWhenIdle();
    return result;
}

namespace {

// Local classes belong to a module; a null instance means the program's own.
HINSTANCE moduleOf(HINSTANCE instance) {
    return instance ? instance : GetModuleHandleA(nullptr);
}

bool sameName(const WindowClass& c, LPCSTR name) {
    // The atom test must come first: a value below 0x10000 is a number, and comparing it as a
    // string would read from an invalid address.
    if (IS_INTRESOURCE(name))
        return c.atom == LOWORD(name);
    return strcasecmp(c.name.c_str(), name) == 0;
}

// A class of the same module, or one with CS_GLOBALCLASS, is returned at once. A match in another
// module is only remembered, the last one winning, and is returned only if anyModule is set, as it
// is for creating a window.
WindowClass* findClass(LPCSTR name, HINSTANCE instance, bool anyModule) {
    if (!name)
        return nullptr;
    HINSTANCE module = moduleOf(instance);
    WindowClass* fallback = nullptr;
    for (auto& c : desktop().classes) {
        if (!sameName(*c, name))
            continue;
        if (c->instance == module || (c->style & CS_GLOBALCLASS))
            return c.get();
        fallback = c.get();
    }
    return anyModule ? fallback : nullptr;
}

ATOM registerClass(const WNDCLASSEXA& wc) {
    // The null and atom tests stand before the read of the first character, so the name is
    // dereferenced only when it is a real string.
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName ||
        !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The same name may exist in two modules, provided the class registered earlier is not global.
    if (findClass(wc.lpszClassName, wc.hInstance, false)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    Desktop& d = desktop();
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    c->atom = d.nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->classExtra = wc.cbClsExtra;
    c->windowExtra = wc.cbWndExtra;
    c->instance = moduleOf(wc.hInstance);
    c->icon = wc.hIcon;
    c->smallIcon = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // A menu given by resource number is not stored; menuName stays empty and GetClassInfoA then
    // reports a null menu name.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName))
        c->menuName = wc.lpszMenuName;
    ATOM atom = c->atom;
    // Each class is a separate allocation, so the raw pointers that windows keep to it stay valid
    // as the list grows or other classes leave it.
    d.classes.push_back(std::move(c));
    return atom;
}

// A window sits in exactly one list, its parent's children or the top level. If the parent is
// already gone there is no list left to clean.
void unlink(Window& w) {
    Desktop& d = desktop();
    std::vector<HWND>* level = &d.topLevel;
    if (w.parent) {
        Window* p = findWindow(w.parent);
        level = p ? &p->children : nullptr;
    }
    if (level)
        level->erase(std::remove(level->begin(), level->end(), w.handle), level->end());
}

// The last part of destruction: the handle stops being valid and every trace of the window
// leaves the desktop's state.
void forget(HWND hwnd) {
    Desktop& d = desktop();
    auto it = d.windows.find(hwnd);
    if (it == d.windows.end())
        return;
    Window& w = *it->second;
    // Needs the parent link and the handle, so it runs while the window is still in the map.
    unlink(w);
    // Balances the increment in CreateWindowExA; without it UnregisterClassA would go on refusing
    // the class.
    if (w.windowClass)
        --w.windowClass->liveWindows;
    if (d.active == hwnd)
        d.active = nullptr;
    if (d.focus == hwnd)
        d.focus = nullptr;
    if (d.capture == hwnd)
        d.capture = nullptr;
    if (d.captionPressWindow == hwnd)
        d.captionPressWindow = nullptr;
    if (d.lastClickWindow == hwnd)
        d.lastClickWindow = nullptr;
    // Messages posted to a window die with it.
    d.posted.erase(std::remove_if(d.posted.begin(), d.posted.end(),
                                  [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                   d.posted.end());
    // Only cooked events are matched by the window in their message; the others stay queued.
    d.input.erase(
        std::remove_if(d.input.begin(), d.input.end(),
                       [hwnd](const InputEvent& e) { return e.cooked && e.msg.hwnd == hwnd; }),
        d.input.end());
    // Moving the unique_ptr transfers ownership but not the object, so a procedure still running
    // for this window keeps a valid Window. The move has to precede the erase, which would
    // otherwise free it.
    d.graveyard.push_back(std::move(it->second));
    d.windows.erase(it);
    paint::windowDestroyed(hwnd);
}

// Returns a copy of the handles, because destroying an owned window changes the top-level list
// that is being scanned here.
std::vector<HWND> ownedBy(HWND owner) {
    std::vector<HWND> owned;
    for (HWND h : desktop().topLevel)
        if (Window* w = findWindow(h); w && w->owner == owner)
            owned.push_back(h);
    return owned;
}

// WM_DESTROY travels from the parent down. The children are read only after the parent's procedure
// has run, so those it destroyed itself are no longer listed.
void sendDestroy(HWND hwnd) {
    callProcedure(hwnd, WM_DESTROY, 0, 0);
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        if (Window* c = findWindow(child); c && !c->destroying) {
            // Set before the message, so a DestroyWindow call on the child from inside its own
            // handler returns at once instead of starting a second destruction.
            c->destroying = true;
            sendDestroy(child);
        }
}

// WM_NCDESTROY travels from the bottom up, and each window is forgotten right after its own. For A
// with child B the order is WM_DESTROY to A, then B, then WM_NCDESTROY to B, then A.
void sendNcDestroy(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        sendNcDestroy(child);
    callProcedure(hwnd, WM_NCDESTROY, 0, 0);
    forget(hwnd);
}

// The event goes in the low word and the low 16 bits of the child's id in the high word:
// WM_CREATE, which is 1, from a child with id 5 gives 0x00050001.
void notifyParent(HWND child, UINT event) {
    Window* w = findWindow(child);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    LPARAM lParam = reinterpret_cast<LPARAM>(child);
    SendMessageA(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, LOWORD(w->id)), lParam);
}

// The style Windows gives a new window: top-level windows always clip their siblings,
// overlapped ones always have a caption, and a dialog or sizing frame brings the raised
// window edge.
void adjustCreationStyle(DWORD& style, DWORD& exStyle) {
    if (!(style & WS_CHILD))
        style |= WS_CLIPSIBLINGS;
    // WS_CAPTION includes WS_DLGFRAME, so this has to precede the edge test: an overlapped window
    // created with style 0 gains a caption here and the raised edge below.
    if (!(style & (WS_POPUP | WS_CHILD)))
        style |= WS_CAPTION;
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
        exStyle |= WS_EX_WINDOWEDGE;
    else
        exStyle &= ~static_cast<DWORD>(WS_EX_WINDOWEDGE);
}

// True for a sizing border or a plain overlapped window. A popup or child without that border
// keeps whatever size it is given.
bool tracksMinMax(DWORD style) {
    return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
}

MINMAXINFO defaultMinMax(const Window& w) {
    Frame f = frameFor(w.style, w.exStyle);
    RECT work = workArea();
    MINMAXINFO mmi{};
    // The maximized window is larger than the work area by its frame, which then lies outside it.
    // With a work area from 0,0 to 1000,700 and a frame of 4 on each side, the size is 1008 by 708
    // at -4,-4.
    mmi.ptMaxSize = {work.right - work.left + f.left + f.right,
                     work.bottom - work.top + f.top + f.bottom};
    mmi.ptMaxPosition = {work.left - f.left, work.top - f.top};
    mmi.ptMinTrackSize = {metrics::minTrackWidth, metrics::minTrackHeight};
    mmi.ptMaxTrackSize = {metrics::screenWidth + 12, metrics::screenHeight + 12};
    return mmi;
}

} // namespace

// The procedure edits the defaults in place through lParam, so a window that ignores the message
// keeps them. The message may also destroy the window, so callers must look it up again.
MINMAXINFO queryMinMax(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return {};
    MINMAXINFO mmi = defaultMinMax(*w);
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

bool clampToTracking(HWND hwnd, int& cx, int& cy) {
    Window* w = findWindow(hwnd);
    if (!w || !tracksMinMax(w->style) || isMinimized(*w))
        return false;
    MINMAXINFO mmi = queryMinMax(hwnd);
    // The minimum is applied last and wins a conflict: with a maximum of 100 and a minimum of 120,
    // a width of 300 becomes 100 and then 120.
    cx = std::max<int>(std::min<int>(cx, mmi.ptMaxTrackSize.x), mmi.ptMinTrackSize.x);
    cy = std::max<int>(std::min<int>(cy, mmi.ptMaxTrackSize.y), mmi.ptMinTrackSize.y);
    return true;
}

void dropAllWindows() {
    Desktop& d = desktop();
    std::vector<HWND> handles;
    // A reset from inside a procedure (an idle hook, a test's handler) must not free the
    // window whose procedure is still running.
    for (auto& [h, w] : d.windows) {
        // The handles are saved because the paint side is told only after the map and the
        // top-level list are empty. No window receives a message on this path.
        handles.push_back(h);
        d.graveyard.push_back(std::move(w));
    }
    d.windows.clear();
    d.topLevel.clear();
    for (HWND h : handles)
        paint::windowDestroyed(h);
    if (d.callDepth == 0)
        d.graveyard.clear();
}

void resetWindowing() {
    // Windows go before the classes, since they hold raw pointers to them.
    dropAllWindows();
    Desktop& d = desktop();
    d.classes.clear();
    // Atoms start high but below 0x10000, so they pass IS_INTRESOURCE and can stand in for a class
    // name. nextHandle is not put back here, so a handle kept from before the reset does not name
    // a new window.
    d.nextAtom = 0xC000;
    d.posted.clear();
    d.quitPending = false;
    d.quitCode = 0;
    d.input.clear();
    d.messageTime = 0;
    d.messagePos = {};
    d.active = d.focus = d.capture = nullptr;
    d.cursor = {metrics::screenWidth / 2, metrics::screenHeight / 2};
    std::memset(d.keys, 0, sizeof d.keys);
    d.cursorShape = nullptr;
    d.lastClickMessage = 0;
    d.lastClickWindow = nullptr;
    d.lastClickTime = 0;
    d.lastClickPoint = {};
    d.captionPressWindow = nullptr;
    d.captionPressHit = HTNOWHERE;
    d.idleHook = nullptr;
    d.fruitlessIdles = 0;
    d.waitingIn = nullptr;
    d.wakeUps = 0;
    resetMonitors();
}

} // namespace host::detail

using namespace host::detail;

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Zeroed first, so the small icon, which the older structure lacks, stays null.
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return registerClass(ex);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    // The size must match exactly; it is how a caller shows that it filled in this version of the
    // structure.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerClass(*wc);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    WindowClass* c = findClass(className, instance, false);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Live windows still point at the class, for instance when GetClassNameA reads its name, so it
    // cannot go before them.
    if (c->liveWindows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& classes = desktop().classes;
    classes.erase(
        std::find_if(classes.begin(), classes.end(),
                     [c](const std::unique_ptr<WindowClass>& p) { return p.get() == c; }));
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
    WindowClass* c = findClass(className, instance, false);
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->classExtra;
    wc->cbWndExtra = c->windowExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // This string and the class name below point into the class record, so they last only until
    // the class is unregistered.
    wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR className, int maxCount) {
    Window* w = checkWindow(hwnd);
    if (!w || !className || maxCount <= 0)
        return 0;
    // Copies at most maxCount - 1 characters and a terminator, and the length returned is that of
    // the copy: "Button" with room for 4 gives "But" and 3.
    lstrcpynA(className, w->windowClass->name.c_str(), maxCount);
    return lstrlenA(className);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    Desktop& d = desktop();
    WindowClass* wc = findClass(className, instance, true);
    if (!wc) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    HWND parentWindow = nullptr;
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        if (!parent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (!checkWindow(parent))
            return nullptr;
        parentWindow = parent;
    } else if (parent) {
        if (!checkWindow(parent))
            return nullptr;
        // An owner is stored as a top-level window, so passing a button inside a main window makes
        // the main window the owner.
        owner = rootOf(parent);
    }

    // Default positions apply to overlapped windows only; elsewhere they read as 0.
    bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    // x alone decides, and y is then ignored. Windows step diagonally by 22 pixels and start over
    // after eight: with 10 windows in the map, 10 % 8 is 2 and both become 44.
    if (x == CW_USEDEFAULT) {
        x = y = overlapped ? 22 * static_cast<int>(d.windows.size() % 8) : 0;
    }
    // Likewise the width decides for both, and the height passed in is dropped.
    if (width == CW_USEDEFAULT) {
        width = overlapped ? metrics::screenWidth * 3 / 4 : 0;
        height = overlapped ? metrics::screenHeight * 3 / 4 : 0;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    HWND hwnd = reinterpret_cast<HWND>(d.nextHandle);
    d.nextHandle += 4;
    w->handle = hwnd;
    w->windowClass = wc;
    w->proc = wc->proc;
    // Visibility is held back until ShowWindow at the end, so the window does not count as shown
    // while its creation messages run.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->exStyle = exStyle;
    adjustCreationStyle(w->style, w->exStyle);
    w->parent = parentWindow;
    w->owner = owner;
    w->instance = instance;
    // For a child window the menu argument carries its numeric id, which notifyParent later
    // reports.
    w->id = reinterpret_cast<LONG_PTR>(menu);
    w->extra.assign(static_cast<std::size_t>(wc->windowExtra), 0);
    w->needSize = overlapped;
    // Counted before the first message, so a procedure cannot unregister the class while its
    // window is being created.
    ++wc->liveWindows;
    d.windows.emplace(hwnd, std::move(owned));
    // The front of the list is the top of the z-order, so a new child starts above its siblings.
    if (parentWindow)
        findWindow(parentWindow)->children.insert(findWindow(parentWindow)->children.begin(), hwnd);
    else {
        d.topLevel.insert(d.topLevel.begin(), hwnd);
        bringToTop(hwnd);
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.style = static_cast<LONG>(style); // as the caller gave it
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = w->exStyle;

    if (tracksMinMax(w->style))
        clampToTracking(hwnd, width, height);
    // Clamping sends WM_GETMINMAXINFO, whose handler may destroy the window. The same lookup
    // follows the later messages for the same reason.
    if (!(w = findWindow(hwnd)))
        return nullptr;
    w->window = {x, y, x + width, y + height};
    w->normal = w->window;
    w->dpi = monitorFor(w->window).dpi;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;

    // A zero answer abandons the window without WM_DESTROY; it and any children hear only
    // WM_NCDESTROY.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (findWindow(hwnd))
            sendNcDestroy(hwnd);
        freeGraveyardWhenIdle();
        return nullptr;
    }
    if (!(w = findWindow(hwnd)))
        return nullptr;
    // The handler receives the whole window rectangle and shrinks it to the client area; if it
    // changes nothing, the client area fills the window.
    RECT client = w->window;
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if (!(w = findWindow(hwnd)))
        return nullptr;
    w->client = client;
    host::paint::resizeSurface(hwnd, client.right - client.left, client.bottom - client.top);

    // Unlike a refused WM_NCCREATE, -1 here goes through the full DestroyWindow, so WM_DESTROY is
    // sent too.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = findWindow(hwnd)))
        return nullptr;
    w->created = true;
    // Popups and children hear their size at once; an overlapped window's first WM_SIZE and
    // WM_MOVE wait for its first show, as on Windows.
    if (!w->needSize) {
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(client.right - client.left, client.bottom - client.top));
        SendMessageA(hwnd, WM_MOVE, 0, pointParam(client.left, client.top));
    }
    notifyParent(hwnd, WM_CREATE);
    if (!findWindow(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return findWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return FALSE;
    // A handler may call DestroyWindow on its own window again; the flag makes that succeed
    // without repeating the messages.
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    Desktop& d = desktop();

    if (w->parent)
        notifyParent(hwnd, WM_DESTROY);
    if ((w = findWindow(hwnd)) && (w->style & WS_VISIBLE))
        setWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    // Owned windows go first, each completely; then the activation moves on, and only then
    // does the window hear WM_DESTROY.
    for (HWND o : ownedBy(hwnd))
        DestroyWindow(o);
    if (d.active == hwnd)
        activateOther(hwnd);
    // The focus or the capture may sit on a child at any depth, so descendants are checked as
    // well, while the parent links still exist.
    if (d.focus == hwnd || isDescendant(hwnd, d.focus))
        setFocusWindow(nullptr);
    if (d.capture == hwnd || isDescendant(hwnd, d.capture))
        ReleaseCapture();

    // Hiding, activation and focus changes can run procedures, so the window may be gone by now.
    if (findWindow(hwnd)) {
        sendDestroy(hwnd);
        sendNcDestroy(hwnd);
    }
    freeGraveyardWhenIdle();
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) {
    return findWindow(hwnd) ? TRUE : FALSE;
}

// A null class or title matches anything, and comparison ignores case. The scan follows the
// top-level list, so the topmost match is returned.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    for (HWND h : desktop().topLevel) {
        Window* w = findWindow(h);
        if (!w || w->destroying)
            continue;
        if (className && !sameName(*w->windowClass, className))
            continue;
        if (windowName && strcasecmp(w->text.c_str(), windowName) != 0)
            continue;
        return h;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    // An overlapped window reports null even when it has an owner; GetWindow with GW_OWNER still
    // finds that owner.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->parent; // the desktop window is not modelled
    case GA_ROOT:
        return rootOf(hwnd);
    // Climbs to the top-level window and then from owner to owner: a button in a dialog owned by
    // the main window leads to the dialog and then to the main window.
    case GA_ROOTOWNER: {
        HWND h = rootOf(hwnd);
        while (Window* r = findWindow(h)) {
            if (!r->owner)
                break;
            h = r->owner;
        }
        return h;
    }
    default:
        return nullptr;
    }
}

HWND WINAPI GetWindow(HWND hwnd, UINT command) {
    Window* w = checkWindow(hwnd);
    if (!w)
        return nullptr;
    if (command == GW_OWNER)
        return w->owner;
    if (command == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    // Siblings share one list, ordered from top to bottom. In A, B, C, next from B is C, the one
    // below, and previous is A; either end gives null.
    const std::vector<HWND>& level =
        w->parent ? findWindow(w->parent)->children : desktop().topLevel;
    auto it = std::find(level.begin(), level.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST:
        return level.front();
    case GW_HWNDLAST:
        return level.back();
    case GW_HWNDNEXT:
        return (it + 1) == level.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == level.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

// Follows parent links only, so an owned popup is not a child of its owner.
BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    return isDescendant(parent, hwnd) ? TRUE : FALSE;
}
