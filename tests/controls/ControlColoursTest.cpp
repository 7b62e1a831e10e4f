// Every control takes its colours from the dialog's palette and from nowhere else: with a
// palette of colours that the store's table does not hold, each pixel of the window is one
// of the palette's, and each role shows where its part is drawn.
#include "ControlsFixture.h"

#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRLabel.h"
#include "gui/TRListPopup.h"
#include "gui/TRPalette.h"
#include "gui/TRScrollBar.h"
#include "gui/TRToggleButton.h"

#include <map>
#include <set>
#include <string>

namespace controlstest {
namespace {

uint32_t rgbOf(const TRColor& c) {
    return uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | c.blue();
}

class ControlColoursTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Blue 77 is in no entry of the default table.
        for (int i = 0; i < TRPalette::kRoleCount; ++i) {
            const auto role = static_cast<TRColorRole>(i);
            const TRColor c(uint8_t(5 + 13 * i), uint8_t(250 - 11 * i), 77);
            palette.set(role, c);
            roleOf[rgbOf(c)] = role;
        }
        dialog->setPalette(palette);

        auto* okay = add(new TRButton(0, TRRect(10, 10, 70, 20), false, false), "okay");
        okay->setText("Okay");
        auto* off = add(new TRButton(0, TRRect(10, 34, 70, 20), false, false), "off");
        off->setText("Off");
        off->setEnabled(false);
        auto* mute = add(new TRToggleButton(0, TRRect(10, 58, 80, 20)), "mute");
        mute->setText("Mute");
        mute->setState(true);
        combo = add(new TRComboBox(TRRect(100, 10, 100, 20)), "combo");
        for (const char* item : {"Internal", "Word clock", "S/PDIF"})
            combo->addItem(item);
        combo->setSelectedIndex(1);
        fader = add(new TRFader(TRRect(205, 10, 29, 100), 0, 100, false, 10), "fader");
        auto* bar = add(new TRScrollBar(TRRect(10, 84, 16, 60), true), "bar");
        bar->setRange(0, 9, 2, 3);
        auto* box = add(new TRGroupBox(0, TRRect(40, 84, 90, 60)), "box");
        box->setText("Input");
        auto* name = add(new TRLabel(0, TRRect(45, 100, 80, 14)), "name", box);
        name->setText("Analog 1");
    }

    // The roles the client area shows; a pixel in no role's colour fails the test.
    std::set<TRColorRole> rolesShown() {
        const host::Picture p = picture();
        std::set<TRColorRole> shown;
        std::map<uint32_t, int> strangers;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const auto it = roleOf.find(p.at(x, y));
                if (it == roleOf.end())
                    ++strangers[p.at(x, y)];
                else
                    shown.insert(it->second);
            }
        for (const auto& s : strangers)
            ADD_FAILURE() << std::hex << "colour 0x" << s.first << " is in no role (" << std::dec
                          << s.second << " pixels)";
        return shown;
    }
    void expectShown(const std::set<TRColorRole>& shown, std::initializer_list<TRColorRole> roles) {
        for (TRColorRole r : roles)
            EXPECT_TRUE(shown.count(r)) << "role " << static_cast<int>(r) << " not shown";
    }

    TRPalette palette;
    std::map<uint32_t, TRColorRole> roleOf;
    TRComboBox* combo = nullptr;
    TRFader* fader = nullptr;
};

TEST_F(ControlColoursTest, EveryPartIsPaintedInItsRole) {
    run({[&] {
        expectShown(rolesShown(),
                    {TRColorRole::Background, TRColorRole::Face, TRColorRole::Light,
                     TRColorRole::Shadow, TRColorRole::Field, TRColorRole::Text,
                     TRColorRole::DisabledText, TRColorRole::Frame, TRColorRole::Knob,
                     TRColorRole::Track, TRColorRole::GrooveShadow, TRColorRole::GrooveHighlight,
                     TRColorRole::GrooveDarkShadow, TRColorRole::GrooveLight});
    }});
}

TEST_F(ControlColoursTest, TheOpenListAndTheGrabbedKnobToo) {
    // The arrow sits at the right end of the box; the list opens below it, its first row
    // from y 32.
    run({[&] { clickAt(190, 20); }, [&] { mouseDownAt(130, 35); },
         [&] {
             ASSERT_TRUE(combo->listPopup()->isOpen());
             expectShown(rolesShown(), {TRColorRole::Selection, TRColorRole::SelectedText});
         },
         [&] { mouseUpAt(130, 35); },
         [&] {
             const TRRect& knob = fader->knobRect();
             mouseDownAt(knob.centerX(), knob.centerY());
         },
         [&] {
             ASSERT_EQ(dialog->getCapture(), fader);
             expectShown(rolesShown(), {TRColorRole::KnobGrabbed});
         },
         [&] {
             const TRRect& knob = fader->knobRect();
             mouseUpAt(knob.centerX(), knob.centerY());
         }});
}

} // namespace
} // namespace controlstest
