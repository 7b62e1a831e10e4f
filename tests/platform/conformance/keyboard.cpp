// Keys typed into the focused window: the key messages, the characters TranslateMessage
// makes of them (the dialog's Tab navigation and text input rest on these), and Alt+F4
// turned into a close request by DefWindowProcA.
#include "conformance.h"

using namespace conformance;

namespace {

const char kClass[] = "ConformanceKeyboard";

// Records, and keeps the window when it is asked to close, as the dialog does.
LRESULT CALLBACK keyboardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    recorder().record(hwnd, message, wParam, lParam);
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct CharCase {
    const char* name;
    UINT key;
    UINT modifier;
    WPARAM character; // 0: the key makes none
};

const CharCase charCases[] = {
    {"Tab", VK_TAB, 0, 9},
    {"Enter", VK_RETURN, 0, 13},
    {"Escape", VK_ESCAPE, 0, 27},
    {"Backspace", VK_BACK, 0, 8},
    {"Space", VK_SPACE, 0, ' '},
    {"a letter", 'A', 0, 'a'},
    {"a letter with Shift", 'A', VK_SHIFT, 'A'},
    {"a digit", '1', 0, '1'},
    {"a digit with Shift", '1', VK_SHIFT, '!'},
    {"Shift+Tab", VK_TAB, VK_SHIFT, 9},
    {"a letter with Ctrl", 'A', VK_CONTROL, 1},
    {"an arrow key", VK_LEFT, 0, 0},
    {"Delete", VK_DELETE, 0, 0},
};

void testCharacters() {
    HWND hwnd = createWindow(1, kClass, WS_POPUP | WS_VISIBLE, 50, 50, 200, 100);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    recorder().translateKeys(true);
    pumpInput();
    recorder().clear();
    for (const CharCase& c : charCases) {
        typeKey(c.key, c.modifier);
        pumpInput(WM_KEYUP);
        // The key, its character if it makes one, its release; a modifier around them.
        Message expected[8];
        int n = 0;
        if (c.modifier)
            expected[n++] = {WM_KEYDOWN, posted | wparam, c.modifier};
        expected[n++] = {WM_KEYDOWN, posted | wparam, c.key};
        if (c.character)
            expected[n++] = {WM_CHAR, posted | wparam, c.character};
        expected[n++] = {WM_KEYUP, posted | wparam, c.key};
        if (c.modifier)
            expected[n++] = {WM_KEYUP, posted | wparam, c.modifier};
        expected[n] = {0};
        ok_sequence(expected, c.name);
        ok(GetKeyState(c.key) >= 0 && (!c.modifier || GetKeyState(c.modifier) >= 0),
           "%s: no key is held afterwards", c.name);
    }
    recorder().translateKeys(false);
    DestroyWindow(hwnd);
    pumpMessages();
    recorder().forget();
}

// Alt+F4: system keys, and DefWindowProcA's close command (which may come through the
// queue) and close request
const Message altF4[] = {
    {WM_SYSKEYDOWN, posted | wparam, VK_MENU},
    {WM_SYSKEYDOWN, posted | wparam, VK_F4},
    {WM_SYSCOMMAND, wparam, SC_CLOSE},
    {WM_CLOSE, sent},
    {WM_SYSKEYUP, posted | wparam, VK_F4},
    {WM_KEYUP, posted | wparam, VK_MENU},
    {0},
};

void testAltF4AsksToClose() {
    HWND hwnd = createWindow(1, kClass, 0, 50, 50, 300, 200);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    recorder().translateKeys(true);
    pumpInput();
    recorder().clear();
    typeKey(VK_F4, VK_MENU);
    pumpInput(WM_KEYUP);
    ok_sequence(altF4, "Alt+F4");
    ok(IsWindow(hwnd), "a window that keeps WM_CLOSE to itself stays");
    recorder().translateKeys(false);
    DestroyWindow(hwnd);
    pumpMessages();
    recorder().forget();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    registerClass(kClass, keyboardProc);
    testCharacters();
    testAltF4AsksToClose();
    return finish("keyboard");
}
