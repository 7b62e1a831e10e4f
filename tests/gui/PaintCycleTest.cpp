// Painting over and over: a dialog holding a widget of every kind the toolkit has, its
// combo box list open, must give back every GDI object each paint cycle creates.
#include "DialogFixture.h"

#include "gui/TRArrowButton.h"
#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"
#include "gui/TRScrollBar.h"
#include "gui/TRToggleButton.h"

namespace {

using guitest::DialogTest;
using guitest::Step;

TEST_F(DialogTest, AThousandPaintCyclesOfEveryKindOfWidgetLeaveNoGdiObject) {
    TRBitmap* picture = store.addBitmap("IDB_LOGO");
    makeDialog();
    auto* group = new TRGroupBox(0, TRRect(5, 5, 180, 140));
    dialog->addChild(group);
    group->addChild(new TRButton(0, TRRect(15, 20, 60, 20), true, false));
    group->addChild(new TRToggleButton(0, TRRect(15, 45, 60, 20)));
    group->addChild(new TRArrowButton(TRRect(15, 70, 16, 16), 1));
    group->addChild(new TRFader(TRRect(100, 20, 30, 110), -144, 0, true, 12));
    auto* label = new TRLabel(0, TRRect(15, 95, 80, 14));
    label->setText("Monitor");
    group->addChild(label);
    dialog->addChild(new TRImageView(static_cast<int32_t>(picture->id()), TRRect(200, 5, 40, 40)));
    dialog->addChild(new TRScrollBar(TRRect(250, 5, 16, 120), true));
    auto* combo = new TRComboBox(TRRect(200, 150, 120, 20));
    for (int i = 0; i < 12; ++i)
        combo->addItem(("Input " + std::to_string(i + 1)).c_str());
    combo->setSelectedIndex(3);
    dialog->addChild(combo);

    host::GdiCounts first;
    int cycles = 0;
    std::vector<Step> steps;
    // Opens the list (it grows a scroll bar for its twelve items) on the arrow button.
    steps.push_back([&] { clickAt(310, 160); });
    steps.push_back([&] {
        EXPECT_EQ(dialog->getCapture(), reinterpret_cast<TRWidget*>(combo->listPopup()));
        first = host::gdiCounts();
    });
    for (int i = 0; i < 1000; ++i)
        steps.push_back([&] {
            ++cycles;
            InvalidateRect(hwnd(), nullptr, (cycles % 2) != 0);
        });
    steps.push_back([&] {
        EXPECT_EQ(host::gdiCounts(), first);
        dialog->endModal(0);
    });
    run(steps);
    EXPECT_EQ(cycles, 1000);
}

} // namespace
