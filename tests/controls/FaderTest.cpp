// The fader in a dialog on the simulated desktop: knob drags with and without tracking,
// past the ends, off the fader and back, cut short by losing the capture; the keys; and
// the tick marks and knob as drawn.
#include "ControlsFixture.h"

#include "gui/TRButton.h"
#include "gui/TRFader.h"

#include <algorithm>

namespace controlstest {
namespace {

// Both faders have a travel of 100 pixels, so with the range 0..100 one pixel is one
// value: a vertical one at y = 120 - value, a horizontal one at x = 70 + value.
const TRRect kVerticalRect(20, 10, 30, 120);
const TRRect kHorizontalRect(60, 10, 120, 30);

class FaderTest : public ControlsTest {
protected:
    TRFader* fader = nullptr;

    void make(bool vertical, bool tracking, uint16_t tickStep = 10) {
        fader =
            add(new TRFader(vertical ? kVerticalRect : kHorizontalRect, 0, 100, tracking, tickStep),
                "fader");
    }
    int alongFor(int value) const { return fader->isVertical() ? 120 - value : 70 + value; }
    TRPoint pointFor(int value) const {
        const int across = fader->isVertical() ? 35 : 25;
        return fader->isVertical() ? TRPoint(across, alongFor(value))
                                   : TRPoint(alongFor(value), across);
    }
    TRPoint knobCentre() const {
        const TRRect& k = fader->knobRect();
        return TRPoint(k.centerX(), k.centerY());
    }
    void down(const TRPoint& p) { mouseDownAt(p.x, p.y); }
    void move(const TRPoint& p) { mouseMoveAt(p.x, p.y); }
    void up(const TRPoint& p) { mouseUpAt(p.x, p.y); }
    int valueNotes() const {
        return int(
            std::count_if(notes.begin(), notes.end(), [](auto& n) { return n.what == "value"; }));
    }
};

// ---- drags ----

struct Move {
    enum Where { OnTrack, OffTheSide, AboveTheWindow } where;
    int value = 0; // where the pointer goes along the travel, as a value
};

struct DragCase {
    const char* name;
    bool tracking;
    std::vector<Move> moves;
    int expectedNotes;
    int expectedValue;
};

const DragCase dragCases[] = {
    {"TrackingNotifiesEveryChange", true, {{Move::OnTrack, 50}, {Move::OnTrack, 60}}, 2, 60},
    {"WithoutTrackingOnceOnRelease", false, {{Move::OnTrack, 50}, {Move::OnTrack, 60}}, 1, 60},
    {"WithoutTrackingAwayAndBackNothing", false, {{Move::OnTrack, 50}, {Move::OnTrack, 30}}, 0, 30},
    {"TrackingAwayAndBack", true, {{Move::OnTrack, 50}, {Move::OnTrack, 30}}, 2, 30},
    {"PastTheMaximumEnd", true, {{Move::OnTrack, 108}}, 1, 100},
    {"PastTheMinimumEnd", false, {{Move::OnTrack, -8}}, 1, 0},
    {"OffTheFaderTheKnobWaits",
     true,
     {{Move::OnTrack, 50}, {Move::OffTheSide}, {Move::OnTrack, 60}},
     2,
     60},
    {"AboveTheWindowTheKnobWaits", true, {{Move::OnTrack, 50}, {Move::AboveTheWindow}}, 1, 50},
};

class FaderDragTest : public FaderTest,
                      public ::testing::WithParamInterface<std::tuple<DragCase, bool>> {};

TEST_P(FaderDragTest, ReportsAsTrackingSays) {
    const DragCase& c = std::get<0>(GetParam());
    const bool vertical = std::get<1>(GetParam());
    make(vertical, c.tracking);
    fader->setValue(30);
    std::vector<Step> s;
    s.push_back([&] { down(knobCentre()); });
    for (const Move& m : c.moves)
        s.push_back([this, m] {
            switch (m.where) {
            case Move::OnTrack:
                return move(pointFor(m.value));
            case Move::OffTheSide:
                return move(fader->isVertical() ? TRPoint(120, 70) : TRPoint(100, 90));
            case Move::AboveTheWindow:
                return move(TRPoint(pointFor(50).x, -10));
            }
        });
    s.push_back([&] {
        EXPECT_EQ(valueNotes(), c.tracking ? c.expectedNotes : 0) << "before the release";
        up(pointFor(c.moves.back().value));
    });
    run(s);
    EXPECT_EQ(valueNotes(), c.expectedNotes);
    EXPECT_EQ(fader->value(), c.expectedValue);
    EXPECT_EQ(fader->lastNotified(), c.expectedValue);
    EXPECT_EQ(host::captureWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Drags, FaderDragTest,
                         ::testing::Combine(::testing::ValuesIn(dragCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<DragCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Vertical" : "Horizontal");
                         });

TEST_F(FaderTest, EveryNotificationComesFromTheFaderWithTheNewValueAlreadyStored) {
    make(true, true);
    std::vector<int> seen;
    onNote = [&](TRWidget* sender, const Note&) {
        seen.push_back(static_cast<TRFader*>(sender)->value());
        EXPECT_EQ(static_cast<TRFader*>(sender)->lastNotified(), seen.back());
    };
    run({[&] { down(knobCentre()); }, [&] { move(pointFor(40)); }, [&] { move(pointFor(45)); },
         [&] { up(pointFor(45)); }});
    EXPECT_EQ(seen, (std::vector<int>{40, 45}));
    const Notes fromTheFader = {{"value", "fader", 0, 0}, {"value", "fader", 0, 0}};
    EXPECT_NOTES(notes, fromTheFader);
}

TEST_F(FaderTest, AGrabLetGoWhereItStartedReportsNothingAfterTheRangeMovedTheValue) {
    make(true, false);
    fader->setValue(80);
    // The new range pulls the value to 50 without reporting it.
    fader->setRange(0, 50);
    run({[&] { down(knobCentre()); }, [&] { up(knobCentre()); }});
    EXPECT_EQ(fader->value(), 50);
    EXPECT_EQ(valueNotes(), 0);
}

TEST_F(FaderTest, LosingTheCaptureEndsTheDragSilentlyWhereItWas) {
    make(true, false);
    constexpr uint32_t kDragged = 0x000080, kAtRest = 0x808080;
    run({[&] { down(knobCentre()); }, [&] { move(pointFor(50)); },
         [&] {
             EXPECT_EQ(picture().at(px(knobCentre().x), px(knobCentre().y)), kDragged);
             host::deactivate();
         },
         [&] {
             EXPECT_EQ(picture().at(px(knobCentre().x), px(knobCentre().y)), kAtRest);
             move(pointFor(80));
         },
         [&] { up(pointFor(80)); }});
    EXPECT_EQ(valueNotes(), 0);
    EXPECT_EQ(fader->value(), 50);
}

TEST_F(FaderTest, PressingBesideTheKnobTakesTheFocusButDoesNotMoveIt) {
    auto* button = add(new TRButton(0, TRRect(150, 100, 60, 20), false, false), "button");
    make(true, true);
    run({[&] {
             dialog->setFocus(button);
             down(pointFor(80));
         },
         [&] {
             EXPECT_EQ(dialog->getFocus(), fader);
             move(pointFor(60));
         },
         [&] { up(pointFor(60)); }});
    EXPECT_EQ(fader->value(), 0);
    EXPECT_EQ(valueNotes(), 0);
}

// A travel of 0 or less has no pixel-to-value scale at all: the knob can be grabbed, but
// wherever it is dragged the value stays.
TEST_F(FaderTest, AFaderWithoutTravelHoldsItsValueUnderThePointer) {
    // Vertical ones 20 pixels high or less, horizontal ones 20 pixels wide or less.
    for (const TRRect& r : {TRRect(20, 10, 16, 20), TRRect(60, 10, 10, 12), TRRect(60, 60, 20, 8),
                            TRRect(100, 60, 14, 10)}) {
        auto* f = add(new TRFader(r, 0, 100, true, 0), "short");
        f->setValue(40);
        run({[&] { down(TRPoint(f->knobRect().centerX(), f->knobRect().centerY())); },
             [&] { move(TRPoint(r.x + 2, r.y + 2)); },
             [&] { move(TRPoint(r.right() - 1, r.bottom() - 1)); },
             [&] { up(TRPoint(r.right() - 1, r.bottom() - 1)); }});
        EXPECT_EQ(f->value(), 40) << r.width << "x" << r.height;
        f->detach();
    }
    EXPECT_EQ(valueNotes(), 0);
}

// ---- keys ----

struct KeyCase {
    int start;
    UINT key;
    int expected;
};

class FaderKeyTest : public FaderTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FaderKeyTest, StepsByTheTickStepAndStopsAtTheEnds) {
    const KeyCase& c = GetParam();
    make(true, true, 10);
    fader->setValue(c.start);
    run({[&] {
        ASSERT_EQ(dialog->getFocusIfActive(), fader);
        host::pressKey(c.key);
    }});
    EXPECT_EQ(fader->value(), c.expected);
    EXPECT_EQ(valueNotes(), c.expected == c.start ? 0 : 1);
}

const KeyCase keyCases[] = {
    {50, VK_UP, 60},      {50, VK_LEFT, 60},   {50, VK_DOWN, 40},   {50, VK_RIGHT, 40},
    {95, VK_UP, 100},     {100, VK_UP, 100},   {5, VK_DOWN, 0},     {0, VK_DOWN, 0},
    {0, VK_RIGHT, 0},     {100, VK_LEFT, 100}, {50, VK_PRIOR, 100}, {50, VK_HOME, 100},
    {100, VK_PRIOR, 100}, {50, VK_NEXT, 0},    {50, VK_END, 0},     {0, VK_END, 0},
    {50, VK_DELETE, 50},  {50, VK_BACK, 50},
};
INSTANTIATE_TEST_SUITE_P(Keys, FaderKeyTest, ::testing::ValuesIn(keyCases));

TEST_F(FaderTest, KeysNeedTheFocusAndAnEnabledFader) {
    auto* button = add(new TRButton(0, TRRect(150, 100, 60, 20), false, false), "button");
    make(true, true, 10);
    fader->setValue(50);
    run({[&] {
             dialog->setFocus(button);
             host::pressKey(VK_UP);
         },
         [&] {
             dialog->setFocus(fader);
             fader->setEnabled(false);
             host::pressKey(VK_UP);
         }});
    EXPECT_EQ(fader->value(), 50);
    EXPECT_EQ(valueNotes(), 0);
}

TEST_F(FaderTest, AFaderWithoutTicksIsNotMovedByTheArrows) {
    make(true, true, 0);
    fader->setValue(50);
    run({[&] { host::pressKey(VK_UP); }, [&] { host::pressKey(VK_DOWN); },
         [&] { host::pressKey(VK_HOME); }});
    EXPECT_EQ(fader->value(), 100);
    EXPECT_EQ(valueNotes(), 1);
}

// ---- ticks as drawn ----

// Rows of the left tick column (one pixel in from where the ticks start) drawn in colour.
std::vector<int> tickRows(const host::Picture& p, uint32_t colour) {
    std::vector<int> rows;
    const int column = 22 + 4 - 1; // R.x + 4, one pixel outward
    for (int y = 0; y < p.height; ++y)
        if (p.at(column, y) == colour)
            rows.push_back(y);
    return rows;
}

TEST_F(FaderTest, TicksFallOnEveryMultipleOfTheStepUpToTheMaximum) {
    struct {
        int16_t maximum;
        uint16_t step;
        bool enabled;
        uint32_t colour;
        std::vector<int> rows;
    } const cases[] = {
        // 0..16 by 1: seventeen ticks, both ends included.
        {16,
         1,
         true,
         0x000000,
         {20, 27, 33, 39, 45, 52, 58, 64, 70, 77, 83, 89, 95, 102, 108, 114, 120}},
        // 0..100 by 8: up to 96, none at 100.
        {100, 8, true, 0x000000, {24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120}},
        // Disabled: the same marks in grey.
        {100, 25, false, 0x808080, {20, 45, 70, 95, 120}},
    };
    for (const auto& c : cases) {
        auto* f = add(new TRFader(kVerticalRect, 0, c.maximum, true, c.step), "ticked");
        f->setEnabled(c.enabled);
        run({[&] { EXPECT_EQ(tickRows(picture(), c.colour), c.rows) << "step " << c.step; }});
        f->detach();
    }
}

} // namespace
} // namespace controlstest
