// The paint cycle: the update region InvalidateRect builds, WM_PAINT for it, and the erase
// handshake of BeginPaint (WM_ERASEBKGND sent when the region asks for erasing, fErase set
// when the window did not erase).
#include "conformance.h"

using namespace conformance;

namespace {

// Invalidates parts of a window and checks the paint that follows: which messages arrive, what
// PAINTSTRUCT says and when the update region disappears. paintingProc writes what it sees into
// the one PaintProbe returned by probe(); the tests set eraseAnswer there beforehand and read the
// rest after pumping. createPaintedWindow must come first in a test, because it lets the initial
// paint pass and then resets both the record and the probe.
const char kClass[] = "ConformancePainting";

// What the window procedure saw of the last paint.
struct PaintProbe {
    // Returned for WM_ERASEBKGND: nonzero claims the background is erased, zero leaves fErase set
    // for WM_PAINT.
    LRESULT eraseAnswer = 1;
    int paints = 0;
    int erases = 0;
    PAINTSTRUCT ps = {};
    WPARAM eraseDc = 0;
    BOOL updateDuringErase = FALSE;
    BOOL updateDuringPaint = FALSE;
};

PaintProbe& probe() {
    static PaintProbe p;
    return p;
}

LRESULT CALLBACK paintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recorder().record(hwnd, message, wParam, lParam);
    PaintProbe& p = probe();
    if (message == WM_ERASEBKGND) {
        ++p.erases;
        p.eraseDc = wParam;
        RECT update;
        // FALSE makes this a plain query; TRUE could itself send WM_ERASEBKGND and re-enter this
        // branch.
        p.updateDuringErase = GetUpdateRect(hwnd, &update, FALSE);
        return p.eraseAnswer;
    }
    if (message == WM_PAINT) {
        ++p.paints;
        // When the region asks for erasing, BeginPaint sends WM_ERASEBKGND to this same procedure
        // before it returns, so the branch above runs nested here and the record reads WM_PAINT,
        // WM_ERASEBKGND.
        BeginPaint(hwnd, &p.ps);
        RECT update;
        p.updateDuringPaint = GetUpdateRect(hwnd, &update, FALSE);
        EndPaint(hwnd, &p.ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A WS_POPUP window without a border has a client area as large as the window, 200 by 120.
const RECT kWholeClient = {0, 0, 200, 120};

struct Invalidation {
    bool whole;
    RECT rect;
    BOOL erase;
};

struct EraseCase {
    const char* name;
    Invalidation invalidations[2];
    // Says how many of the two invalidations are used; an unused one is zero-filled and must not
    // be applied.
    int count;
    LRESULT eraseAnswer;
    const Message* expected;
    BOOL fErase;
    RECT rcPaint;
};

// InvalidateRect with erase, then the WM_PAINT that BeginPaint answers with an erase
const Message paintWithErase[] = {
    {WM_PAINT, posted},
    {WM_ERASEBKGND, sent},
    {0},
};

// InvalidateRect without erase
const Message paintWithoutErase[] = {
    {WM_PAINT, posted},
    {0},
};

// rcPaint is the bounding box of the invalidated parts: {10,10,20,20} and {30,40,50,60} give
// {10,10,50,60}. Clipping turns {-10,-20,50,60} into {0,0,50,60} and {150,100,400,300} into
// {150,100,200,120}.
const EraseCase eraseCases[] = {
    {"the window erases: fErase FALSE",
     {{true, {}, TRUE}},
     1,
     1,
     paintWithErase,
     FALSE,
     kWholeClient},
    {"the window leaves the erasing to WM_PAINT: fErase TRUE",
     {{true, {}, TRUE}},
     1,
     0,
     paintWithErase,
     TRUE,
     kWholeClient},
    {"no erase asked: no WM_ERASEBKGND, fErase FALSE",
     {{true, {}, FALSE}},
     1,
     0,
     paintWithoutErase,
     FALSE,
     kWholeClient},
    {"one rectangle asking for erase marks the whole region",
     {{false, {10, 10, 20, 20}, FALSE}, {false, {30, 40, 50, 60}, TRUE}},
     2,
     0,
     paintWithErase,
     TRUE,
     {10, 10, 50, 60}},
    {"a rectangle reaching outside is clipped to the client area",
     {{false, {-10, -20, 50, 60}, FALSE}},
     1,
     0,
     paintWithoutErase,
     FALSE,
     {0, 0, 50, 60}},
    {"a rectangle beyond the bottom right is clipped",
     {{false, {150, 100, 400, 300}, TRUE}},
     1,
     1,
     paintWithErase,
     FALSE,
     {150, 100, 200, 120}},
};

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

HWND createPaintedWindow() {
    HWND hwnd = createWindow(1, kClass, WS_POPUP | WS_VISIBLE, 30, 30, 200, 120);
    pumpMessages();
    recorder().clear();
    // Reset last, since the first paint pumped above has already changed the counters and ps.
    probe() = PaintProbe();
    return hwnd;
}

void testEraseHandshake() {
    for (const EraseCase& c : eraseCases) {
        HWND hwnd = createPaintedWindow();
        // Set after createPaintedWindow, whose reset would put it back to 1.
        probe().eraseAnswer = c.eraseAnswer;
        for (int i = 0; i < c.count; ++i) {
            const Invalidation& inv = c.invalidations[i];
            InvalidateRect(hwnd, inv.whole ? nullptr : &inv.rect, inv.erase);
        }
        RECT update = {};
        ok(GetUpdateRect(hwnd, &update, FALSE) && sameRect(update, c.rcPaint),
           "%s: GetUpdateRect before painting is %ld,%ld,%ld,%ld", c.name, update.left, update.top,
           update.right, update.bottom);
        pumpMessages();
        ok_sequence(c.expected, c.name);

        const PaintProbe& p = probe();
        ok(p.ps.fErase == c.fErase, "%s: fErase %d", c.name, p.ps.fErase);
        ok(sameRect(p.ps.rcPaint, c.rcPaint), "%s: rcPaint %ld,%ld,%ld,%ld", c.name,
           p.ps.rcPaint.left, p.ps.rcPaint.top, p.ps.rcPaint.right, p.ps.rcPaint.bottom);
        ok(p.ps.hdc != nullptr, "%s: BeginPaint gives a device context", c.name);
        // Without an erase eraseDc is still 0, so comparing it with the paint DC would mean
        // nothing.
        if (p.erases)
            ok(p.eraseDc == (WPARAM)p.ps.hdc, "%s: WM_ERASEBKGND gets the paint DC", c.name);
        ok(!p.updateDuringPaint, "%s: BeginPaint validates the region", c.name);
        ok(!GetUpdateRect(hwnd, &update, FALSE), "%s: nothing left to paint", c.name);

        DestroyWindow(hwnd);
        recorder().forget();
    }
}

// The erase BeginPaint sends comes after it has taken the update region: a WM_ERASEBKGND
// handler that asks GetUpdateRect finds nothing there.
void testEraseInsideBeginPaintSeesNoRegion() {
    HWND hwnd = createPaintedWindow();
    probe().eraseAnswer = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    pumpMessages();
    // The count guards the next check: updateDuringErase starts as FALSE and would also pass if no
    // erase had been sent.
    ok(probe().erases == 1, "one erase, got %d", probe().erases);
    ok(!probe().updateDuringErase, "GetUpdateRect inside BeginPaint's erase reports nothing");
    DestroyWindow(hwnd);
    recorder().forget();
}

void testHiddenAndEmpty() {
    HWND hwnd = createPaintedWindow();
    MSG msg;
    ok(!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE), "a painted window has no WM_PAINT");

    // left and right are both 20, so the rectangle has height but no width.
    RECT empty = {20, 20, 20, 40};
    InvalidateRect(hwnd, &empty, TRUE);
    ok(!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE), "an empty rectangle invalidates nothing");

    // The window is hidden and the queue pumped before the invalidation, so the paint count, 0
    // since the reset, tells whether a hidden window gets a WM_PAINT.
    ShowWindow(hwnd, SW_HIDE);
    pumpMessages();
    recorder().clear();
    InvalidateRect(hwnd, nullptr, TRUE);
    pumpMessages();
    ok(probe().paints == 0, "a hidden window is not painted, got %d paints", probe().paints);

    DestroyWindow(hwnd);
    recorder().forget();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, paintingProc);
    testEraseHandshake();
    testEraseInsideBeginPaintSeesNoRegion();
    testHiddenAndEmpty();
    return finish("painting");
}
