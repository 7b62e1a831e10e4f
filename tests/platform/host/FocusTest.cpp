// Activation, focus, capture and the enabled state: which messages each change sends, in
// which order, and where the state ends up.
#include "DesktopFixture.h"

namespace hosttest {
namespace {

using FocusTest = DesktopTest;

// ShowWindow returns whether the window was visible before the call, so FALSE is the right answer
// for a first show. It is no sign of failure.
TEST_F(FocusTest, ShowingTheFirstWindowActivatesTheProgram) {
    HWND w = create();
    log.clear();
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    // The whole activation is nested inside the position change: it starts after
    // WM_WINDOWPOSCHANGING and is over before WM_WINDOWPOSCHANGED. Size and move come last. A row
    // with a wparam or lparam flag also gives the parameter value, a row without one gives only
    // the message, and the zero row ends the table.
    static const Expected seq[] = {{WM_SHOWWINDOW, wparam, TRUE},
                                   {WM_WINDOWPOSCHANGING},
                                   {WM_ACTIVATEAPP, wparam, TRUE},
                                   {WM_NCACTIVATE, wparam, TRUE},
                                   {WM_ACTIVATE, wparam | lparam, WA_ACTIVE, 0},
                                   {WM_SETFOCUS, wparam, 0},
                                   {WM_ERASEBKGND}, // at once, while the region is invalid
                                   {WM_WINDOWPOSCHANGED},
                                   {WM_SIZE, wparam, SIZE_RESTORED},
                                   {WM_MOVE},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetForegroundWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_TRUE(IsWindowVisible(w));
}

// The window created last takes the activation, so b is active and a is visible but inactive. That
// is the state in which a needless activation by SW_SHOW would show up.
TEST_F(FocusTest, ShowingAShownWindowChangesNothing) {
    HWND a = create(WS_VISIBLE);
    HWND b = create(WS_VISIBLE);
    // Drains what creating the two windows left in the queue, so that anything logged later comes
    // from the calls under test.
    pump();
    log.clear();
    EXPECT_TRUE(ShowWindow(a, SW_SHOW));
    EXPECT_TRUE(ShowWindow(a, SW_SHOWNA));
    // Looks at the entries of both windows. A message to b, such as a deactivation, would fail the
    // test just as one to a would.
    EXPECT_TRUE(log.entries().empty()) << describe(log.entries());
    EXPECT_EQ(GetActiveWindow(), b);
    // Restoring it does bring it forward.
    ShowWindow(a, SW_RESTORE);
    EXPECT_EQ(GetActiveWindow(), a);
}

// Hiding is not the mirror image of showing. Here the position change is complete before the
// deactivation starts, whereas showing activates in the middle of it.
TEST_F(FocusTest, HidingTheOnlyWindowDeactivatesTheProgram) {
    HWND w = create(WS_VISIBLE);
    log.clear();
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    // Zero as the other window in WM_ACTIVATE and as the new focus in WM_KILLFOCUS says that no
    // window of the program takes over. WM_ACTIVATEAPP follows because the program as a whole goes
    // inactive.
    static const Expected seq[] = {{WM_SHOWWINDOW, wparam, FALSE},
                                   {WM_WINDOWPOSCHANGING},
                                   {WM_WINDOWPOSCHANGED},
                                   {WM_NCACTIVATE, wparam, FALSE},
                                   {WM_ACTIVATE, wparam | lparam, WA_INACTIVE, 0},
                                   {WM_ACTIVATEAPP, wparam, FALSE},
                                   {WM_KILLFOCUS, wparam, 0},
                                   {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // The window is already hidden, so the second call reports that it was not visible before.
    EXPECT_FALSE(ShowWindow(w, SW_HIDE));
}

// With a second visible window around, the activation stays inside the program. The table for a
// therefore starts at WM_NCACTIVATE and has no WM_ACTIVATEAPP row.
TEST_F(FocusTest, HidingTheActiveWindowActivatesTheNextOne) {
    HWND a = create(WS_VISIBLE);
    HWND b = create(WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), b);
    log.clear();
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    // Both WM_ACTIVATE and WM_SETFOCUS name b as the window that lost its place, although b is
    // hidden by then.
    static const Expected toA[] = {{WM_NCACTIVATE, wparam, TRUE},
                                   {WM_ACTIVATE, wparam | lparam, WA_ACTIVE, (LPARAM)b},
                                   {WM_SETFOCUS, wparam, (WPARAM)b},
                                   {0}};
    EXPECT_SEQUENCE(log.of(a), toA);
}

TEST_F(FocusTest, SwitchingBetweenWindowsTellsTheOldOneFirst) {
    HWND a = create(WS_VISIBLE);
    HWND b = create(WS_VISIBLE);
    log.clear();
    EXPECT_TRUE(SetForegroundWindow(a));
    std::vector<Logged> all;
    // Reads the log of both windows in one list, because the point is how their messages
    // interleave. Filtering by window would lose that order.
    for (const Logged& m : log.entries())
        if (m.message == WM_ACTIVATE || m.message == WM_KILLFOCUS || m.message == WM_SETFOCUS)
            all.push_back(m);
    // Has to be an ASSERT: the lines below index four entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(all.size(), 4u) << describe(all);
    EXPECT_EQ(all[0].hwnd, b);
    EXPECT_EQ(all[0].message, static_cast<UINT>(WM_ACTIVATE));
    EXPECT_EQ(LOWORD(all[0].wParam), WA_INACTIVE);
    EXPECT_EQ(all[1].hwnd, a);
    EXPECT_EQ(LOWORD(all[1].wParam), WA_ACTIVE);
    // The focus moves only after both activation messages have gone out: b inactive, a active, b
    // loses the focus, a gains it. Each side is told who the other one is.
    EXPECT_EQ(all[2].hwnd, b);
    EXPECT_EQ(all[2].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(all[2].wParam, (WPARAM)a);
    EXPECT_EQ(all[3].hwnd, a);
    EXPECT_EQ(all[3].message, static_cast<UINT>(WM_SETFOCUS));
    // No WM_ACTIVATEAPP: the program stayed in the foreground.
    for (const Logged& m : log.entries())
        EXPECT_NE(m.message, static_cast<UINT>(WM_ACTIVATEAPP));
}

// The default handling of WM_ACTIVATE is what sets the focus. A window that answers the message
// itself becomes active but never asks for the focus, so the two states can differ.
TEST_F(FocusTest, AWindowThatIgnoresActivationGetsNoFocus) {
    HWND w = create();
    log.answer(WM_ACTIVATE, 0); // handled without DefWindowProcA
    ShowWindow(w, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), nullptr);
}

// SW_SHOWNA makes b visible and leaves the activation with a, unlike SW_SHOW, which would hand it
// to b.
TEST_F(FocusTest, ShowWithoutActivation) {
    HWND a = create(WS_VISIBLE);
    HWND b = create();
    ShowWindow(b, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(b));
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(FocusTest, TheUserTurningToAnotherProgram) {
    HWND w = create(WS_VISIBLE);
    // The capture is taken only so that the deactivation has one to drop; without it the
    // WM_CAPTURECHANGED row below would not appear.
    SetCapture(w);
    log.clear();
    host::deactivate();
    // Deactivation goes from the window to the program, then to the focus, and gives up the
    // capture last. The zero lParam of WM_CAPTURECHANGED means that no other window took it.
    static const Expected seq[] = {
        {WM_NCACTIVATE, wparam, FALSE},    {WM_ACTIVATE, wparam, WA_INACTIVE},
        {WM_ACTIVATEAPP, wparam, FALSE},   {WM_KILLFOCUS},
        {WM_CAPTURECHANGED, lparam, 0, 0}, {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    log.clear();
    host::activate(w);
    // On the way back the program is told first and the window second, the reverse of the order on
    // leaving.
    static const Expected back[] = {{WM_ACTIVATEAPP, wparam, TRUE},
                                    {WM_NCACTIVATE, wparam, TRUE},
                                    {WM_ACTIVATE, wparam, WA_ACTIVE},
                                    {WM_SETFOCUS},
                                    {0}};
    EXPECT_SEQUENCE(log.of(w), back);
}

TEST_F(FocusTest, FocusOnAChildActivatesItsTopLevelWindow) {
    HWND parent = create();
    HWND child = create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
    // Shows the parent without activating it, so that the SetFocus below is what has to bring the
    // activation about.
    ShowWindow(parent, SW_SHOWNA);
    ASSERT_EQ(GetActiveWindow(), nullptr);
    log.clear();
    // The result is the focus window from before the call, which was none. That the parent holds
    // the focus for a moment during the call does not change it.
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(GetFocus(), child);
    // The parent took the focus from its activation first and handed it on.
    static const Expected childSeq[] = {{WM_SETFOCUS, wparam, (WPARAM)parent}, {0}};
    EXPECT_SEQUENCE(log.of(child), childSeq);
    EXPECT_EQ(SetFocus(child), child); // already there: nothing happens
}

TEST_F(FocusTest, DisabledOrMinimizedWindowsRefuseTheFocus) {
    HWND w = create(WS_VISIBLE | WS_DISABLED);
    EXPECT_EQ(SetFocus(w), nullptr);
    // A null result from SetFocus can also mean that no window had the focus before, so the
    // refusal is checked through GetFocus as well.
    EXPECT_NE(GetFocus(), w);
    HWND m = create(WS_VISIBLE);
    // Minimizes without passing the activation on, so the refusal that follows is about the
    // minimized state alone.
    ShowWindow(m, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(SetFocus(m), nullptr);
}

TEST_F(FocusTest, DisablingTheFocusWindow) {
    HWND w = create(WS_VISIBLE);
    ASSERT_EQ(GetFocus(), w);
    log.clear();
    // EnableWindow reports whether the window was disabled before the call, not whether the call
    // worked. This is why the first call gives FALSE and both later ones give TRUE.
    EXPECT_FALSE(EnableWindow(w, FALSE)); // it was enabled
    // The window gives up its modes and the focus before it hears that it is disabled. A handler
    // of WM_ENABLE can therefore rely on the focus being gone.
    static const Expected seq[] = {
        {WM_CANCELMODE}, {WM_KILLFOCUS}, {WM_ENABLE, wparam, FALSE}, {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(w));
    log.clear();
    EXPECT_TRUE(EnableWindow(w, FALSE)); // already disabled: nothing is sent
    EXPECT_TRUE(log.of(w).empty());
    EXPECT_TRUE(EnableWindow(w, TRUE));
    // One row only: enabling the window again does not return the focus it lost.
    static const Expected enabled[] = {{WM_ENABLE, wparam, TRUE}, {0}};
    EXPECT_SEQUENCE(log.of(w), enabled);
}

// Only the window that holds the focus itself loses it on being disabled. The check does not reach
// down to children, so the child keeps the keyboard under a disabled parent.
TEST_F(FocusTest, DisablingAParentLeavesTheFocusInItsChild) {
    HWND parent = create(WS_VISIBLE);
    HWND child = create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
    SetFocus(child);
    log.clear();
    EnableWindow(parent, FALSE);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_TRUE(log.of(child).empty());
}

// Disabling sends WM_CANCELMODE, and the default handling of that message releases the capture.
TEST_F(FocusTest, DisablingTheCaptureHolderCancelsTheCapture) {
    HWND w = create(WS_VISIBLE);
    SetCapture(w);
    EnableWindow(w, FALSE);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FocusTest, CaptureChangesAreAnnouncedToTheLoser) {
    HWND a = create(WS_VISIBLE);
    HWND b = create(WS_VISIBLE);
    log.clear();
    // SetCapture returns the previous holder. With none before, there is no loser and so no
    // message.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_TRUE(log.of(a).empty());
    EXPECT_EQ(SetCapture(b), a);
    // The lParam names the new holder, so the loser can tell a handover to b from a plain release,
    // where it is zero.
    static const Expected lostToB[] = {{WM_CAPTURECHANGED, lparam, 0, (LPARAM)b}, {0}};
    EXPECT_SEQUENCE(log.of(a), lostToB);
    EXPECT_EQ(GetCapture(), b);
    // Taking it again is announced too, to the holder itself.
    log.clear();
    EXPECT_EQ(SetCapture(b), b);
    static const Expected again[] = {{WM_CAPTURECHANGED, lparam, 0, (LPARAM)b}, {0}};
    EXPECT_SEQUENCE(log.of(b), again);
    log.clear();
    EXPECT_TRUE(ReleaseCapture());
    static const Expected released[] = {{WM_CAPTURECHANGED, lparam, 0, 0}, {0}};
    EXPECT_SEQUENCE(log.of(b), released);
    EXPECT_EQ(GetCapture(), nullptr);
    log.clear();
    ReleaseCapture(); // nobody holds it: nobody hears
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FocusTest, DestroyingTheCaptureHolderReleasesItFirst) {
    HWND w = create(WS_VISIBLE);
    SetCapture(w);
    log.clear();
    DestroyWindow(w);
    std::vector<UINT> order;
    // The log is still searched by the handle after the window is gone; the handle serves only as
    // a key here.
    for (const Logged& m : log.of(w))
        if (m.message == WM_CAPTURECHANGED || m.message == WM_DESTROY)
            order.push_back(m.message);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], static_cast<UINT>(WM_CAPTURECHANGED));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FocusTest, MinimizeActivatesTheNextWindowAndRestoreComesBack) {
    HWND a = create(WS_VISIBLE);
    HWND b = create(WS_VISIBLE, 100, 100, 300, 200);
    ShowWindow(b, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(b));
    EXPECT_EQ(GetActiveWindow(), a);
    // A minimized window has an empty client area, and its window rectangle is parked far off the
    // screen at -32000.
    EXPECT_EQ(host::clientRect(b), rect(0, 0, 0, 0));
    RECT minimized;
    GetWindowRect(b, &minimized);
    EXPECT_EQ(minimized.left, -32000);
    log.clear();
    ShowWindow(b, SW_RESTORE);
    EXPECT_FALSE(IsIconic(b));
    EXPECT_EQ(GetActiveWindow(), b);
    // Restoring brings back the rectangle from before the minimize: left 100 plus width 300 gives
    // 400, top 100 plus height 200 gives 300.
    EXPECT_EQ(host::windowRect(b), rect(100, 100, 400, 300));
    bool sizedBack = false;
    for (const Logged& m : log.of(b))
        sizedBack = sizedBack || (m.message == WM_SIZE && m.wParam == SIZE_RESTORED);
    EXPECT_TRUE(sizedBack);
}

// SetWindowPos activates a top-level window unless told not to, shown or not; an
// overlapped window still hears its first WM_SIZE and WM_MOVE when it is first shown.
TEST_F(FocusTest, SetWindowPosActivatesHiddenWindowsToo) {
    HWND w = create(0, 0, 0, 1, 1);
    log.clear();
    // SWP_NOZORDER holds back only the stacking order. The move, the resize and the activation all
    // take place, though the window is hidden.
    SetWindowPos(w, nullptr, 91, 60, 424, 312, SWP_NOZORDER);
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_FALSE(IsWindowVisible(w));
    static const Expected moved[] = {{WM_WINDOWPOSCHANGING},
                                     {WM_GETMINMAXINFO},
                                     {WM_NCCALCSIZE, wparam, TRUE},
                                     {WM_ACTIVATEAPP, wparam, TRUE},
                                     {WM_NCACTIVATE, wparam, TRUE},
                                     {WM_ACTIVATE, wparam, WA_ACTIVE},
                                     {WM_SETFOCUS},
                                     {WM_WINDOWPOSCHANGED},
                                     {WM_MOVE},
                                     {WM_SIZE},
                                     {0}};
    EXPECT_SEQUENCE(log.of(w), moved);
    log.clear();
    ShowWindow(w, SW_SHOW);
    // The activation rows are missing because the window is already active. WM_SIZE and WM_MOVE
    // come although the rectangle did not change, and in the opposite order to the table above.
    static const Expected shown[] = {{WM_SHOWWINDOW, wparam, TRUE},
                                     {WM_WINDOWPOSCHANGING},
                                     {WM_ERASEBKGND},
                                     {WM_WINDOWPOSCHANGED},
                                     {WM_SIZE},
                                     {WM_MOVE},
                                     {0}};
    EXPECT_SEQUENCE(log.of(w), shown);
    HWND other = create(0, 0, 0, 1, 1);
    SetWindowPos(other, nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST_F(FocusTest, DestroyingTheActiveOwnerMovesTheActivationBetweenOwnedAndItself) {
    HWND other = create(WS_VISIBLE);
    HWND owner = create(WS_VISIBLE);
    HWND owned = create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owner);
    // Creating the visible popup made it the active window. This moves the activation back to the
    // owner, so that destroying the owner has to find a successor.
    SetActiveWindow(owner);
    log.clear();
    DestroyWindow(owner);
    std::vector<std::pair<HWND, UINT>> order;
    // Leaves out the WA_INACTIVE messages, so the list holds only destructions and windows that
    // gain the activation.
    for (const Logged& m : log.entries())
        if (m.message == WM_DESTROY ||
            (m.message == WM_ACTIVATE && LOWORD(m.wParam) != WA_INACTIVE))
            order.emplace_back(m.hwnd, m.message);
    // The owned popup is destroyed first, then the activation moves, then the owner goes. Since
    // the popup is gone by that point, it cannot be picked as the successor.
    std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY}, {other, WM_ACTIVATE}, {owner, WM_DESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetFocus(), other);
}

TEST_F(FocusTest, MinimizingGivesUpTheFocusFirst) {
    HWND w = create(WS_VISIBLE | WS_MINIMIZEBOX);
    log.clear();
    ShowWindow(w, SW_MINIMIZE);
    std::vector<Logged> seen = log.of(w);
    ASSERT_FALSE(seen.empty());
    // The focus is gone before the first size or position message, so a handler of those messages
    // no longer sees this window as the focus.
    EXPECT_EQ(seen.front().message, static_cast<UINT>(WM_KILLFOCUS));
    bool sizedDown = false;
    // SIZE_MINIMIZED comes with a zero lParam, a client area of 0 by 0. Code that divides by the
    // client size must expect this.
    for (const Logged& m : seen)
        sizedDown =
            sizedDown || (m.message == WM_SIZE && m.wParam == SIZE_MINIMIZED && m.lParam == 0);
    EXPECT_TRUE(sizedDown);
}

TEST_F(FocusTest, AMinimizedWindowCanRefuseToOpen) {
    HWND w = create(WS_VISIBLE);
    ShowWindow(w, SW_MINIMIZE);
    // A minimized window is asked before it opens, and FALSE keeps it an icon. The same restore
    // call succeeds once the answer is TRUE.
    log.answer(WM_QUERYOPEN, FALSE);
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsIconic(w));
    log.answer(WM_QUERYOPEN, TRUE);
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
}

TEST_F(FocusTest, HiddenWindowsCanBeBroughtToTheForeground) {
    // The tray window is never shown, yet it takes the foreground before its menu opens.
    HWND panel = create(WS_VISIBLE);
    HWND tray = create();
    // Foreground and focus do not depend on visibility: the hidden window takes both, and the
    // visible panel stops being active.
    EXPECT_TRUE(SetForegroundWindow(tray));
    EXPECT_EQ(GetForegroundWindow(), tray);
    EXPECT_EQ(GetFocus(), tray);
    EXPECT_NE(GetActiveWindow(), panel);
}

} // namespace
} // namespace hosttest
