// The combo box in a dialog on the simulated desktop: the list opened by the arrow,
// chosen by mouse, closed by Escape, by a press outside and by losing the capture; more
// items than fit, with the scroll bar; and the arrow keys on the closed box.
#include "ControlsFixture.h"

#include "gui/TRArrowButton.h"
#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRListPopup.h"
#include "gui/TRScrollBar.h"

#include <string>

namespace controlstest {
namespace {

// The list opens at (22, 40), 116 wide; its rows are 9 pixels high (the font's height)
// and count from its top edge, so row i spans y = 40 + 9 i to 48 + 9 i. A 100-pixel list
// shows 10 rows.
const TRRect kComboRect(20, 20, 120, 20);
const TRPoint kArrow(130, 30);
constexpr int kRowHeight = 9;
constexpr int kListTop = 40;
constexpr int kRows = 10;

int rowY(int row) {
    return kListTop + kRowHeight * row + 4;
}

class ComboBoxTest : public ControlsTest {
protected:
    TRComboBox* combo = nullptr;

    void make(int items, int selected = -1) {
        combo = add(new TRComboBox(kComboRect), "combo");
        for (int i = 0; i < items; ++i)
            combo->addItem(("item " + std::to_string(i)).c_str());
        combo->setSelectedIndex(selected);
    }
    TRListPopup* list() const { return combo->listPopup(); }
    Step click(int x, int y) {
        return [this, x, y] { clickAt(x, y); };
    }
    Step openList() { return click(kArrow.x, kArrow.y); }
    Step down(int x, int y) {
        return [this, x, y] { mouseDownAt(x, y); };
    }
    Step move(int x, int y) {
        return [this, x, y] { mouseMoveAt(x, y); };
    }
    Step up(int x, int y) {
        return [this, x, y] { mouseUpAt(x, y); };
    }
    Step key(UINT vk) {
        return [vk] { host::pressKey(vk); };
    }
    Step check(std::function<void()> f) { return f; }

    void expectClosed() {
        EXPECT_FALSE(list()->isOpen());
        EXPECT_EQ(dialog->getCapture(), nullptr);
        EXPECT_EQ(host::captureWindow(), nullptr);
        EXPECT_FALSE(combo->arrowButton()->getState());
        EXPECT_EQ(combo->arrowButton()->arrowDirection(), TRArrowButton::Down);
    }
};

const Notes chosen = {{"selection", "combo", 0, 0}};
const Notes nothing = {};

TEST_F(ComboBoxTest, TheArrowOpensTheListBelowTheBox) {
    make(3, 1);
    run({openList(), check([&] {
             ASSERT_TRUE(list()->isOpen());
             EXPECT_EQ(dialog->getFocus(), list());
             EXPECT_EQ(dialog->getCapture(), list());
             EXPECT_EQ(host::captureWindow(), window());
             EXPECT_TRUE(combo->arrowButton()->getState());
             EXPECT_EQ(combo->arrowButton()->arrowDirection(), TRArrowButton::Up);
             // Three items: the list has shrunk to them.
             EXPECT_EQ(list()->getRect(), TRRect(22, 40, 116, 3 * kRowHeight + 4));
             EXPECT_EQ(list()->rowHeight(), kRowHeight);
             EXPECT_EQ(list()->hotIndex(), 1);
             EXPECT_EQ(list()->scrollBar(), nullptr);
         })});
    EXPECT_NOTES(notes, nothing);
}

struct ChoiceCase {
    const char* name;
    int selectedBefore;
    std::vector<std::pair<char, int>> path; // 'd'own, 'm'ove, 'u'p at a row; -1: outside
    int selectedAfter;
    bool notified;
};

const ChoiceCase choiceCases[] = {
    {"ClickARow", -1, {{'d', 1}, {'u', 1}}, 1, true},
    {"PressAndSlideToAnotherRow", 0, {{'d', 0}, {'m', 1}, {'m', 2}, {'u', 2}}, 2, true},
    {"SlideOutAndReleaseOutside", 0, {{'d', 1}, {'m', -1}, {'u', -1}}, 0, false},
    {"ReleaseOnAnotherRowThanTheHotOne", 0, {{'d', 2}, {'u', 1}}, 0, false},
    {"TheChoiceAlreadyMade", 2, {{'d', 2}, {'u', 2}}, 2, false},
    {"PressOutsideCloses", 1, {{'d', -1}, {'u', -1}}, 1, false},
};

class ComboChoiceTest : public ComboBoxTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ComboChoiceTest, ChoosesOnReleaseOverTheHotRow) {
    const ChoiceCase& c = GetParam();
    auto* under = add(new TRButton(0, TRRect(150, 100, 60, 20), false, false), "under");
    make(3, c.selectedBefore);
    std::vector<Step> s{openList()};
    for (const auto& [what, row] : c.path) {
        // Outside: over the button beside the list, which must not see the press.
        const int x = row < 0 ? 160 : 60, y = row < 0 ? 110 : rowY(row);
        s.push_back(what == 'd' ? down(x, y) : what == 'm' ? move(x, y) : up(x, y));
    }
    run(s);
    expectClosed();
    EXPECT_EQ(combo->selectedIndex(), c.selectedAfter);
    EXPECT_EQ(list()->firstSelected(), c.selectedAfter);
    expectNotes(notes, c.notified ? chosen : nothing, c.name, __FILE__, __LINE__);
    // The focus goes back to the box, which took it before opening.
    EXPECT_EQ(dialog->getFocus(), combo);
    (void)under;
}

INSTANTIATE_TEST_SUITE_P(Choices, ComboChoiceTest, ::testing::ValuesIn(choiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ComboBoxTest, OnlyAPressedPointerMovesTheHighlight) {
    make(3, 0);
    run({openList(), move(60, rowY(2)), check([&] { EXPECT_EQ(list()->hotIndex(), 0); }),
         down(60, rowY(1)), move(60, rowY(2)), check([&] { EXPECT_EQ(list()->hotIndex(), 2); }),
         up(60, rowY(2))});
    EXPECT_EQ(combo->selectedIndex(), 2);
}

TEST_F(ComboBoxTest, EscapeClosesWithoutAChange) {
    make(3, 1);
    run({openList(), key(VK_ESCAPE)});
    expectClosed();
    EXPECT_EQ(combo->selectedIndex(), 1);
    EXPECT_EQ(dialog->getFocus(), combo);
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ComboBoxTest, LosingTheCaptureClosesWithoutAChange) {
    make(3, 1);
    run({openList(), [] { host::deactivate(); }});
    expectClosed();
    EXPECT_EQ(combo->selectedIndex(), 1);
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ComboBoxTest, ArrowKeysDoNothingWhileTheListIsOpen) {
    make(3, 1);
    run({openList(), key(VK_DOWN), key(VK_UP), key(VK_RIGHT), check([&] {
             EXPECT_TRUE(list()->isOpen());
             EXPECT_EQ(combo->selectedIndex(), 1);
         }),
         key(VK_ESCAPE)});
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ComboBoxTest, AnEmptyBoxOpensAFourPixelListThatAnyClickCloses) {
    make(0);
    run({openList(), check([&] { EXPECT_EQ(list()->getRect().height, 4); }), click(24, 41),
         check([&] { EXPECT_FALSE(list()->isOpen()); }), openList(), click(100, 120)});
    expectClosed();
    EXPECT_EQ(combo->selectedIndex(), -1);
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ComboBoxTest, APressOnTheFieldFocusesTheBoxButDoesNotOpenIt) {
    auto* button = add(new TRButton(0, TRRect(150, 100, 60, 20), false, false), "button");
    make(3);
    run({check([&] { dialog->setFocus(button); }), click(40, 30),
         check([&] { EXPECT_EQ(dialog->getFocus(), combo); })});
    EXPECT_FALSE(list()->isOpen());
}

TEST_F(ComboBoxTest, TheListCanBeOpenedAgainAfterClosing) {
    make(3, 0);
    run({openList(), key(VK_ESCAPE), openList(), check([&] {
             EXPECT_TRUE(list()->isOpen());
             EXPECT_EQ(list()->getRect().height, 3 * kRowHeight + 4);
         }),
         down(60, rowY(2)), up(60, rowY(2))});
    EXPECT_EQ(combo->selectedIndex(), 2);
    EXPECT_NOTES(notes, chosen);
}

// ---- more items than fit ----

TEST_F(ComboBoxTest, OpeningScrollsTheChoiceIntoView) {
    make(15, 12);
    run({openList(), check([&] {
             TRScrollBar* bar = list()->scrollBar();
             ASSERT_NE(bar, nullptr);
             EXPECT_EQ(bar->getRect(), TRRect(22 + 116 - 16, 40, 16, 100));
             EXPECT_EQ(list()->topIndex(), 12 - kRows + 1);
             EXPECT_EQ(bar->position(), 12 - kRows + 1);
             EXPECT_EQ(bar->pageSize(), kRows);
         }),
         down(60, rowY(9)), up(60, rowY(9))});
    // Row 9 of a list starting at item 3.
    EXPECT_EQ(combo->selectedIndex(), 12);
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ComboBoxTest, TheLastItemCanBeScrolledToButNotPast) {
    // The choice at the very end: the list opens on its last full page, and the forward
    // button must not move it one row further into emptiness.
    make(15, 14);
    const int forwardX = 130, forwardY = 40 + 100 - 8;
    run({openList(), check([&] { EXPECT_EQ(list()->topIndex(), 15 - kRows); }),
         click(forwardX, forwardY), check([&] {
             EXPECT_TRUE(list()->isOpen());
             EXPECT_EQ(list()->scrollBar()->position(), 15 - kRows);
             EXPECT_EQ(list()->topIndex(), 15 - kRows);
         }),
         key(VK_ESCAPE)});
}

TEST_F(ComboBoxTest, TheScrollBarButtonsAndTrackMoveTheRows) {
    make(25, 0);
    const int x = 130;
    const int backY = 40 + 8, forwardY = 40 + 100 - 8;
    std::vector<int> tops;
    auto record = [&] { tops.push_back(list()->topIndex()); };
    run({openList(), check(record), click(x, forwardY), check(record), click(x, forwardY),
         check(record), click(x, backY), check(record),
         // Below the thumb: a page forward, twice; the second stops at the last page.
         click(x, 120), check(record), click(x, 120), check(record), click(x, 120), check(record),
         // Above it: a page back.
         click(x, 60), check(record), check([&] { EXPECT_TRUE(list()->isOpen()); }),
         key(VK_ESCAPE)});
    EXPECT_EQ(tops, (std::vector<int>{0, 1, 2, 1, 11, 15, 15, 5}));
    EXPECT_NOTES(notes, nothing);
}

// The wheel scrolls the open list three rows a notch, wherever the pointer is, up to its
// last page and back to its first; the list stays open and nothing is chosen.
TEST_F(ComboBoxTest, TheWheelScrollsTheOpenList) {
    make(25, 0);
    std::vector<int> tops;
    auto record = [&] { tops.push_back(list()->topIndex()); };
    auto wheel = [this](int x, int y, int delta) {
        return [this, x, y, delta] { host::mouseWheel(window(), px(x), px(y), delta); };
    };
    run({openList(), check(record), wheel(60, 80, -120), check(record), wheel(200, 150, -240),
         check(record), wheel(60, 80, -600), check(record), wheel(60, 80, 120), check(record),
         wheel(60, 80, 600), check(record), check([&] { EXPECT_TRUE(list()->isOpen()); }),
         key(VK_ESCAPE)});
    EXPECT_EQ(tops, (std::vector<int>{0, 3, 9, 15, 12, 0}));
    EXPECT_EQ(combo->selectedIndex(), 0);
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ComboBoxTest, TheThumbFollowsADragThatLeavesTheScrollBar) {
    make(25, 0);
    // The thumb: 10 of 25 positions of a 68-pixel track, from y = 56 to 83.
    const int x = 130, grabY = 60;
    run({openList(), down(x, grabY), check([&] { EXPECT_TRUE(list()->scrollBar()->isDragging()); }),
         // Off the bar, over the rows, then back in line with it.
         move(60, grabY + 17), check([&] { EXPECT_EQ(list()->topIndex(), 24 * 17 / 68); }),
         move(60, grabY + 34), up(60, grabY + 34), check([&] {
             EXPECT_TRUE(list()->isOpen()) << "a drag released over the rows closed the list";
             EXPECT_FALSE(list()->scrollBar()->isDragging());
             EXPECT_EQ(list()->topIndex(), 24 * 34 / 68);
             EXPECT_EQ(combo->selectedIndex(), 0);
         }),
         key(VK_ESCAPE)});
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ComboBoxTest, AThumbDraggedAboveTheWindowGoesToTheTop) {
    // Above the window the pointer reads near 65535; the thumb must take that for what it
    // is, a little above the track, not a long way below it.
    make(25, 24);
    int grabY = 0;
    run({openList(), check([&] {
             ASSERT_EQ(list()->topIndex(), 15);
             grabY = list()->scrollBar()->thumbRect().centerY();
         }),
         [&] { mouseDownAt(130, grabY); }, move(130, -10),
         check([&] { EXPECT_EQ(list()->topIndex(), 0); }), up(130, -10),
         check([&] { EXPECT_TRUE(list()->isOpen()); }), key(VK_ESCAPE)});
}

TEST_F(ComboBoxTest, AThumbDragCutShortByClosingLeavesTheScrollBarUsable) {
    make(25, 0);
    const int x = 130, forwardY = 40 + 100 - 8;
    run({openList(), down(x, 60), [] { host::deactivate(); }, [&] { host::activate(window()); },
         openList(), check([&] {
             EXPECT_FALSE(list()->scrollBar()->isDragging());
             EXPECT_EQ(list()->topIndex(), 0);
         }),
         click(x, forwardY), check([&] { EXPECT_EQ(list()->topIndex(), 1); }), key(VK_ESCAPE)});
}

TEST_F(ComboBoxTest, TheScrollBarGoesWhenTheItemsFitAgain) {
    make(15, 0);
    run({openList(), check([&] { EXPECT_NE(list()->scrollBar(), nullptr); }), key(VK_ESCAPE),
         check([&] {
             combo->clear();
             combo->addItem("only");
         }),
         openList(), check([&] {
             EXPECT_EQ(list()->scrollBar(), nullptr);
             EXPECT_EQ(list()->getRect().height, kRowHeight + 4);
         }),
         key(VK_ESCAPE)});
}

TEST_F(ComboBoxTest, AScrollBarKeptFromTheLastOpeningFollowsTheItemsThere) {
    make(25, 24);
    run({openList(), check([&] { EXPECT_EQ(list()->topIndex(), 15); }), key(VK_ESCAPE), check([&] {
             combo->clear();
             for (int i = 0; i < 12; ++i)
                 combo->addItem("again");
         }),
         openList(), check([&] {
             TRScrollBar* bar = list()->scrollBar();
             ASSERT_NE(bar, nullptr);
             EXPECT_EQ(bar->maximum(), 11);
             EXPECT_EQ(bar->pageSize(), kRows);
             EXPECT_EQ(list()->topIndex(), 12 - kRows);
         }),
         key(VK_ESCAPE)});
}

// ---- the closed box and the keys ----

struct KeyCase {
    int start;
    UINT key;
    int expected;
};

class ComboKeyTest : public ComboBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ComboKeyTest, StepsThroughTheItemsAndStopsAtTheEnds) {
    const KeyCase& c = GetParam();
    make(3, c.start);
    run({check([&] { ASSERT_EQ(dialog->getFocusIfActive(), combo); }), key(c.key)});
    EXPECT_EQ(combo->selectedIndex(), c.expected);
    EXPECT_NOTES(notes, c.expected == c.start ? nothing : chosen);
}

const KeyCase comboKeys[] = {
    {-1, VK_DOWN, 0},
    {-1, VK_RIGHT, 0},
    {-1, VK_UP, -1},
    {0, VK_UP, 0},
    {0, VK_LEFT, 0},
    {2, VK_DOWN, 2},
    {2, VK_RIGHT, 2},
    {1, VK_DOWN, 2},
    {1, VK_UP, 0},
    {1, VK_LEFT, 0},
    {1, VK_HOME, 1},
    {1, VK_NEXT, 1},
    // A choice past the items, as a driver may report it: back to the last real item.
    {4, VK_UP, 2},
    {3, VK_LEFT, 2},
    {4, VK_DOWN, 4},
};
INSTANTIATE_TEST_SUITE_P(Keys, ComboKeyTest, ::testing::ValuesIn(comboKeys));

TEST_F(ComboBoxTest, ArrowKeysNeedTheFocus) {
    auto* button = add(new TRButton(0, TRRect(150, 100, 60, 20), false, false), "button");
    make(3, 1);
    run({check([&] { dialog->setFocus(button); }), key(VK_DOWN)});
    EXPECT_EQ(combo->selectedIndex(), 1);
    EXPECT_NOTES(notes, nothing);
}

// ---- going away while open ----

TEST_F(ComboBoxTest, ABoxRemovedWhileItsListIsOpenTakesTheListWithIt) {
    auto* button = add(new TRButton(0, TRRect(150, 100, 60, 20), false, false), "button");
    make(3, 1);
    run({openList(), check([&] { combo->detach(); }), click(60, rowY(0)), key(VK_ESCAPE),
         check([&] {
             EXPECT_EQ(dialog->getCapture(), nullptr);
             EXPECT_EQ(dialog->getFocus(), button);
         })});
    EXPECT_NOTES(notes, nothing);
}

TEST_F(ComboBoxTest, ADialogDestroyedWhileTheListIsOpenLeavesNothingBehind) {
    make(15, 3);
    // Opened as the arrow's click would, outside the modal loop, whose end would close it.
    combo->onButtonEvent(TRButtonEvent::Clicked, combo->arrowButton(), 0, 0);
    ASSERT_TRUE(list()->isOpen());
    ASSERT_EQ(dialog->getCapture(), list());
    delete dialog;
    dialog = nullptr;
}

} // namespace
} // namespace controlstest
