// A fresh simulated desktop for every dialog test, a recording dialog with recording
// widgets, a way to drive the dialog's own modal loop one idle step at a time, and the
// check that the test leaves no window and no GDI object behind.
#pragma once

#include "GuiTestSupport.h"

#include "resources/TRResourceStore.h"
#include "tests/support/IdleScript.h"
#include "tests/support/LeakGuard.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace guitest {

using testsupport::Step;

class DialogTest : public ::testing::Test {
protected:
    // What runModal returns when a script ran out of steps before the dialog ended.
    static constexpr int kScriptRanOut = -999;

    void SetUp() override;
    void TearDown() override;

    // 424 x 280 client pixels with its window at (100, 100) unless told otherwise.
    RecordingDialog& makeDialog(const TRRect& windowRect = TRRect(100, 100, 424, 280),
                                TRResourceStore* resources = nullptr, int titleTextId = 0,
                                HWND owner = TRModalDialog::kNoOwner);
    RecordingWidget* add(TRWidget* parent, const char* name, const TRRect& r);
    HWND hwnd() const { return dialog ? dialog->getWindow() : nullptr; }

    // $VELMAR_TEST_DPI when set (the tests of input then run at that scale), else 96.
    unsigned dpi = 96;
    // The window pixel at the middle of unit u of the dialog's layout: where a user points
    // to hit it at the dialog's DPI.
    int px(int u) const {
        return dialog ? (dialog->toDevice(u) + dialog->toDevice(u + 1) - 1) / 2 : u;
    }
    void mouseDownAt(int x, int y, host::MouseButton b = host::MouseButton::Left) {
        host::mouseDown(hwnd(), px(x), px(y), b);
    }
    void mouseUpAt(int x, int y, host::MouseButton b = host::MouseButton::Left) {
        host::mouseUp(hwnd(), px(x), px(y), b);
    }
    void mouseMoveAt(int x, int y) { host::mouseMove(hwnd(), px(x), px(y)); }
    void clickAt(int x, int y, host::MouseButton b = host::MouseButton::Left) {
        host::click(hwnd(), px(x), px(y), b);
    }

    // Runs the dialog modally. Whenever the loop waits on an empty queue, the next step
    // runs; a dialog that is still running when the steps are used up is ended with
    // kScriptRanOut and the test fails.
    int run(std::vector<Step> steps);

    // The picture of the dialog's client area against tests/golden/gui/<name>.png.
    // With VELMAR_UPDATE_GOLDEN=1 in the environment the golden file is written instead.
    void expectGolden(const std::string& name);

    TRResourceStore store;
    CallLog log;
    std::unique_ptr<RecordingDialog> dialog;

private:
    testsupport::LeakGuard leaks_;
};

} // namespace guitest
