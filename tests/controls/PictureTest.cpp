// Every control as it looks in its states, compared with reviewed pictures in
// tests/golden/controls (VELMAR_UPDATE_GOLDEN=1 rewrites them; look at them before
// committing), and the pixels that show a fault when they are wrong checked exactly.
#include "ControlsFixture.h"

#include "base/TRByteBuffer.h"
#include "gui/TRArrowButton.h"
#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"
#include "gui/TRPainter.h"
#include "gui/TRToggleButton.h"

#include <string>

namespace controlstest {
namespace {

class PictureTest : public ControlsTest {
protected:
    // Shows the scene, gives the input that puts it into its state, then compares.
    void expectScene(const std::string& name, const TRRect& area, std::vector<Step> setup = {}) {
        setup.push_back([this, name, area] { expectGolden(name, area); });
        run(setup);
    }
    Step inactive() {
        return [] { host::deactivate(); };
    }
    Step press(int x, int y) {
        return [this, x, y] { host::mouseDown(window(), x, y); };
    }
    template <class W>
    W* named(W* w, const char* text) {
        w->setText(text);
        return add(w, text);
    }
};

const TRRect kWhole(0, 0, ControlsTest::kClientWidth, ControlsTest::kClientHeight);

// ---- buttons ----

const TRRect kPushRect(10, 10, 80, 24);
const TRRect kPushArea(8, 8, 84, 28);

TEST_F(PictureTest, PushButtonAtRest) {
    named(new TRButton(0, kPushRect, false, false), "Okay");
    expectScene("push_rest", kPushArea, {inactive()});
}

TEST_F(PictureTest, PushButtonFocused) {
    named(new TRButton(0, kPushRect, false, false), "Okay");
    expectScene("push_focused", kPushArea);
}

TEST_F(PictureTest, PushButtonHeld) {
    named(new TRButton(0, kPushRect, false, false), "Okay");
    expectScene("push_held", kPushArea, {press(30, 20)});
}

TEST_F(PictureTest, PushButtonDisabledWithACaptionTooLong) {
    auto* b = named(new TRButton(0, kPushRect, false, false), "A caption far too long");
    b->setEnabled(false);
    expectScene("push_disabled", kPushArea, {inactive()});
}

TEST_F(PictureTest, PushButtonHeldIsSunkenAndItsCaptionMoves) {
    named(new TRButton(0, kPushRect, false, false), "Okay");
    host::Picture rest, held;
    run({inactive(), [&] { rest = picture(); }, [] { host::activate(host::topLevelWindows()[0]); },
         press(30, 20), [&] { held = picture(); }});
    EXPECT_EQ(rest.at(10, 10), 0xFFFFFFu);
    EXPECT_EQ(rest.at(89, 33), 0x404040u);
    EXPECT_EQ(held.at(10, 10), 0x404040u);
    EXPECT_EQ(held.at(89, 33), 0xFFFFFFu);
    // The caption's leftmost ink, one pixel right and one down when held.
    auto firstInk = [](const host::Picture& p) {
        for (int x = 14; x < 86; ++x)
            for (int y = 14; y < 31; ++y)
                if (p.at(x, y) == 0x000000)
                    return TRPoint(x, y);
        return TRPoint(-1, -1);
    };
    const TRPoint a = firstInk(rest), b = firstInk(held);
    EXPECT_EQ(b.x, a.x + 1);
    EXPECT_EQ(b.y, a.y + 1);
}

const TRRect kToggleRect(10, 10, 80, 20);
const TRRect kToggleArea(8, 8, 84, 24);

struct ToggleScene {
    const char* name;
    bool checked;
    bool enabled;
    bool active;
    bool held;
};

class TogglePictureTest : public PictureTest, public ::testing::WithParamInterface<ToggleScene> {};

TEST_P(TogglePictureTest, LooksItsState) {
    const ToggleScene& s = GetParam();
    auto* t = named(new TRToggleButton(0, kToggleRect), "Mute");
    t->setState(s.checked);
    t->setEnabled(s.enabled);
    std::vector<Step> steps;
    if (!s.active)
        steps.push_back(inactive());
    if (s.held)
        steps.push_back(press(20, 20));
    expectScene(s.name, kToggleArea, steps);
}

const ToggleScene toggleScenes[] = {
    {"toggle_rest", false, true, false, false},
    {"toggle_checked", true, true, false, false},
    {"toggle_focused", true, true, true, false},
    {"toggle_held", false, true, true, true},
    {"toggle_checked_held", true, true, true, true},
    {"toggle_disabled_checked", true, false, false, false},
};
INSTANTIATE_TEST_SUITE_P(States, TogglePictureTest, ::testing::ValuesIn(toggleScenes),
                         [](const ::testing::TestParamInfo<ToggleScene>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PictureTest, ArrowButtonsEachWayInOddAndEvenSizes) {
    int x = 10;
    for (int size : {17, 16}) {
        for (int d = 0; d < 4; ++d) {
            add(new TRArrowButton(TRRect(x, 10, size, size), d), "arrow");
            x += size + 3;
        }
    }
    auto* held = add(new TRArrowButton(TRRect(10, 40, 17, 17), TRArrowButton::Down), "held");
    auto* off = add(new TRArrowButton(TRRect(30, 40, 17, 17), TRArrowButton::Down), "off");
    off->setEnabled(false);
    (void)held;
    expectScene("arrows", TRRect(8, 8, 170, 52), {inactive(), press(15, 45)});
}

// ---- fader ----

struct FaderScene {
    const char* name;
    TRRect rect;
    uint16_t tickStep;
    int16_t value;
    bool enabled;
    bool active;
    bool dragged;
};

class FaderPictureTest : public PictureTest, public ::testing::WithParamInterface<FaderScene> {};

TEST_P(FaderPictureTest, LooksItsState) {
    const FaderScene& s = GetParam();
    auto* f = add(new TRFader(s.rect, 0, 100, true, s.tickStep), "fader");
    f->setValue(s.value);
    f->setEnabled(s.enabled);
    std::vector<Step> steps;
    if (!s.active)
        steps.push_back(inactive());
    if (s.dragged)
        steps.push_back([f] {
            host::mouseDown(host::topLevelWindows()[0], f->knobRect().centerX(),
                            f->knobRect().centerY());
        });
    TRRect area = s.rect;
    area.inset(-1, -1);
    expectScene(s.name, area, steps);
}

const TRRect kVerticalFader(20, 10, 30, 120);
const TRRect kHorizontalFader(20, 10, 160, 30);

const FaderScene faderScenes[] = {
    {"fader_vertical_ticks", kVerticalFader, 10, 30, true, false, false},
    {"fader_vertical_plain", kVerticalFader, 0, 70, true, false, false},
    {"fader_horizontal_ticks", kHorizontalFader, 10, 30, true, false, false},
    {"fader_horizontal_plain", kHorizontalFader, 0, 70, true, false, false},
    {"fader_vertical_focused", kVerticalFader, 10, 100, true, true, false},
    {"fader_vertical_dragged", kVerticalFader, 10, 0, true, true, true},
    {"fader_horizontal_dragged", kHorizontalFader, 25, 50, true, true, true},
    {"fader_vertical_disabled", kVerticalFader, 10, 50, false, false, false},
};
INSTANTIATE_TEST_SUITE_P(States, FaderPictureTest, ::testing::ValuesIn(faderScenes),
                         [](const ::testing::TestParamInfo<FaderScene>& info) {
                             return std::string(info.param.name);
                         });

// ---- labels, group boxes, image view ----

TEST_F(PictureTest, LabelsAlignWrapCutAndColour) {
    auto label = [&](const TRRect& r, const char* text) {
        auto* l = named(new TRLabel(0, r), text);
        l->setWordWrap(false);
        return l;
    };
    label(TRRect(10, 5, 100, 14), "Left");
    label(TRRect(10, 20, 100, 14), "Centre")->setHorizontalAlign(TRHorizontalAlign::Center);
    label(TRRect(10, 35, 100, 14), "Right")->setHorizontalAlign(TRHorizontalAlign::Right);
    label(TRRect(10, 50, 100, 20), "Top")->setVerticalAlign(TRVerticalAlign::Top);
    label(TRRect(10, 72, 100, 20), "Bottom")->setVerticalAlign(TRVerticalAlign::Bottom);
    label(TRRect(10, 95, 60, 14), "Much too long to fit");
    named(new TRLabel(0, TRRect(120, 5, 100, 40)), "Wrapped at the words of this text");
    auto* coloured = label(TRRect(120, 50, 100, 14), "Coloured");
    coloured->setTextColor(TRColor(0, 128, 0));
    coloured->setEnabled(false); // still in its own colour
    label(TRRect(120, 65, 100, 14), "Disabled")->setEnabled(false);
    expectScene("labels", kWhole, {inactive()});
}

TEST_F(PictureTest, GroupBoxesWithAndWithoutCaption) {
    named(new TRGroupBox(0, TRRect(10, 10, 100, 60)), "Monitor");
    named(new TRGroupBox(0, TRRect(120, 10, 100, 60)), "");
    named(new TRGroupBox(0, TRRect(10, 80, 60, 60)), "A caption far too long");
    named(new TRGroupBox(0, TRRect(120, 80, 100, 60)), "Off")->setEnabled(false);
    expectScene("groupboxes", kWhole, {inactive()});
}

TEST_F(PictureTest, AGroupBoxCaptionCutsItsFrame) {
    named(new TRGroupBox(0, TRRect(10, 10, 100, 60)), "Input");
    host::Picture p;
    run({inactive(), [&] { p = picture(); }});
    // The frame's inner (dark) line runs through the caption's middle; behind the caption
    // and one space either side of it, the line is cleared.
    const int lineY = 10 + 9 / 2 + 1;
    int captionWidth = 0;
    HDC dc = CreateCompatibleDC(nullptr);
    {
        TRPainter measure(dialog->palette(), dc, dialog->getFont());
        captionWidth = measure.textWidth(" Input ");
    }
    DeleteDC(dc);
    ASSERT_GT(captionWidth, 0);
    std::string line;
    for (int x = 11; x < 108; ++x)
        line += p.at(x, lineY) == 0x404040 ? '=' : '.';
    const std::string expected = std::string(3, '=') + std::string(captionWidth, '.') +
                                 std::string(108 - 14 - captionWidth, '=');
    EXPECT_EQ(line, expected);
}

TEST_F(PictureTest, AnImageViewDrawsItsBitmapAndNothingElse) {
    TRBitmap* bitmap = store->addBitmap("PICTURE");
    TRByteBuffer payload;
    payload.writeInt32(8);
    payload.writeInt32(6);
    for (int row = 0; row < 6; ++row) // bottom row first
        for (int col = 0; col < 8; ++col) {
            const unsigned char bgra[4] = {uint8_t(col * 32), uint8_t(row * 40), 200, 0};
            payload.write(bgra, 4);
        }
    bitmap->readPayload(payload);
    auto* view = add(new TRImageView(int32_t(bitmap->id()), TRRect(10, 10, 20, 20)), "view");
    auto* missing = add(new TRImageView(9999, TRRect(40, 10, 20, 20)), "missing");
    expectScene("imageview", TRRect(8, 8, 56, 24), {inactive()});
    EXPECT_EQ(view->bitmap(), bitmap);
    EXPECT_EQ(missing->bitmapId(), 0) << "a missing id is looked up once";
}

// ---- combo box ----

const TRRect kComboRect(20, 20, 120, 20);

struct ComboScene {
    const char* name;
    int items;
    int selected;
    bool enabled;
    bool active;
    bool open;
    int pressRow; // -1 none
};

class ComboPictureTest : public PictureTest, public ::testing::WithParamInterface<ComboScene> {};

TEST_P(ComboPictureTest, LooksItsState) {
    const ComboScene& s = GetParam();
    auto* combo = add(new TRComboBox(kComboRect), "combo");
    for (int i = 0; i < s.items; ++i)
        combo->addItem(("Channel " + std::to_string(i + 1)).c_str());
    combo->setSelectedIndex(s.selected);
    combo->setEnabled(s.enabled);
    std::vector<Step> steps;
    if (!s.active)
        steps.push_back(inactive());
    if (s.open)
        steps.push_back([this] { host::click(window(), 130, 30); });
    if (s.pressRow >= 0)
        steps.push_back(press(60, 44 + 9 * s.pressRow));
    expectScene(s.name, TRRect(15, 15, 130, 130), steps);
}

const ComboScene comboScenes[] = {
    {"combo_rest", 3, 1, true, false, false, -1},
    {"combo_focused", 3, 1, true, true, false, -1},
    {"combo_disabled", 3, 1, false, false, false, -1},
    {"combo_empty", 0, -1, true, false, false, -1},
    {"combo_open", 3, 1, true, true, true, -1},
    {"combo_open_pressed", 3, 1, true, true, true, 2},
    {"combo_open_scrolled", 15, 12, true, true, true, -1},
};
INSTANTIATE_TEST_SUITE_P(States, ComboPictureTest, ::testing::ValuesIn(comboScenes),
                         [](const ::testing::TestParamInfo<ComboScene>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace controlstest
