// Window classes, creation and destruction with their messages, the data slots, the text.
#include "DesktopFixture.h"

namespace hosttest {
namespace {

using WindowTest = DesktopTest;

TEST_F(WindowTest, RegisteringAClassTwiceFailsWithAlreadyExists) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Twice";
    EXPECT_NE(RegisterClassA(&wc), 0);
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    // Class names do not care about case, and a null instance is the program's own module.
    wc.lpszClassName = "TWICE";
    wc.hInstance = nullptr;
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(WindowTest, ClassLifetime) {
    SetLastError(0);
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    HWND w = create();
    EXPECT_FALSE(UnregisterClassA("Recorder", GetModuleHandleA(nullptr)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassA("Recorder", GetModuleHandleA(nullptr)));
    EXPECT_FALSE(UnregisterClassA("Recorder", GetModuleHandleA(nullptr)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowTest, CreationMessagesArriveBeforeCreateWindowReturns) {
    HWND w = create();
    ASSERT_NE(w, nullptr);
    // An overlapped window hears its size only when first shown.
    static const Expected created[] = {
        {WM_GETMINMAXINFO}, {WM_NCCREATE}, {WM_NCCALCSIZE, wparam, FALSE}, {WM_CREATE}, {0}};
    EXPECT_SEQUENCE(log.of(w), created);
    log.clear();
    ShowWindow(w, SW_SHOW);
    std::vector<Logged> shown = log.of(w);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(shown.back().message, static_cast<UINT>(WM_MOVE));
}

TEST_F(WindowTest, PopupsAndChildrenHearTheirSizeAtCreation) {
    HWND popup = create(WS_POPUP, 10, 20, 30, 40);
    static const Expected popupSeq[] = {
        {WM_NCCREATE},
        {WM_NCCALCSIZE, wparam, FALSE},
        {WM_CREATE},
        {WM_SIZE, wparam | lparam, SIZE_RESTORED, MAKELPARAM(30, 40)},
        {WM_MOVE, lparam, 0, MAKELPARAM(10, 20)},
        {0}};
    EXPECT_SEQUENCE(log.of(popup), popupSeq);

    HWND parent = create(WS_POPUP, 0, 0, 200, 200);
    log.clear();
    HWND child = create(WS_CHILD, 5, 6, 50, 60, parent);
    static const Expected childSeq[] = {
        {WM_NCCREATE},
        {WM_NCCALCSIZE, wparam, FALSE},
        {WM_CREATE},
        {WM_SIZE, wparam | lparam, SIZE_RESTORED, MAKELPARAM(50, 60)},
        {WM_MOVE, lparam, 0, MAKELPARAM(5, 6)},
        {0}};
    EXPECT_SEQUENCE(log.of(child), childSeq);
    static const Expected parentSeq[] = {{WM_PARENTNOTIFY, wparam, MAKEWPARAM(WM_CREATE, 0)}, {0}};
    EXPECT_SEQUENCE(log.of(parent), parentSeq);
}

TEST_F(WindowTest, RefusedCreationReturnsNullAndCleansUp) {
    struct Case {
        UINT refused;
        LRESULT answer;
        Expected tail[3];
    } cases[] = {
        {WM_NCCREATE, FALSE, {{WM_NCDESTROY}, {0}}},
        {WM_CREATE, -1, {{WM_DESTROY}, {WM_NCDESTROY}, {0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(messageName(c.refused));
        MessageLog local;
        local.answer(c.refused, c.answer);
        EXPECT_EQ(create(), nullptr);
        EXPECT_EQ(host::liveWindowCount(), 0);
        std::vector<Logged> tail;
        bool seen = false;
        for (const Logged& m : local.entries()) {
            if (seen)
                tail.push_back(m);
            seen = seen || m.message == c.refused;
        }
        EXPECT_SEQUENCE(tail, c.tail);
    }
}

TEST_F(WindowTest, CreateStructCarriesTheArguments) {
    struct Seen {
        CREATESTRUCTA cs;
        std::string name;
    };
    static Seen seen;
    auto proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE) {
            seen.cs = *reinterpret_cast<CREATESTRUCTA*>(l);
            seen.name = seen.cs.lpszName;
        }
        return DefWindowProcA(h, m, w, l);
    };
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "CreateStruct";
    RegisterClassA(&wc);
    int param = 0;
    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, "CreateStruct", "title", WS_POPUP, 1, 2, 3, 4,
                             nullptr, nullptr, nullptr, &param);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(seen.cs.lpCreateParams, &param);
    EXPECT_EQ(seen.cs.x, 1);
    EXPECT_EQ(seen.cs.y, 2);
    EXPECT_EQ(seen.cs.cx, 3);
    EXPECT_EQ(seen.cs.cy, 4);
    EXPECT_EQ(static_cast<DWORD>(seen.cs.style), static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(seen.cs.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(seen.name, "title");
    EXPECT_EQ(host::windowTitle(w), "title");
}

TEST_F(WindowTest, OverlappedWindowsAlwaysHaveACaption) {
    struct Case {
        DWORD style, exStyle;
        DWORD wantedStyle, wantedExStyle;
    } cases[] = {
        {0, 0, WS_CAPTION | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE},
        {WS_OVERLAPPEDWINDOW, 0, WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE},
        {WS_POPUP, 0, WS_POPUP | WS_CLIPSIBLINGS, 0},
        {WS_POPUP | WS_CAPTION, 0, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE},
        {WS_POPUP, WS_EX_WINDOWEDGE, WS_POPUP | WS_CLIPSIBLINGS, 0},
    };
    for (const Case& c : cases) {
        HWND w = create(c.style, 0, 0, 200, 100, nullptr, c.exStyle);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE)), c.wantedStyle) << c.style;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(w, GWL_EXSTYLE)), c.wantedExStyle)
            << c.style;
    }
}

TEST_F(WindowTest, TinyOverlappedWindowsGrowToTheTrackingMinimum) {
    HWND overlapped = create(0, 0, 0, 0, 0);
    RECT r;
    GetWindowRect(overlapped, &r);
    EXPECT_EQ(r, rect(0, 0, GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)));
    HWND popup = create(WS_POPUP, 0, 0, 0, 0);
    GetWindowRect(popup, &r);
    EXPECT_EQ(r, rect(0, 0, 0, 0));
}

TEST_F(WindowTest, DestroyingAParentTellsItFirstAndForgetsItLast) {
    HWND parent = create(WS_POPUP, 0, 0, 100, 100);
    HWND child = create(WS_CHILD, 0, 0, 10, 10, parent);
    HWND owned = create(WS_POPUP, 0, 0, 10, 10, parent);
    log.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<Logged> order;
    for (const Logged& m : log.entries())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY)
            order.push_back(m);
    ASSERT_EQ(order.size(), 6u) << describe(order);
    // Owned windows go completely first; then the parent's WM_DESTROY, the child's, and the
    // WM_NCDESTROYs children first.
    EXPECT_EQ(order[0].hwnd, owned);
    EXPECT_EQ(order[1].hwnd, owned);
    EXPECT_EQ(order[2].hwnd, parent);
    EXPECT_EQ(order[2].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(order[3].hwnd, child);
    EXPECT_EQ(order[3].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(order[4].hwnd, child);
    EXPECT_EQ(order[4].message, static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(order[5].hwnd, parent);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_EQ(host::liveWindowCount(), 0);
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

LRESULT CALLBACK destroyTwiceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        DestroyWindow(hwnd); // a handler that destroys again must not destroy twice
    return recordingProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, DestroyingFromInsideWmDestroyIsHarmless) {
    HWND w = create();
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(destroyTwiceProc));
    log.clear();
    DestroyWindow(w);
    static const Expected seq[] = {{WM_DESTROY}, {WM_NCDESTROY}, {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
}

TEST_F(WindowTest, ThePointerSizedSlotsKeepWholePointers) {
    HWND w = create();
    int anchor = 0;
    LONG_PTR pointer = reinterpret_cast<LONG_PTR>(&anchor);
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, pointer), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), pointer);
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 0), pointer);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(recordingProc));
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_HINSTANCE),
              reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
    // The 32-bit calls cannot carry a pointer and refuse those slots.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(w, GWLP_USERDATA, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 0);
}

TEST_F(WindowTest, WindowExtraBytesAndBadIndexes) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = "Extra";
    RegisterClassA(&wc);
    HWND w =
        CreateWindowExA(0, "Extra", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(w, sizeof(LONG_PTR)), 0);
    SetWindowLongPtrA(w, sizeof(LONG_PTR), -5);
    EXPECT_EQ(GetWindowLongPtrA(w, sizeof(LONG_PTR)), -5);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(w, 2 * sizeof(LONG_PTR)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtrA(w, -100), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST_F(WindowTest, ChangingTheStyleIsAnnounced) {
    HWND w = create(WS_POPUP);
    log.clear();
    LONG_PTR old = SetWindowLongPtrA(w, GWL_STYLE, WS_POPUP | WS_BORDER);
    EXPECT_EQ(old, static_cast<LONG_PTR>(WS_POPUP | WS_CLIPSIBLINGS)); // not sign-extended
    static const Expected seq[] = {{WM_STYLECHANGING, wparam, static_cast<WPARAM>(GWL_STYLE)},
                                   {WM_STYLECHANGED, wparam, static_cast<WPARAM>(GWL_STYLE)},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    // A top-level window keeps clipping its siblings whatever style it is given.
    EXPECT_EQ(host::windowStyle(w), static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS));
}

TEST_F(WindowTest, TextGoesThroughTheWindowProcedure) {
    HWND w = create();
    log.clear();
    EXPECT_TRUE(SetWindowTextA(w, "Velmar"));
    static const Expected seq[] = {{WM_SETTEXT}, {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    char buf[16];
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "Velmar");
    EXPECT_EQ(GetWindowTextLengthA(w), 6);
    // A short buffer gets what fits, terminated.
    EXPECT_EQ(GetWindowTextA(w, buf, 4), 3);
    EXPECT_STREQ(buf, "Vel");
    SetWindowTextA(w, nullptr);
    EXPECT_EQ(GetWindowTextLengthA(w), 0);
}

TEST_F(WindowTest, FindWindowLooksAtTopLevelWindowsHiddenOnesToo) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "VelmarPanelWin";
    RegisterClassA(&wc);
    EXPECT_EQ(FindWindowA("VelmarPanelWin", nullptr), nullptr);
    HWND tray =
        CreateWindowExA(0, "VelmarPanelWin", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND named = create(0, 0, 0, 10, 10);
    SetWindowTextA(named, "Panel");
    HWND child = create(WS_CHILD, 0, 0, 1, 1, named);
    SetWindowTextA(child, "Child");
    EXPECT_EQ(FindWindowA("VelmarPanelWin", nullptr), tray);
    EXPECT_EQ(FindWindowA("velmarpanelwin", nullptr), tray);
    EXPECT_EQ(FindWindowA(nullptr, "Panel"), named);
    EXPECT_EQ(FindWindowA("Recorder", "Panel"), named);
    EXPECT_EQ(FindWindowA(nullptr, "Child"), nullptr);
    EXPECT_EQ(host::findWindow("VelmarPanelWin"), tray);
}

TEST_F(WindowTest, OwnerAndParentLinks) {
    HWND owner = create();
    HWND popup = create(WS_POPUP, 0, 0, 1, 1, owner);
    HWND child = create(WS_CHILD, 0, 0, 1, 1, owner);
    HWND grandchild = create(WS_CHILD, 0, 0, 1, 1, child);
    HWND ownedByChild = create(WS_POPUP, 0, 0, 1, 1, grandchild);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(child), owner);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), owner);
    EXPECT_TRUE(IsChild(owner, grandchild));
    EXPECT_FALSE(IsChild(owner, popup));
    // An owner is always a top-level window.
    EXPECT_EQ(GetWindow(ownedByChild, GW_OWNER), owner);
}

} // namespace
} // namespace hosttest
