// What the toolkit's tests share: a recording widget that logs every call it receives into
// a call log, a checker that compares the log with an expected sequence and dumps both on
// a mismatch, a memory surface to paint on, and a pixel-art comparison for pictures.
#pragma once

#include "gui/TRModalDialog.h"
#include "gui/TRWidget.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "tests/support/Surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace guitest {

// One received call: the widget's name, the operation, up to two numbers (the point of a
// mouse event, the key of a key event, the code of a button event) and, from widgets that
// log them, the buttons and modifier keys that were down (Flag bits).
struct Call {
    std::string who;
    std::string what;
    int a = 0;
    int b = 0;
    int flags = 0;

    bool operator==(const Call& o) const {
        return who == o.who && what == o.what && a == o.a && b == o.b && flags == o.flags;
    }
};

enum Flag : int { FlagLeft = 1, FlagRight = 2, FlagShift = 4, FlagCtrl = 8, FlagAlt = 16 };

struct CallLog {
    std::vector<Call> calls;

    void add(const std::string& who, const std::string& what, int a = 0, int b = 0, int flags = 0) {
        calls.push_back({who, what, a, b, flags});
    }
    void clear() { calls.clear(); }
    // Only the calls of one kind, for tests that look at a single kind among many.
    std::vector<Call> only(const std::string& what) const;
};

std::string describe(const std::vector<Call>& calls);

void expectCalls(const CallLog& log, const std::vector<Call>& expected, const char* name,
                 const char* file, int line);
#define EXPECT_CALLS(log, expected)                                                                \
    ::guitest::expectCalls((log), (expected), #expected, __FILE__, __LINE__)

// Kinds of input a recording widget consumes (a bit set).
enum Consume : unsigned {
    ConsumeNothing = 0,
    ConsumeChar = 1u << 0,
    ConsumeKeyUp = 1u << 1,
    ConsumeKeyDown = 1u << 2,
    ConsumeMouseMove = 1u << 3,
    ConsumeMouseDown = 1u << 4,
    ConsumeMouseUp = 1u << 5,
    ConsumeDoubleClick = 1u << 6,
    ConsumeKeys = ConsumeChar | ConsumeKeyUp | ConsumeKeyDown,
    ConsumeMouse = ConsumeMouseMove | ConsumeMouseDown | ConsumeMouseUp | ConsumeDoubleClick,
    ConsumeAll = ConsumeKeys | ConsumeMouse,
};

// A widget that logs what reaches it. Input handlers log the event, run the reaction (if
// any) and answer whether the event is in `consumes`. Notifications are logged and stop
// here when `stopsNotifications` is set; otherwise they climb on, unlogged.
class RecordingWidget : public TRWidget {
public:
    RecordingWidget(CallLog& log, std::string name, const TRRect& rect, int textId = 0);
    ~RecordingWidget() override;

    unsigned consumes = ConsumeNothing;
    bool focusable = false;
    bool stopsNotifications = false;
    bool logsPaint = true;
    // Records the buttons and modifier keys of input events in Call::flags.
    bool logsModifiers = false;
    // Runs inside every logged call, after logging: the place for a handler that changes
    // the tree while it is dispatched to.
    std::function<void(RecordingWidget& self, const std::string& what)> reaction;

    const std::string& name() const { return name_; }

    void onValueChanged(TRWidget* sender) override;
    void onSelectionChanged(TRWidget* sender) override;
    void onToggled(TRWidget* sender) override;
    void onButtonEvent(int event, TRWidget* sender, int a, int b) override;
    bool onPostedNotify(int param) override;
    void onFocusGained() override;
    void onFocusLost() override;
    void onVisibleChanged(bool visible) override;
    void onRectChanged() override;
    bool acceptsFocus() override { return focusable; }
    void paint(TRPainter& p) override;
    bool onChar(char ch, bool shift, bool ctrl, bool alt) override;
    bool onKeyUp(unsigned char virtualKey, bool shift, bool ctrl, bool alt) override;
    bool onKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool onMouseMove(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseDown(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onMouseUp(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    bool onDoubleClick(int x, int y, bool left, bool right, bool shift, bool ctrl) override;
    int typeId() override { return 100; }
    void onCaptureLost() override;

private:
    void record(const std::string& what, int a = 0, int b = 0, int flags = 0);
    bool input(unsigned kind, const std::string& what, int a, int b, int flags);

    CallLog& log_;
    std::string name_;
};

// The name a recording widget goes by, or "?" for any other widget (null included).
std::string nameOf(TRWidget* w);

// A dialog that logs the notifications that climb all the way up and the posted ones.
class RecordingDialog : public TRModalDialog {
public:
    RecordingDialog(CallLog& log, TRResourceStore* resources, const TRRect& windowRect,
                    int titleTextId = 0, HWND owner = TRModalDialog::kNoOwner);

    void onValueChanged(TRWidget* sender) override;
    void onToggled(TRWidget* sender) override;
    void onButtonEvent(int event, TRWidget* sender, int a, int b) override;
    bool onPostedNotify(int param) override;

    std::function<void(const std::string& what)> reaction;

private:
    CallLog& log_;
};

using testsupport::Surface;

// Compares the pixels of picture from (x0, y0) with rows of characters, each standing for
// the colour the legend gives it; ' ' in a row means "any colour". On a mismatch the
// actual pixels are printed in the same characters ('*' for a colour not in the legend).
void expectArt(const host::Picture& picture, int x0, int y0, const std::vector<std::string>& rows,
               const std::map<char, uint32_t>& legend, const char* file, int line);
#define EXPECT_ART(picture, x0, y0, rows, legend)                                                  \
    ::guitest::expectArt((picture), (x0), (y0), rows, legend, __FILE__, __LINE__)

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0xC0C0C0;      // palette 0, the dialog background
constexpr uint32_t kDarkGrey = 0x404040;  // palette 2, the dark bevel edge
constexpr uint32_t kFrameBlue = 0x4040C0; // palette 9, the default frame

} // namespace guitest
