// The dialog's window on the simulated desktop: creation and fitting, the modal loop and
// what ends it, the owner, painting and erasing, cursors, and what a thousand paint
// cycles leave behind.
#include "DialogFixture.h"

#include "gui/TRPainter.h"

namespace {

using guitest::Call;
using guitest::DialogTest;
using guitest::kGrey;
using guitest::RecordingWidget;

using DialogWindow = DialogTest;

// Compares whole pixels and stops at the first that differs, so one stray pixel fails a background
// check.
bool allPixels(const host::Picture& p, uint32_t colour) {
    for (uint32_t px : p.pixels)
        if (px != colour)
            return false;
    // The loop finds nothing to object to in an empty picture. Without this test, a capture that
    // returned no pixels would pass as a grey window.
    return !p.empty();
}

TEST_F(DialogWindow, AnEmptyDialogOpensGreyTakesTheFocusAndClosesWithMinusOne) {
    makeDialog();
    HWND w = hwnd();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(host::isVisible(w)) << "created hidden";
    EXPECT_EQ(host::windowClass(w), "TRModalDialog");
    // The steps run in order inside the modal loop, and what one step posts or invalidates has
    // been handled by the time the next one runs. The value returned is the one the loop ended
    // with.
    const int result = run({
        [&] {
            EXPECT_TRUE(host::isVisible(w));
            EXPECT_EQ(host::activeWindow(), w);
            EXPECT_EQ(host::focusWindow(), w);
            EXPECT_TRUE(dialog->isActive());
            const RECT client = host::clientRect(w);
            // makeDialog() was given no rectangle, so 424 by 280 is its default size. A client
            // rectangle starts at 0,0, which makes right and bottom the width and height.
            EXPECT_EQ(client.right, 424);
            EXPECT_EQ(client.bottom, 280);
            EXPECT_TRUE(allPixels(host::clientPicture(w), kGrey));
            expectGolden("empty-dialog");
        },
        // Style 0 gives the window a caption but no system menu, so the close command
        // comes from the system rather than from a close button.
        [&] { PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); },
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(IsWindow(w)) << "closing hides the window, it does not destroy it";
    EXPECT_FALSE(host::isVisible(w));
}

TEST_F(DialogWindow, AltF4ClosesAndTheDialogCanRunAgain) {
    makeDialog();
    EXPECT_EQ(run({[] { host::pressKey(VK_F4, {VK_MENU}); }}), -1);
    // The second run reuses the same dialog and window. What ended the first run must be cleared
    // and the hidden window shown again, or the first step here would not find it visible.
    EXPECT_EQ(run({[&] { EXPECT_TRUE(host::isVisible(hwnd())); },
                   [] { host::pressKey(VK_F4, {VK_MENU}); }}),
              -1);
}

// The style the application gives the panel's window: a caption with a system menu.
TEST_F(DialogWindow, TheCloseButtonEndsTheLoopWithMinusOne) {
    makeDialog();
    const LONG style = GetWindowLongA(hwnd(), GWL_STYLE);
    // The mask clears WS_POPUP, WS_CHILD and the bits of 0x00CA0000. The OR then sets those last
    // ones again: WS_CAPTION (0x00C00000), WS_SYSMENU (0x00080000) and WS_MINIMIZEBOX
    // (0x00020000). The other style bits stay as the dialog made them.
    SetWindowLongA(hwnd(), GWL_STYLE, (style & 0x3F35FFFF) | 0x00CA0000);
    // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it work
    // the frame out again. The zeros for place and size are ignored because of SWP_NOMOVE and
    // SWP_NOSIZE.
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(run({[&] { EXPECT_TRUE(host::clickCloseButton(hwnd())); }}), -1);
    EXPECT_TRUE(IsWindow(hwnd()));
}

TEST_F(DialogWindow, WithoutAResourceStoreThereIsNoWindowAndRunModalReturnsAtOnce) {
    // The dialog is built directly here because the second argument, the store, has to be null.
    dialog = std::make_unique<guitest::RecordingDialog>(log, nullptr, TRRect(0, 0, 50, 50));
    EXPECT_EQ(dialog->getWindow(), nullptr);
    EXPECT_EQ(host::liveWindowCount(), 0);
    // A loop with no window to close would wait forever. The hook turns that hang into a failure
    // as soon as the loop goes idle.
    host::setIdleHook([] { ADD_FAILURE() << "runModal waited"; });
    dialog->setCursorKind(4);
    EXPECT_EQ(dialog->runModal(), 0);
    // The kind 4 asked for before the run does not show afterwards; the dialog reports 1, the
    // arrow in kCursors.
    EXPECT_EQ(dialog->getCursorKind(), 1);
    // Without a window, nothing that needs one does anything.
    auto* w = new RecordingWidget(log, "w", TRRect(0, 0, 5, 5));
    dialog->addChild(w);
    w->invalidate(true);
    EXPECT_FALSE(w->postNotify(1));
    EXPECT_EQ(w->getResources(), nullptr);
    dialog->restore();
    dialog->setText("x");
    // The text is kept in the dialog itself, so it can be read back although there is no caption
    // to show it.
    EXPECT_STREQ(dialog->getText(), "x");
}

TEST_F(DialogWindow, TheClientAreaGetsTheAskedSizeAndTheWindowTheAskedPlace) {
    // The rectangle mixes two measures: x and y place the outer frame on the screen, while width
    // and height are those of the client area. For (250, 40, 640, 97) the frame starts at 250,40,
    // the client area is 640 by 97 and getRect() gives (0, 0, 640, 97).
    for (const TRRect& asked :
         {TRRect(100, 100, 424, 280), TRRect(250, 40, 640, 97), TRRect(10, 20, 300, 300)}) {
        SCOPED_TRACE(testing::Message() << asked.width << "x" << asked.height);
        makeDialog(asked);
        const RECT client = host::clientRect(hwnd());
        EXPECT_EQ(client.right - client.left, asked.width);
        EXPECT_EQ(client.bottom - client.top, asked.height);
        const RECT frame = host::windowRect(hwnd());
        EXPECT_EQ(frame.left, asked.x);
        EXPECT_EQ(frame.top, asked.y);
        EXPECT_EQ(dialog->getRect(), TRRect(0, 0, asked.width, asked.height));
        // Destroys this round's dialog before the next one is built, so that two windows never
        // exist side by side.
        dialog.reset();
    }
}

// Windows keeps a captioned window at its minimum tracking size; the rectangle then tells
// the client size the window really has.
TEST_F(DialogWindow, ATooSmallDialogKeepsTheClientSizeItReallyGot) {
    makeDialog(TRRect(100, 100, 1, 1));
    const RECT client = host::clientRect(hwnd());
    // The minimum depends on the system's metrics, so the test asks just for more than the 1 pixel
    // requested and takes the real size from the window.
    EXPECT_GT(client.right, 1);
    EXPECT_EQ(dialog->getRect(), TRRect(0, 0, client.right, client.bottom));
}

TEST_F(DialogWindow, SetRectAsksForANewClientSize) {
    makeDialog();
    const RECT before = host::windowRect(hwnd());
    // 77,88 differs from the window's place on purpose: setRect() takes the size from its argument
    // but neither moves the window nor keeps the origin, which reads back as 0,0.
    dialog->setRect(TRRect(77, 88, 300, 150));
    const RECT client = host::clientRect(hwnd());
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 150);
    EXPECT_EQ(dialog->getRect(), TRRect(0, 0, 300, 150));
    const RECT after = host::windowRect(hwnd());
    EXPECT_EQ(after.left, before.left) << "the top-left corner stays";
    EXPECT_EQ(after.top, before.top);
}

// A minimized window has no client area to measure: the size asked for while minimized
// (a panel rebuilt for a card that came or went) is the one the restored window gets.
TEST_F(DialogWindow, SetRectWhileMinimizedTakesEffectOnRestore) {
    // One size is lower than the default 424 by 280 and the other larger both ways, so the
    // restored window has to shrink in one round and grow in the other.
    for (const TRRect& asked : {TRRect(0, 0, 424, 80), TRRect(0, 0, 500, 312)}) {
        SCOPED_TRACE(testing::Message() << asked.width << "x" << asked.height);
        makeDialog();
        // Measured before minimizing, because the rectangle of a minimized window is not its
        // normal place on the desktop.
        const RECT before = host::windowRect(hwnd());
        ShowWindow(hwnd(), SW_MINIMIZE);
        ASSERT_TRUE(host::isMinimized(hwnd()));
        dialog->setRect(asked);
        EXPECT_EQ(dialog->getRect(), asked) << "the asked size stands while minimized";
        ShowWindow(hwnd(), SW_RESTORE);
        const RECT client = host::clientRect(hwnd());
        EXPECT_EQ(client.right, asked.width);
        EXPECT_EQ(client.bottom, asked.height);
        // Restoring makes the client area measurable again. The rectangle must still be the asked
        // one, not the size the window had before it was minimized.
        EXPECT_EQ(dialog->getRect(), asked);
        const RECT after = host::windowRect(hwnd());
        EXPECT_EQ(after.left, before.left) << "the top-left corner stays";
        EXPECT_EQ(after.top, before.top);
        dialog.reset();
    }
}

TEST_F(DialogWindow, TheTitleComesFromTheStoreAndFollowsSetText) {
    TRStringResource* title = store.addString("IDS_PANEL_TITLE");
    title->setText("Velmar Control Panel");
    makeDialog(TRRect(100, 100, 200, 100), nullptr, static_cast<int>(title->id()));
    EXPECT_EQ(host::windowTitle(hwnd()), "Velmar Control Panel");
    // The id drops to 0 once its string has been fetched. From then on the dialog holds a plain
    // text, which setText() replaces together with the caption.
    EXPECT_EQ(dialog->getTextId(), 0);
    dialog->setText("Velmar [not connected]");
    EXPECT_EQ(host::windowTitle(hwnd()), "Velmar [not connected]");
}

TEST_F(DialogWindow, WidgetTextsAreLookedUpOnceTheyHangInTheDialog) {
    TRStringResource* mute = store.addString("IDS_MUTE");
    mute->setText("Mute");
    makeDialog();
    // The widget has just the id at this point. The store is reached through the dialog, so the
    // lookup has to wait for addChild().
    auto* w = new RecordingWidget(log, "w", TRRect(0, 0, 5, 5), static_cast<int>(mute->id()));
    EXPECT_STREQ(w->getText(), "") << "not in a dialog yet";
    dialog->addChild(w);
    EXPECT_STREQ(w->getText(), "Mute");
    // An id of 0 means there is nothing left to look up, which is why the later change in the
    // store does not reach the widget.
    EXPECT_EQ(w->getTextId(), 0);
    mute->setText("changed later");
    EXPECT_STREQ(w->getText(), "Mute") << "looked up once";
    // A new id replaces the text already found: "Mute" must not linger when the lookup of 9999
    // fails.
    w->setTextId(9999);
    EXPECT_STREQ(w->getText(), "") << "an id without a string reads as the empty text";
}

// A bare visible top-level window that serves as owner, as foreground window or as a rival in the
// window order. It handles no message itself and leaves them all to DefWindowProcA.
class PlainWindow {
public:
    PlainWindow() {
        WNDCLASSA c{};
        c.lpfnWndProc = DefWindowProcA;
        c.lpszClassName = "PlainOwner";
        // The result is not looked at, since CreateWindowExA needs no more than a class of this
        // name to exist, whichever PlainWindow registered it.
        RegisterClassA(&c);
        hwnd = CreateWindowExA(0, "PlainOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
    }
    // A local PlainWindow goes at the end of the test body, before the fixture's dialog. Windows
    // destroys owned windows along with their owner, so the dialog's window can be gone before the
    // dialog object is.
    ~PlainWindow() { DestroyWindow(hwnd); }
    HWND hwnd = nullptr;
};

TEST_F(DialogWindow, TheOwnerIsDisabledWhileTheDialogRuns) {
    PlainWindow owner;
    // Lets the messages from the owner's creation and activation run out, so that they do not mix
    // with those of the dialog.
    host::pumpMessages();
    makeDialog(TRRect(100, 100, 200, 100), nullptr, 0, owner.hwnd);
    EXPECT_EQ(dialog->getOwnerWindow(), owner.hwnd);
    EXPECT_EQ(host::windowOwner(hwnd()), owner.hwnd);
    run({[&] { EXPECT_FALSE(host::isEnabled(owner.hwnd)); }, [&] { dialog->endModal(3); }});
    EXPECT_TRUE(host::isEnabled(owner.hwnd));
    // A disabled window cannot take the activation on Windows. The owner therefore has to be
    // enabled before the dialog hides, or the foreground could pass to some other window.
    EXPECT_EQ(host::foregroundWindow(), owner.hwnd);
    EXPECT_FALSE(host::isVisible(hwnd()));
}

TEST_F(DialogWindow, AnOwnerThatIsNoWindowBecomesTheForegroundWindow) {
    PlainWindow foreground;
    host::pumpMessages();
    ASSERT_EQ(host::foregroundWindow(), foreground.hwnd);
    // A null owner means whichever window is in the foreground when the dialog is built. To have
    // no owner at all, the caller must pass kNoOwner, as the second dialog does.
    makeDialog(TRRect(100, 100, 200, 100), nullptr, 0, nullptr);
    EXPECT_EQ(dialog->getOwnerWindow(), foreground.hwnd);
    dialog.reset();
    makeDialog(TRRect(100, 100, 200, 100), nullptr, 0, TRModalDialog::kNoOwner);
    EXPECT_EQ(dialog->getOwnerWindow(), nullptr);
}

TEST_F(DialogWindow, EndModalTakesEffectAfterTheQueuedMessages) {
    makeDialog();
    RecordingWidget* a = add(dialog.get(), "A", TRRect(10, 10, 20, 20));
    add(dialog.get(), "B", TRRect(50, 10, 20, 20));
    // Calls endModal() from inside the handling of the first click, while the rest of that click,
    // the whole second click and the notification are still queued.
    a->reaction = [&](RecordingWidget&, const std::string& what) {
        if (what == "mouseDown")
            dialog->endModal(5);
    };
    const int result = run({[&] {
        // Drops what opening the dialog recorded, so that the log starts with the input below.
        log.clear();
        // Widget A spans 10 to 30 both ways and B spans 50 to 70 across, so 15,15 hits A and 55,15
        // hits B. The widgets log these same client coordinates, not offsets from their own
        // corners.
        clickAt(15, 15);
        clickAt(55, 15);
        PostMessageA(hwnd(), TRModalDialog::kNotifyMessage, 0, 77);
    }});
    EXPECT_EQ(result, 5);
    // Posted messages come before input, as on Windows; all of it comes before the end.
    const std::vector<Call> expected = {
        {"dialog", "postedNotify", 77}, {"A", "mouseDown", 15, 15}, {"A", "mouseUp", 15, 15},
        {"B", "mouseDown", 55, 15},     {"B", "mouseUp", 55, 15},
    };
    std::vector<Call> inputs;
    // Paints and mouse moves may fall between the clicks and say nothing about when the loop ends,
    // so they are left out before comparing.
    for (const Call& c : log.calls)
        if (c.what != "paint" && c.what != "mouseMove")
            inputs.push_back(c);
    log.calls = inputs;
    EXPECT_CALLS(log, expected);
}

TEST_F(DialogWindow, AQuitPostedWhileTheDialogRunsIsSwallowed) {
    makeDialog();
    const int result = run({
        [] { PostQuitMessage(0); },
        [] { EXPECT_FALSE(host::quitPending()) << "taken by the modal loop"; },
        [&] { dialog->endModal(7); },
    });
    // Getting 7 shows that the loop outlived the quit: had the quit ended it, the last step would
    // not have set the result.
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(host::quitPending());
}

TEST_F(DialogWindow, AQuitSentToTheWindowEndsTheLoop) {
    makeDialog();
    // SendMessageA calls the window procedure directly, past the queue from which the loop
    // swallows a posted quit. Here the message counts as closing and gives -1.
    EXPECT_EQ(run({[&] { SendMessageA(hwnd(), WM_QUIT, 0, 0); }}), -1);
}

TEST_F(DialogWindow, PostNotifyComesBackThroughTheWindow) {
    makeDialog();
    RecordingWidget* w = add(dialog.get(), "w", TRRect(0, 0, 5, 5));
    run({[&] {
             log.clear();
             // True means the notification was posted, not handled. The dialog records it in a
             // later turn of the loop, which the next step checks.
             EXPECT_TRUE(w->postNotify(42));
             EXPECT_TRUE(log.calls.empty()) << "not before the loop gets to it";
         },
         [&] {
             EXPECT_EQ(log.only("postedNotify").size(), 1u);
             // Sent rather than posted, so the dialog has recorded the 9 before the call returns.
             // The 1 is the window procedure's answer that it took the message.
             EXPECT_EQ(SendMessageA(hwnd(), TRModalDialog::kNotifyMessage, 0, 9), 1);
             dialog->endModal(0);
         }});
    const std::vector<Call> expected = {{"dialog", "postedNotify", 42},
                                        {"dialog", "postedNotify", 9}};
    log.calls = log.only("postedNotify");
    EXPECT_CALLS(log, expected);
}

TEST_F(DialogWindow, PumpMessagesDispatchesWhatIsQueuedAndReturns) {
    makeDialog();
    // No modal loop runs and the window is still hidden: pumpMessages() must deliver both messages
    // in order by itself and then return instead of waiting for more.
    PostMessageA(hwnd(), TRModalDialog::kNotifyMessage, 0, 5);
    PostMessageA(hwnd(), TRModalDialog::kNotifyMessage, 0, 6);
    dialog->pumpMessages();
    const std::vector<Call> expected = {{"dialog", "postedNotify", 5},
                                        {"dialog", "postedNotify", 6}};
    EXPECT_CALLS(log, expected);
    EXPECT_FALSE(host::messageWaiting());
}

TEST_F(DialogWindow, TheCursorPositionIsInClientCoordinates) {
    makeDialog();
    run({[&] { mouseMoveAt(33, 44); },
         [&] {
             // Screen coordinates would also contain the window's place and the height of its
             // caption, and so would not come out as 33,44.
             EXPECT_EQ(dialog->getCursorPos(), TRPoint(33, 44));
             dialog->endModal(0);
         }});
}

// Measures a text with the font of the painter it is given.
class Measuring : public TRWidget {
public:
    explicit Measuring(const TRRect& r) : TRWidget(0, r) {}
    // A painter is at hand just during a paint, so the width is stored for the steps to read
    // later.
    void paint(TRPainter& p) override { width = p.textWidth("MMMM"); }
    int typeId() override { return 103; }
    int width = 0;
};

TEST_F(DialogWindow, EveryPainterUsesTheDialogsFont) {
    makeDialog();
    auto* m = new Measuring(TRRect(0, 0, 10, 10));
    dialog->addChild(m);
    int bold = 0;
    run({[&] {
             // The window has been painted once by now, so this is the width in the font the
             // dialog starts with.
             bold = m->width;
             TRFont regular;
             regular.setBold(false);
             dialog->setFont(regular);
             EXPECT_FALSE(dialog->getFont().bold());
             // The new font shows in the stored width after another paint, so one is requested
             // here and the width is read in the next step.
             m->invalidate(false);
         },
         [&] {
             // Width starts at 0. This makes sure that the first paint really measured something
             // before the two cuts are compared.
             EXPECT_GT(bold, 0);
             EXPECT_LT(m->width, bold) << "the regular cut is narrower";
             dialog->endModal(0);
         }});
}

TEST_F(DialogWindow, RestoreBringsAMinimizedWindowBack) {
    makeDialog();
    // Created after the dialog as a second top-level window, so that being first in the window
    // order after restore() means something.
    PlainWindow other;
    run({[&] {
             ShowWindow(hwnd(), SW_MINIMIZE);
             EXPECT_TRUE(host::isMinimized(hwnd()));
         },
         [&] {
             dialog->restore();
             EXPECT_FALSE(host::isMinimized(hwnd()));
             EXPECT_EQ(host::topLevelWindows().front(), hwnd());
             dialog->endModal(0);
         }});
}

// A widget that paints a frame of its rectangle in one colour.
class FrameWidget : public TRWidget {
public:
    FrameWidget(const TRRect& r, const TRColor& c) : TRWidget(0, r), colour_(c) {}
    void paint(TRPainter& p) override {
        // The fill comes first because the bevel lies on the edge of the same rectangle and would
        // be covered otherwise.
        p.fillRect(getRect(), colour_);
        p.drawRaisedBevel(getRect());
    }
    int typeId() override { return 101; }

private:
    TRColor colour_;
};

TEST_F(DialogWindow, WidgetsPaintOverTheBackground) {
    makeDialog(TRRect(100, 100, 120, 80));
    auto* outer = new FrameWidget(TRRect(10, 10, 60, 40), TRColor(0, 0, 128));
    dialog->addChild(outer);
    // A child's rectangle is in the dialog's coordinates, not its parent's. This one covers 20 to
    // 40 across and 20 to 30 down, so it holds the point 25,25; measured from the parent's corner
    // it would start at 30,30 and miss it.
    outer->addChild(new FrameWidget(TRRect(20, 20, 20, 10), TRColor(128, 0, 0)));
    auto* hidden = new FrameWidget(TRRect(80, 10, 30, 30), TRColor(0, 128, 0));
    dialog->addChild(hidden);
    // The point 90,20 checked below lies inside this widget's rectangle, so grey there shows that
    // it was skipped.
    hidden->setVisible(false);
    run({[&] {
             const host::Picture p = host::clientPicture(hwnd());
             EXPECT_EQ(p.at(5, 5), kGrey);
             EXPECT_EQ(p.at(15, 15), 0x000080u);
             EXPECT_EQ(p.at(25, 25), 0x800000u) << "children over their parents";
             EXPECT_EQ(p.at(10, 10), 0xFFFFFFu) << "the light bevel edge";
             EXPECT_EQ(p.at(90, 20), kGrey) << "hidden";
             expectGolden("widgets-over-background");
         },
         [&] { dialog->endModal(0); }});
}

TEST_F(DialogWindow, ErasingRepaintsTheBackgroundOnlyWhenAsked) {
    makeDialog(TRRect(100, 100, 40, 30));
    // Draws straight into the window, outside a paint cycle. The black stays until something fills
    // the background, which tells an erasing repaint from a plain one.
    auto paintBlack = [&] {
        HDC dc = GetDC(hwnd());
        RECT all{0, 0, 40, 30};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(hwnd(), dc);
    };
    run({[&] {
             paintBlack();
             InvalidateRect(hwnd(), nullptr, FALSE);
         },
         [&] {
             EXPECT_EQ(host::clientPicture(hwnd()).at(5, 5), 0u) << "no erase asked for";
             InvalidateRect(hwnd(), nullptr, TRUE);
         },
         [&] {
             EXPECT_TRUE(allPixels(host::clientPicture(hwnd()), kGrey));
             // WM_ERASEBKGND reports that it did not erase, so WM_PAINT fills once more.
             HDC dc = GetDC(hwnd());
             EXPECT_EQ(SendMessageA(hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
             // A zero WPARAM means there is no device context. The handler has to cope with that
             // and give the same answer.
             EXPECT_EQ(SendMessageA(hwnd(), WM_ERASEBKGND, 0, 0), 0);
             ReleaseDC(hwnd(), dc);
             dialog->endModal(0);
         }});
}

TEST_F(DialogWindow, ChangesInvalidateOnlyTheWidgetsRectangle) {
    makeDialog();
    RecordingWidget* w = add(dialog.get(), "w", TRRect(30, 40, 20, 10));
    run({[&] {
             EXPECT_EQ(host::updateRect(hwnd()).right, 0) << "everything painted";
             // The widget is enabled already, so this call must leave the update region empty.
             w->setEnabled(true);
             EXPECT_EQ(host::updateRect(hwnd()).right, 0) << "no change, no repaint";
             w->setEnabled(false);
             // The region is the widget's own rectangle given by its edges: 30 + 20 = 50 on the
             // right and 40 + 10 = 50 at the bottom.
             const RECT u = host::updateRect(hwnd());
             EXPECT_EQ(u.left, 30);
             EXPECT_EQ(u.top, 40);
             EXPECT_EQ(u.right, 50);
             EXPECT_EQ(u.bottom, 50);
             log.clear();
         },
         [&] {
             // The next paint cycle repaints the dialog (it is always painted) and w.
             const std::vector<Call> painted = {{"w", "paint"}};
             log.calls = log.only("paint");
             EXPECT_CALLS(log, painted);
             dialog->endModal(0);
         }});
}

struct CursorCase {
    int kind;
    // The IDC_ values are resource numbers cast to pointers, not real strings, so they must not be
    // read or printed as text. LoadCursorA turns them into handles that can be compared.
    LPCSTR cursor; // null: no cursor
};

// Kinds 7 to 10 repeat the shapes of 3 to 6 in the same order, so 3 and 7 both give IDC_SIZENWSE.
// Kind 0 is valid and shows no cursor.
const CursorCase kCursors[] = {
    {1, IDC_ARROW},    {2, IDC_WAIT},    {3, IDC_SIZENWSE}, {4, IDC_SIZENS},
    {5, IDC_SIZENESW}, {6, IDC_SIZEWE},  {7, IDC_SIZENWSE}, {8, IDC_SIZENS},
    {9, IDC_SIZENESW}, {10, IDC_SIZEWE}, {0, nullptr},
};

TEST_F(DialogWindow, CursorKinds) {
    makeDialog();
    for (const CursorCase& c : kCursors) {
        SCOPED_TRACE(c.kind);
        dialog->setCursorKind(c.kind);
        EXPECT_EQ(dialog->getCursorKind(), c.kind);
        // No mouse move comes in between: setting the kind has to change the shape at once.
        EXPECT_EQ(host::cursorShape(), c.cursor ? LoadCursorA(nullptr, c.cursor) : nullptr);
    }
    // Kind 6 is not the starting kind, so a fall back to the arrow would be noticed. The values
    // tried are the neighbours of the valid range 0 to 10 and one far outside; both kind and shape
    // must stay.
    dialog->setCursorKind(6);
    for (int outside : {11, -1, 1000}) {
        dialog->setCursorKind(outside);
        EXPECT_EQ(dialog->getCursorKind(), 6);
        EXPECT_EQ(host::cursorShape(), LoadCursorA(nullptr, IDC_SIZEWE));
    }
}

TEST_F(DialogWindow, TheCursorKindIsShownOverTheWholeWindow) {
    makeDialog();
    run({[&] {
             dialog->setCursorKind(2);
             // Takes the shape away, so that it can come back just through the window's answer to
             // the mouse move.
             SetCursor(nullptr);
             mouseMoveAt(10, 10);
         },
         [&] {
             EXPECT_EQ(host::cursorShape(), LoadCursorA(nullptr, IDC_WAIT));
             SetCursor(nullptr);
             // A negative y lies above the client area. There Windows' default handling would show
             // the arrow, so the dialog has to set its own cursor for the frame too.
             mouseMoveAt(30, -5); // over the caption
         },
         [&] {
             EXPECT_EQ(host::cursorShape(), LoadCursorA(nullptr, IDC_WAIT));
             dialog->endModal(0);
         }});
}

// A widget that uses every drawing operation of the painter, and so every kind of object.
class EverythingWidget : public TRWidget {
public:
    explicit EverythingWidget(const TRRect& r) : TRWidget(0, r) {}
    void paint(TRPainter& p) override {
        const TRRect r = getRect();
        p.fillRect(r, TRColor(10, 20, 30));
        p.fillRect(r, TRColorRole::DisabledText);
        p.drawBevel(r, false);
        p.drawFrame(r);
        p.drawFrame(r, TRColor(1, 2, 3));
        p.drawCheckMark(r, TRColorRole::Text);
        p.setTextColor(TRColor(0, 0, 0));
        p.setBackColor(TRColor(255, 255, 255));
        p.drawText(r, "Input 1", TRVerticalAlign::Center, TRHorizontalAlign::Center,
                   TRTextWrap::SingleLine, TREllipsis::End);
        p.drawText(r, "Output 1 and 2", TRVerticalAlign::Top, TRHorizontalAlign::Left,
                   TRTextWrap::WordBreak, TREllipsis::End);
        const TRPoint tri[] = {{r.x, r.y}, {r.right(), r.y}, {r.x, r.bottom()}};
        p.drawPolygon(tri, 3, TRColor(9, 9, 9), true);
        p.drawPolygon(tri, 3, TRColor(9, 9, 9), false);
        p.fillCircle(r.centerX(), r.centerY(), 4, TRColor(7, 7, 7));
        p.drawCircle(r.centerX(), r.centerY(), 6);
        p.drawLine(TRPoint(r.x, r.y), TRPoint(r.right(), r.bottom()), TRColorRole::Shadow);
        TRFont f;
        f.setBold(false);
        // Nothing selects the former font again before paint() returns, so the object count also
        // covers a painter that ends with a foreign font selected.
        p.selectFont(f);
        p.textWidth("Gang");
    }
    int typeId() override { return 102; }
};

TEST_F(DialogWindow, AThousandPaintCyclesLeaveNoGdiObjectBehind) {
    makeDialog();
    // Left edges run from 10 to 310 in steps of 60. At 50 wide the widgets do not overlap, and the
    // last ends at 360, inside the 424 wide client area.
    for (int i = 0; i < 6; ++i)
        dialog->addChild(new EverythingWidget(TRRect(10 + 60 * i, 10, 50, 50)));
    // Logging is off because the thousand cycles would otherwise fill the log with paint entries
    // nobody reads.
    add(dialog.get(), "recorder", TRRect(10, 100, 50, 50))->logsPaint = false;
    auto* framed = new FrameWidget(TRRect(10, 200, 100, 30), TRColor(1, 1, 1));
    dialog->addChild(framed);
    int cycles = 0;
    host::GdiCounts first;
    std::vector<guitest::Step> steps;
    // Counted inside the loop, after the first paint, so that objects made once and then kept are
    // part of the baseline and not taken for leaks.
    steps.push_back([&] { first = host::gdiCounts(); });
    // Each cycle needs a step of its own, since several invalidations in one step would merge into
    // a single paint. The steps capture by reference and run after this loop has ended, so they
    // must not use i.
    for (int i = 0; i < 1000; ++i)
        steps.push_back([&] {
            ++cycles;
            // Odd cycles ask for an erase and even ones do not, which gives 500 paints by each
            // route.
            InvalidateRect(hwnd(), nullptr, (cycles % 2) != 0);
        });
    steps.push_back([&] {
        EXPECT_EQ(host::gdiCounts(), first);
        dialog->endModal(0);
    });
    run(steps);
    // Shows that the loop did not end early, in which case equal counts would prove little.
    EXPECT_EQ(cycles, 1000);
}

} // namespace
