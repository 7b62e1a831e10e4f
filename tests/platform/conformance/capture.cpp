// Mouse capture: who is told when it changes hands, what ends it, and where mouse input
// goes while a window holds it, with points outside the window packed into lParam as
// signed 16-bit halves.
#include "conformance.h"

using namespace conformance;

namespace {

const char kClass[] = "ConformanceCapture";

// SetCapture on the second window while the first holds the capture
const Message captureMoves[] = {
    {WM_CAPTURECHANGED, sent | lparamWindow, 0, 2},
    {0},
};

// ReleaseCapture by the second window
const Message captureReleased[] = {
    {WM_CAPTURECHANGED, sent | second | lparamWindow, 0, 0},
    {0},
};

HWND showPopup(int index, int x, int y) {
    HWND hwnd = createWindow(index, kClass, WS_POPUP | WS_VISIBLE, x, y, 200, 100);
    pumpMessages();
    recorder().clear();
    return hwnd;
}

void testCaptureChangesHands() {
    HWND first = showPopup(1, 100, 100);
    HWND second = showPopup(2, 400, 100);

    ok(SetCapture(first) == nullptr, "the first SetCapture returns null");
    ok_sequence(noMessages, "SetCapture with no capture held");
    ok(GetCapture() == first, "the first window holds the capture");

    ok(SetCapture(second) == first, "SetCapture returns the previous holder");
    ok_sequence(captureMoves, "SetCapture while another window holds it");
    ok(GetCapture() == second, "the second window holds the capture");

    ok(ReleaseCapture(), "ReleaseCapture succeeds");
    ok_sequence(captureReleased, "ReleaseCapture");
    ok(GetCapture() == nullptr, "nobody holds the capture");

    ok(ReleaseCapture(), "ReleaseCapture without a capture succeeds");
    ok_sequence(noMessages, "ReleaseCapture without a capture");

    SetCapture(first);
    DestroyWindow(first);
    ok(GetCapture() == nullptr, "destroying the holder ends the capture");

    DestroyWindow(second);
    pumpMessages();
    recorder().forget();
}

// EnableWindow (FALSE) of the focused capture holder: DefWindowProcA ends the capture on
// WM_CANCELMODE
const Message disableCaptureHolder[] = {
    {WM_CANCELMODE, sent},
    {WM_CAPTURECHANGED, sent | lparamWindow, 0, 0},
    {WM_KILLFOCUS, sent | wparamWindow, 0},
    {WM_ENABLE, sent | wparam, FALSE},
    {0},
};

void testDisablingEndsCapture() {
    HWND hwnd = showPopup(1, 100, 100);
    SetFocus(hwnd);
    SetCapture(hwnd);
    recorder().clear();
    EnableWindow(hwnd, FALSE);
    ok_sequence(disableCaptureHolder, "EnableWindow (FALSE) of the capture holder");
    ok(GetCapture() == nullptr, "the capture ended");
    DestroyWindow(hwnd);
    pumpMessages();
    recorder().forget();
}

// The pointer moves to (50, 20) in the first window, nobody holding the capture
const Message moveUncaptured[] = {
    {WM_NCHITTEST, sent | optional},
    {WM_SETCURSOR, sent | wparamWindow | lparam, 1, MAKELONG(HTCLIENT, WM_MOUSEMOVE)},
    {WM_MOUSEMOVE, posted | wparam | lparam32, 0, MAKELONG(50, 20)},
    {0},
};

// The left button goes down there
const Message pressUncaptured[] = {
    {WM_NCHITTEST, sent | optional},
    {WM_SETCURSOR, sent | wparamWindow | lparam, 1, MAKELONG(HTCLIENT, WM_LBUTTONDOWN)},
    {WM_LBUTTONDOWN, posted | wparam | lparam32, MK_LBUTTON, MAKELONG(50, 20)},
    {0},
};

// With the capture held, the pointer moves above and left of the window: no hit test, no
// cursor question, and the negative point in lParam
const Message dragOutside[] = {
    {WM_MOUSEMOVE, posted | wparam | lparam32, MK_LBUTTON, MAKELONG(-50, -60)},
    {0},
};

// Still captured, the pointer moves over the second window at its (10, 10): the first
// window gets the move, in its own coordinates
const Message dragOverOther[] = {
    {WM_MOUSEMOVE, posted | wparam | lparam32, MK_LBUTTON, MAKELONG(310, 10)},
    {0},
};

// The button comes up there
const Message releaseOverOther[] = {
    {WM_LBUTTONUP, posted | wparam | lparam32, 0, MAKELONG(310, 10)},
    {0},
};

// Without the capture the next move belongs to the window under the pointer
const Message moveAfterRelease[] = {
    {WM_NCHITTEST, sent | second | optional},
    {WM_SETCURSOR, sent | second | wparamWindow | lparam, 2, MAKELONG(HTCLIENT, WM_MOUSEMOVE)},
    {WM_MOUSEMOVE, posted | second | wparam | lparam32, 0, MAKELONG(20, 10)},
    {0},
};

// A window waiting for WM_PAINT when the pointer moves over it: the move comes first
const Message inputBeforePaint[] = {
    {WM_NCHITTEST, sent | optional},
    {WM_SETCURSOR, sent | wparamWindow | lparam, 1, MAKELONG(HTCLIENT, WM_MOUSEMOVE)},
    {WM_MOUSEMOVE, posted | wparam | lparam32, 0, MAKELONG(30, 40)},
    {WM_PAINT, posted},
    {0},
};

void testInputComesBeforePaint() {
    HWND hwnd = showPopup(1, 100, 100);
    SetForegroundWindow(hwnd);
    mouseMove(hwnd, 10, 10);
    pumpInput(WM_MOUSEMOVE);
    recorder().clear();

    InvalidateRect(hwnd, nullptr, FALSE);
    mouseMove(hwnd, 30, 40);
    awaitQueuedInput();
    pumpInput(WM_PAINT);
    ok_sequence(inputBeforePaint, "input and a pending WM_PAINT");
    DestroyWindow(hwnd);
    pumpMessages();
    recorder().forget();
}

void testMouseInputFollowsCapture() {
    HWND second = showPopup(2, 400, 100);
    HWND first = showPopup(1, 100, 100);
    SetForegroundWindow(first);
    SetFocus(first);
    pumpMessages();
    mouseMove(first, 0, 0);
    pumpInput(WM_MOUSEMOVE);
    recorder().clear();

    mouseMove(first, 50, 20);
    pumpInput(WM_MOUSEMOVE);
    ok_sequence(moveUncaptured, "a move over the window");

    mouseButton(first, 50, 20, true);
    pumpInput(WM_LBUTTONDOWN);
    ok_sequence(pressUncaptured, "a press in the window");

    SetCapture(first);
    mouseMove(first, -50, -60);
    pumpInput(WM_MOUSEMOVE);
    ok_sequence(dragOutside, "a captured move above and left of the window");

    mouseMove(second, 10, 10);
    pumpInput(WM_MOUSEMOVE);
    ok_sequence(dragOverOther, "a captured move over another window");

    mouseButton(second, 10, 10, false);
    pumpInput(WM_LBUTTONUP);
    ok_sequence(releaseOverOther, "a captured release over another window");

    ReleaseCapture();
    recorder().clear();
    mouseMove(second, 20, 10);
    pumpInput(WM_MOUSEMOVE);
    ok_sequence(moveAfterRelease, "a move after the capture ended");

    DestroyWindow(first);
    DestroyWindow(second);
    pumpMessages();
    recorder().forget();
}

// Answers WM_SETCURSOR itself, as the dialog does, whatever its class's cursor.
LRESULT CALLBACK arrowCursorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recorder().record(hwnd, message, wParam, lParam);
    if (message == WM_SETCURSOR) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct CursorCase {
    const char* name;
    const char* className;
    WNDPROC proc;
    LPCSTR shown;
};

// Both classes name the hourglass as their cursor.
const CursorCase cursorCases[] = {
    {"DefWindowProcA shows the class cursor", "ConformanceWaitCursor", recordingWndProc, IDC_WAIT},
    {"a window answering WM_SETCURSOR shows its own", "ConformanceOwnCursor", arrowCursorProc,
     IDC_ARROW},
};

void testCursorOverWindow() {
    for (const CursorCase& c : cursorCases) {
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = c.proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_WAIT);
        wc.lpszClassName = c.className;
        RegisterClassA(&wc);
        HWND hwnd = createWindow(1, c.className, WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
        SetForegroundWindow(hwnd);
        pumpMessages();
        mouseMove(hwnd, 250, 50); // beside it first, so that entering it is a move
        pumpInput();
        SetCursor(nullptr);
        mouseMove(hwnd, 40, 30);
        pumpInput(WM_MOUSEMOVE);
        ok(GetCursor() == LoadCursorA(nullptr, c.shown), "%s", c.name);
        DestroyWindow(hwnd);
        pumpMessages();
        recorder().forget();
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, recordingWndProc);
    testCaptureChangesHands();
    testDisablingEndsCapture();
    testMouseInputFollowsCapture();
    testInputComesBeforePaint();
    testCursorOverWindow();
    return finish("capture");
}
