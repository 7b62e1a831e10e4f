/*
 * Sets up and tears down the simulated desktop around each dialog test and drives the dialog
 * through scripted steps. SetUp fixes the DPI before a dialog exists; the test then builds its
 * dialog and widgets, which share one call log, and plays its steps through run. TearDown destroys
 * the dialog first, so that the leak check sees only what the test left behind.
 */
#include "DialogFixture.h"

#include "tests/support/GoldenPicture.h"
#include "tests/support/IdleScript.h"
#include "tests/support/TestDpi.h"

namespace guitest {

void DialogTest::SetUp() {
    host::reset();
    dpi = testsupport::dpiUnderTest();
    if (dpi != 96)
        host::setMonitorDpi(0, dpi);
    leaks_.start();
}

void DialogTest::TearDown() {
    dialog.reset();
    host::clearIdleHook();
    store.clear(); // what a test added to it is no leak
    leaks_.expectNothingLeft();
    host::reset();
}

RecordingDialog& DialogTest::makeDialog(const TRRect& windowRect, TRResourceStore* resources,
                                        int titleTextId, HWND owner) {
    // A second call destroys the previous dialog, so references to it and its widgets end here.
    dialog = std::make_unique<RecordingDialog>(log, resources ? resources : &store, windowRect,
                                               titleTextId, owner);
    return *dialog;
}

RecordingWidget* DialogTest::add(TRWidget* parent, const char* name, const TRRect& r) {
    auto* w = new RecordingWidget(log, name, r);
    parent->addChild(w);
    return w;
}

int DialogTest::run(std::vector<Step> steps) {
    testsupport::IdleScript script(std::move(steps), [this] { dialog->endModal(kScriptRanOut); });
    const int result = script.run([this] { return dialog->runModal(); });
    EXPECT_FALSE(script.overran()) << "the dialog was still running after the last step";
    EXPECT_TRUE(script.allStepsRan()) << "the dialog ended before every step ran";
    return result;
}

void DialogTest::expectGolden(const std::string& name) {
    testsupport::expectGolden(host::clientPicture(hwnd()), "gui", name);
}

} // namespace guitest
