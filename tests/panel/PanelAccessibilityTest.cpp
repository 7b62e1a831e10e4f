// The panel worked as a screen reader works it: the changes a client makes through the
// tree, which reach the card as the user's own do; the tree after a rebuild; hit testing,
// navigation and focus; the keyboard alone; and the win events the panel sends while the
// user works it.
#include "PanelAccessibilityFixture.h"

#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRGroupBox.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"
#include "gui/TRPalette.h"
#include "gui/TRToggleButton.h"

#include <cstring>
#include <fstream>
#include <map>

namespace paneltest {
namespace {

// ---- changes through the tree ----

// A change a client makes, and what it must do to the record the card is handed.
struct ClientChange {
    // Shown as the trace of a failing row, since the rows share one loop and its assertions.
    const char* what;
    const char* object; // the name of the object or item the client acts on
    // The call, on the object found; S_OK expected.
    std::function<HRESULT(const Found&)> call;
    // Applied to a copy of the panel's state taken just before the call. It must set each field
    // the call moves, because the whole record is compared afterwards.
    std::function<void(MixerState&)> change;
};

// Sets the level as text, the form accValue takes. Each char is widened on its own, which holds
// for the plain digits, signs and letters used here but not for multibyte text. The result is
// handed back unchecked, so that the same helper serves levels that are taken and levels that are
// refused.
HRESULT setLevel(const Found& f, const char* level) {
    std::vector<OLECHAR> wide(level, level + std::strlen(level));
    BSTR b = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    const HRESULT hr = f.object->put_accValue(accwalk::childVariant(f.child), b);
    // An input BSTR stays the caller's, so it is freed here whether the call succeeded or not.
    SysFreeString(b);
    return hr;
}

// Each row names an object, the call made on it and the record that must come of it. Rows that act
// on a list item use the item's own name, not that of its combo box, and work while the list is
// closed.
const ClientChange clientChanges[] = {
    {"Mute toggled", "Out 1/2 Mute", defaultAction,
     [](MixerState& s) { s.output.channels[0].muteOn = 1; }},
    {"Gang released", "In 1/2 Gang", defaultAction,
     [](MixerState& s) { s.input.channels[0].gangOff = 1; }},
    {"a sync source chosen", "S/PDIF", defaultAction,
     [](MixerState& s) { s.sync.selectedMask = 2; }},
    {"input monitor selected", "off", takeSelection,
     [](MixerState& s) {
         // Choosing "off" clears both fields; with only one of them named here the comparison of
         // the whole record would fail.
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

// Each row has a card and a panel of its own, so the single write counted at the end of a pass can
// only be that row's.
TEST_F(PanelAccessibility, AChangeThroughTheTreeIsOneWriteAsTheUsersOwn) {
    for (const ClientChange& c : clientChanges) {
        SCOPED_TRACE(c.what);
        startOver();
        plug(fingerprinted(presetState(CardPreset::Typical)));
        open();
        MixerState expected{};
        HRESULT hr = E_FAIL;
        run(client([&] {
            // Read inside the loop and before the call: the row's change is laid over the state
            // the client met, not over one the call has altered already.
            expected = panel->state();
            c.change(expected);
            // The card must be handed a zero mark whatever the panel's own copy holds.
            expected.writeMark = 0;
            Found f = find(c.object);
            // A failed ASSERT leaves only this lambda, not the test. hr then still holds E_FAIL,
            // so the check after the run fails too.
            ASSERT_NE(f.object, nullptr);
            hr = c.call(f);
            f.object->Release();
        }));
        EXPECT_EQ(hr, S_OK);
        const std::vector<MixerState> written = writes();
        // Must be an ASSERT: the next line reads the first element, which an empty list doesn't
        // have.
        ASSERT_EQ(written.size(), 1u);
        EXPECT_RECORD(written[0], expected);
    }
}

// Covers an unavailable control, text that is no level, an action the object doesn't have and a
// choice that changes nothing. The steps share one panel, and the check for writes at the end
// covers them together.
TEST_F(PanelAccessibility, WhatTheUserCouldNotDoNowIsRefusedAndWritesNothing) {
    plug(CardPreset::Typical);
    open();
    run(client([&] {
        // In 3/4 is muted: its faders are unavailable.
        Found fader = find("In 3/4 fader 1");
        // 10 is a level within the range, below the maximum of 60, so the refusal comes from the
        // muted channel and not from the text.
        EXPECT_EQ(setLevel(fader, "10"), E_INVALIDARG);
        fader.object->Release();
        Found level = find("Out 1/2 fader 1");
        // The text must be a whole number in range and nothing else: "12x" has a tail and " 5" a
        // leading space, both of which a lenient parser such as strtol would let pass; 61 is just
        // one above the maximum of 60, and 70000 lies far outside.
        for (const char* bad : {"", "12x", "70000", "61", " 5"})
            EXPECT_EQ(setLevel(level, bad), E_INVALIDARG) << '"' << bad << '"';
        // A fader is changed by its value and has no default action, which is a different answer
        // from that for a bad argument.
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

// The run returns the id of the button that ended the panel, so comparing it with the close
// button's id shows both that the loop ended and what ended it.
TEST_F(PanelAccessibility, TheCloseButtonsActionEndsThePanelAsAClickDoes) {
    plug(CardPreset::Typical);
    open();
    EXPECT_EQ(run(client([&] {
                  Found close = find("Close");
                  EXPECT_EQ(defaultAction(close), S_OK);
                  close.object->Release();
              })),
              driver().closeButton()->getId());
}

// Three steps, each run inside the panel's loop: open, look and close, look again. What a step
// brings about on the list is checked in the step after it.
TEST_F(PanelAccessibility, TheListOpensAndClosesFromTheTree) {
    plug(CardPreset::Typical);
    open();
    run(client([&] {
            Found combo = find("Sync source");
            EXPECT_EQ(defaultAction(combo), S_OK);
            combo.object->Release();
        }) +
        client([&] {
            // The driver's view of the widget is checked first; the rest of the step asks the same
            // of the tree.
            ASSERT_TRUE(driver().syncSelector()->isListOpen());
            Found combo = find("Sync source");
            VARIANT state;
            ASSERT_EQ(combo.object->get_accState(accwalk::childVariant(CHILDID_SELF), &state),
                      S_OK);
            EXPECT_TRUE(state.lVal & STATE_SYSTEM_EXPANDED);
            // The list is the combo box's one child; its items now have places on the screen.
            VARIANT first;
            // The navigation answers with an object of its own, not a child id, because the list
            // has children in turn.
            ASSERT_EQ(combo.object->accNavigate(NAVDIR_FIRSTCHILD,
                                                accwalk::childVariant(CHILDID_SELF), &first),
                      S_OK);
            ASSERT_EQ(first.vt, VT_DISPATCH);
            IAccessible* list = nullptr;
            // QueryInterface takes a reference of its own, so the variant's can be cleared at once
            // and list stays valid until its Release below.
            first.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&list));
            VariantClear(&first);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->get_accState(accwalk::childVariant(CHILDID_SELF), &state), S_OK);
            EXPECT_FALSE(state.lVal & STATE_SYSTEM_INVISIBLE);
            LONG x = 0, y = 0, w = 0, h = 0;
            // The items are simple elements: they have no object, and are addressed through the
            // list's with an id counted from 1. This asks for the place of the third, whose centre
            // serves both hit tests below.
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
            // The second half of the descent: the root gave the list's object, and the list now
            // gives the row. The id must be the same 3 whose place was asked for, so location and
            // hit testing agree.
            EXPECT_EQ(list->accHitTest(x + w / 2, y + h / 2, &row), S_OK);
            EXPECT_EQ(row.vt, VT_I4);
            EXPECT_EQ(row.lVal, 3);
            top->Release();
            list->Release();
            // The same action that opened the list closes it, as the last step checks.
            EXPECT_EQ(defaultAction(combo), S_OK);
            combo.object->Release();
        }) +
        client([&] { EXPECT_FALSE(driver().syncSelector()->isListOpen()); }));
    // Opening and closing without a choice must leave the card alone.
    EXPECT_TRUE(writes().empty());
}

// ---- after a rebuild, and after the panel ----

// Every call an object answers, on an object whose widget is gone.
void expectGone(IAccessible* acc) {
    // A client's reference keeps the object alive after its widget, so each method has to notice
    // the loss by itself. A method added to the object's interface needs its line here.
    const VARIANT self = accwalk::childVariant(CHILDID_SELF);
    BSTR b = nullptr;
    VARIANT v;
    // Gives v a defined, empty type before the calls that are expected to fail.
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
    // A failed call must leave its out pointers null, or a client that frees what it was given
    // would free something it doesn't own.
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(d, nullptr);
    VARIANT children[2];
    LONG got = 0;
    // This goes through the system's helper, not a method of the object; the object's error must
    // come out of it, with no child counted.
    EXPECT_EQ(AccessibleChildren(acc, 0, 2, children, &got), E_INVALIDARG);
    EXPECT_EQ(got, 0);
}

// Objects are collected in the first step and outlive their widgets in two stages: the unplugged
// card takes the mute button and the list, then startOver takes the panel and with it the client
// object.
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
            // The combo box's reference is given up before the same pointer is reused for the
            // list; the other way round it would be lost and the count at the end would be wrong.
            list.object->Release();
            first.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&list.object));
            VariantClear(&first);
            // Taken from the window directly, because the local variable root hides the fixture's
            // method of that name.
            root.object = accwalk::clientObject(window());
            // The unplugging comes last in the step; the objects are looked at in the next one,
            // after the panel has rebuilt itself.
            host::unplugCard(devnode);
        }) +
        client([&] {
            expectGone(mute.object);
            expectGone(list.object);
            // The client object stands for the dialog, which is still there.
            EXPECT_EQ(accwalk::nameOf(root.object, CHILDID_SELF), MixerPanel::kTitleNotConnected);
        }));
    // Asked before startOver, while the card and its record of writes still belong to this panel.
    EXPECT_TRUE(writes().empty());
    startOver();
    // The panel itself has gone now; the client still holds its objects.
    expectGone(root.object);
    // A count of 0 shows that the client's reference was the last, so neither the panel nor a call
    // above has kept one. It must come after the checks, since the objects end here.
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
            // A simple element has no object for the descent to arrive at: it would end at the
            // parent and the names would differ. What is invisible can't be found by a point.
            if (n.simple || n.depth == 0 || (n.state & STATE_SYSTEM_INVISIBLE))
                continue;
            // Down the tree from the client object, as a screen reader follows the mouse.
            const LONG x = (n.location.left + n.location.right) / 2;
            // Both coordinates are midpoints of a screen rectangle, as accHitTest takes screen
            // coordinates: edges at 100 and 140 give 120.
            const LONG y = (n.location.top + n.location.bottom) / 2;
            IAccessible* at = top;
            // The descent releases each object it leaves, the first included. The extra reference
            // keeps top alive for the next node and for the Release after the loop.
            at->AddRef();
            for (;;) {
                VARIANT hit;
                ASSERT_EQ(at->accHitTest(x, y, &hit), S_OK) << n.name;
                // Anything but an object ends the descent: the point then lies on this object
                // itself, or on a simple element of it.
                if (hit.vt != VT_DISPATCH)
                    break;
                at->Release();
                // The new reference is taken before the variant gives up its own, so the object
                // can't vanish in between.
                hit.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&at));
                VariantClear(&hit);
            }
            EXPECT_EQ(accwalk::nameOf(at, CHILDID_SELF), n.name);
            at->Release();
        }
        top->Release();
    }));
}

// Turns a navigation into a name that a table can hold, with "(none)" and "(element)" for results
// that have no object to name.
std::string navigate(IAccessible* from, LONG direction) {
    VARIANT end;
    // accNavigate answers S_FALSE when nothing lies that way. An error gives "(none)" as well, so
    // a row expecting that doesn't tell the two apart.
    if (from->accNavigate(direction, accwalk::childVariant(CHILDID_SELF), &end) != S_OK)
        return "(none)";
    // A child id without an object gives "(element)", which no row expects; a sibling reported in
    // that way therefore fails.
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
    // Next and previous stop at the ends instead of wrapping as the Tab key does: nothing comes
    // before the header or after Close. Up, down, left and right go between neighbours on the
    // panel.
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
            // A missing object ends the whole table here, as the ASSERT leaves the lambda that
            // holds the loop.
            ASSERT_NE(from.object, nullptr);
            EXPECT_EQ(navigate(from.object, c.direction), c.to) << c.from << ", " << c.direction;
            from.object->Release();
        }
    }));
}

// Reads the focus, moves it, then tries to move it where it can't go, each time comparing the
// tree's answer with the panel's own focus.
TEST_F(PanelAccessibility, FocusIsReadAndMovedThroughTheTree) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    run(client([&] {
        IAccessible* top = root();
        VARIANT focus;
        // Asked of the client object, the answer is the focused descendant as an object. A freshly
        // opened panel has its focus on Close, which the tab counts further down rely on.
        ASSERT_EQ(top->get_accFocus(&focus), S_OK);
        ASSERT_EQ(focus.vt, VT_DISPATCH);
        EXPECT_EQ(accwalk::nameOfDispatch(focus.pdispVal), "Close");
        VariantClear(&focus);
        Found gang = find("In 1/2 Gang");
        EXPECT_EQ(gang.object->accSelect(SELFLAG_TAKEFOCUS, accwalk::childVariant(CHILDID_SELF)),
                  S_OK);
        EXPECT_EQ(p.getFocus(), widgets(PanelGroup::Input).strips[0].gang);
        // The focused control asked about itself answers with CHILDID_SELF, not with an object, so
        // there is nothing to clear afterwards.
        ASSERT_EQ(gang.object->get_accFocus(&focus), S_OK);
        EXPECT_EQ(focus.vt, VT_I4);
        EXPECT_EQ(focus.lVal, CHILDID_SELF);
        gang.object->Release();
        // A muted channel's fader cannot take the focus.
        Found fader = find("In 3/4 fader 1");
        EXPECT_EQ(fader.object->accSelect(SELFLAG_TAKEFOCUS, accwalk::childVariant(CHILDID_SELF)),
                  S_FALSE);
        fader.object->Release();
        // The refusal must also leave the focus where it was, not drop it.
        EXPECT_EQ(p.getFocus(), widgets(PanelGroup::Input).strips[0].gang);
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

// The number of Tab presses that lead from Close, where the focus is after opening, to the named
// stop. "Sync source" at index 0 takes 1, "Out 1/2 Mute" at index 15 takes 16, and "Close" at
// index 23 takes 24, a full round.
int tabsTo(const char* name) {
    for (size_t i = 0; i < kTabOrder.size(); ++i)
        if (std::strcmp(kTabOrder[i], name) == 0)
            return static_cast<int>(i) + 1;
    // An unknown name fails the test and gives no presses, so the focus then stays where it is.
    ADD_FAILURE() << name << " is no tab stop";
    return 0;
}

// Each press is a step of its own, so the panel's loop deals with one before the next is made.
Steps tabs(int count) {
    Steps steps;
    for (int i = 0; i < count; ++i)
        steps.push_back([] { host::pressKey(VK_TAB); });
    return steps;
}

// The events a walk over these stops must send, one focus event for each and in the same order.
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
    // Drops what the opening of the panel has sent, so that the comparison starts with the first
    // Tab.
    Steps steps = client([&] { events.clear(); });
    for (size_t i = 0; i < expected.size(); ++i)
        steps = steps + Steps{[] { host::pressKey(VK_TAB); }};
    // The swap keeps the forward walk and, as forward was empty, leaves an empty list for the walk
    // back.
    steps = steps + client([&] { forward.swap(events); });
    for (size_t i = 0; i < expected.size(); ++i)
        steps = steps + Steps{[] { host::pressKey(VK_TAB, {VK_SHIFT}); }};
    run(steps + client([&] { backward.swap(events); }));
    // The lists must be equal, so a focus event sent twice or an event of another kind fails as
    // much as a missing stop.
    EXPECT_EQ(forward, expected);
    // Back from Close: the same stops the other way round, and Close again at the end.
    std::vector<Event> reversed(expected.rbegin() + 1, expected.rend());
    // The walk back starts on Close, so that stop is left out at the front and added at the end:
    // from "Out 3/4 Gang" through "Sync source" to "Close", 24 events again.
    reversed.push_back({EVENT_OBJECT_FOCUS, "Close"});
    EXPECT_EQ(backward, reversed);
}

TEST_F(PanelAccessibility, ADragTellsOfTheFocusAndOfEveryLevelItMoves) {
    plug(CardPreset::Typical);
    open();
    TRFader* fader = widgets(PanelGroup::Output).strips[0].faders[0];
    // The recording is cleared in a step before the drag, so the focus event of the press is still
    // caught.
    run(client([&] { events.clear(); }) + drag(fader, trackTop(*fader) + 10));
    // The ganged second fader follows when the panel shows the card's answer.
    const std::vector<Event> expected = {{EVENT_OBJECT_FOCUS, "Out 1/2 fader 1"},
                                         {EVENT_OBJECT_VALUECHANGE, "Out 1/2 fader 1"},
                                         {EVENT_OBJECT_VALUECHANGE, "Out 1/2 fader 2"}};
    EXPECT_EQ(events, expected);
    // Two faders moved, yet the card gets a single record that holds both.
    EXPECT_EQ(writes().size(), 1u);
}

// One click reaches three controls: the button changes its state, and each ganged fader sends a
// change of value and then of state. The order is part of what is checked.
TEST_F(PanelAccessibility, MuteTellsOfItsStateAndOfTheFadersItTakes) {
    plug(CardPreset::Typical);
    open();
    run(client([&] { events.clear(); }) + click(widgets(PanelGroup::Output).strips[0].mute));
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
        // Cleared in the same step as the action, directly before it, so that only what the choice
        // sends is left.
        events.clear();
        Found item = find("Word Clock");
        EXPECT_EQ(defaultAction(item), S_OK);
        item.object->Release();
    }));
    // The item is acted on, but the events name the combo box, whose value has changed. No focus
    // event is among them: choosing through the tree doesn't move the focus.
    const std::vector<Event> expected = {{EVENT_OBJECT_STATECHANGE, "Sync source"},
                                         {EVENT_OBJECT_VALUECHANGE, "Sync source"}};
    EXPECT_EQ(events, expected);
}

TEST_F(PanelAccessibility, ARebuildTellsOfTheTitleAndOfTheNewTree) {
    plug(CardPreset::Typical);
    open();
    // The focus is on Close, which outlasts the rebuild, so no focus event is expected here,
    // unlike in the next test.
    run(client([&] { events.clear(); }) + Steps{[&] { host::unplugCard(devnode); }});
    // Names are read when the events arrive: the title is already the new one.
    const std::vector<Event> expected = {{EVENT_OBJECT_NAMECHANGE, MixerPanel::kTitleNotConnected},
                                         {EVENT_OBJECT_REORDER, MixerPanel::kTitleNotConnected}};
    EXPECT_EQ(events, expected);
}

// A rebuild that takes the focused control away gives the focus to the first tab stop, so
// that a focus is drawn and heard of, where it used to be nowhere.
TEST_F(PanelAccessibility, AFocusTakenAwayByARebuildMovesToTheFirstTabStop) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    // Sixteen tabs lead to a control that goes with the card. The events are cleared only then, so
    // that those of the walk don't count.
    run(tabs(tabsTo("Out 1/2 Mute")) + client([&] { events.clear(); }) +
        Steps{[&] { host::unplugCard(devnode); }});
    EXPECT_EQ(p.getFocus(), driver().closeButton());
    // The focus is told of between the new title and the new tree.
    const std::vector<Event> expected = {{EVENT_OBJECT_NAMECHANGE, MixerPanel::kTitleNotConnected},
                                         {EVENT_OBJECT_FOCUS, "Close"},
                                         {EVENT_OBJECT_REORDER, MixerPanel::kTitleNotConnected}};
    EXPECT_EQ(events, expected);
}

// Every control is reached with Tab alone and used with its key, and the change reaches the
// card as one write, as the mouse's does.
TEST_F(PanelAccessibility, EveryKindOfControlIsUsableFromTheKeyboard) {
    // A row gives the control, the key that works it and the fields that key must change. The
    // presses that lead there are worked out from the tab order, so a control moved in the panel
    // needs a change in that list only.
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
        // Three parts in a fixed order: walk to the control, take the expected record, press the
        // key. Taken after the key, the state could hold the change already.
        run(tabs(tabsTo(c.control)) + client([&] {
                expected = panel->state();
                c.change(expected);
                expected.writeMark = 0;
                // The rows worked with the down key are the combo boxes. They are found by role as
                // well, because a label of the same name may come first in the tree.
                Found f = find(c.control, c.key == VK_DOWN ? ROLE_SYSTEM_COMBOBOX : 0);
                // Shows that the walk ended on the right control before the key is pressed;
                // otherwise the key would work another one.
                EXPECT_TRUE(stateOf(f) & STATE_SYSTEM_FOCUSED);
                f.object->Release();
            }) +
            Steps{[&] { host::pressKey(c.key); }});
        const std::vector<MixerState> written = writes();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_RECORD(written[0], expected);
    }
    // Close stands outside the table because it ends the panel instead of writing a record. A new
    // panel is opened for it, and the walk goes the full round of 24 stops before the space key.
    startOver();
    plug(CardPreset::Typical);
    open();
    EXPECT_EQ(run(tabs(tabsTo("Close")) + Steps{[] { host::pressKey(VK_SPACE); }}),
              driver().closeButton()->getId());
}

// Wherever the focus is, the user sees it: the focused control draws the focus colour.
TEST_F(PanelAccessibility, TheFocusIsDrawnAtEveryTabStop) {
    plug(CardPreset::Typical);
    MixerPanel& p = open();
    // The colour is taken from the panel's palette, so the test follows a change of the palette.
    const TRColor& mark = p.palette()->color(TRColorRole::Frame);
    // Packed with red highest and blue lowest, as the picture's pixels are once their top byte is
    // masked off: red 0x12, green 0x34 and blue 0x56 make 0x123456.
    const uint32_t markPixel =
        (uint32_t(mark.red()) << 16) | (uint32_t(mark.green()) << 8) | mark.blue();
    Steps steps;
    for (const char* name : kTabOrder) {
        // The name is captured by value, because the loop variable is gone by the time the steps
        // run. What is captured by reference lives until the run has ended.
        steps = steps + tabs(1) + client([&, name] {
                    TRWidget* focus = p.getFocus();
                    ASSERT_NE(focus, nullptr);
                    // Ties the picture to the stop: without this, a mark drawn on some other
                    // control could pass for this one's.
                    EXPECT_STREQ(focus->accessibleName(), name);
                    const host::Picture picture = host::clientPicture(window());
                    // The rectangle is in the panel's own units and the picture in device pixels,
                    // so each edge is converted before the pixels are scanned. The right and
                    // bottom edges are left out.
                    const TRRect& r = focus->getRect();
                    int marked = 0;
                    for (int y = p.toDevice(r.y); y < p.toDevice(r.bottom()); ++y)
                        for (int x = p.toDevice(r.x); x < p.toDevice(r.right()); ++x)
                            marked += (picture.at(x, y) & 0xFFFFFF) == markPixel;
                    // One pixel of exactly this colour within the control is enough; the shape of
                    // the mark is left open.
                    EXPECT_GT(marked, 0) << name;
                });
    }
    // Nothing has been pressed or looked at until here: the loop above only put the steps
    // together.
    run(steps);
}

} // namespace
} // namespace paneltest
