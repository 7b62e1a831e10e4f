#include "AppFixture.h"

#include "card/VirtualCard.h"
#include "gui/TRModalDialog.h"

namespace apptest {

Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace {

OtherCopy* liveCopy = nullptr;

} // namespace

OtherCopy::OtherCopy() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = PanelApplication::kTrayClassName;
    EXPECT_NE(RegisterClassA(&wc), 0);
    window_ = CreateWindowExA(0, PanelApplication::kTrayClassName, "", 0, 0, 0, 0, 0, nullptr,
                              nullptr, wc.hInstance, nullptr);
    EXPECT_NE(window_, nullptr);
    liveCopy = this;
}

OtherCopy::~OtherCopy() {
    liveCopy = nullptr;
    DestroyWindow(window_);
    UnregisterClassA(PanelApplication::kTrayClassName, GetModuleHandleA(nullptr));
}

LRESULT CALLBACK OtherCopy::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (liveCopy && ((message >= WM_USER + 1 && message <= WM_USER + 4) || message == WM_COMMAND))
        liveCopy->received_.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    // "Exit" ends the copy: its window goes, as a real copy's does.
    if (liveCopy && message == WM_COMMAND && LOWORD(wParam) == PanelApplication::kExitCommand) {
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void AppTest::SetUp() {
    host::reset();
    card = host::plugCard(CardPreset::Typical);
    windowsBefore_ = host::liveWindowCount();
    gdiBefore_ = host::gdiCounts();
}

void AppTest::TearDown() {
    host::clearIdleHook();
    EXPECT_EQ(XApplication::instance(), nullptr) << "the application object was left";
    EXPECT_FALSE(XApplication::isRunning());
    EXPECT_EQ(host::liveWindowCount(), windowsBefore_) << "a window was left behind";
    const host::GdiCounts after = host::gdiCounts();
    EXPECT_TRUE(after == gdiBefore_)
        << "GDI objects left behind: pens " << after.pens << ", brushes " << after.brushes
        << ", fonts " << after.fonts << ", bitmaps " << after.bitmaps << ", icons " << after.icons
        << ", DCs " << after.dcs;
    EXPECT_EQ(host::liveMenus(), 0) << "a menu was left";
    EXPECT_TRUE(host::trayIcons().empty()) << "a tray icon was left";
    EXPECT_EQ(host::openDeviceHandles(), 0u) << "a device handle was left open";
    EXPECT_EQ(host::openDeviceInfoSets(), 0u) << "a device information set was left";
    host::reset();
}

int AppTest::runProgram(const Steps& steps, const char* commandLine) {
    stepsRun = 0;
    bool overran = false;
    host::setIdleHook([&] {
        if (stepsRun < steps.size()) {
            steps[stepsRun++]();
            return;
        }
        if (!overran) {
            overran = true;
            ADD_FAILURE() << "the program was still running after the last step";
            if (PanelApplication* app = application())
                app->exitCommand(trayWindow());
        }
    });
    std::string line = commandLine;
    const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
    host::clearIdleHook();
    EXPECT_EQ(stepsRun, steps.size()) << "the program ended before every step ran";
    return exitCode;
}

Steps AppTest::chooseInTray(const char* item, host::TrayClick click) {
    return {[item, click] {
        if (item)
            host::chooseMenuItem(std::string(item));
        else
            host::dismissMenu();
        EXPECT_TRUE(host::clickTrayIcon(trayWindow(), PanelApplication::kTrayIconId, click))
            << "no tray icon to click";
    }};
}

HWND AppTest::trayWindow() {
    return host::findWindow(PanelApplication::kTrayClassName);
}

HWND AppTest::panelWindow() {
    HWND window = host::findWindow(TRModalDialog::kClassName);
    return window && host::isVisible(window) ? window : nullptr;
}

int AppTest::panelWindows() {
    int n = 0;
    for (HWND window : host::topLevelWindows())
        n += host::windowClass(window) == TRModalDialog::kClassName;
    return n;
}

PanelApplication* AppTest::application() {
    return dynamic_cast<PanelApplication*>(XApplication::instance());
}

MixerPanel* AppTest::panel() {
    PanelApplication* app = application();
    return app ? app->panel() : nullptr;
}

const host::TrayIcon* AppTest::trayIcon() const {
    return host::findTrayIcon(trayWindow(), PanelApplication::kTrayIconId);
}

HWND AppTest::otherWindow(const char* title, DWORD style, int x, int y, int width, int height) {
    static const char* const kClass = "AppTestOther";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kClass;
    RegisterClassA(&wc); // once per desktop; later calls find it there
    return CreateWindowExA(0, kClass, title, style, x, y, width, height, nullptr, nullptr, nullptr,
                           nullptr);
}

int AppTest::cardReads() const {
    int n = 0;
    if (const VirtualCard* c = host::card(card))
        for (const CardRequest& r : c->requests())
            n += r.code == VirtualCard::kReadState;
    return n;
}

} // namespace apptest
