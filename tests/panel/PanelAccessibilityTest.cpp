// The panel as a screen reader sees it: the accessible tree that a client reads through
// AccessibleObjectFromWindow and AccessibleChildren, checked against the widgets; the
// changes a client makes through the tree, which reach the card as the user's own do; the
// tree after a rebuild; and the win events the panel sends while the user works it.
#include "PanelFixture.h"

#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"
#include "gui/TRPainter.h"
#include "gui/TRToggleButton.h"
#include "tests/platform/AccessibleWalk.h"

#include <cstring>
#include <fstream>
#include <map>

namespace paneltest {
namespace {

using accwalk::Found;
using accwalk::Node;

// The tree a client prints, whole, for the presets whose tree fits on a page.
struct PrintedTree {
    CardPreset preset;
    std::vector<std::string> lines;
};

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

// The win events a client hooked out of context receives, each with the name of the
// object it is about, read when it arrives as a screen reader reads it.
struct Event {
    DWORD event;
    std::string name;
    bool operator==(const Event& o) const { return event == o.event && name == o.name; }
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
    const char* kind = e.event == EVENT_OBJECT_FOCUS         ? "focus"
                       : e.event == EVENT_OBJECT_VALUECHANGE ? "value"
                       : e.event == EVENT_OBJECT_STATECHANGE ? "state"
                       : e.event == EVENT_OBJECT_NAMECHANGE  ? "name"
                       : e.event == EVENT_OBJECT_REORDER     ? "reorder"
                                                             : "other";
    return os << kind << " \"" << e.name << "\"";
}

// A win event procedure has no context argument: the one recording list lives here, and
// the fixture makes and clears it around each test.
std::vector<Event>* recording = nullptr;

void CALLBACK recordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD,
                          DWORD) {
    if (!recording || idObject != OBJID_CLIENT)
        return;
    IAccessible* acc = nullptr;
    VARIANT child;
    std::string name = "?";
    if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(idObject),
                                            static_cast<DWORD>(idChild), &acc, &child)) &&
        acc) {
        name = accwalk::nameOf(acc, child.vt == VT_I4 ? child.lVal : CHILDID_SELF);
        acc->Release();
    }
    recording->push_back({event, name});
}

class PanelAccessibility : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        recording = &events;
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, recordEvent, 0, 0,
                               WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
    }
    void TearDown() override {
        UnhookWinEvent(hook);
        recording = nullptr;
        PanelTest::TearDown();
    }

    IAccessible* root() {
        IAccessible* acc = accwalk::clientObject(window());
        EXPECT_NE(acc, nullptr);
        return acc;
    }

    std::vector<Node> walk() {
        IAccessible* acc = root();
        std::vector<Node> nodes = accwalk::walkTree(acc);
        if (acc)
            acc->Release();
        return nodes;
    }

    std::vector<std::string> printed() {
        std::vector<std::string> lines;
        const POINT origin = host::clientOrigin(window());
        for (const Node& n : walk())
            lines.push_back(accwalk::line(n, origin));
        return lines;
    }

    // The label "Input monitor" comes before the selector of that name: a role tells them
    // apart.
    Found find(const std::string& name, LONG role = 0) {
        IAccessible* acc = root();
        Found found = acc ? accwalk::find(acc, name, role) : Found{};
        if (acc)
            acc->Release();
        EXPECT_NE(found.object, nullptr) << name;
        return found;
    }

    // Runs the client's step inside the panel's loop, as another process's call arrives.
    Steps client(const std::function<void()>& step) { return at(step); }

    HWINEVENTHOOK hook = nullptr;
    std::vector<Event> events;
};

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
    std::map<TRWidget*, std::string> names;
    names[&p] = p.getText();
    names[p.closeButton()] = "Close";
    names[p.headerImage()] = "Velmar header";
    names[p.syncLabel()] = "Sync";
    names[p.syncSelector()] = "Sync source";
    names[p.inputMonitorLabel()] = "Input monitor";
    names[p.inputMonitorSelector()] = "Input monitor";
    const MixerState& s = p.state();
    const std::tuple<const MixerGroup*, const GroupWidgets*, const char*> groups[] = {
        {&s.monitor, &p.monitorWidgets(), "Monitor"},
        {&s.input, &p.inputWidgets(), "Input"},
        {&s.output, &p.outputWidgets(), "Output"}};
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
                EXPECT_EQ(n.location.left - origin.x, e.rect.x);
                EXPECT_EQ(n.location.top - origin.y, e.rect.y);
                EXPECT_EQ(n.location.right - n.location.left, e.rect.width);
                EXPECT_EQ(n.location.bottom - n.location.top, e.rect.height);
            }
        }
    }
}

// ---- changes through the tree ----

// A change a client makes, and what it must do to the record the card is handed.
struct ClientChange {
    const char* what;
    const char* object; // the name of the object or item the client acts on
    // The call, on the object found; S_OK expected.
    std::function<HRESULT(const Found&)> call;
    std::function<void(MixerState&)> change;
};

LONG stateOf(const Found& f) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(f.object->get_accState(accwalk::childVariant(f.child), &v)) || v.vt != VT_I4)
        return 0;
    return v.lVal;
}

HRESULT defaultAction(const Found& f) {
    return f.object->accDoDefaultAction(accwalk::childVariant(f.child));
}

HRESULT takeSelection(const Found& f) {
    return f.object->accSelect(SELFLAG_TAKESELECTION, accwalk::childVariant(f.child));
}

HRESULT setLevel(const Found& f, const char* level) {
    std::vector<OLECHAR> wide(level, level + std::strlen(level));
    BSTR b = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    const HRESULT hr = f.object->put_accValue(accwalk::childVariant(f.child), b);
    SysFreeString(b);
    return hr;
}

const ClientChange clientChanges[] = {
    {"Mute toggled", "Out 1/2 Mute", defaultAction,
     [](MixerState& s) { s.output.channels[0].muteOn = 1; }},
    {"Gang released", "In 1/2 Gang", defaultAction,
     [](MixerState& s) { s.input.channels[0].gangOff = 1; }},
    {"a sync source chosen", "S/PDIF", defaultAction,
     [](MixerState& s) { s.sync.selectedMask = 2; }},
    {"input monitor selected", "off", takeSelection,
     [](MixerState& s) {
         s.inputMonitorOn = 0;
         s.inputMonitorAsio = 0;
     }},
    {"another monitor channel", "Mix to Out 3/4", defaultAction,
     [](MixerState& s) { s.monitor.selectedMask = 2; }},
    // Ganged: both faders of the channel follow, as after a drag.
    {"a level set", "Out 1/2 fader 1", [](const Found& f) { return setLevel(f, "-100"); },
     [](MixerState& s) {
         s.output.channels[0].faders[0].value = -100;
         s.output.channels[0].faders[1].value = -100;
     }},
};

TEST_F(PanelAccessibility, AChangeThroughTheTreeIsOneWriteAsTheUsersOwn) {
    for (const ClientChange& c : clientChanges) {
        SCOPED_TRACE(c.what);
        startOver();
        plug(fingerprinted(presetState(CardPreset::Typical)));
        open();
        MixerState expected{};
        HRESULT hr = E_FAIL;
        run(client([&] {
            expected = panel->state();
            c.change(expected);
            expected.writeMark = 0;
            Found f = find(c.object);
            ASSERT_NE(f.object, nullptr);
            hr = c.call(f);
            f.object->Release();
        }));
        EXPECT_EQ(hr, S_OK);
        const std::vector<MixerState> written = writes();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_RECORD(written[0], expected);
    }
}

TEST_F(PanelAccessibility, WhatTheUserCouldNotDoNowIsRefusedAndWritesNothing) {
    plug(CardPreset::Typical);
    open();
    run(client([&] {
        // In 3/4 is muted: its faders are unavailable.
        Found fader = find("In 3/4 fader 1");
        EXPECT_EQ(setLevel(fader, "10"), E_INVALIDARG);
        fader.object->Release();
        Found level = find("Out 1/2 fader 1");
        for (const char* bad : {"", "12x", "70000", "61", " 5"})
            EXPECT_EQ(setLevel(level, bad), E_INVALIDARG) << '"' << bad << '"';
        EXPECT_EQ(level.object->accDoDefaultAction(accwalk::childVariant(CHILDID_SELF)),
                  DISP_E_MEMBERNOTFOUND);
        level.object->Release();
        // Choosing what is chosen already changes nothing.
        Found chosen = find("Internal");
        EXPECT_EQ(defaultAction(chosen), S_OK);
        chosen.object->Release();
    }));
    EXPECT_TRUE(writes().empty());
}

TEST_F(PanelAccessibility, TheCloseButtonsActionEndsThePanelAsAClickDoes) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    EXPECT_EQ(run(client([&] {
                  Found close = find("Close");
                  EXPECT_EQ(defaultAction(close), S_OK);
                  close.object->Release();
              })),
              p.closeButton()->getId());
}

TEST_F(PanelAccessibility, TheListOpensAndClosesFromTheTree) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    run(client([&] {
            Found combo = find("Sync source");
            EXPECT_EQ(defaultAction(combo), S_OK);
            combo.object->Release();
        }) +
        client([&] {
            ASSERT_TRUE(p.syncSelector()->isListOpen());
            Found combo = find("Sync source");
            VARIANT state;
            ASSERT_EQ(combo.object->get_accState(accwalk::childVariant(CHILDID_SELF), &state),
                      S_OK);
            EXPECT_TRUE(state.lVal & STATE_SYSTEM_EXPANDED);
            // The list is the combo box's one child; its items now have places on the screen.
            VARIANT first;
            ASSERT_EQ(combo.object->accNavigate(NAVDIR_FIRSTCHILD,
                                                accwalk::childVariant(CHILDID_SELF), &first),
                      S_OK);
            ASSERT_EQ(first.vt, VT_DISPATCH);
            IAccessible* list = nullptr;
            first.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&list));
            VariantClear(&first);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->get_accState(accwalk::childVariant(CHILDID_SELF), &state), S_OK);
            EXPECT_FALSE(state.lVal & STATE_SYSTEM_INVISIBLE);
            LONG x = 0, y = 0, w = 0, h = 0;
            EXPECT_EQ(list->accLocation(&x, &y, &w, &h, accwalk::childVariant(3)), S_OK);
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            // Over everything else, the open list is what lies under the point.
            IAccessible* top = root();
            VARIANT hit;
            EXPECT_EQ(top->accHitTest(x + w / 2, y + h / 2, &hit), S_OK);
            ASSERT_EQ(hit.vt, VT_DISPATCH);
            EXPECT_EQ(accwalk::nameOfDispatch(hit.pdispVal), "Sync source");
            VariantClear(&hit);
            VARIANT row;
            EXPECT_EQ(list->accHitTest(x + w / 2, y + h / 2, &row), S_OK);
            EXPECT_EQ(row.vt, VT_I4);
            EXPECT_EQ(row.lVal, 3);
            top->Release();
            list->Release();
            EXPECT_EQ(defaultAction(combo), S_OK);
            combo.object->Release();
        }) +
        client([&] { EXPECT_FALSE(p.syncSelector()->isListOpen()); }));
    EXPECT_TRUE(writes().empty());
}

// ---- after a rebuild, and after the panel ----

// Every call an object answers, on an object whose widget is gone.
void expectGone(IAccessible* acc) {
    const VARIANT self = accwalk::childVariant(CHILDID_SELF);
    BSTR b = nullptr;
    VARIANT v;
    VariantInit(&v);
    LONG n = 0, x = 0, y = 0, w = 0, h = 0;
    IDispatch* d = nullptr;
    EXPECT_EQ(acc->get_accName(self, &b), E_INVALIDARG);
    EXPECT_EQ(acc->get_accValue(self, &b), E_INVALIDARG);
    EXPECT_EQ(acc->get_accRole(self, &v), E_INVALIDARG);
    EXPECT_EQ(acc->get_accState(self, &v), E_INVALIDARG);
    EXPECT_EQ(acc->get_accChildCount(&n), E_INVALIDARG);
    EXPECT_EQ(acc->get_accParent(&d), E_INVALIDARG);
    EXPECT_EQ(acc->get_accChild(accwalk::childVariant(1), &d), E_INVALIDARG);
    EXPECT_EQ(acc->get_accFocus(&v), E_INVALIDARG);
    EXPECT_EQ(acc->accLocation(&x, &y, &w, &h, self), E_INVALIDARG);
    EXPECT_EQ(acc->accHitTest(0, 0, &v), E_INVALIDARG);
    EXPECT_EQ(acc->accNavigate(NAVDIR_NEXT, self, &v), E_INVALIDARG);
    EXPECT_EQ(acc->accDoDefaultAction(self), E_INVALIDARG);
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, self), E_INVALIDARG);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(d, nullptr);
    VARIANT children[2];
    LONG got = 0;
    EXPECT_EQ(AccessibleChildren(acc, 0, 2, children, &got), E_INVALIDARG);
    EXPECT_EQ(got, 0);
}

TEST_F(PanelAccessibility, ObjectsOfRemovedWidgetsAnswerThatTheyAreGone) {
    plug(CardPreset::Typical);
    open();
    Found mute, list, root;
    run(client([&] {
            mute = find("Out 1/2 Mute");
            list = find("Monitor channel"); // the combo box; its list is its first child
            VARIANT first;
            list.object->accNavigate(NAVDIR_FIRSTCHILD, accwalk::childVariant(CHILDID_SELF),
                                     &first);
            list.object->Release();
            first.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&list.object));
            VariantClear(&first);
            root.object = accwalk::clientObject(window());
            host::unplugCard(devnode);
        }) +
        client([&] {
            expectGone(mute.object);
            expectGone(list.object);
            // The client object stands for the dialog, which is still there.
            EXPECT_EQ(accwalk::nameOf(root.object, CHILDID_SELF), MixerPanel::kTitleNotConnected);
        }));
    EXPECT_TRUE(writes().empty());
    startOver();
    // The panel itself has gone now; the client still holds its objects.
    expectGone(root.object);
    for (IAccessible* held : {mute.object, list.object, root.object})
        EXPECT_EQ(held->Release(), 0u);
}

// ---- finding one's way ----

TEST_F(PanelAccessibility, HitTestingFindsEveryShownObjectAtItsCentre) {
    plug(CardPreset::Typical);
    open();
    run(client([&] {
        IAccessible* top = root();
        for (const Node& n : accwalk::walkTree(top)) {
            if (n.simple || n.depth == 0 || (n.state & STATE_SYSTEM_INVISIBLE))
                continue;
            // Down the tree from the client object, as a screen reader follows the mouse.
            const LONG x = (n.location.left + n.location.right) / 2;
            const LONG y = (n.location.top + n.location.bottom) / 2;
            IAccessible* at = top;
            at->AddRef();
            for (;;) {
                VARIANT hit;
                ASSERT_EQ(at->accHitTest(x, y, &hit), S_OK) << n.name;
                if (hit.vt != VT_DISPATCH)
                    break;
                at->Release();
                hit.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&at));
                VariantClear(&hit);
            }
            EXPECT_EQ(accwalk::nameOf(at, CHILDID_SELF), n.name);
            at->Release();
        }
        top->Release();
    }));
}

std::string navigate(IAccessible* from, LONG direction) {
    VARIANT end;
    if (from->accNavigate(direction, accwalk::childVariant(CHILDID_SELF), &end) != S_OK)
        return "(none)";
    std::string name = end.vt == VT_DISPATCH ? accwalk::nameOfDispatch(end.pdispVal) : "(element)";
    VariantClear(&end);
    return name;
}

TEST_F(PanelAccessibility, NavigationGoesBetweenSiblingsAndIntoChildren) {
    struct Case {
        const char* from;
        LONG direction;
        const char* to;
    };
    static const Case cases[] = {
        // Read in order, the close button last.
        {"Velmar Control Panel", NAVDIR_FIRSTCHILD, "Velmar header"},
        {"Velmar Control Panel", NAVDIR_LASTCHILD, "Close"},
        {"Velmar header", NAVDIR_PREVIOUS, "(none)"},
        {"Close", NAVDIR_NEXT, "(none)"},
        {"Output", NAVDIR_NEXT, "Close"},
        {"Input", NAVDIR_PREVIOUS, "Monitor"},
        {"Out 1/2 Mute", NAVDIR_NEXT, "Out 1/2 fader 1"},
        {"Out 1/2 Mute", NAVDIR_DOWN, "Out 1/2 fader 1"},
        {"Out 1/2 fader 1", NAVDIR_RIGHT, "Out 1/2 fader 2"},
        {"Out 1/2 fader 2", NAVDIR_LEFT, "Out 1/2 fader 1"},
        {"Out 1/2 Mute", NAVDIR_UP, "Out 1/2"},
        {"Monitor", NAVDIR_FIRSTCHILD, "Monitor channel"},
        {"Velmar Control Panel", NAVDIR_NEXT, "(none)"},
    };
    plug(CardPreset::Typical);
    open();
    run(client([&] {
        for (const Case& c : cases) {
            Found from = find(c.from);
            ASSERT_NE(from.object, nullptr);
            EXPECT_EQ(navigate(from.object, c.direction), c.to) << c.from << ", " << c.direction;
            from.object->Release();
        }
    }));
}

TEST_F(PanelAccessibility, FocusIsReadAndMovedThroughTheTree) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    run(client([&] {
        IAccessible* top = root();
        VARIANT focus;
        ASSERT_EQ(top->get_accFocus(&focus), S_OK);
        ASSERT_EQ(focus.vt, VT_DISPATCH);
        EXPECT_EQ(accwalk::nameOfDispatch(focus.pdispVal), "Close");
        VariantClear(&focus);
        Found gang = find("In 1/2 Gang");
        EXPECT_EQ(gang.object->accSelect(SELFLAG_TAKEFOCUS, accwalk::childVariant(CHILDID_SELF)),
                  S_OK);
        EXPECT_EQ(p.getFocus(), p.inputWidgets().strips[0].gang);
        ASSERT_EQ(gang.object->get_accFocus(&focus), S_OK);
        EXPECT_EQ(focus.vt, VT_I4);
        EXPECT_EQ(focus.lVal, CHILDID_SELF);
        gang.object->Release();
        // A muted channel's fader cannot take the focus.
        Found fader = find("In 3/4 fader 1");
        EXPECT_EQ(fader.object->accSelect(SELFLAG_TAKEFOCUS, accwalk::childVariant(CHILDID_SELF)),
                  S_FALSE);
        fader.object->Release();
        EXPECT_EQ(p.getFocus(), p.inputWidgets().strips[0].gang);
        top->Release();
    }));
}

// ---- events ----

// The typical card's tab stops from the first one after Close, in reading order: hidden
// strips and the muted channel's faders are skipped, and the walk wraps to Close.
const std::vector<const char*> kTabOrder = {"Sync source",
                                            "Input monitor",
                                            "Monitor channel",
                                            "Mix to Out 1/2 Mute",
                                            "Mix to Out 1/2 fader 1",
                                            "Mix to Out 1/2 fader 2",
                                            "Mix to Out 1/2 fader 3",
                                            "Mix to Out 1/2 fader 4",
                                            "Mix to Out 1/2 Gang",
                                            "In 1/2 Mute",
                                            "In 1/2 fader 1",
                                            "In 1/2 fader 2",
                                            "In 1/2 Gang",
                                            "In 3/4 Mute",
                                            "In 3/4 Gang",
                                            "Out 1/2 Mute",
                                            "Out 1/2 fader 1",
                                            "Out 1/2 fader 2",
                                            "Out 1/2 Gang",
                                            "Out 3/4 Mute",
                                            "Out 3/4 fader 1",
                                            "Out 3/4 fader 2",
                                            "Out 3/4 Gang",
                                            "Close"};

int tabsTo(const char* name) {
    for (size_t i = 0; i < kTabOrder.size(); ++i)
        if (std::strcmp(kTabOrder[i], name) == 0)
            return static_cast<int>(i) + 1;
    ADD_FAILURE() << name << " is no tab stop";
    return 0;
}

Steps tabs(int count) {
    Steps steps;
    for (int i = 0; i < count; ++i)
        steps.push_back([] { host::pressKey(VK_TAB); });
    return steps;
}

std::vector<Event> focusEvents(const std::vector<const char*>& names) {
    std::vector<Event> out;
    for (const char* n : names)
        out.push_back({EVENT_OBJECT_FOCUS, n});
    return out;
}

TEST_F(PanelAccessibility, ATabWalkReachesEveryControlInReadingOrder) {
    plug(CardPreset::Typical);
    open();
    const std::vector<Event> expected = focusEvents(kTabOrder);
    std::vector<Event> forward, backward;
    Steps steps = client([&] { events.clear(); });
    for (size_t i = 0; i < expected.size(); ++i)
        steps = steps + Steps{[] { host::pressKey(VK_TAB); }};
    steps = steps + client([&] { forward.swap(events); });
    for (size_t i = 0; i < expected.size(); ++i)
        steps = steps + Steps{[] { host::pressKey(VK_TAB, {VK_SHIFT}); }};
    run(steps + client([&] { backward.swap(events); }));
    EXPECT_EQ(forward, expected);
    // Back from Close: the same stops the other way round, and Close again at the end.
    std::vector<Event> reversed(expected.rbegin() + 1, expected.rend());
    reversed.push_back({EVENT_OBJECT_FOCUS, "Close"});
    EXPECT_EQ(backward, reversed);
}

TEST_F(PanelAccessibility, ADragTellsOfTheFocusAndOfEveryLevelItMoves) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    TRFader* fader = p.outputWidgets().strips[0].faders[0];
    run(client([&] { events.clear(); }) + drag(fader, trackTop(*fader) + 10));
    // The ganged second fader follows when the panel shows the card's answer.
    const std::vector<Event> expected = {{EVENT_OBJECT_FOCUS, "Out 1/2 fader 1"},
                                         {EVENT_OBJECT_VALUECHANGE, "Out 1/2 fader 1"},
                                         {EVENT_OBJECT_VALUECHANGE, "Out 1/2 fader 2"}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(writes().size(), 1u);
}

TEST_F(PanelAccessibility, MuteTellsOfItsStateAndOfTheFadersItTakes) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    run(client([&] { events.clear(); }) + click(p.outputWidgets().strips[0].mute));
    const std::vector<Event> expected = {{EVENT_OBJECT_FOCUS, "Out 1/2 Mute"},
                                         {EVENT_OBJECT_STATECHANGE, "Out 1/2 Mute"},
                                         {EVENT_OBJECT_VALUECHANGE, "Out 1/2 fader 1"},
                                         {EVENT_OBJECT_STATECHANGE, "Out 1/2 fader 1"},
                                         {EVENT_OBJECT_VALUECHANGE, "Out 1/2 fader 2"},
                                         {EVENT_OBJECT_STATECHANGE, "Out 1/2 fader 2"}};
    EXPECT_EQ(events, expected);
}

TEST_F(PanelAccessibility, ChoosingFromTheTreeTellsOfTheNewValue) {
    plug(CardPreset::Typical);
    open();
    run(client([&] {
        events.clear();
        Found item = find("Word Clock");
        EXPECT_EQ(defaultAction(item), S_OK);
        item.object->Release();
    }));
    const std::vector<Event> expected = {{EVENT_OBJECT_STATECHANGE, "Sync source"},
                                         {EVENT_OBJECT_VALUECHANGE, "Sync source"}};
    EXPECT_EQ(events, expected);
}

TEST_F(PanelAccessibility, ARebuildTellsOfTheTitleAndOfTheNewTree) {
    plug(CardPreset::Typical);
    open();
    run(client([&] { events.clear(); }) + Steps{[&] { host::unplugCard(devnode); }});
    // Names are read when the events arrive: the title is already the new one.
    const std::vector<Event> expected = {{EVENT_OBJECT_NAMECHANGE, MixerPanel::kTitleNotConnected},
                                         {EVENT_OBJECT_REORDER, MixerPanel::kTitleNotConnected}};
    EXPECT_EQ(events, expected);
}

// Every control is reached with Tab alone and used with its key, and the change reaches the
// card as one write, as the mouse's does.
TEST_F(PanelAccessibility, EveryKindOfControlIsUsableFromTheKeyboard) {
    const struct {
        const char* control;
        UINT key;
        std::function<void(MixerState&)> change;
    } cases[] = {
        {"Out 1/2 Mute", VK_SPACE, [](MixerState& s) { s.output.channels[0].muteOn = 1; }},
        {"In 1/2 Gang", VK_SPACE, [](MixerState& s) { s.input.channels[0].gangOff = 1; }},
        // Up by a tick step of 128 lands on the maximum; the gang takes the other fader along.
        {"Out 3/4 fader 1", VK_UP,
         [](MixerState& s) {
             s.output.channels[1].faders[0].value = 60;
             s.output.channels[1].faders[1].value = 60;
         }},
        {"Sync source", VK_DOWN, [](MixerState& s) { s.sync.selectedMask = 2; }},
        {"Input monitor", VK_DOWN, [](MixerState& s) { s.inputMonitorOn = 0; }},
        {"Monitor channel", VK_DOWN, [](MixerState& s) { s.monitor.selectedMask = 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        startOver();
        plug(fingerprinted(presetState(CardPreset::Typical)));
        open();
        MixerState expected{};
        run(tabs(tabsTo(c.control)) + client([&] {
                expected = panel->state();
                c.change(expected);
                expected.writeMark = 0;
                Found f = find(c.control, c.key == VK_DOWN ? ROLE_SYSTEM_COMBOBOX : 0);
                EXPECT_TRUE(stateOf(f) & STATE_SYSTEM_FOCUSED);
                f.object->Release();
            }) +
            Steps{[&] { host::pressKey(c.key); }});
        const std::vector<MixerState> written = writes();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_RECORD(written[0], expected);
    }
    startOver();
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    EXPECT_EQ(run(tabs(tabsTo("Close")) + Steps{[] { host::pressKey(VK_SPACE); }}),
              p.closeButton()->getId());
}

// Wherever the focus is, the user sees it: the focused control draws the focus colour.
TEST_F(PanelAccessibility, TheFocusIsDrawnAtEveryTabStop) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    const TRColor& mark = store.colour(TRPainter::kPaletteFrame);
    const uint32_t markPixel =
        (uint32_t(mark.red()) << 16) | (uint32_t(mark.green()) << 8) | mark.blue();
    Steps steps;
    for (const char* name : kTabOrder) {
        steps = steps + tabs(1) + client([&, name] {
                    TRWidget* focus = p.getFocus();
                    ASSERT_NE(focus, nullptr);
                    EXPECT_STREQ(focus->accessibleName(), name);
                    const host::Picture picture = host::clientPicture(window());
                    const TRRect& r = focus->getRect();
                    int marked = 0;
                    for (int y = r.y; y < r.bottom(); ++y)
                        for (int x = r.x; x < r.right(); ++x)
                            marked += (picture.at(x, y) & 0xFFFFFF) == markPixel;
                    EXPECT_GT(marked, 0) << name;
                });
    }
    run(steps);
}

} // namespace
} // namespace paneltest
