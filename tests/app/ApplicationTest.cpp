// The application base and the message box, called directly on the simulated desktop,
// which records every box shown.
#include "app/TRMessageBox.h"
#include "app/XApplication.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks what TRMessageBox hands to the desktop and how XApplication guards its running state and
// registration. The fixture resets the simulated desktop before and after every test, so a box
// recorded by one test cannot be counted in the next. The application tests build on the same
// fixture because misuse is reported in a message box, and they run a scripted application whose
// body the test supplies. The running flag and the registered instance are reached through the
// class, not an object, so a test that registers an object must also unregister it.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { host::reset(); }
    void TearDown() override { host::reset(); }

    // A helper that returns a value cannot use ASSERT, so a wrong count is only noted here. An
    // empty list yields a blank record, which lets the caller's comparisons run instead of reading
    // from an empty vector; with several boxes the latest is returned.
    static host::ShownMessageBox onlyBox() {
        const std::vector<host::ShownMessageBox> boxes = host::shownMessageBoxes();
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? host::ShownMessageBox{} : boxes.back();
    }
};

TEST_F(MessageBoxTest, DefaultBoxIsAnInfoMessage) {
    TRMessageBox box;
    EXPECT_STREQ(box.text().text(), "TRMessageBox");
    EXPECT_STREQ(box.caption().text(), "Message");
    EXPECT_EQ(box.kind(), TRMessageBox::Info);
    box.display(false);
    const host::ShownMessageBox shown = onlyBox();
    EXPECT_EQ(shown.text, "TRMessageBox");
    EXPECT_EQ(shown.caption, "Message");
    EXPECT_EQ(shown.type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(shown.owner, nullptr);
}

// The style is the buttons plus the kind's icon; a kind the box does not know adds none.
struct StyleCase {
    int kind;
    bool okCancel;
    UINT style;
};

class MessageBoxStyle : public MessageBoxTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(MessageBoxStyle, ShowsTheKindsIconWithTheAskedButtons) {
    const StyleCase& c = GetParam();
    TRMessageBox box(c.kind, "Text of the box", "Caption of the box");
    box.display(c.okCancel);
    const host::ShownMessageBox shown = onlyBox();
    EXPECT_EQ(shown.type, c.style);
    EXPECT_EQ(shown.text, "Text of the box");
    EXPECT_EQ(shown.caption, "Caption of the box");
}

// Info with Cancel is 0x40 for the icon plus 0x01 for the buttons, 0x41. Kinds 3 and -1 have no
// icon, which leaves the button bits alone: 0x00 or 0x01.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxStyle,
                         ::testing::Values(StyleCase{TRMessageBox::Info, false, 0x40},
                                           StyleCase{TRMessageBox::Warning, false, 0x30},
                                           StyleCase{TRMessageBox::Error, false, 0x10},
                                           StyleCase{3, false, 0x00}, StyleCase{-1, false, 0x00},
                                           StyleCase{TRMessageBox::Info, true, 0x41},
                                           StyleCase{TRMessageBox::Error, true, 0x11},
                                           StyleCase{3, true, 0x01}));

// info, warning and error overwrite whatever caption the box held, and never ask for a
// Cancel button.
struct NamedCallCase {
    const char* name;
    void (TRMessageBox::*call)(const char*);
    int kind;
    const char* caption;
    UINT style;
};

class MessageBoxCall : public MessageBoxTest,
                       public ::testing::WithParamInterface<NamedCallCase> {};

TEST_P(MessageBoxCall, SetsKindAndCaption) {
    const NamedCallCase& c = GetParam();
    // The box starts with another text and caption, so a call that left either one in place would
    // fail below.
    TRMessageBox box(TRMessageBox::Warning, "earlier text", "Some earlier caption");
    (box.*c.call)("The message");
    EXPECT_EQ(box.kind(), c.kind);
    EXPECT_STREQ(box.caption().text(), c.caption);
    EXPECT_STREQ(box.text().text(), "The message");
    const host::ShownMessageBox shown = onlyBox();
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.text, "The message");
    EXPECT_EQ(shown.type, c.style);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxCall,
                         ::testing::Values(NamedCallCase{"Info", &TRMessageBox::info,
                                                         TRMessageBox::Info, "Info", 0x40},
                                           NamedCallCase{"Warning", &TRMessageBox::warning,
                                                         TRMessageBox::Warning, "Warning", 0x30},
                                           NamedCallCase{"Error", &TRMessageBox::error,
                                                         TRMessageBox::Error, "Error", 0x10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Kind 3 must be stored as given even though it has no icon; the style is then plain MB_OK, which
// is 0.
TEST_F(MessageBoxTest, ShowStoresAllThreeAndOffersOnlyOk) {
    TRMessageBox box;
    box.show(3, "No icon here", "Custom");
    EXPECT_EQ(box.kind(), 3);
    EXPECT_STREQ(box.caption().text(), "Custom");
    const host::ShownMessageBox shown = onlyBox();
    EXPECT_EQ(shown.type, UINT(MB_OK));
    EXPECT_EQ(shown.text, "No icon here");
}

// An application whose run is given by the test.
class ScriptedApplication : public XApplication {
public:
    // While empty, run returns 0 at once. The script receives the application itself, so it can
    // call start again from inside the run.
    std::function<int(ScriptedApplication&)> body;
    int run() override { return body ? body(*this) : 0; }
};

class ApplicationTest : public MessageBoxTest {};

TEST_F(ApplicationTest, StartStoresTheHandleAndReturnsWhatRunReturns) {
    ScriptedApplication app;
    const HINSTANCE handle = reinterpret_cast<HINSTANCE>(0x4000);
    // Both start as the opposite of what is expected, so a body that never ran would fail the
    // test.
    bool runningInside = false;
    HINSTANCE seen = nullptr;
    app.body = [&](ScriptedApplication& self) {
        runningInside = XApplication::isRunning();
        seen = self.moduleInstance();
        return 42;
    };
    EXPECT_EQ(app.moduleInstance(), nullptr);
    EXPECT_FALSE(XApplication::isRunning());
    EXPECT_EQ(app.start(handle), 42);
    EXPECT_TRUE(runningInside);
    EXPECT_EQ(seen, handle);
    EXPECT_FALSE(XApplication::isRunning());
    EXPECT_TRUE(host::shownMessageBoxes().empty());
}

TEST_F(ApplicationTest, StartReenteredFromRunIsRefusedWithoutDisturbingTheRun) {
    ScriptedApplication app;
    const HINSTANCE handle = reinterpret_cast<HINSTANCE>(0x4000);
    int inner = 0;
    int runs = 0;
    bool stillRunning = false;
    app.body = [&](ScriptedApplication& self) {
        // Keeps a start that was wrongly accepted from recursing without end: the second run
        // returns 7, so inner would be 7 instead of -1 and runs would be 2.
        if (++runs > 1)
            return 7;
        inner = self.start(reinterpret_cast<HINSTANCE>(0x5000));
        stillRunning = XApplication::isRunning();
        // The refused call passed 0x5000; the handle must still be the 0x4000 of the outer start.
        EXPECT_EQ(self.moduleInstance(), handle);
        return 0;
    };
    EXPECT_EQ(app.start(handle), 0);
    EXPECT_EQ(inner, -1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(XApplication::isRunning());
    const host::ShownMessageBox shown = onlyBox();
    EXPECT_EQ(shown.text, "An instance of XApplication is already running.");
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.type, UINT(MB_OK | MB_ICONERROR));
}

TEST_F(ApplicationTest, OnlyTheEntryPointsRegistrationMakesAnObjectADuplicate) {
    ScriptedApplication first;
    ScriptedApplication notYetADuplicate;
    EXPECT_TRUE(host::shownMessageBoxes().empty()) << "nothing was registered yet";

    XApplication::registerApplication(&first);
    EXPECT_EQ(XApplication::instance(), &first);
    {
        // second is destroyed at the end of this block while first is still registered, and the
        // one box is read only after that, so its destructor must not report anything either.
        ScriptedApplication second;
        XApplication::registerApplication(&second);
        EXPECT_EQ(XApplication::instance(), &first) << "the first object stays registered";
    }
    EXPECT_EQ(onlyBox().text, "Duplicate instance of XApplication created.");
    // Registration is shared by all tests in the process, so it is withdrawn before first goes out
    // of scope.
    XApplication::unregisterApplication(&first);
    EXPECT_EQ(XApplication::instance(), nullptr);
}

} // namespace
