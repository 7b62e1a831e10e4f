// The panel's accessible tree as a client reads it through AccessibleObjectFromWindow and
// AccessibleChildren: printed whole for the presets that fit on a page, and checked against
// the widgets and the record for every preset.
#include "PanelAccessibilityFixture.h"

#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"
#include "gui/TRToggleButton.h"

#include <cstring>
#include <fstream>
#include <map>

namespace paneltest {
namespace {

// The tree a client prints, whole, for the presets whose tree fits on a page.
struct PrintedTree {
    CardPreset preset;
    std::vector<std::string> lines;
};

// Long lines of the printed trees are split into adjoining literals on purpose.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const PrintedTree printedTrees[] = {
    {CardPreset::Typical,
     {
         "client \"Velmar Control Panel\" at 0,0 424x280",
         "  graphic \"Velmar header\" [read-only] at 1,1 422x41",
         "  text \"Sync\" [read-only] at 5,49 40x18",
         "  combo box \"Sync source\" value=Internal [collapsed focusable has popup] at 50,47 "
         "100x18 action=Open",
         "    list \"Sync source\" [invisible] at 52,65 96x100",
         "      list item \"Internal\" [selected invisible selectable] at 54,67 0x0 action=Select",
         "      list item \"S/PDIF\" [invisible selectable] at 54,67 0x0 action=Select",
         "      list item \"Word Clock\" [invisible selectable] at 54,67 0x0 action=Select",
         "  text \"Input monitor\" [read-only] at 165,49 80x18",
         "  combo box \"Input monitor\" value=on [collapsed focusable has popup] at 250,47 120x18 "
         "action=Open",
         "    list \"Input monitor\" [invisible] at 252,65 116x100",
         "      list item \"on\" [selected invisible selectable] at 254,67 0x0 action=Select",
         "      list item \"off\" [invisible selectable] at 254,67 0x0 action=Select",
         "      list item \"ASIO controlled\" [invisible selectable] at 254,67 0x0 action=Select",
         "  grouping \"Monitor\" at 5,67 136x179",
         "    combo box \"Monitor channel\" value=Mix to Out 1/2 [collapsed focusable has popup] "
         "at 7,81 132x18 action=Open",
         "      list \"Monitor channel\" [invisible] at 9,99 128x100",
         "        list item \"Mix to Out 1/2\" [selected invisible selectable] at 11,101 0x0 "
         "action=Select",
         "        list item \"Mix to Out 3/4\" [invisible selectable] at 11,101 0x0 action=Select",
         "    check box \"Mix to Out 1/2 Mute\" [focusable] at 7,101 50x18 action=Check",
         "    slider \"Mix to Out 1/2 fader 1\" value=-60 [focusable] at 8,121 29x100 (range -1440 "
         "to 60)",
         "    slider \"Mix to Out 1/2 fader 2\" value=-60 [focusable] at 42,121 29x100 (range "
         "-1440 to 60)",
         "    slider \"Mix to Out 1/2 fader 3\" value=0 [focusable] at 76,121 29x100 (range -1440 "
         "to 60)",
         "    slider \"Mix to Out 1/2 fader 4\" value=0 [focusable] at 110,121 29x100 (range -1440 "
         "to 60)",
         "    check box \"Mix to Out 1/2 Gang\" [focusable] at 7,221 132x18 action=Check",
         "    check box \"Mix to Out 3/4 Mute\" [invisible] at 7,101 50x18 action=Check",
         "    slider \"Mix to Out 3/4 fader 1\" value=0 [invisible] at 8,121 29x100 (range -1440 "
         "to 60)",
         "    slider \"Mix to Out 3/4 fader 2\" value=0 [invisible] at 42,121 29x100 (range -1440 "
         "to 60)",
         "    slider \"Mix to Out 3/4 fader 3\" value=0 [invisible] at 76,121 29x100 (range -1440 "
         "to 60)",
         "    slider \"Mix to Out 3/4 fader 4\" value=0 [invisible] at 110,121 29x100 (range -1440 "
         "to 60)",
         "    check box \"Mix to Out 3/4 Gang\" [invisible] at 7,221 132x18 action=Check",
         "  grouping \"Input\" at 146,67 136x179",
         "    text \"In 1/2\" [read-only] at 148,81 75x18",
         "    check box \"In 1/2 Mute\" [focusable] at 148,101 50x18 action=Check",
         "    slider \"In 1/2 fader 1\" value=100 [focusable] at 149,121 29x100 (range 0 to 127)",
         "    slider \"In 1/2 fader 2\" value=100 [focusable] at 183,121 29x100 (range 0 to 127)",
         "    check box \"In 1/2 Gang\" [checked focusable] at 148,221 64x18 action=Uncheck",
         "    text \"In 3/4\" [read-only] at 216,81 75x18",
         "    check box \"In 3/4 Mute\" [checked focusable] at 216,101 50x18 action=Uncheck",
         "    slider \"In 3/4 fader 1\" value=0 [unavailable] at 217,121 29x100 (range 0 to 127)",
         "    slider \"In 3/4 fader 2\" value=0 [unavailable] at 251,121 29x100 (range 0 to 127)",
         "    check box \"In 3/4 Gang\" [checked focusable] at 216,221 64x18 action=Uncheck",
         "  grouping \"Output\" at 287,67 136x179",
         "    text \"Out 1/2\" [read-only] at 289,81 75x18",
         "    check box \"Out 1/2 Mute\" [focusable] at 289,101 50x18 action=Check",
         "    slider \"Out 1/2 fader 1\" value=0 [focusable] at 290,121 29x100 (range -1440 to 60)",
         "    slider \"Out 1/2 fader 2\" value=0 [focusable] at 324,121 29x100 (range -1440 to 60)",
         "    check box \"Out 1/2 Gang\" [checked focusable] at 289,221 64x18 action=Uncheck",
         "    text \"Out 3/4\" [read-only] at 357,81 75x18",
         "    check box \"Out 3/4 Mute\" [focusable] at 357,101 50x18 action=Check",
         "    slider \"Out 3/4 fader 1\" value=0 [focusable] at 358,121 29x100 (range -1440 to 60)",
         "    slider \"Out 3/4 fader 2\" value=0 [focusable] at 392,121 29x100 (range -1440 to 60)",
         "    check box \"Out 3/4 Gang\" [checked focusable] at 357,221 64x18 action=Uncheck",
         "  push button \"Close\" [focused default focusable] at 352,256 70x20 action=Press",
     }},
    {CardPreset::SyncOnly,
     {
         "client \"Velmar Control Panel\" at 0,0 424x280",
         "  graphic \"Velmar header\" [read-only] at 1,1 422x41",
         "  text \"Sync\" [read-only] at 5,49 40x18",
         "  combo box \"Sync source\" value=Word Clock [collapsed focusable has popup] at 50,47 "
         "100x18 action=Open",
         "    list \"Sync source\" [invisible] at 52,65 96x100",
         "      list item \"Internal\" [invisible selectable] at 54,67 0x0 action=Select",
         "      list item \"S/PDIF\" [invisible selectable] at 54,67 0x0 action=Select",
         "      list item \"Word Clock\" [selected invisible selectable] at 54,67 0x0 "
         "action=Select",
         "  push button \"Close\" [focused default focusable] at 352,256 70x20 action=Press",
     }},
    {CardPreset::InputMonitorOnly,
     {
         "client \"Velmar Control Panel\" at 0,0 424x280",
         "  graphic \"Velmar header\" [read-only] at 1,1 422x41",
         "  text \"Input monitor\" [read-only] at 5,49 80x18",
         "  combo box \"Input monitor\" value=off [collapsed focusable has popup] at 90,47 120x18 "
         "action=Open",
         "    list \"Input monitor\" [invisible] at 92,65 116x100",
         "      list item \"on\" [invisible selectable] at 94,67 0x0 action=Select",
         "      list item \"off\" [selected invisible selectable] at 94,67 0x0 action=Select",
         "      list item \"ASIO controlled\" [invisible selectable] at 94,67 0x0 action=Select",
         "  push button \"Close\" [focused default focusable] at 352,256 70x20 action=Press",
     }},
    {CardPreset::OneFader,
     {
         "client \"Velmar Control Panel\" at 0,0 424x280",
         "  graphic \"Velmar header\" [read-only] at 1,1 422x41",
         "  grouping \"Output\" at 5,47 75x199",
         "    check box \"Master Mute\" [focusable] at 7,61 50x18 action=Check",
         "    slider \"Master fader 1\" value=-200 [focusable] at 20,81 45x140 (range -1440 to 60)",
         "  push button \"Close\" [focused default focusable] at 352,256 70x20 action=Press",
     }},
    {CardPreset::Empty,
     {
         "client \"Velmar Control Panel\" at 0,0 424x280",
         "  graphic \"Velmar header\" [read-only] at 1,1 422x41",
         "  push button \"Close\" [focused default focusable] at 352,256 70x20 action=Press",
     }},
};
// NOLINTEND(bugprone-suspicious-missing-comma)

// ---- the tree ----

// The Windows client reads its expectation for a panel with the typical card from a file;
// it must be the tree of the table.
TEST(PanelAccessibilityFiles, TheWindowsClientExpectsTheTypicalTree) {
    std::ifstream in(VELMAR_ACCESSIBILITY_DIR "/typical.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    EXPECT_EQ(lines, printedTrees[0].lines);
}

TEST_F(PanelAccessibility, TheTreeOfEachPresetAsAClientPrintsIt) {
    for (const PrintedTree& expected : printedTrees) {
        SCOPED_TRACE(cardPresetName(expected.preset));
        startOver();
        plug(expected.preset);
        open();
        std::vector<std::string> lines;
        run(client([&] { lines = printed(); }));
        EXPECT_EQ(lines, expected.lines);
    }
}

// What a client must read for a widget, worked out from the widget and the record rather
// than from what the widget says of itself.
struct Expected {
    LONG role;
    std::string name;
    std::string value;
    LONG state; // of the bits in kCompared
    TRRect rect;
    bool located; // the rectangle means something (not an item of a closed list)
};

constexpr LONG kCompared = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE |
                           STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;

std::map<TRWidget*, std::string> namesFromRecord(MixerPanel& p) {
    const PanelDriver driver(p);
    std::map<TRWidget*, std::string> names;
    names[&p] = p.getText();
    names[driver.closeButton()] = "Close";
    names[driver.header()] = "Velmar header";
    names[driver.syncLabel()] = "Sync";
    names[driver.syncSelector()] = "Sync source";
    names[driver.inputMonitorLabel()] = "Input monitor";
    names[driver.inputMonitorSelector()] = "Input monitor";
    const MixerState& s = p.state();
    const GroupWidgets monitor = driver.group(PanelGroup::Monitor);
    const GroupWidgets input = driver.group(PanelGroup::Input);
    const GroupWidgets output = driver.group(PanelGroup::Output);
    const std::tuple<const MixerGroup*, const GroupWidgets*, const char*> groups[] = {
        {&s.monitor, &monitor, "Monitor"},
        {&s.input, &input, "Input"},
        {&s.output, &output, "Output"}};
    for (const auto& [group, widgets, title] : groups) {
        names[widgets->box] = title;
        names[widgets->selector] = std::string(title) + " channel";
        for (int c = 0; c < 8; ++c) {
            const std::string channel(group->channels[c].name,
                                      strnlen(group->channels[c].name, 64));
            const StripWidgets& strip = widgets->strips[c];
            names[widgets->labels[c]] = channel;
            names[strip.mute] = channel + " Mute";
            names[strip.gang] = channel + " Gang";
            for (int k = 0; k < 8; ++k)
                names[strip.faders[k]] = channel + " fader " + std::to_string(k + 1);
        }
    }
    names.erase(nullptr);
    return names;
}

void expectedFor(TRWidget* w, TRWidget* focus, const std::map<TRWidget*, std::string>& names,
                 std::vector<Expected>& out) {
    LONG role = 0;
    switch (w->typeId()) {
    case TRTypeId::ModalDialog:
        role = ROLE_SYSTEM_CLIENT;
        break;
    case TRTypeId::Button:
        role = ROLE_SYSTEM_PUSHBUTTON;
        break;
    case TRTypeId::ToggleButton:
        role = ROLE_SYSTEM_CHECKBUTTON;
        break;
    case TRTypeId::Fader:
        role = ROLE_SYSTEM_SLIDER;
        break;
    case TRTypeId::ComboBox:
        role = ROLE_SYSTEM_COMBOBOX;
        break;
    case TRTypeId::Label:
        role = ROLE_SYSTEM_STATICTEXT;
        break;
    case TRTypeId::GroupBox:
        role = ROLE_SYSTEM_GROUPING;
        break;
    case TRTypeId::ImageView:
        role = ROLE_SYSTEM_GRAPHIC;
        break;
    default:
        return; // parts of controls, and popups
    }
    LONG state = (w->isVisible() ? 0 : STATE_SYSTEM_INVISIBLE) |
                 (w->isEnabled() ? 0 : STATE_SYSTEM_UNAVAILABLE) |
                 (w == focus ? STATE_SYSTEM_FOCUSED : 0);
    std::string value;
    if (w->typeId() == TRTypeId::ToggleButton && static_cast<TRToggleButton*>(w)->getState())
        state |= STATE_SYSTEM_CHECKED;
    if (w->typeId() == TRTypeId::Fader)
        value = std::to_string(static_cast<TRFader*>(w)->value());
    auto named = names.find(w);
    out.push_back({role, named == names.end() ? "(unnamed)" : named->second, value, state,
                   w->getRect(), true});
    if (auto* combo = w->typeId() == TRTypeId::ComboBox ? static_cast<TRComboBox*>(w) : nullptr) {
        out.back().value = combo->itemText(combo->selectedIndex());
        const TRRect& r = combo->getRect();
        out.push_back({ROLE_SYSTEM_LIST, out.back().name, "",
                       (w->isEnabled() ? 0 : STATE_SYSTEM_UNAVAILABLE) | STATE_SYSTEM_INVISIBLE,
                       TRRect(r.x + 2, r.bottom(), r.width - 4, TRComboBox::kListHeight), true});
        for (int i = 0; i < combo->count(); ++i)
            out.push_back({ROLE_SYSTEM_LISTITEM, combo->itemText(i), "",
                           out[out.size() - 1 - i].state |
                               (i == combo->selectedIndex() ? STATE_SYSTEM_SELECTED : 0),
                           TRRect(), false});
        return;
    }
    for (int i = 0; i < w->childCount(); ++i)
        expectedFor(w->accessibleChildAt(i), focus, names, out);
}

TEST_F(PanelAccessibility, EveryPresetsTreeAgreesWithItsWidgets) {
    for (CardPreset preset : kAllCardPresets) {
        SCOPED_TRACE(cardPresetName(preset));
        startOver();
        plug(preset);
        MixerPanel& p = open();
        std::vector<Node> nodes;
        std::vector<Expected> expected;
        run(client([&] {
            nodes = walk();
            expectedFor(&p, p.getFocus(), namesFromRecord(p), expected);
        }));
        ASSERT_EQ(nodes.size(), expected.size());
        const POINT origin = host::clientOrigin(window());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            const Expected& e = expected[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(n.role, e.role);
            EXPECT_EQ(n.name, e.name);
            EXPECT_EQ(n.value, e.value);
            EXPECT_EQ(n.state & kCompared, e.state) << accwalk::stateNames(n.state);
            EXPECT_EQ(n.error, "");
            if (e.located) {
                // Locations are in the window's device pixels, the widgets in units.
                EXPECT_EQ(n.location.left - origin.x, p.toDevice(e.rect.x));
                EXPECT_EQ(n.location.top - origin.y, p.toDevice(e.rect.y));
                EXPECT_EQ(n.location.right - origin.x, p.toDevice(e.rect.right()));
                EXPECT_EQ(n.location.bottom - origin.y, p.toDevice(e.rect.bottom()));
            }
        }
    }
}

} // namespace
} // namespace paneltest
