// Push buttons, toggles and arrow buttons in a dialog on the simulated desktop: the press
// machine driven by mouse and keyboard, the button events it sends, and what ends it.
#include "ControlsFixture.h"

#include "gui/TRArrowButton.h"
#include "gui/TRButton.h"
#include "gui/TRToggleButton.h"

namespace controlstest {
namespace {

// One thing the user does.
struct Act {
    enum Kind { Down, Move, Up, KeyDown, KeyUp, Key, Deactivate } kind;
    int x = 0; // or the virtual key
    int y = 0;
};

const TRRect kButtonRect(10, 10, 80, 24);
const Act downIn{Act::Down, 30, 20};
const Act moveIn{Act::Move, 60, 25};
const Act upIn{Act::Up, 60, 25};
const Act moveOut{Act::Move, 200, 120};
const Act upOut{Act::Up, 200, 120};
const Act spaceDown{Act::KeyDown, VK_SPACE};
const Act spaceUp{Act::KeyUp, VK_SPACE};
const Act enter{Act::Key, VK_RETURN};
const Act escape{Act::Key, VK_ESCAPE};
const Act shiftDown{Act::KeyDown, VK_SHIFT};
const Act shiftUp{Act::KeyUp, VK_SHIFT};
const Act deactivate{Act::Deactivate};

class ButtonTest : public ControlsTest {
protected:
    std::vector<Step> steps(const std::vector<Act>& acts) {
        std::vector<Step> out;
        for (const Act& a : acts)
            out.push_back([this, a] { perform(a); });
        return out;
    }
    void perform(const Act& a) {
        switch (a.kind) {
        case Act::Down:
            return mouseDownAt(a.x, a.y);
        case Act::Move:
            return mouseMoveAt(a.x, a.y);
        case Act::Up:
            return mouseUpAt(a.x, a.y);
        case Act::KeyDown:
            return host::keyDown(a.x);
        case Act::KeyUp:
            return host::keyUp(a.x);
        case Act::Key:
            return host::pressKey(a.x);
        case Act::Deactivate:
            return host::deactivate();
        }
    }
};

// ---- the press paths of one push button ----

enum class Role { Plain, Default, Cancel };

struct PressCase {
    const char* name;
    Role role;
    std::vector<Act> acts;
    Notes expected;
    bool endsWithItsId;
};

// Mouse presses.
const Notes downUpClick = {{"button", "ok", 1, 0}, {"button", "ok", 2, 0}, {"button", "ok", 3, 0}};
const Notes downUp = {{"button", "ok", 1, 0}, {"button", "ok", 2, 0}};
const Notes outAndBack = {{"button", "ok", 1, 0},
                          {"button", "ok", 2, 0},
                          {"button", "ok", 1, 0},
                          {"button", "ok", 2, 0},
                          {"button", "ok", 3, 0}};
const Notes nothing = {};

const PressCase pressCases[] = {
    {"MouseInside", Role::Plain, {downIn, upIn}, downUpClick, false},
    {"MovesInsideChangeNothing", Role::Plain, {downIn, moveIn, moveIn, upIn}, downUpClick, false},
    {"MouseOutsideAndUpOutside", Role::Plain, {downIn, moveOut, upOut}, downUp, false},
    {"UpOutsideWithoutAMove", Role::Plain, {downIn, upOut}, downUp, false},
    {"MouseOutsideAndBack", Role::Plain, {downIn, moveOut, moveIn, upIn}, outAndBack, false},
    {"UpWithoutPress", Role::Plain, {upIn}, nothing, false},
    {"CaptureLostMidPress", Role::Plain, {downIn, deactivate, upIn}, downUp, false},
    {"Space", Role::Plain, {spaceDown, spaceUp}, downUpClick, false},
    {"SpaceRepeatedWhileHeld",
     Role::Plain,
     {spaceDown, spaceDown, spaceDown, spaceUp},
     downUpClick,
     false},
    // Another character cancels a space press; its own key-up then finds nothing held.
    {"SpaceThenEnter", Role::Plain, {spaceDown, enter, spaceUp}, downUp, false},
    // Any other key let go during a space press cancels it too.
    {"SpaceThenOtherKeyUp", Role::Plain, {spaceDown, shiftDown, shiftUp, spaceUp}, downUp, false},
    // The mouse cannot press a button the space bar already holds; its release ends that
    // press like any other release over the button.
    {"MouseDuringSpacePress", Role::Plain, {spaceDown, downIn, upIn, spaceUp}, downUpClick, false},
    // A release away from the button never reaches it without the capture: the space
    // key's release still clicks.
    {"MouseUpElsewhereDuringSpacePress",
     Role::Plain,
     {spaceDown, upOut, spaceUp},
     downUpClick,
     false},
    // Keys let go during a mouse press belong to no press.
    {"KeyUpDuringMousePress", Role::Plain, {downIn, shiftDown, shiftUp, upIn}, downUpClick, false},
    {"EnterOnPlainButton", Role::Plain, {enter}, nothing, false},
    {"EscapeOnPlainButton", Role::Plain, {escape}, nothing, false},
    {"EnterOnDefault", Role::Default, {enter}, nothing, true},
    {"EscapeOnDefault", Role::Default, {escape}, nothing, false},
    {"EscapeOnCancel", Role::Cancel, {escape}, nothing, true},
    {"EnterOnCancel", Role::Cancel, {enter}, nothing, false},
    {"MouseOnDefault", Role::Default, {downIn, upIn}, downUp, true},
    {"SpaceOnCancel", Role::Cancel, {spaceDown, spaceUp}, downUp, true},
    {"SpaceThenEnterOnDefault", Role::Default, {spaceDown, enter, spaceUp}, downUp, false},
};

class PressPathTest : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressPathTest, SendsTheCodesOfItsPath) {
    const PressCase& c = GetParam();
    auto* ok =
        add(new TRButton(0, kButtonRect, c.role == Role::Default, c.role == Role::Cancel), "ok");
    const int result = run(steps(c.acts));
    expectNotes(notes, c.expected, c.name, __FILE__, __LINE__);
    EXPECT_EQ(result, c.endsWithItsId ? ok->getId() : 0);
    EXPECT_FALSE(ok->isHeldDown());
    EXPECT_EQ(host::captureWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paths, PressPathTest, ::testing::ValuesIn(pressCases),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- around the press machine ----

TEST_F(ButtonTest, EnterReachesTheDefaultButtonWhereverTheFocusIs) {
    add(new TRButton(0, kButtonRect, false, false), "other");
    auto* ok = add(new TRButton(0, TRRect(10, 50, 80, 24), true, false), "ok");
    const int result = run({[&] {
        ASSERT_EQ(dialog->getFocus(), dialog->childAt(0));
        host::pressKey(VK_RETURN);
    }});
    EXPECT_EQ(result, ok->getId());
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ButtonTest, PressingAButtonTakesTheFocus) {
    auto* first = add(new TRButton(0, kButtonRect, false, false), "first");
    auto* second = add(new TRButton(0, TRRect(10, 50, 80, 24), false, false), "second");
    run({[&] { EXPECT_EQ(dialog->getFocus(), first); }, [&] { mouseDownAt(20, 60); },
         [&] { EXPECT_EQ(dialog->getFocus(), second); }, [&] { mouseUpAt(20, 60); }});
}

TEST_F(ButtonTest, PressingAnArrowButtonLeavesTheFocusWhereItWas) {
    auto* ok = add(new TRButton(0, kButtonRect, false, false), "ok");
    add(new TRArrowButton(TRRect(100, 10, 17, 17), TRArrowButton::Down), "arrow");
    run({[&] { mouseDownAt(105, 15); }, [&] { mouseUpAt(105, 15); }});
    const Notes arrowClicked = {
        {"button", "arrow", 1, 0}, {"button", "arrow", 2, 0}, {"button", "arrow", 3, 0}};
    EXPECT_NOTES(notes, arrowClicked);
    EXPECT_EQ(dialog->getFocus(), ok);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresSpaceEvenWithTheFocus) {
    auto* ok = add(new TRButton(0, kButtonRect, false, false), "ok");
    run({[&] {
             ASSERT_EQ(dialog->getFocus(), ok);
             ok->setEnabled(false);
             host::keyDown(VK_SPACE);
         },
         [&] { host::keyUp(VK_SPACE); }});
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ButtonTest, ADefaultButtonOutsideADialogReportsItsClick) {
    TRButton loose(0, kButtonRect, true, false);
    TRButton parentless(0, kButtonRect, false, false);
    // No dialog to end: the click goes out as a button event, which finds no parent.
    loose.click();
    parentless.click();
    EXPECT_NOTES(notes, nothing);
}

// ---- toggles ----

class ToggleTest : public ButtonTest {
protected:
    TRToggleButton* toggle = nullptr;
    void SetUp() override {
        ButtonTest::SetUp();
        toggle = add(new TRToggleButton(0, kButtonRect), "mute");
    }
};

TEST_F(ToggleTest, AClickIsReportedButChangesNothingByItself) {
    run(steps({downIn, upIn}));
    const Notes clicked = {
        {"button", "mute", 1, 0}, {"button", "mute", 2, 0}, {"toggled", "mute", 0, 0}};
    EXPECT_NOTES(notes, clicked);
    EXPECT_FALSE(toggle->getState());
}

TEST_F(ToggleTest, TheReceiverDecidesTheState) {
    onNote = [&](TRWidget* sender, const Note& n) {
        if (n.what == "toggled")
            static_cast<TRButton*>(sender)->setState(!static_cast<TRButton*>(sender)->getState());
    };
    run(steps({downIn, upIn, spaceDown, spaceUp}));
    // Checked, a press shows it up (2) and letting go shows it checked again (1).
    const Notes twice = {{"button", "mute", 1, 0},  {"button", "mute", 2, 0},
                         {"toggled", "mute", 0, 0}, {"button", "mute", 2, 0},
                         {"button", "mute", 1, 0},  {"toggled", "mute", 0, 0}};
    EXPECT_NOTES(notes, twice);
    EXPECT_FALSE(toggle->getState());
}

TEST_F(ToggleTest, SetStateDuringAMousePressEndsItWithoutAClick) {
    std::vector<Step> s = steps({downIn});
    s.push_back([&] {
        toggle->setState(true);
        EXPECT_EQ(host::captureWindow(), nullptr);
        EXPECT_FALSE(toggle->isHeldDown());
    });
    for (const Step& more : steps({moveOut, moveIn, upIn}))
        s.push_back(more);
    run(s);
    const Notes pressedOnly = {{"button", "mute", 1, 0}};
    EXPECT_NOTES(notes, pressedOnly);
    EXPECT_TRUE(toggle->getState());
}

TEST_F(ToggleTest, SetStateAfterDraggingOffEndsThePressToo) {
    std::vector<Step> s = steps({downIn, moveOut});
    s.push_back([&] { toggle->setState(true); });
    for (const Step& more : steps({moveIn, upIn}))
        s.push_back(more);
    run(s);
    const Notes downAndUp = {{"button", "mute", 1, 0}, {"button", "mute", 2, 0}};
    EXPECT_NOTES(notes, downAndUp);
    EXPECT_EQ(host::captureWindow(), nullptr);
}

// A rebuild may take a pressed button out of its tree; the capture then holds it alone, and
// ending the press must not touch it after that last hold lets go.
TEST_F(ToggleTest, SetStateOnAPressedButtonTakenOutOfItsTreeEndsThePressCleanly) {
    std::vector<Step> s = steps({downIn});
    s.push_back([&] {
        TRToggleButton* pressed = toggle;
        toggle = nullptr;
        pressed->detach();
        pressed->setState(true);
        EXPECT_EQ(host::captureWindow(), nullptr);
    });
    run(s);
    const Notes pressedOnly = {{"button", "mute", 1, 0}};
    EXPECT_NOTES(notes, pressedOnly);
}

} // namespace
} // namespace controlstest
