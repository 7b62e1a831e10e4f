// Input through the dialog's real window procedure and modal loop: which widget gets an
// event and in which order, the mouse capture and its loss, keys and the focus, Tab
// navigation, and handlers that remove widgets while they are dispatched to.
#include "DialogFixture.h"

namespace {

using guitest::Call;
using guitest::CallLog;
using guitest::DialogTest;
using guitest::RecordingWidget;
using guitest::Step;

// The calls of the kinds named, in order.
CallLog only(const CallLog& log, std::initializer_list<const char*> kinds) {
    CallLog out;
    for (const Call& c : log.calls)
        for (const char* kind : kinds)
            if (c.what == kind)
                out.calls.push_back(c);
    return out;
}

// Everything but painting and, unless asked for, the pointer moves a click brings along.
CallLog withoutNoise(const CallLog& log, bool keepMoves = false) {
    CallLog out;
    for (const Call& c : log.calls)
        if (c.what != "paint" && (keepMoves || c.what != "mouseMove"))
            out.calls.push_back(c);
    return out;
}

class DialogInput : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        makeDialog();
    }
    Step end(int code = 0) {
        return [this, code] { dialog->endModal(code); };
    }
    void makeTabStop(RecordingWidget* w) {
        w->focusable = true;
        w->setTabStop(true);
    }
};

TEST_F(DialogInput, AClickReachesTheWidgetsUnderThePointerChildrenFirst) {
    RecordingWidget* group = add(dialog.get(), "group", TRRect(10, 10, 100, 100));
    add(group, "inner", TRRect(20, 20, 30, 30));
    add(dialog.get(), "other", TRRect(200, 10, 30, 30));
    run({[&] {
             log.clear();
             clickAt(25, 30);
         },
         end()});
    const std::vector<Call> expected = {
        {"inner", "mouseDown", 25, 30},
        {"group", "mouseDown", 25, 30},
        {"inner", "mouseUp", 25, 30},
        {"group", "mouseUp", 25, 30},
    };
    EXPECT_CALLS(withoutNoise(log), expected);
}

// The class has no CS_DBLCLKS, so Windows sends no double-click message.
TEST_F(DialogInput, ADoubleClickArrivesAsTwoClicks) {
    add(dialog.get(), "w", TRRect(10, 10, 30, 30));
    run({[&] {
             log.clear();
             clickAt(15, 15);
             clickAt(15, 15);
         },
         end()});
    const std::vector<Call> expected = {
        {"w", "mouseDown", 15, 15},
        {"w", "mouseUp", 15, 15},
        {"w", "mouseDown", 15, 15},
        {"w", "mouseUp", 15, 15},
    };
    EXPECT_CALLS(withoutNoise(log), expected);
}

TEST_F(DialogInput, TheRightAndMiddleButtonsArePressesToo) {
    add(dialog.get(), "w", TRRect(10, 10, 30, 30));
    run({[&] {
             log.clear();
             clickAt(12, 13, host::MouseButton::Right);
             clickAt(14, 15, host::MouseButton::Middle);
         },
         end()});
    const std::vector<Call> expected = {
        {"w", "mouseDown", 12, 13},
        {"w", "mouseUp", 12, 13},
        {"w", "mouseDown", 14, 15},
        {"w", "mouseUp", 14, 15},
    };
    EXPECT_CALLS(withoutNoise(log), expected);
}

// A widget that takes the capture on a press and gives it back on the release, as faders
// and buttons do.
void captureWhilePressed(RecordingWidget& self, const std::string& what) {
    if (what == "mouseDown") {
        EXPECT_TRUE(self.captureMouse());
    }
    if (what == "mouseUp")
        self.releaseMouse();
}

class Capturing : public DialogInput {
protected:
    void SetUp() override {
        DialogInput::SetUp();
        knob = add(dialog.get(), "knob", TRRect(10, 10, 30, 30));
        grip = add(knob, "grip", TRRect(12, 12, 5, 5));
        other = add(dialog.get(), "other", TRRect(100, 10, 30, 30));
        knob->consumes = guitest::ConsumeMouse;
        other->consumes = guitest::ConsumeMouse;
        knob->reaction = captureWhilePressed;
    }
    RecordingWidget* knob = nullptr;
    RecordingWidget* grip = nullptr;
    RecordingWidget* other = nullptr;
};

TEST_F(Capturing, TheHolderGetsEveryMouseEventWhereverThePointerIs) {
    run({[&] { mouseDownAt(20, 20); },
         [&] {
             EXPECT_EQ(dialog->getCapture(), knob);
             EXPECT_EQ(host::captureWindow(), hwnd());
             EXPECT_EQ(knob->references(), 2) << "the capture holds a reference";
             log.clear();
             mouseMoveAt(110, 20); // over the other widget
         },
         // One move at a time: queued moves are merged into the last one, as on Windows.
         [&] { mouseMoveAt(14, 14); },  // over the knob's own child
         [&] { mouseMoveAt(500, 20); }, // beyond the right edge
         // Above and left of the window the client coordinates are negative; as unsigned
         // 16-bit halves they arrive near 65535.
         [&] { mouseMoveAt(-20, -10); }, [&] { mouseUpAt(115, 20); },
         [&] {
             EXPECT_EQ(dialog->getCapture(), nullptr);
             EXPECT_EQ(host::captureWindow(), nullptr);
             EXPECT_EQ(knob->references(), 1);
             mouseMoveAt(111, 21);
         },
         end()});
    const std::vector<Call> expected = {
        {"knob", "mouseMove", 110, 20},      {"grip", "mouseMove", 14, 14},
        {"knob", "mouseMove", 14, 14},       {"knob", "mouseMove", 500, 20},
        {"knob", "mouseMove", 65516, 65526}, {"knob", "mouseUp", 115, 20},
        {"other", "mouseMove", 111, 21},
    };
    EXPECT_CALLS(withoutNoise(log, true), expected);
}

TEST_F(Capturing, DeactivationTellsTheHolderAndEndsTheCapture) {
    run({[&] { mouseDownAt(20, 20); },
         [&] {
             log.clear();
             host::deactivate();
         },
         [&] {
             EXPECT_FALSE(dialog->isActive());
             EXPECT_EQ(dialog->getCapture(), nullptr);
             EXPECT_EQ(knob->references(), 1);
             host::activate(hwnd());
         },
         [&] { mouseMoveAt(112, 20); }, end()});
    // The next pointer event goes to the widget under the pointer again.
    const std::vector<Call> expected = {{"knob", "captureLost"}, {"other", "mouseMove", 112, 20}};
    EXPECT_CALLS(withoutNoise(log, true), expected);
}

// Focus moving to another window of the thread without the dialog losing activation
// (here a child window of the dialog): WM_KILLFOCUS alone ends the capture.
TEST_F(Capturing, LosingTheKeyboardFocusEndsTheCapture) {
    WNDCLASSA c{};
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "PlainChild";
    RegisterClassA(&c);
    HWND child = nullptr;
    run({[&] { mouseDownAt(20, 20); },
         [&] {
             child = CreateWindowExA(0, "PlainChild", "", WS_CHILD | WS_VISIBLE, 300, 200, 10, 10,
                                     hwnd(), nullptr, nullptr, nullptr);
             log.clear();
             SetFocus(child);
         },
         [&] {
             EXPECT_TRUE(dialog->isActive());
             EXPECT_EQ(dialog->getCapture(), nullptr);
             DestroyWindow(child);
         },
         end()});
    const std::vector<Call> expected = {{"knob", "captureLost"}};
    EXPECT_CALLS(withoutNoise(log, true), expected);
}

TEST_F(Capturing, OnlyOneWidgetAtATimeAndOnlyTheHolderReleases) {
    EXPECT_FALSE(dialog->setCapture(nullptr));
    EXPECT_TRUE(other->captureMouse());
    EXPECT_FALSE(knob->captureMouse()) << "refused while another holds it";
    EXPECT_EQ(dialog->getCapture(), other);
    knob->releaseMouse();
    EXPECT_EQ(dialog->getCapture(), other) << "not the holder";
    EXPECT_EQ(grip->getCapture(), other) << "asked of the dialog through the parents";
    dialog->releaseCapture(nullptr);
    EXPECT_EQ(dialog->getCapture(), nullptr);
    EXPECT_EQ(other->references(), 1);
    EXPECT_TRUE(log.calls.empty()) << guitest::describe(log.calls);
}

TEST_F(Capturing, RemovingTheHolderReleasesWithoutTellingIt) {
    run({[&] { mouseDownAt(20, 20); },
         [&] {
             log.clear();
             dialog->removeWidget(knob);
             EXPECT_EQ(dialog->getCapture(), nullptr);
             EXPECT_EQ(host::captureWindow(), nullptr);
         },
         end()});
    const std::vector<Call> expected = {{"knob", "destroyed"}, {"grip", "destroyed"}};
    EXPECT_CALLS(withoutNoise(log, true), expected);
}

// A popup that removes itself when the button comes up, while it holds the capture.
TEST_F(Capturing, TheHolderMayRemoveItselfInItsOwnHandler) {
    knob->reaction = [&](RecordingWidget& self, const std::string& what) {
        if (what == "mouseDown")
            self.captureMouse();
        if (what == "mouseUp")
            dialog->removeWidget(&self);
    };
    run({[&] { mouseDownAt(20, 20); },
         [&] {
             log.clear();
             mouseUpAt(25, 25);
         },
         [&] { mouseMoveAt(20, 20); }, end()});
    // mouseUp at the knob, which removes itself: it goes only after the dispatch, with its
    // child, and the next move finds nothing there.
    const std::vector<Call> expected = {
        {"knob", "mouseUp", 25, 25},
        {"knob", "destroyed"},
        {"grip", "destroyed"},
    };
    EXPECT_CALLS(withoutNoise(log, true), expected);
    EXPECT_EQ(dialog->getCapture(), nullptr);
}

// A device change rebuilds the panel while a fader is being dragged: the holder's group
// goes, the holder lives on through the capture and still reaches its dialog to let go.
TEST_F(Capturing, TheHolderOutlivesItsParent) {
    RecordingWidget* group = add(dialog.get(), "group", TRRect(200, 100, 100, 100));
    RecordingWidget* fader = add(group, "fader", TRRect(210, 110, 20, 60));
    fader->consumes = guitest::ConsumeMouse;
    fader->reaction = captureWhilePressed;
    run({[&] { mouseDownAt(215, 120); },
         [&] {
             EXPECT_EQ(dialog->getCapture(), fader);
             log.clear();
             group->detach();
             EXPECT_EQ(fader->getDialog(), dialog.get());
             mouseMoveAt(215, 140);
         },
         [&] { mouseUpAt(215, 150); },
         [&] {
             EXPECT_EQ(dialog->getCapture(), nullptr);
             EXPECT_EQ(host::captureWindow(), nullptr);
         },
         end()});
    const std::vector<Call> expected = {
        {"group", "destroyed"},
        {"fader", "mouseMove", 215, 140},
        {"fader", "mouseUp", 215, 150},
        {"fader", "destroyed"},
    };
    EXPECT_CALLS(withoutNoise(log, true), expected);
}

// Keys.

class Keys : public DialogInput {
protected:
    void SetUp() override {
        DialogInput::SetUp();
        group = add(dialog.get(), "group", TRRect(10, 10, 200, 100));
        focused = add(group, "focused", TRRect(20, 20, 30, 30));
        sibling = add(group, "sibling", TRRect(60, 20, 30, 30));
        makeTabStop(focused);
    }
    RecordingWidget* group = nullptr;
    RecordingWidget* focused = nullptr;
    RecordingWidget* sibling = nullptr;
};

struct KeyCase {
    UINT virtualKey;
    int key; // -1: not one of the keys the widgets get
};

const KeyCase kKeys[] = {
    {VK_LEFT, TRKey::Left},
    {VK_RIGHT, TRKey::Right},
    {VK_UP, TRKey::Up},
    {VK_DOWN, TRKey::Down},
    {VK_PRIOR, TRKey::PageUp},
    {VK_NEXT, TRKey::PageDown},
    {VK_HOME, TRKey::Home},
    {VK_END, TRKey::End},
    {VK_DELETE, TRKey::Delete},
    {VK_BACK, TRKey::Backspace},
    {VK_F2, -1},
    {VK_RETURN, -1},
    {0x41, -1},
    {VK_INSERT, -1},
};

TEST_F(Keys, VirtualKeysBecomeKeyCodes) {
    focused->consumes = guitest::ConsumeKeys;
    std::vector<CallLog> seen;
    std::vector<Step> steps;
    for (size_t i = 0; i < std::size(kKeys); ++i)
        steps.push_back([&, i] {
            if (i > 0)
                seen.push_back(only(log, {"keyDown", "keyUp"}));
            log.clear();
            host::pressKey(kKeys[i].virtualKey);
        });
    steps.push_back([&] { seen.push_back(only(log, {"keyDown", "keyUp"})); });
    steps.push_back(end());
    run(steps);
    ASSERT_EQ(seen.size(), std::size(kKeys));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(kKeys[i].virtualKey);
        std::vector<Call> expected;
        if (kKeys[i].key >= 0)
            expected.push_back({"focused", "keyDown", kKeys[i].key});
        expected.push_back({"focused", "keyUp", static_cast<int>(kKeys[i].virtualKey & 0xFF)});
        EXPECT_CALLS(seen[i], expected);
    }
}

TEST_F(Keys, TheFocusWidgetIsAskedFirstThenTheWholeTree) {
    run({[&] {
             EXPECT_EQ(dialog->getFocus(), focused) << "the first tab stop that accepts focus";
             log.clear();
             host::pressKey(VK_RIGHT);
         },
         [&] {
             // keyDown Right with a focus widget that does not take it: the focus widget,
             // then the tree from the top, the focus widget included once more.
             const std::vector<Call> unconsumed = {
                 {"focused", "keyDown", TRKey::Right},
                 {"focused", "keyDown", TRKey::Right},
                 {"sibling", "keyDown", TRKey::Right},
                 {"group", "keyDown", TRKey::Right},
             };
             EXPECT_CALLS(only(log, {"keyDown"}), unconsumed);
             focused->consumes = guitest::ConsumeKeyDown;
             log.clear();
             host::pressKey(VK_RIGHT);
         },
         [&] {
             const std::vector<Call> consumed = {{"focused", "keyDown", TRKey::Right}};
             EXPECT_CALLS(only(log, {"keyDown"}), consumed);
         },
         end()});
}

TEST_F(Keys, AHiddenOrDisabledFocusWidgetIsStillAskedDirectly) {
    run({[&] {
             group->setEnabled(false);
             log.clear();
             host::pressKey(VK_UP);
         },
         [&] {
             const std::vector<Call> expected = {{"focused", "keyDown", TRKey::Up}};
             EXPECT_CALLS(only(log, {"keyDown"}), expected);
         },
         end()});
}

TEST_F(Keys, CharactersAndTabWithCtrlOrAltReachTheWidgets) {
    focused->consumes = guitest::ConsumeChar;
    run({[&] {
             log.clear();
             host::pressKey('M');
         },
         [&] {
             dialog->charTyped('\t', false, true, false);
             dialog->charTyped('\t', false, false, true);
             dialog->charTyped('\t', true, true, false);
         },
         end()});
    const std::vector<Call> expected = {
        {"focused", "char", 'm'},
        {"focused", "char", '\t'},
        {"focused", "char", '\t'},
        {"focused", "char", '\t'},
    };
    EXPECT_CALLS(only(log, {"char"}), expected);
    EXPECT_EQ(dialog->getFocus(), focused) << "Tab with Ctrl or Alt moves no focus";
}

TEST_F(Keys, WithoutAFocusWidgetTheTreeGetsTheKeys) {
    focused->focusable = false;
    run({[&] {
             EXPECT_EQ(dialog->getFocus(), nullptr) << "nothing qualifies";
             log.clear();
             host::pressKey(VK_HOME);
         },
         end()});
    const std::vector<Call> expected = {
        {"focused", "keyDown", TRKey::Home},
        {"sibling", "keyDown", TRKey::Home},
        {"group", "keyDown", TRKey::Home},
    };
    EXPECT_CALLS(only(log, {"keyDown"}), expected);
}

TEST_F(Keys, ModifierKeysAndButtonsComeWithTheEvents) {
    focused->logsModifiers = true;
    focused->consumes = guitest::ConsumeAll;
    run({[&] {
             log.clear();
             host::pressKey(VK_RIGHT, {VK_SHIFT});
             host::pressKey(VK_LEFT, {VK_CONTROL});
             host::pressKey('M', {VK_MENU}); // WM_SYSCHAR
         },
         [&] {
             host::keyDown(VK_SHIFT);
             mouseDownAt(25, 25, host::MouseButton::Right);
         },
         [&] {
             mouseUpAt(25, 25, host::MouseButton::Right);
             host::keyUp(VK_SHIFT);
         },
         [&] {
             host::keyDown(VK_CONTROL);
             mouseDownAt(26, 26);
         },
         [&] {
             mouseUpAt(26, 26);
             host::keyUp(VK_CONTROL);
         },
         end()});
    using guitest::FlagAlt;
    using guitest::FlagCtrl;
    using guitest::FlagLeft;
    using guitest::FlagRight;
    using guitest::FlagShift;
    // The buttons are those down during the event: a release no longer has its own.
    const std::vector<Call> expected = {
        {"focused", "keyDown", TRKey::Right, 0, FlagShift},
        {"focused", "keyDown", TRKey::Left, 0, FlagCtrl},
        {"focused", "char", 'm', 0, FlagAlt},
        {"focused", "mouseDown", 25, 25, FlagRight | FlagShift},
        {"focused", "mouseUp", 25, 25, FlagShift},
        {"focused", "mouseDown", 26, 26, FlagLeft | FlagCtrl},
        {"focused", "mouseUp", 26, 26, FlagCtrl},
    };
    EXPECT_CALLS(only(log, {"keyDown", "char", "mouseDown", "mouseUp"}), expected);
}

// Windows sends these only to classes with CS_DBLCLKS; should one arrive all the same,
// it is routed like any other press.
TEST_F(Keys, ADoubleClickMessageReachesTheDoubleClickHandler) {
    log.clear();
    SendMessageA(hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(25, 26));
    SendMessageA(hwnd(), WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(65, 27));
    const std::vector<Call> expected = {
        {"focused", "doubleClick", 25, 26},
        {"group", "doubleClick", 25, 26},
        {"sibling", "doubleClick", 65, 27},
        {"group", "doubleClick", 65, 27},
    };
    EXPECT_CALLS(only(log, {"doubleClick"}), expected);
}

TEST_F(Keys, TabStopsAddedWhileTheDialogRunsAreNumberedAtOnce) {
    run({[&] {
             EXPECT_EQ(focused->getTabIndex(), 0);
             // A strip arriving with its tab stops inside a container that is none.
             auto* strip = new RecordingWidget(log, "strip", TRRect(250, 10, 50, 100));
             auto* mute = new RecordingWidget(log, "mute", TRRect(255, 15, 20, 20));
             makeTabStop(mute);
             strip->addChild(mute);
             EXPECT_EQ(mute->getTabIndex(), mute->getId()) << "not in a dialog yet";
             dialog->addChild(strip);
             EXPECT_EQ(mute->getTabIndex(), 1);
             host::pressKey(VK_TAB);
         },
         [&] { EXPECT_EQ(guitest::nameOf(dialog->getFocus()), "mute"); }, end()});
}

// Tab navigation over five tab stops t0..t4 in tab order.

struct TabCase {
    const char* what;
    const char* disabled;                              // names of stops that are disabled
    const char* hidden;                                // names of stops that are hidden
    const char* start;                                 // where runModal puts the focus
    std::vector<std::pair<bool, const char*>> presses; // (shift, where the focus lands)
};

const TabCase kTabs[] = {
    {"forward wraps to the first",
     "",
     "",
     "t0",
     {{false, "t1"}, {false, "t2"}, {false, "t3"}, {false, "t4"}, {false, "t0"}}},
    {"backward wraps to the last", "", "", "t0", {{true, "t4"}, {true, "t3"}, {false, "t4"}}},
    {"disabled and hidden stops are skipped both ways",
     "t1",
     "t3",
     "t0",
     {{false, "t2"}, {false, "t4"}, {false, "t0"}, {true, "t4"}, {true, "t2"}, {true, "t0"}}},
    {"a disabled stop at index 0",
     "t0",
     "",
     "t1",
     {{true, "t4"}, {false, "t1"}, {true, "t4"}, {true, "t3"}}},
    {"a hidden stop at index 0", "", "t0", "t1", {{true, "t4"}, {false, "t1"}}},
    {"a single qualifying stop keeps the focus",
     "t0 t1 t2",
     "t4",
     "t3",
     {{false, "t3"}, {true, "t3"}}},
};

bool listed(const char* names, const std::string& name) {
    const std::string all = std::string(" ") + names + " ";
    return all.find(" " + name + " ") != std::string::npos;
}

TEST_F(DialogInput, TabNavigationTable) {
    for (const TabCase& row : kTabs) {
        SCOPED_TRACE(row.what);
        makeDialog();
        // t0 and t1 in one container, t2 on its own, t3 and t4 in another: the pre-order
        // numbering gives them the tab indices 0 to 4.
        RecordingWidget* first = add(dialog.get(), "first box", TRRect(0, 0, 200, 40));
        std::vector<RecordingWidget*> stops;
        stops.push_back(add(first, "t0", TRRect(0, 0, 30, 30)));
        stops.push_back(add(first, "t1", TRRect(40, 0, 30, 30)));
        stops.push_back(add(dialog.get(), "t2", TRRect(80, 0, 30, 30)));
        RecordingWidget* second = add(dialog.get(), "second box", TRRect(120, 0, 200, 40));
        stops.push_back(add(second, "t3", TRRect(120, 0, 30, 30)));
        stops.push_back(add(second, "t4", TRRect(160, 0, 30, 30)));
        for (RecordingWidget* w : stops) {
            makeTabStop(w);
            w->setEnabled(!listed(row.disabled, w->name()));
            w->setVisible(!listed(row.hidden, w->name()));
        }
        std::vector<std::string> landed;
        auto note = [&] { landed.push_back(guitest::nameOf(dialog->getFocus())); };
        std::vector<Step> steps;
        for (const auto& press : row.presses) {
            const bool shift = press.first;
            steps.push_back([&, shift] {
                note();
                if (shift)
                    host::pressKey(VK_TAB, {VK_SHIFT});
                else
                    host::pressKey(VK_TAB);
            });
        }
        steps.push_back(note);
        steps.push_back(end());
        run(steps);
        for (size_t i = 0; i < stops.size(); ++i)
            EXPECT_EQ(stops[i]->getTabIndex(), static_cast<int>(i));
        std::vector<std::string> expected = {row.start};
        for (const auto& press : row.presses)
            expected.push_back(press.second);
        EXPECT_EQ(landed, expected);
    }
}

TEST_F(DialogInput, TabTellsTheOldFocusBeforeTheNew) {
    RecordingWidget* a = add(dialog.get(), "a", TRRect(0, 0, 10, 10));
    RecordingWidget* b = add(dialog.get(), "b", TRRect(20, 0, 10, 10));
    makeTabStop(a);
    makeTabStop(b);
    run({[&] {
             log.clear();
             host::pressKey(VK_TAB);
         },
         [&] {
             dialog->setFocus(b); // the same widget again: lost and gained once more
             dialog->setFocus(nullptr);
         },
         end()});
    const std::vector<Call> expected = {
        {"a", "focusLost"},
        {"b", "focusGained"},
        {"b", "focusLost"},
        {"b", "focusGained"},
    };
    EXPECT_CALLS(only(log, {"focusLost", "focusGained"}), expected);
    EXPECT_EQ(dialog->getFocus(), b);
}

TEST_F(DialogInput, TheFocusCountsOnlyWhileTheWindowIsActive) {
    RecordingWidget* a = add(dialog.get(), "a", TRRect(30, 40, 10, 10));
    makeTabStop(a);
    run({[&] {
             EXPECT_EQ(a->getActiveFocus(), a);
             log.clear();
             host::deactivate();
         },
         [&] {
             EXPECT_EQ(dialog->getFocus(), a);
             EXPECT_EQ(dialog->getFocusIfActive(), nullptr);
             EXPECT_EQ(a->getActiveFocus(), nullptr);
             // Its focus mark must go: the focus widget is repainted.
             EXPECT_EQ(log.only("paint").size(), 1u) << guitest::describe(log.calls);
             host::activate(hwnd());
         },
         [&] { EXPECT_EQ(a->getActiveFocus(), a); }, end()});
}

TEST_F(DialogInput, RemovingTheFocusWidgetMovesTheFocusOn) {
    RecordingWidget* a = add(dialog.get(), "a", TRRect(0, 0, 10, 10));
    RecordingWidget* b = add(dialog.get(), "b", TRRect(20, 0, 10, 10));
    RecordingWidget* c = add(dialog.get(), "c", TRRect(40, 0, 10, 10));
    makeTabStop(a);
    makeTabStop(b);
    makeTabStop(c);
    run({[&] {
             log.clear();
             dialog->removeWidget(a);
             EXPECT_EQ(dialog->getFocus(), b) << "past the gap a left at index 0";
             host::pressKey(VK_TAB);
         },
         [&] {
             EXPECT_EQ(dialog->getFocus(), c);
             host::pressKey(VK_TAB);
         },
         [&] {
             EXPECT_EQ(dialog->getFocus(), b) << "wrapped over the gap";
             dialog->removeWidget(c);
             dialog->removeWidget(b);
             EXPECT_EQ(dialog->getFocus(), nullptr) << "nothing left that qualifies";
         },
         end()});
    // The removed focus widget hears no focusLost; it goes once removeWidget is over.
    const std::vector<Call> expected = {
        {"b", "focusGained"}, {"a", "destroyed"},   {"b", "focusLost"}, {"c", "focusGained"},
        {"c", "focusLost"},   {"b", "focusGained"}, {"c", "destroyed"}, {"b", "destroyed"},
    };
    EXPECT_CALLS(only(log, {"focusLost", "focusGained", "destroyed"}), expected);
}

// The dialog keeps no reference on its focus widget; one that is destroyed must not
// leave the dialog pointing at it.
TEST_F(DialogInput, AFocusWidgetThatIsDestroyedLeavesNoFocusBehind) {
    RecordingWidget* group = add(dialog.get(), "group", TRRect(0, 0, 100, 100));
    RecordingWidget* a = add(group, "a", TRRect(0, 0, 10, 10));
    makeTabStop(a);
    run({[&] {
             EXPECT_EQ(dialog->getFocus(), a);
             group->detach();
             EXPECT_EQ(dialog->getFocus(), nullptr);
             host::pressKey(VK_LEFT);
             host::pressKey(VK_TAB);
         },
         end()});
}

TEST_F(DialogInput, AFocusWidgetMayRemoveItselfInItsKeyHandler) {
    RecordingWidget* a = add(dialog.get(), "a", TRRect(0, 0, 10, 10));
    add(dialog.get(), "b", TRRect(20, 0, 10, 10));
    makeTabStop(a);
    a->reaction = [](RecordingWidget& self, const std::string& what) {
        if (what == "keyDown")
            self.detach();
    };
    run({[&] {
             log.clear();
             host::pressKey(VK_DOWN);
         },
         end()});
    // keyDown Down at the focus widget, which detaches itself: it is kept alive until the
    // focus dispatch is over, and the tree walk that follows no longer finds it.
    const std::vector<Call> expected = {
        {"a", "keyDown", TRKey::Down},
        {"a", "destroyed"},
        {"b", "keyDown", TRKey::Down},
    };
    EXPECT_CALLS(only(log, {"keyDown", "destroyed"}), expected);
    EXPECT_EQ(dialog->getFocus(), nullptr);
}

// A broadcast handled while the panel runs (a card unplugged) drops every widget, the
// one holding the capture and the one with the focus included.
TEST_F(DialogInput, ANestedHandlerMayDropTheWholeTree) {
    RecordingWidget* group = add(dialog.get(), "group", TRRect(0, 0, 200, 200));
    RecordingWidget* fader = add(group, "fader", TRRect(10, 10, 20, 100));
    makeTabStop(fader);
    fader->reaction = captureWhilePressed;
    dialog->reaction = [&](const std::string& what) {
        if (what == "postedNotify")
            while (dialog->childCount() > 0)
                dialog->removeWidget(dialog->childAt(0));
    };
    run({[&] { mouseDownAt(15, 20); },
         [&] {
             EXPECT_EQ(dialog->getCapture(), fader);
             EXPECT_EQ(dialog->getFocus(), fader);
             PostMessageA(hwnd(), TRModalDialog::kNotifyMessage, 0, 1);
         },
         [&] { mouseMoveAt(15, 40); },
         [&] {
             mouseUpAt(15, 40);
             host::pressKey(VK_UP);
         },
         [&] {
             EXPECT_EQ(dialog->childCount(), 0);
             EXPECT_EQ(dialog->getFocus(), nullptr);
         },
         end()});
    EXPECT_EQ(log.only("destroyed").size(), 2u);
}

TEST_F(DialogInput, ShowingAndEnablingTheDialogReachTheWindow) {
    dialog->setVisible(true);
    EXPECT_TRUE(host::isVisible(hwnd()));
    dialog->setVisible(false);
    EXPECT_FALSE(host::isVisible(hwnd()));
    dialog->setEnabled(false);
    EXPECT_FALSE(host::isEnabled(hwnd()));
    dialog->setEnabled(true);
    EXPECT_TRUE(host::isEnabled(hwnd()));
    host::pumpMessages();
}

} // namespace
