/*
 * Runs control tests inside a modal dialog on the test host and compares the notes and pictures
 * they produce. NotingDialog turns the callbacks it overrides into notes and hands each, with its
 * sender, to the lambda that SetUp installs; the lambda adds the sender's name and appends the
 * note to the list. Steps given to run play while the dialog's modal loop is going, and TearDown
 * frees the dialog and the store before it checks for leaks.
 */
#include "ControlsFixture.h"

#include "tests/support/GoldenPicture.h"
#include "tests/support/IdleScript.h"
#include "tests/support/TestDpi.h"

#include <sstream>

namespace controlstest {

std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{\"" << n.what << "\", \"" << n.who << "\", " << n.code << ", " << n.a << "}";
}

void expectNotes(const Notes& actual, const Notes& expected, const char* name, const char* file,
                 int line) {
    if (actual == expected)
        return;
    // Stops at the first entry that differs; when one list is the beginning of the other, that is
    // the shorter one's length.
    size_t first = 0;
    while (first < actual.size() && first < expected.size() && actual[first] == expected[first])
        ++first;
    std::ostringstream s;
    s << "notes differ from " << name << " at entry " << first << "\nexpected:\n";
    for (const Note& n : expected)
        s << "    " << n << "\n";
    s << "actual:\n";
    for (const Note& n : actual)
        s << "    " << n << "\n";
    if (actual.empty())
        s << "    (nothing)\n";
    ADD_FAILURE_AT(file, line) << s.str();
}

NotingDialog::NotingDialog(TRResourceStore* store, const TRRect& windowRect,
                           std::function<void(TRWidget*, Note)> record)
    : TRModalDialog(store, TRModalDialog::kNoOwner, 0, windowRect), record_(std::move(record)) {}

void NotingDialog::onValueChanged(TRWidget* sender) {
    record_(sender, {"value", "", 0, 0});
}

void NotingDialog::onSelectionChanged(TRWidget* sender) {
    record_(sender, {"selection", "", 0, 0});
}

void NotingDialog::onToggled(TRWidget* sender) {
    record_(sender, {"toggled", "", 0, 0});
}

void NotingDialog::onButtonEvent(int event, TRWidget* sender, int a, int) {
    record_(sender, {"button", "", event, a});
}

void ControlsTest::SetUp() {
    host::reset();
    dpi = testsupport::dpiUnderTest();
    if (dpi != 96)
        host::setMonitorDpi(0, dpi);
    // Starts before the store and the dialog are built, so both fall within the span that TearDown
    // checks.
    leaks_.start();
    store = std::make_unique<TRResourceStore>();
    dialog = new NotingDialog(store.get(), TRRect(50, 40, kClientWidth, kClientHeight),
                              [this](TRWidget* sender, Note note) {
                                  const auto it = names_.find(sender);
                                  // A sender without a registered name still leaves a note, under
                                  // "?", so an unexpected callback shows in the comparison.
                                  note.who = it == names_.end() ? "?" : it->second;
                                  notes.push_back(note);
                                  if (onNote)
                                      onNote(sender, notes.back());
                              });
    ASSERT_NE(window(), nullptr);
}

void ControlsTest::TearDown() {
    host::clearIdleHook();
    // The dialog was given a bare pointer to the store, so it must go first.
    delete dialog;
    dialog = nullptr;
    store.reset();
    leaks_.expectNothingLeft();
    host::reset();
}

int ControlsTest::run(const std::vector<Step>& steps) {
    testsupport::IdleScript script(steps, [this] { dialog->endModal(0); });
    const int result = script.run([this] { return dialog->runModal(); });
    EXPECT_TRUE(script.allStepsRan()) << "the loop ended before every step ran";
    return result;
}

// The rectangle is in the picture's own pixels and is not clipped here, so callers must keep it
// inside.
host::Picture crop(const host::Picture& p, const TRRect& r) {
    host::Picture out(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            out.set(x, y, p.at(r.x + x, r.y + y));
    return out;
}

void ControlsTest::expectGolden(const std::string& goldenName, const TRRect& r) {
    testsupport::expectGolden(crop(picture(), r), "controls", goldenName);
}

} // namespace controlstest
