// Push buttons, toggles and arrow buttons in a dialog on the simulated desktop: the press
// machine driven by mouse and keyboard, and the button events it sends.
#include "ControlsFixture.h"

#include "gui/TRArrowButton.h"
#include "gui/TRButton.h"
#include "gui/TRToggleButton.h"

namespace controlstest {
namespace {

class ButtonTest : public ControlsTest {};

TEST_F(ButtonTest, ClickInsideSendsDownUpAndClick) {
    add(new TRButton(0, TRRect(10, 10, 80, 24), false, false), "ok");
    run({[&] { host::mouseDown(window(), 20, 20); }, [&] { host::mouseUp(window(), 20, 20); }});
    const Notes clickInside = {
        {"button", "ok", 1, 0},
        {"button", "ok", 2, 0},
        {"button", "ok", 3, 0},
    };
    EXPECT_NOTES(notes, clickInside);
}

} // namespace
} // namespace controlstest
