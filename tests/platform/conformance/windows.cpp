// Window classes and windows: registration, the messages of creation and destruction, the
// styles Windows adds, the frame around the client area (classic theme metrics: a caption
// of 19 pixels, a fixed frame of 3, a sizing frame of 4, a border of 1), moving, changing
// the style, the user data slot, the title and finding a window by class.
#include "conformance.h"

using namespace conformance;

namespace {

const char kClass[] = "ConformanceWindows";

const WPARAM kStyleIndex = (WPARAM)(INT_PTR)GWL_STYLE;

struct RegistrationCase {
    const char* className;
    bool firstWithModule;
    bool secondWithModule;
};

// The program registers its dialog class with no instance on every dialog it creates.
const RegistrationCase registrationCases[] = {
    {"ConformanceTwiceModule", true, true},
    {"ConformanceTwiceNoInstance", false, false},
    {"ConformanceTwiceMixed", true, false},
};

void testClassRegistration() {
    for (const RegistrationCase& c : registrationCases) {
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = recordingWndProc;
        wc.lpszClassName = c.className;
        wc.hInstance = c.firstWithModule ? GetModuleHandleA(nullptr) : nullptr;
        ok(RegisterClassA(&wc) != 0, "%s: the first registration succeeds", c.className);

        wc.hInstance = c.secondWithModule ? GetModuleHandleA(nullptr) : nullptr;
        SetLastError(0);
        ATOM again = RegisterClassA(&wc);
        DWORD error = GetLastError();
        ok(again == 0, "%s: the second registration fails", c.className);
        ok(error == ERROR_CLASS_ALREADY_EXISTS, "%s: error %lu, expected %d", c.className,
           (unsigned long)error, ERROR_CLASS_ALREADY_EXISTS);

        HWND hwnd = CreateWindowExA(0, c.className, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                    nullptr, nullptr);
        ok(hwnd != nullptr, "%s: the class still creates windows", c.className);
        DestroyWindow(hwnd);
    }

    HWND none = CreateWindowExA(0, "ConformanceNoSuchClass", "", WS_POPUP, 0, 0, 50, 50, nullptr,
                                nullptr, nullptr, nullptr);
    ok(none == nullptr, "an unregistered class creates no window");
    recorder().forget();
}

// CreateWindowExA of an overlapped window: its WM_SIZE and WM_MOVE wait for the first show
const Message createOverlapped[] = {
    {WM_GETMINMAXINFO, sent},
    {WM_NCCREATE, sent},
    {WM_NCCALCSIZE, sent | wparam, FALSE},
    {WM_CREATE, sent},
    {0},
};

// CreateWindowExA of a popup at (40, 30), 200 x 120
const Message createPopup[] = {
    {WM_NCCREATE, sent},
    {WM_NCCALCSIZE, sent | wparam, FALSE},
    {WM_CREATE, sent},
    {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELONG(200, 120)},
    {WM_MOVE, sent | lparam, 0, MAKELONG(40, 30)},
    {0},
};

// DestroyWindow of a hidden window
const Message destroyHidden[] = {
    {WM_DESTROY, sent},
    {WM_NCDESTROY, sent},
    {0},
};

struct CreationCase {
    const char* name;
    DWORD style;
    const Message* expected;
};

const CreationCase creationCases[] = {
    {"an overlapped window", 0, createOverlapped},
    {"a popup window", WS_POPUP, createPopup},
};

void testCreateAndDestroy() {
    for (const CreationCase& c : creationCases) {
        HWND hwnd = createWindow(1, kClass, c.style, 40, 30, 200, 120);
        ok(hwnd != nullptr, "%s: created", c.name);
        ok_sequence(c.expected, c.name);
        ok(IsWindow(hwnd) && !IsWindowVisible(hwnd), "%s: a window, not visible", c.name);
        ok(DestroyWindow(hwnd), "%s: DestroyWindow succeeds", c.name);
        ok_sequence(destroyHidden, c.name);
        ok(!IsWindow(hwnd), "%s: no window after DestroyWindow", c.name);
        recorder().forget();
    }
}

struct StyleCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    DWORD actualStyle;
    DWORD actualExStyle;
    LONG clientWidth;
    LONG clientHeight;
};

// Every window here is 300 x 200. Every top-level window gets WS_CLIPSIBLINGS, popups too.
const StyleCase styleCases[] = {
    {"overlapped: caption and border are added", 0, 0, WS_CAPTION | WS_CLIPSIBLINGS,
     WS_EX_WINDOWEDGE, 294, 175},
    {"the dialog's own window", 0, WS_EX_NOPARENTNOTIFY, WS_CAPTION | WS_CLIPSIBLINGS,
     WS_EX_WINDOWEDGE | WS_EX_NOPARENTNOTIFY, 294, 175},
    {"overlapped with a sizing frame", WS_OVERLAPPEDWINDOW, 0,
     WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE, 292, 173},
    {"bare popup", WS_POPUP, 0, WS_POPUP | WS_CLIPSIBLINGS, 0, 300, 200},
    {"popup with a border", WS_POPUP | WS_BORDER, 0, WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, 0, 298,
     198},
    {"popup with a dialog frame", WS_POPUP | WS_DLGFRAME, 0,
     WS_POPUP | WS_DLGFRAME | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE, 294, 194},
    {"popup with the panel's caption", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE, 294,
     175},
};

void testStylesAndClientRectangles() {
    for (const StyleCase& c : styleCases) {
        HWND hwnd = createWindow(1, kClass, c.style, 10, 20, 300, 200, c.exStyle);
        DWORD style = (DWORD)GetWindowLongPtrA(hwnd, GWL_STYLE);
        DWORD exStyle = (DWORD)GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
        ok(style == c.actualStyle, "%s: style %#lx, expected %#lx", c.name, (unsigned long)style,
           (unsigned long)c.actualStyle);
        ok(exStyle == c.actualExStyle, "%s: extended style %#lx, expected %#lx", c.name,
           (unsigned long)exStyle, (unsigned long)c.actualExStyle);

        RECT window = {}, client = {};
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        ok(window.left == 10 && window.top == 20 && window.right == 310 && window.bottom == 220,
           "%s: window %ld,%ld,%ld,%ld", c.name, window.left, window.top, window.right,
           window.bottom);
        ok(client.left == 0 && client.top == 0 && client.right == c.clientWidth &&
               client.bottom == c.clientHeight,
           "%s: client %ldx%ld, expected %ldx%ld", c.name, client.right, client.bottom,
           c.clientWidth, c.clientHeight);
        DestroyWindow(hwnd);
        recorder().forget();
    }
}

struct MoveCase {
    const char* name;
    DWORD style;
    RECT to;
    LONG frameLeft; // client origin inside the window
    LONG frameTop;
    LONG clientWidth;
    LONG clientHeight;
};

const MoveCase moveCases[] = {
    {"overlapped", 0, {20, 30, 420, 330}, 3, 22, 394, 275},
    {"popup", WS_POPUP, {5, 6, 105, 56}, 0, 0, 100, 50},
    {"popup with a border", WS_POPUP | WS_BORDER, {50, 60, 250, 160}, 1, 1, 198, 98},
};

void testMoveWindow() {
    for (const MoveCase& c : moveCases) {
        HWND hwnd = createWindow(1, kClass, c.style, 0, 0, 300, 200);
        recorder().clear();
        LONG width = c.to.right - c.to.left, height = c.to.bottom - c.to.top;
        ok(MoveWindow(hwnd, c.to.left, c.to.top, width, height, TRUE), "%s: MoveWindow", c.name);

        // MoveWindow of a hidden window: the frame is recalculated, the client moved and sized
        const Message moveHidden[] = {
            {WM_WINDOWPOSCHANGING, sent},
            {WM_GETMINMAXINFO, sent | optional},
            {WM_NCCALCSIZE, sent | wparam, TRUE},
            {WM_WINDOWPOSCHANGED, sent},
            {WM_MOVE, sent | lparam, 0, MAKELONG(c.to.left + c.frameLeft, c.to.top + c.frameTop)},
            {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED,
             MAKELONG(c.clientWidth, c.clientHeight)},
            {0},
        };
        ok_sequence(moveHidden, c.name);

        RECT window = {}, client = {};
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        ok(window.left == c.to.left && window.top == c.to.top && window.right == c.to.right &&
               window.bottom == c.to.bottom,
           "%s: window %ld,%ld,%ld,%ld", c.name, window.left, window.top, window.right,
           window.bottom);
        ok(client.right == c.clientWidth && client.bottom == c.clientHeight, "%s: client %ldx%ld",
           c.name, client.right, client.bottom);

        POINT origin = {0, 0};
        ClientToScreen(hwnd, &origin);
        ok(origin.x == c.to.left + c.frameLeft && origin.y == c.to.top + c.frameTop,
           "%s: client origin on the screen %ld,%ld", c.name, origin.x, origin.y);
        POINT back = origin;
        ScreenToClient(hwnd, &back);
        ok(back.x == 0 && back.y == 0, "%s: ScreenToClient undoes it: %ld,%ld", c.name, back.x,
           back.y);
        DestroyWindow(hwnd);
        recorder().forget();
    }
}

struct StyleChangeCase {
    const char* name;
    DWORD from;
    DWORD to; // 0 here: the panel's change, (style & 0x3F35FFFF) | 0x00CA0000
    LONG clientWidth;
    LONG clientHeight;
    LONG newClientWidth;
    LONG newClientHeight;
};

const DWORD kPanelChange = 0xFFFFFFFF;

const StyleChangeCase styleChangeCases[] = {
    {"overlapped to popup", 0, WS_POPUP, 294, 175, 300, 200},
    {"the panel's change of an overlapped window", 0, kPanelChange, 294, 175, 294, 175},
    {"popup to the panel's caption", WS_POPUP, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
     300, 200, 294, 175},
    {"popup to a bordered popup", WS_POPUP, WS_POPUP | WS_BORDER, 300, 200, 298, 198},
};

// SetWindowLongPtrA (GWL_STYLE)
const Message setStyle[] = {
    {WM_STYLECHANGING, sent | wparam, kStyleIndex},
    {WM_STYLECHANGED, sent | wparam, kStyleIndex},
    {0},
};

// SetWindowPos (SWP_FRAMECHANGED) of a hidden window whose client area changes
const Message frameChangedResized[] = {
    {WM_WINDOWPOSCHANGING, sent},
    {WM_NCCALCSIZE, sent | wparam, TRUE},
    {WM_WINDOWPOSCHANGED, sent},
    {WM_MOVE, sent},
    {WM_SIZE, sent | wparam, SIZE_RESTORED},
    {0},
};

// SetWindowPos (SWP_FRAMECHANGED) of a hidden window whose client area stays
const Message frameChangedSame[] = {
    {WM_WINDOWPOSCHANGING, sent},
    {WM_NCCALCSIZE, sent | wparam, TRUE},
    {WM_WINDOWPOSCHANGED, sent},
    {0},
};

void testStyleChange() {
    for (const StyleChangeCase& c : styleChangeCases) {
        HWND hwnd = createWindow(1, kClass, c.from, 10, 20, 300, 200);
        recorder().clear();
        LONG_PTR before = GetWindowLongPtrA(hwnd, GWL_STYLE);
        LONG_PTR wanted = c.to == kPanelChange ? (before & 0x3F35FFFF) | 0x00CA0000 : c.to;
        LONG_PTR previous = SetWindowLongPtrA(hwnd, GWL_STYLE, wanted);
        ok(previous == before, "%s: SetWindowLongPtrA returns the old style %#llx", c.name,
           (unsigned long long)previous);
        // A top-level window keeps WS_CLIPSIBLINGS whatever style it is given.
        ok((DWORD)GetWindowLongPtrA(hwnd, GWL_STYLE) == ((DWORD)wanted | WS_CLIPSIBLINGS),
           "%s: style %#llx", c.name, (unsigned long long)GetWindowLongPtrA(hwnd, GWL_STYLE));
        ok_sequence(setStyle, c.name);

        RECT client = {};
        GetClientRect(hwnd, &client);
        ok(client.right == c.clientWidth && client.bottom == c.clientHeight,
           "%s: the frame waits for SWP_FRAMECHANGED: client %ldx%ld", c.name, client.right,
           client.bottom);

        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        bool resized = c.newClientWidth != c.clientWidth || c.newClientHeight != c.clientHeight;
        ok_sequence(resized ? frameChangedResized : frameChangedSame, c.name);
        GetClientRect(hwnd, &client);
        ok(client.right == c.newClientWidth && client.bottom == c.newClientHeight,
           "%s: client after SWP_FRAMECHANGED %ldx%ld, expected %ldx%ld", c.name, client.right,
           client.bottom, c.newClientWidth, c.newClientHeight);
        RECT window = {};
        GetWindowRect(hwnd, &window);
        ok(window.left == 10 && window.top == 20 && window.right == 310 && window.bottom == 220,
           "%s: the window rectangle stays: %ld,%ld,%ld,%ld", c.name, window.left, window.top,
           window.right, window.bottom);
        DestroyWindow(hwnd);
        recorder().forget();
    }
}

void testUserData() {
    HWND hwnd = createWindow(1, kClass, WS_POPUP, 0, 0, 50, 50);
    // A value that needs every bit of a pointer.
    LONG_PTR value = (LONG_PTR)(sizeof(LONG_PTR) > 4 ? (LONG_PTR)0x123456789ABCDEF0LL : 0x12345678);
    ok(GetWindowLongPtrA(hwnd, GWLP_USERDATA) == 0, "the user data starts at 0");
    ok(SetWindowLongPtrA(hwnd, GWLP_USERDATA, value) == 0, "the first set returns 0");
    ok(GetWindowLongPtrA(hwnd, GWLP_USERDATA) == value, "a pointer-sized value comes back whole");
    ok(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 7) == value, "a set returns the previous value");
    DestroyWindow(hwnd);
    recorder().forget();
}

struct TextCase {
    int bufferSize;
    int expectedLength;
    const char* expectedText;
};

const TextCase textCases[] = {
    {64, 12, "Velmar Panel"},
    {13, 12, "Velmar Panel"},
    {12, 11, "Velmar Pane"},
    {4, 3, "Vel"},
    {1, 0, ""},
};

// SetWindowTextA
const Message setText[] = {
    {WM_SETTEXT, sent},
    {0},
};

void testWindowText() {
    HWND hwnd = createWindow(1, kClass, WS_POPUP, 0, 0, 50, 50);
    recorder().clear();
    ok(SetWindowTextA(hwnd, "Velmar Panel"), "SetWindowTextA succeeds");
    ok_sequence(setText, "SetWindowTextA");
    for (const TextCase& c : textCases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        int length = GetWindowTextA(hwnd, buffer, c.bufferSize);
        ok(length == c.expectedLength && std::strcmp(buffer, c.expectedText) == 0,
           "GetWindowTextA into %d bytes: %d \"%.*s\"", c.bufferSize, length,
           length >= 0 ? length : 0, buffer);
    }
    DestroyWindow(hwnd);
    recorder().forget();
}

void testFindWindow() {
    const char findClass[] = "ConformanceFindMe";
    registerClass(findClass, DefWindowProcA);
    // Never shown, like the tray window the second copy of the program looks for.
    HWND hwnd = CreateWindowExA(0, findClass, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ok(FindWindowA(findClass, nullptr) == hwnd, "a hidden window is found by its class");
    ok(FindWindowA(findClass, "") == hwnd, "and by class and its empty title");
    ok(FindWindowA(findClass, "other") == nullptr, "not by another title");
    ok(FindWindowA("ConformanceNotThere", nullptr) == nullptr, "an unknown class finds nothing");
    DestroyWindow(hwnd);
    ok(FindWindowA(findClass, nullptr) == nullptr, "a destroyed window is not found");
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, recordingWndProc);
    testClassRegistration();
    testCreateAndDestroy();
    testStylesAndClientRectangles();
    testMoveWindow();
    testStyleChange();
    testUserData();
    testWindowText();
    testFindWindow();
    return finish("windows");
}
