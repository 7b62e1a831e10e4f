// Update regions and the paint cycle: what InvalidateRect collects, when WM_PAINT comes,
// and the erase handshake between BeginPaint, WM_ERASEBKGND and fErase.
#include "DesktopFixture.h"

#include "platform/host/user32_internal.h"

namespace hosttest {
namespace {

class PaintTest : public DesktopTest {
protected:
    // A shown popup with nothing left to paint.
    HWND settled(int cx = 100, int cy = 80) {
        HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, cx, cy);
        // Showing the window makes it paint, so the queue is drained before the log is cleared;
        // the other way round, that first WM_PAINT would land in the test's log.
        pump();
        log.clear();
        return w;
    }
};

// What BeginPaint handed the WM_PAINT handler, and what GetUpdateRect said inside the
// WM_ERASEBKGND that BeginPaint sent.
struct PaintSeen {
    PAINTSTRUCT ps{};
    int paints = 0;
    // -1 means that no WM_ERASEBKGND arrived, which keeps it apart from the TRUE or FALSE of
    // GetUpdateRect.
    BOOL updateDuringErase = -1;
    // Returned from WM_ERASEBKGND, where nonzero tells the sender that the background is done.
    LRESULT eraseAnswer = 0;
};
// Shared by the window procedure and the tests. A test assigns a fresh PaintSeen before the step
// it observes, or results of an earlier step would leak in.
PaintSeen seen;

// Stands in for the recording procedure once a test installs it, so messages go into seen and no
// longer into the log. BeginPaint sends WM_ERASEBKGND from within the WM_PAINT case, so the two
// cases can nest.
LRESULT CALLBACK paintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        ++seen.paints;
        BeginPaint(hwnd, &seen.ps);
        EndPaint(hwnd, &seen.ps);
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        seen.updateDuringErase = GetUpdateRect(hwnd, &r, FALSE);
        return seen.eraseAnswer;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

TEST_F(PaintTest, FEraseSaysWhetherTheBackgroundStillNeedsFilling) {
    struct Case {
        BOOL invalidateErase;
        LRESULT eraseAnswer;
        BOOL fErase;
        bool erased; // WM_ERASEBKGND was sent
    } cases[] = {
        {TRUE, 0, TRUE, true},   // the handler did not erase: the paint must
        {TRUE, 1, FALSE, true},  // the handler erased
        {FALSE, 0, FALSE, false} // nothing asked for erasing
    };
    for (const Case& c : cases) {
        HWND w = settled();
        // Installed after the window has settled, so the first paint does not count and paints
        // must come out as exactly 1.
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(paintingProc));
        seen = PaintSeen{};
        seen.eraseAnswer = c.eraseAnswer;
        InvalidateRect(w, nullptr, c.invalidateErase);
        pump();
        EXPECT_EQ(seen.paints, 1);
        EXPECT_EQ(seen.ps.fErase, c.fErase) << c.invalidateErase << " " << c.eraseAnswer;
        EXPECT_EQ(seen.updateDuringErase != -1, c.erased);
        // BeginPaint took the region before it offered the erase.
        if (c.erased) {
            EXPECT_EQ(seen.updateDuringErase, FALSE);
        }
        EXPECT_EQ(seen.ps.rcPaint, rect(0, 0, 100, 80));
        DestroyWindow(w);
    }
}

// Showing and growing erase at once, before WM_PAINT: the handler sees the region still
// invalid. A refused erase is not offered again; BeginPaint's fErase reports it instead.
TEST_F(PaintTest, ShowingAndGrowingEraseAtOnce) {
    struct Case {
        const char* what;
        LRESULT eraseAnswer;
        BOOL fErase;
    } cases[] = {{"refused", 0, TRUE}, {"done", 1, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = create(WS_POPUP, 0, 0, 100, 80);
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(paintingProc));
        seen = PaintSeen{};
        seen.eraseAnswer = c.eraseAnswer;
        // No pump yet: whatever seen holds after this call was sent from inside ShowWindow, which
        // is how the test tells the immediate erase from the one in BeginPaint.
        ShowWindow(w, SW_SHOWNA);
        EXPECT_EQ(seen.updateDuringErase, TRUE);
        EXPECT_EQ(seen.paints, 0);
        // Back to the "no erase" mark, so that a second offer during the pump would be noticed.
        seen.updateDuringErase = -1;
        pump();
        EXPECT_EQ(seen.updateDuringErase, -1); // not offered a second time
        EXPECT_EQ(seen.paints, 1);
        EXPECT_EQ(seen.ps.fErase, c.fErase);

        seen = PaintSeen{};
        seen.eraseAnswer = c.eraseAnswer;
        // Growing from 100 to 120 wide leaves just the new strip invalid, x from 100 up to 120,
        // and that strip is what rcPaint must report below.
        MoveWindow(w, 0, 0, 120, 80, TRUE);
        EXPECT_EQ(seen.updateDuringErase, TRUE);
        pump();
        EXPECT_EQ(seen.ps.fErase, c.fErase);
        EXPECT_EQ(seen.ps.rcPaint, rect(100, 0, 120, 80));
        DestroyWindow(w);
    }
}

TEST_F(PaintTest, ShowingSendsTheFramePaintFirst) {
    HWND w = create(WS_POPUP, 0, 0, 100, 80);
    log.clear();
    ShowWindow(w, SW_SHOWNA);
    std::vector<UINT> painting;
    // Reads the raw entries, because of() would drop WM_NCPAINT, the very message whose place is
    // tested. Other messages are skipped so that the check is about the order of these three.
    for (const Logged& m : log.entries())
        if (m.message == WM_NCPAINT || m.message == WM_ERASEBKGND ||
            m.message == WM_WINDOWPOSCHANGED)
            painting.push_back(m.message);
    std::vector<UINT> expected{WM_NCPAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGED};
    EXPECT_EQ(painting, expected);
}

// GetUpdateRect reports the bounding box of what was collected. Rectangles a and b give left 10,
// top 5, right 40 and bottom 20, although the space between them is valid. The overhang is cut to
// (90, 70, 100, 80) and stretches the box to the client corner.
TEST_F(PaintTest, TheUpdateRegionCollectsInvalidatedRectangles) {
    HWND w = settled();
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15}, outside{200, 200, 300, 300},
        overhang{90, 70, 120, 100};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    InvalidateRect(w, &outside, FALSE); // clipped away
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u, rect(10, 5, 40, 20));
    InvalidateRect(w, &overhang, FALSE); // clipped to the client area
    GetUpdateRect(w, &u, FALSE);
    EXPECT_EQ(u, rect(10, 5, 100, 80));
    // A null rectangle validates the whole client area. The output rectangle must then be zeroed
    // and not keep the bounds from the call before.
    ValidateRect(w, nullptr);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u, rect(0, 0, 0, 0));
}

TEST_F(PaintTest, ValidatingPartOfTheRegionLeavesTheRest) {
    HWND w = settled();
    InvalidateRect(w, nullptr, FALSE);
    // Taking away a full-height half leaves a plain rectangle, so the bounds describe the rest
    // exactly.
    RECT left{0, 0, 50, 80};
    ValidateRect(w, &left);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u, rect(50, 0, 100, 80));
}

TEST_F(PaintTest, HiddenWindowsHaveNothingToPaint) {
    HWND w = create(WS_POPUP, 0, 0, 50, 50);
    // Invalidating a hidden window neither leaves a region nor makes a paint message wait. The
    // full region seen further down comes with ShowWindow, and hiding the window drops it again.
    InvalidateRect(w, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    EXPECT_FALSE(host::messageWaiting());
    ShowWindow(w, SW_SHOWNA);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u, rect(0, 0, 50, 50));
    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
}

TEST_F(PaintTest, GrowingInvalidatesTheNewStripsShrinkingNothing) {
    HWND w = settled(100, 80);
    MoveWindow(w, 0, 0, 120, 80, TRUE);
    RECT u;
    GetUpdateRect(w, &u, FALSE);
    EXPECT_EQ(u, rect(100, 0, 120, 80));
    // Paints the strip away, so that a region found after the shrink could only come from the
    // shrink.
    pump();
    MoveWindow(w, 0, 0, 60, 40, TRUE);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    // This grows from 60 to 80 wide, which would invalidate a strip if the last argument were
    // TRUE.
    MoveWindow(w, 0, 0, 80, 40, FALSE); // no repaint asked
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
}

TEST_F(PaintTest, ClassesWithRedrawStylesRepaintEverythingOnResize) {
    recordingClass("Redraw", CS_HREDRAW | CS_VREDRAW);
    HWND w = CreateWindowExA(0, "Redraw", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                             nullptr, nullptr, nullptr);
    pump();
    // The window shrinks here, which leaves nothing invalid without the redraw styles, so a full
    // (0, 0, 90, 80) can only be their doing.
    MoveWindow(w, 0, 0, 90, 80, TRUE);
    RECT u;
    GetUpdateRect(w, &u, FALSE);
    EXPECT_EQ(u, rect(0, 0, 90, 80));
}

TEST_F(PaintTest, DefaultPaintingValidatesTheRegion) {
    HWND w = settled();
    InvalidateRect(w, nullptr, TRUE);
    pump(); // the recording procedure leaves WM_PAINT to DefWindowProcA
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    // The erase follows WM_PAINT because BeginPaint sends it while WM_PAINT is being handled.
    static const Expected seq[] = {{WM_PAINT}, {WM_ERASEBKGND}, {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
}

TEST_F(PaintTest, DefaultErasingFillsTheInvalidPartWithTheClassBrush) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = white;
    wc.lpszClassName = "Brushed";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "Brushed", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 10, nullptr,
                             nullptr, nullptr, nullptr);
    pump();
    host::Picture all = host::clientPicture(w);
    ASSERT_EQ(all.width, 20);
    EXPECT_EQ(all.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(all.at(19, 9), 0xFFFFFFu);
    // Only the invalid part is erased again.
    HDC dc = GetDC(w);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    RECT whole{0, 0, 20, 10};
    // Paints all of it black behind the paint cycle's back, so that white pixels found afterwards
    // must come from the new erase.
    FillRect(dc, &whole, black);
    ReleaseDC(w, dc);
    // The right edge is exclusive: columns 0 to 4 turn white again and column 5 stays black, which
    // is why the two pixels checked sit on either side of that edge.
    RECT left{0, 0, 5, 10};
    InvalidateRect(w, &left, TRUE);
    pump();
    host::Picture part = host::clientPicture(w);
    EXPECT_EQ(part.at(4, 5), 0xFFFFFFu);
    EXPECT_EQ(part.at(5, 5), 0x000000u);
    // The window goes before the brush that its class erases with.
    DestroyWindow(w);
    DeleteObject(white);
    DeleteObject(black);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnce) {
    HWND w = settled();
    InvalidateRect(w, nullptr, FALSE);
    // Stays in the queue as a witness: UpdateWindow must send WM_PAINT directly, without working
    // through the messages that wait ahead of it. The expected sequence therefore has no WM_USER.
    PostMessageA(w, WM_USER, 0, 0);
    UpdateWindow(w);
    static const Expected seq[] = {{WM_PAINT}, {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    log.clear();
    UpdateWindow(w); // nothing left: nothing sent
    EXPECT_TRUE(log.of(w).empty());
}

TEST_F(PaintTest, GetUpdateRectCanAskForTheErase) {
    HWND w = settled();
    InvalidateRect(w, nullptr, TRUE);
    // Must be set before GetUpdateRect sends the erase. The answer 1 reports the background as
    // done, which settles the request, so the later BeginPaint has no reason to send it again.
    log.answer(WM_ERASEBKGND, 1);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, TRUE));
    static const Expected seq[] = {{WM_ERASEBKGND}, {0}};
    EXPECT_SEQUENCE(log.of(w), seq);
    log.clear();
    pump();
    // Erased already: the paint that follows does not erase again.
    static const Expected paint[] = {{WM_PAINT}, {0}};
    EXPECT_SEQUENCE(log.of(w), paint);
}

TEST_F(PaintTest, BeginPaintWithNothingInvalidGivesAnEmptyPaintRect) {
    HWND w = settled();
    // BeginPaint is called here outside WM_PAINT and with an empty region. It still has to give a
    // usable device context, paired with EndPaint as usual.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(ps.rcPaint, rect(0, 0, 0, 0));
    EXPECT_FALSE(ps.fErase);
    EndPaint(w, &ps);
    HDC other = GetDC(w);
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(ReleaseDC(w, other), 1);
}

// Swallows WM_PAINT without BeginPaint or ValidateRect, so the region stays invalid after the
// message has been dispatched.
LRESULT CALLBACK neverValidatesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT)
        return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// EXPECT_DEATH runs the block in a child process, so the registered class and the window do not
// reach the other tests. There is no fixture here, hence the reset inside the block. The text is
// matched against what the child wrote to stderr, and it must name both the window and its class.
TEST(PaintDeathTest, AWindowThatNeverValidatesStopsTheProgramLoudly) {
    EXPECT_DEATH(
        {
            host::reset();
            WNDCLASSA wc{};
            wc.lpfnWndProc = neverValidatesProc;
            wc.lpszClassName = "Lazy";
            RegisterClassA(&wc);
            CreateWindowExA(0, "Lazy", "lazy", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                            nullptr, nullptr, nullptr);
            host::pumpMessages();
        },
        "DispatchMessageA: window \"lazy\" of class \"Lazy\" still needs painting");
}

struct RegionCase {
    const char* what;
    std::vector<RECT> added;
    std::vector<RECT> subtracted;
    // In pixels, with right and bottom edges exclusive.
    long area;
    RECT bounds;
};

// Sums the pieces without looking for overlap, so a pixel held by two pieces counts twice and
// makes the area too large. That is what lets the area checks catch pieces that are not disjoint.
long areaOf(const host::detail::Region& r) {
    long a = 0;
    for (const RECT& p : r.rects())
        a += long(p.right - p.left) * (p.bottom - p.top);
    return a;
}

// The overlapping pair gives 100 + 100 - 25 = 175 and the hole 100 - 4 = 96. The cutting strip
// reaches beyond the square, so only 2 x 10 of it counts and 80 remain. A region with nothing left
// must report zero bounds.
TEST(RegionTest, PiecesStayDisjointSoTheAreaAddsUp) {
    const RegionCase cases[] = {
        {"one", {{0, 0, 10, 10}}, {}, 100, {0, 0, 10, 10}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {}, 175, {0, 0, 15, 15}},
        {"contained", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {}, 100, {0, 0, 10, 10}},
        {"hole", {{0, 0, 10, 10}}, {{4, 4, 6, 6}}, 96, {0, 0, 10, 10}},
        {"cut in two", {{0, 0, 10, 10}}, {{4, -1, 6, 11}}, 80, {0, 0, 10, 10}},
        {"all gone", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}, 0, {0, 0, 0, 0}},
        {"empty ignored", {{5, 5, 5, 9}}, {}, 0, {0, 0, 0, 0}},
    };
    for (const RegionCase& c : cases) {
        host::detail::Region r;
        for (const RECT& a : c.added)
            r.add(a);
        for (const RECT& s : c.subtracted)
            r.subtract(s);
        EXPECT_EQ(areaOf(r), c.area) << c.what;
        EXPECT_EQ(r.bounds(), c.bounds) << c.what;
        // Compares each pair once. Pieces that merely share an edge pass, since IntersectRect
        // returns FALSE for an empty intersection.
        for (std::size_t i = 0; i < r.rects().size(); ++i)
            for (std::size_t j = i + 1; j < r.rects().size(); ++j) {
                RECT x;
                EXPECT_FALSE(IntersectRect(&x, &r.rects()[i], &r.rects()[j])) << c.what;
            }
    }
}

TEST(RegionTest, AFragmentedRegionFallsBackToItsBounds) {
    host::detail::Region r;
    // One-pixel squares at x = 0, 2, up to 198, with a gap after each, so no two of them touch and
    // 100 separate pieces would be needed. The last one ends at 199, the right edge of the bounds.
    // Falling back to the bounds may add valid pixels but loses no invalid ones.
    for (int i = 0; i < 100; ++i)
        r.add(RECT{i * 2, 0, i * 2 + 1, 1});
    EXPECT_LE(r.rects().size(), 64u);
    EXPECT_EQ(r.bounds(), rect(0, 0, 199, 1));
}

} // namespace
} // namespace hosttest
