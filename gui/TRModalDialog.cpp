#include "gui/TRModalDialog.h"

#include "gui/TRAccessible.h"
#include "gui/TRHighContrast.h"
#include "gui/TRPainter.h"
#include "gui/TRScale.h"
#include "gui/Win32Values.h"
#include "resources/TRResourceStore.h"

namespace {

bool keyIsDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

// The virtual keys that reach the widgets, as TRKey codes; -1 for the others.
int keyCodeFor(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_LEFT:
        return TRKey::Left;
    case VK_RIGHT:
        return TRKey::Right;
    case VK_UP:
        return TRKey::Up;
    case VK_DOWN:
        return TRKey::Down;
    case VK_PRIOR:
        return TRKey::PageUp;
    case VK_NEXT:
        return TRKey::PageDown;
    case VK_HOME:
        return TRKey::Home;
    case VK_END:
        return TRKey::End;
    case VK_DELETE:
        return TRKey::Delete;
    case VK_BACK:
        return TRKey::Backspace;
    default:
        return -1;
    }
}

constexpr char kTab = 9;
using trscale::kUnitDpi;

} // namespace

// Unit u starts at device pixel round(u * dpi / 96), as the painter draws it.
int TRModalDialog::toDevice(int units) const {
    return trscale::toDevice(units, dpi_);
}

int TRModalDialog::toUnits(int pixel) const {
    return trscale::toUnits(pixel, dpi_);
}

int TRModalDialog::sizeToUnits(int pixels) const {
    return trscale::sizeToUnits(pixels, dpi_);
}

TRRect TRModalDialog::unitsCovering(const RECT& r) const {
    if (dpi_ == kUnitDpi)
        return rectFromRECT(r);
    const int left = toUnits(r.left);
    const int top = toUnits(r.top);
    const int right = r.right > r.left ? toUnits(r.right - 1) + 1 : left;
    const int bottom = r.bottom > r.top ? toUnits(r.bottom - 1) + 1 : top;
    return TRRect(left, top, right - left, bottom - top);
}

TRModalDialog::TRModalDialog(TRResourceStore* resources, HWND owner, int titleTextId,
                             const TRRect& windowRect)
    : TRWidget(titleTextId, windowRect), resources_(resources), windowRect_(windowRect) {
    if (resources_)
        palette_.fill(*resources_);
    getText();
    createWindow(owner);
    followContrast();
}

TRModalDialog::~TRModalDialog() {
    // Clients may hold objects for longer; from now on they answer that the widget is gone.
    TRAccessible::detach(accessAnchor_);
    if (comEntered_)
        CoUninitialize();
    releaseCapture(nullptr);
    focusWidget_ = nullptr;
    if (window_) {
        // What the window still receives while it goes (deactivation, focus loss) must
        // not reach a dialog that is half destroyed.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
}

void TRModalDialog::createWindow(HWND owner) {
    if (owner == kNoOwner)
        owner = nullptr;
    else if (!IsWindow(owner))
        owner = GetForegroundWindow();
    ownerWindow_ = owner;
    if (!resources_)
        return;

    WNDCLASSA windowClass{};
    // No CS_DBLCLKS: a second click arrives as another press.
    windowClass.style = CS_CLASSDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass); // fails harmlessly once the class exists

    HWND hwnd = CreateWindowExA(WS_EX_NOPARENTNOTIFY, kClassName, getText(), 0, 0, 0, 1, 1,
                                ownerWindow_, nullptr, nullptr, nullptr);
    if (!hwnd)
        return;
    window_ = hwnd;
    dpi_ = platform::windowDpi(hwnd);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowTextA(hwnd, getText());
    SetWindowPos(hwnd, nullptr, windowRect_.x, windowRect_.y, windowRect_.width, windowRect_.height,
                 SWP_NOZORDER);
    setRect(windowRect_);
}

// Widget slots.

bool TRModalDialog::setCapture(TRWidget* w) {
    if (captureWidget_)
        return false;
    if (!w)
        return false;
    captureWidget_ = w;
    if (window_)
        SetCapture(window_);
    w->retain();
    return true;
}

void TRModalDialog::releaseCapture(TRWidget* w) {
    if (!captureWidget_ || (w && w != captureWidget_))
        return;
    // Cleared before anything can call back: ReleaseCapture sends WM_CAPTURECHANGED, and
    // the release may destroy the holder, whose destructor asks this dialog about it.
    TRWidget* held = captureWidget_;
    captureWidget_ = nullptr;
    ReleaseCapture();
    held->release();
}

void TRModalDialog::loseCapture() {
    if (!captureWidget_)
        return;
    TRWidget* held = captureWidget_;
    Hold hold(held);
    held->onCaptureLost();
    releaseCapture(nullptr);
}

void TRModalDialog::forgetWidget(TRWidget* w) {
    if (focusWidget_ == w)
        focusWidget_ = nullptr;
    if (captureWidget_ == w) {
        // Its reference is the one going away with it.
        captureWidget_ = nullptr;
        ReleaseCapture();
    }
}

void TRModalDialog::onRectChanged() {
    if (!window_)
        return;
    // A minimized window has no client area to measure the frame by, and moving it would
    // only move its icon: the asked size stands, and the window is fitted to it once it is
    // restored.
    fitOnRestore_ = IsIconic(window_) != FALSE;
    if (fitOnRestore_)
        return;
    RECT client{}, frame{};
    GetClientRect(window_, &client);
    GetWindowRect(window_, &frame);
    const TRRect wanted = getRect();
    const int width =
        (frame.right - frame.left) + toDevice(wanted.width) - (client.right - client.left);
    const int height =
        (frame.bottom - frame.top) + toDevice(wanted.height) - (client.bottom - client.top);
    MoveWindow(window_, frame.left, frame.top, width, height, TRUE);
    GetClientRect(window_, &client);
    getRect() = TRRect(0, 0, sizeToUnits(client.right - client.left),
                       sizeToUnits(client.bottom - client.top));
}

void TRModalDialog::setText(const char* s) {
    TRWidget::setText(s);
    if (window_)
        SetWindowTextA(window_, getText());
}

void TRModalDialog::setEnabled(bool enabled) {
    TRWidget::setEnabled(enabled);
    if (window_)
        EnableWindow(window_, enabled);
}

void TRModalDialog::setVisible(bool visible) {
    TRWidget::setVisible(visible);
    if (!window_)
        return;
    if (visible) {
        renumberTabOrder();
        ShowWindow(window_, SW_SHOW);
    } else {
        ShowWindow(window_, SW_HIDE);
    }
}

void TRModalDialog::paintBackground(TRPainter& p, const TRRect& area) {
    if (resources_)
        p.fillRect(area, TRColorRole::Background);
}

// Dialog operations.

void TRModalDialog::endModal(int code) {
    result_ = code;
    endRequested_ = true;
    // Asked for while the loop sleeps in the system (by code that no message brought, such
    // as a test's idle step), the end must not wait for some later input: a message that
    // does nothing wakes the loop, which then sees the end with the queue empty again.
    if (waiting_ && window_)
        PostMessageA(window_, WM_NULL, 0, 0);
}

void TRModalDialog::setFocus(TRWidget* w) {
    if (!w)
        return;
    Hold holdNew(w);
    if (TRWidget* old = focusWidget_) {
        Hold holdOld(old);
        old->invalidate(true);
        old->onFocusLost();
    }
    focusWidget_ = w;
    w->invalidate(true);
    w->onFocusGained();
    if (isActive())
        notifyAccessEvent(TRAccessEvent::Focus, w);
}

void TRModalDialog::notifyAccessEvent(TRAccessEvent event, TRWidget* w) {
    if (!window_)
        return;
    static const DWORD kEvents[] = {EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE,
                                    EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE,
                                    EVENT_OBJECT_REORDER};
    const LONG child = TRAccessible::childIdFor(this, w);
    if (child == 0 && w != this)
        return;
    NotifyWinEvent(kEvents[static_cast<int>(event)], window_, OBJID_CLIENT, child);
}

void TRModalDialog::removeWidget(TRWidget* w) {
    if (!w)
        return;
    Hold hold(w);
    const bool hadFocus = focusWidget_ == w;
    removeFromTree(w);
    if (hadFocus) {
        focusWidget_ = firstTabStop();
        if (TRWidget* next = focusWidget_) {
            Hold holdNext(next);
            next->invalidate(true);
            next->onFocusGained();
            if (isActive())
                notifyAccessEvent(TRAccessEvent::Focus, next);
        }
    }
    if (captureWidget_ == w)
        releaseCapture(w);
}

void TRModalDialog::setPalette(const TRPalette& palette) {
    palette_ = palette;
    if (window_)
        InvalidateRect(window_, nullptr, TRUE);
}

void TRModalDialog::invalidateRect(const TRRect& r, bool erase) {
    if (!window_)
        return;
    RECT area = toRECT(r);
    if (dpi_ != kUnitDpi) {
        // A line a unit wide may be wider than its unit pixel at the far edge.
        const int spill = trscale::lineWidth(dpi_) - 1;
        area = RECT{toDevice(r.x), toDevice(r.y), toDevice(r.x + r.width) + spill,
                    toDevice(r.y + r.height) + spill};
    }
    InvalidateRect(window_, &area, erase);
}

void TRModalDialog::renumberTabOrder() {
    int next = 0;
    numberTabOrder(next);
}

void TRModalDialog::followContrast() {
    if (!resources_)
        return;
    if (TRHighContrast::isOn()) {
        // A change of theme may change the system colours while the switch stays on.
        const TRPalette system = TRHighContrast::palette();
        if (!contrastPalette_ || system != palette_)
            setPalette(system);
        contrastPalette_ = true;
    } else if (contrastPalette_) {
        setPalette(TRPalette(*resources_));
        contrastPalette_ = false;
    }
}

void TRModalDialog::keepFocus() {
    if (!window_ || !IsWindowVisible(window_) || qualifies(focusWidget_))
        return;
    if (TRWidget* first = firstTabStop())
        setFocus(first);
}

bool TRModalDialog::isActive() {
    return window_ && GetActiveWindow() == window_ && active_;
}

TRWidget* TRModalDialog::getFocusIfActive() {
    return isActive() ? focusWidget_ : nullptr;
}

void TRModalDialog::setCursorKind(int kind) {
    // Kinds 3 to 10 are the eight resize directions clockwise from the top-left corner;
    // opposite directions share a shape.
    static const LPCSTR kCursors[] = {
        nullptr,    IDC_ARROW,    IDC_WAIT,   IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW,
        IDC_SIZEWE, IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE,
    };
    if (kind < 0 || kind > 10)
        return;
    cursorKind_ = kind;
    SetCursor(kCursors[kind] ? LoadCursorA(nullptr, kCursors[kind]) : nullptr);
}

void TRModalDialog::restore() {
    if (!window_)
        return;
    ShowWindow(window_, SW_RESTORE);
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

TRPoint TRModalDialog::getCursorPos() {
    POINT p{};
    GetCursorPos(&p);
    if (window_)
        ScreenToClient(window_, &p);
    return TRPoint(toUnits(p.x), toUnits(p.y));
}

void TRModalDialog::pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool TRModalDialog::postNotifyMessage(int param) {
    return window_ && PostMessageA(window_, kNotifyMessage, 0, static_cast<LPARAM>(param));
}

// Tab navigation.

bool TRModalDialog::qualifies(TRWidget* w) {
    return w && w->isVisible() && w->isEnabled() && w->acceptsFocus();
}

// The forward walk goes on over indices without a widget, up to the highest index there
// is: a tab stop taken out of the tree leaves a gap until the next renumbering, and a
// walk that stopped at the gap would never reach the stops behind it.
TRWidget* TRModalDialog::forwardFrom(int start) {
    const int last = maxTabIndex(0);
    for (int i = start < 0 ? 0 : start; i <= last; ++i) {
        TRWidget* w = findByTabIndex(i);
        if (qualifies(w))
            return w;
    }
    return nullptr;
}

TRWidget* TRModalDialog::firstTabStop() {
    return forwardFrom(0);
}

TRWidget* TRModalDialog::nextTabStop(bool forward) {
    TRWidget* focus = focusWidget_;
    if (forward) {
        TRWidget* next = focus ? forwardFrom(focus->getTabIndex() + 1) : nullptr;
        return next ? next : firstTabStop();
    }
    if (focus) {
        for (int i = focus->getTabIndex() - 1; i >= 0; --i) {
            TRWidget* w = findByTabIndex(i);
            if (qualifies(w))
                return w;
        }
    }
    for (int i = maxTabIndex(0); i >= 0; --i) {
        TRWidget* w = findByTabIndex(i);
        if (qualifies(w))
            return w;
    }
    return nullptr;
}

// Input.

void TRModalDialog::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (!active)
        loseCapture();
    // Controls draw their focus mark only while the window is active.
    if (focusWidget_)
        focusWidget_->invalidate(false);
    // The window's own focus event names the window; the widget inside it follows.
    if (active && focusWidget_)
        notifyAccessEvent(TRAccessEvent::Focus, focusWidget_);
}

void TRModalDialog::keyDown(int key, bool shift, bool ctrl, bool alt) {
    TRWidget* focus = focusWidget_;
    if (focus) {
        Hold hold(focus);
        if (focus->dispatchKeyDown(key, shift, ctrl, alt))
            return;
    }
    dispatchKeyDown(key, shift, ctrl, alt);
}

void TRModalDialog::keyUp(unsigned char virtualKey, bool shift, bool ctrl, bool alt) {
    TRWidget* focus = focusWidget_;
    if (focus) {
        Hold hold(focus);
        if (focus->dispatchKeyUp(virtualKey, shift, ctrl, alt))
            return;
    }
    dispatchKeyUp(virtualKey, shift, ctrl, alt);
}

void TRModalDialog::charTyped(char ch, bool shift, bool ctrl, bool alt) {
    if (ch == kTab && !ctrl && !alt) {
        if (TRWidget* next = nextTabStop(!shift))
            setFocus(next);
        return;
    }
    TRWidget* focus = focusWidget_;
    if (focus) {
        Hold hold(focus);
        if (focus->dispatchChar(ch, shift, ctrl, alt))
            return;
    }
    dispatchChar(ch, shift, ctrl, alt);
}

// While a widget holds the capture it gets every mouse event of the window, after its
// own children under the pointer, wherever the pointer is.
void TRModalDialog::mouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    TRWidget* target = captureWidget_ ? captureWidget_ : this;
    Hold hold(target);
    target->dispatchMouseMove(x, y, left, right, shift, ctrl);
}

void TRModalDialog::mouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    TRWidget* target = captureWidget_ ? captureWidget_ : this;
    Hold hold(target);
    target->dispatchMouseDown(x, y, left, right, shift, ctrl);
}

void TRModalDialog::mouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    TRWidget* target = captureWidget_ ? captureWidget_ : this;
    Hold hold(target);
    target->dispatchMouseUp(x, y, left, right, shift, ctrl);
}

void TRModalDialog::doubleClick(int x, int y, bool left, bool right, bool shift, bool ctrl) {
    TRWidget* target = captureWidget_ ? captureWidget_ : this;
    Hold hold(target);
    target->dispatchDoubleClick(x, y, left, right, shift, ctrl);
}

// A notch moves a fader by one step and a selector by one choice, as a key would: the
// whole turn is never handed over as one jump, so every notch is one change reported.
void TRModalDialog::mouseWheel(int x, int y, int delta) {
    if ((delta < 0) != (wheelRemainder_ < 0))
        wheelRemainder_ = 0;
    wheelRemainder_ += delta;
    const int notches = wheelRemainder_ / WHEEL_DELTA;
    wheelRemainder_ -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    TRWidget* target = captureWidget_ ? captureWidget_ : this;
    Hold hold(target);
    if (target->dispatchMouseWheel(x, y, notches) || captureWidget_)
        return;
    if (TRWidget* focus = focusWidget_) {
        Hold holdFocus(focus);
        if (focus->isVisible() && focus->isEnabled())
            focus->onMouseWheel(x, y, notches, false);
    }
}

// Painting.

void TRModalDialog::onPaint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window_, &ps);
    if (dc) {
        TRPainter painter(palette(), dc, font_, dpi_, resources_);
        const TRRect area = unitsCovering(ps.rcPaint);
        if (ps.fErase)
            paintBackground(painter, area);
        paintTree(painter, area);
    }
    EndPaint(window_, &ps);
}

void TRModalDialog::onEraseBackground(HDC dc) {
    RECT update{};
    if (!dc || !GetUpdateRect(window_, &update, FALSE))
        return;
    TRPainter painter(palette(), dc, font_, dpi_, resources_);
    paintBackground(painter, unitsCovering(update));
}

// The layout stays in units: the window takes the size the system suggests and then fits
// its client area to the same units at the new DPI, and everything is drawn afresh.
void TRModalDialog::onDpiChanged(unsigned dpi, const RECT* suggested) {
    if (!window_ || dpi == 0)
        return;
    dpi_ = dpi;
    if (suggested)
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    onRectChanged();
    InvalidateRect(window_, nullptr, TRUE);
}

// The modal loop.

int TRModalDialog::runModal() {
    setCursorKind(1);
    result_ = 0;
    if (!window_)
        return 0;
    renumberTabOrder();
    if (TRWidget* first = firstTabStop())
        setFocus(first);
    if (ownerWindow_)
        EnableWindow(ownerWindow_, FALSE);
    ShowWindow(window_, SW_SHOW);
    endRequested_ = false;
    MSG msg;
    // endRequested is looked at only while the queue is empty, so what was queued before
    // endModal still gets dispatched. The thread sleeps in the system until a message
    // arrives, instead of looking at the queue every few milliseconds: an idle panel costs
    // no wake-ups, and input is seen at once. MWMO_INPUTAVAILABLE returns for input that
    // is already queued too, not only for new input.
    while (!endRequested_) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            waiting_ = true;
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            waiting_ = false;
            continue;
        }
        // A WM_QUIT taken here is dropped.
        do {
            if (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
    if (window_)
        ShowWindow(window_, SW_HIDE);
    if (ownerWindow_) {
        EnableWindow(ownerWindow_, TRUE);
        SetForegroundWindow(ownerWindow_);
    }
    return result_;
}

// The window procedure.

LRESULT CALLBACK TRModalDialog::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dialog = reinterpret_cast<TRModalDialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!dialog)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return dialog->handleMessage(message, wParam, lParam);
}

LRESULT TRModalDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window_;
    switch (message) {
    case WM_ACTIVATE:
        setActive(LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE);
        break;
    case WM_KILLFOCUS:
        loseCapture();
        return 0;
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED && fitOnRestore_)
            onRectChanged();
        break;
    case WM_CLOSE:
    case WM_QUIT:
        // Hidden by the loop's end, never destroyed here: the dialog can run again.
        endModal(-1);
        return 0;
    case WM_ERASEBKGND:
        // Reported as not erased, so the WM_PAINT that follows fills the background once
        // more under the widgets.
        onEraseBackground(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_SETCURSOR:
        // Over the caption and the borders as well as the client area.
        setCursorKind(cursorKind_);
        return TRUE;
    case WM_KEYDOWN: {
        const int key = keyCodeFor(wParam);
        if (key >= 0)
            keyDown(key, keyIsDown(VK_SHIFT), keyIsDown(VK_CONTROL), keyIsDown(VK_MENU));
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keyUp(LOBYTE(wParam), keyIsDown(VK_SHIFT), keyIsDown(VK_CONTROL), keyIsDown(VK_MENU));
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        charTyped(static_cast<char>(LOBYTE(wParam)), keyIsDown(VK_SHIFT), keyIsDown(VK_CONTROL),
                  keyIsDown(VK_MENU));
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // Unsigned halves: above or left of the window a captured drag reads near 65535
        // (in units: that far, scaled).
        const int x = toUnits(LOWORD(lParam));
        const int y = toUnits(HIWORD(lParam));
        const bool left = (wParam & MK_LBUTTON) != 0;
        const bool right = (wParam & MK_RBUTTON) != 0;
        const bool shift = (wParam & MK_SHIFT) != 0;
        const bool ctrl = (wParam & MK_CONTROL) != 0;
        if (message == WM_MOUSEMOVE)
            mouseMove(x, y, left, right, shift, ctrl);
        else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                 message == WM_MBUTTONDOWN)
            mouseDown(x, y, left, right, shift, ctrl);
        else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP)
            mouseUp(x, y, left, right, shift, ctrl);
        else
            doubleClick(x, y, left, right, shift, ctrl);
        break;
    }
    case WM_MOUSEWHEEL: {
        // The pointer comes in screen coordinates, as signed halves.
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(hwnd, &p);
        mouseWheel(toUnits(p.x), toUnits(p.y), GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    }
    case WM_DPICHANGED:
        onDpiChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    case kNotifyMessage:
        onPostedNotify(static_cast<int>(lParam));
        return 1;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        followContrast();
        break;
    case WM_GETOBJECT:
        // The object id travels as a 32-bit value, sign-extended or not depending on who
        // sends it.
        if (static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
            // Handing an object to another process marshals it, which needs the thread in
            // a COM apartment; incoming calls then arrive as messages of this loop.
            if (!comEntered_)
                comEntered_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
            return TRAccessible::serve(this, accessAnchor_, wParam);
        }
        break;
    case WM_NCDESTROY:
        // Destroyed from outside: the handle must not be used again.
        window_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
