// What the control tests share: a dialog on a fresh simulated desktop that records every
// notification reaching it, named widgets so that recorded sequences read as tables, a
// way to drive the dialog's own modal loop one user action at a time, and a check after
// every test that nothing (window, GDI object, handle, library object) was left behind.
#pragma once

#include "gui/TRModalDialog.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "resources/TRResourceStore.h"
#include "tests/support/IdleScript.h"
#include "tests/support/LeakGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace controlstest {

// One notification as the dialog received it. For button events `code` is the event
// and `a` its first argument; the other notifications have neither.
struct Note {
    std::string what; // "button", "value", "selection", "toggled"
    std::string who;
    int code = 0;
    int a = 0;

    bool operator==(const Note& o) const {
        return what == o.what && who == o.who && code == o.code && a == o.a;
    }
};
std::ostream& operator<<(std::ostream& os, const Note& n);

using Notes = std::vector<Note>;

void expectNotes(const Notes& actual, const Notes& expected, const char* name, const char* file,
                 int line);
#define EXPECT_NOTES(actual, expected)                                                             \
    ::controlstest::expectNotes((actual), (expected), #expected, __FILE__, __LINE__)

class NotingDialog : public TRModalDialog {
public:
    NotingDialog(TRResourceStore* store, const TRRect& windowRect,
                 std::function<void(TRWidget* sender, Note note)> record);

    void onValueChanged(TRWidget* sender) override;
    void onSelectionChanged(TRWidget* sender) override;
    void onToggled(TRWidget* sender) override;
    void onButtonEvent(int event, TRWidget* sender, int a, int b) override;

private:
    std::function<void(TRWidget*, Note)> record_;
};

// A user action, given while the modal loop waits for input.
using testsupport::Step;

class ControlsTest : public ::testing::Test {
public:
    static constexpr int kClientWidth = 240;
    static constexpr int kClientHeight = 160;

protected:
    void SetUp() override;
    void TearDown() override;

    // Adds w to parent (the dialog when null) under a name for the notes.
    template <class W>
    W* add(W* w, const std::string& name, TRWidget* parent = nullptr) {
        names_[w] = name;
        (parent ? parent : static_cast<TRWidget*>(dialog))->addChild(w);
        return w;
    }
    void name(TRWidget* w, const std::string& n) { names_[w] = n; }

    // Runs the dialog modally; each step runs when the loop has emptied the queue (every
    // message of the step before dispatched, every window painted). The loop ends after
    // the last step unless a step ended it. Returns runModal's result.
    int run(const std::vector<Step>& steps);

    HWND window() const { return dialog->getWindow(); }
    // $VELMAR_TEST_DPI when set (the tests of input then run at that scale), else 96.
    unsigned dpi = 96;
    // The window pixel at the middle of unit u of the layout, where a user points to hit it.
    int px(int u) const { return (dialog->toDevice(u) + dialog->toDevice(u + 1) - 1) / 2; }
    void mouseDownAt(int x, int y) { host::mouseDown(window(), px(x), px(y)); }
    void mouseMoveAt(int x, int y) { host::mouseMove(window(), px(x), px(y)); }
    void mouseUpAt(int x, int y) { host::mouseUp(window(), px(x), px(y)); }
    void clickAt(int x, int y) { host::click(window(), px(x), px(y)); }
    host::Picture picture() const { return host::clientPicture(window()); }
    // Compares the client area's rectangle r with tests/golden/controls/<name>.png.
    void expectGolden(const std::string& goldenName, const TRRect& r);

    std::unique_ptr<TRResourceStore> store;
    NotingDialog* dialog = nullptr;
    Notes notes;
    // Runs for each note after it is recorded: the receiver's decision.
    std::function<void(TRWidget* sender, const Note& note)> onNote;

private:
    std::map<TRWidget*, std::string> names_;
    testsupport::LeakGuard leaks_;
};

// A part of a picture, for comparing one control with its reviewed picture.
host::Picture crop(const host::Picture& p, const TRRect& r);

} // namespace controlstest
