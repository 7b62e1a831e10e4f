// The widget tree on its own, without a dialog: ids, the child list, routing of input and
// painting through the tree, tab order, notifications, and handlers that change the tree
// while they are dispatched to.
#include "GuiTestSupport.h"

#include "gui/TRPainter.h"

#include <memory>

namespace {

using guitest::Call;
using guitest::CallLog;
using guitest::RecordingWidget;

// root (0,0,200,200)
//   A (0,0,50,50)
//     A1 (10,10,20,20)
//   B (40,40,50,50)        overlaps A at (40..49, 40..49)
//   C (100,0,50,50)        hidden
//     C1 (110,10,20,20)
//   D (100,100,50,50)      disabled
//     D1 (110,110,20,20)
class WidgetTree : public ::testing::Test {
protected:
    // Hiding C and disabling D comes last and touches only their own flags. C1 and D1 keep theirs
    // set, so the tests can tell a widget's own state from the state it inherits.
    void SetUp() override {
        root = std::make_unique<RecordingWidget>(log, "root", TRRect(0, 0, 200, 200));
        a = add(root.get(), "A", TRRect(0, 0, 50, 50));
        a1 = add(a, "A1", TRRect(10, 10, 20, 20));
        b = add(root.get(), "B", TRRect(40, 40, 50, 50));
        c = add(root.get(), "C", TRRect(100, 0, 50, 50));
        c1 = add(c, "C1", TRRect(110, 10, 20, 20));
        d = add(root.get(), "D", TRRect(100, 100, 50, 50));
        d1 = add(d, "D1", TRRect(110, 110, 20, 20));
        c->setVisible(false);
        d->setEnabled(false);
        // Hiding C has already recorded a "visibleChanged" call. Without this clear, every
        // expected list below would have to begin with the calls made by the setup.
        log.clear();
    }

    // The parent takes the new widget over: the pointer handed back only observes it and dangles
    // once the widget is destroyed. addChild answers the child's id on success and 0 on refusal,
    // so the check also proves that the widget went in.
    RecordingWidget* add(TRWidget* parent, const char* name, const TRRect& r) {
        auto* w = new RecordingWidget(log, name, r);
        EXPECT_EQ(parent->addChild(w), w->getId());
        return w;
    }

    RecordingWidget* byName(const std::string& name) {
        for (RecordingWidget* w : {a, a1, b, c, c1, d, d1})
            if (w->name() == name)
                return w;
        return root.get();
    }

    // Declared before root on purpose. Members are destroyed in reverse order, so the tree goes
    // first and its widgets can still record "destroyed" in a living log.
    CallLog log;
    // The root has no parent to hold it, so the fixture owns it. The widgets below it belong to
    // the tree.
    std::unique_ptr<RecordingWidget> root;
    RecordingWidget* a = nullptr;
    RecordingWidget* a1 = nullptr;
    RecordingWidget* b = nullptr;
    RecordingWidget* c = nullptr;
    RecordingWidget* c1 = nullptr;
    RecordingWidget* d = nullptr;
    RecordingWidget* d1 = nullptr;
};

// nextId() only looks at the counter: the first widget built afterwards gets exactly that number
// and the second the one after. Numbers start at 1 or above, which leaves 0 free to mean "refused"
// or "no widget".
TEST(TRWidgetIds, EveryWidgetTakesTheNextNumber) {
    CallLog log;
    const int32_t next = TRWidget::nextId();
    RecordingWidget first(log, "first", TRRect());
    RecordingWidget second(log, "second", TRRect());
    EXPECT_GE(next, 1);
    EXPECT_EQ(first.getId(), next);
    EXPECT_EQ(second.getId(), next + 1);
    // Until numberTabOrder runs, a widget's tab index is simply its id.
    EXPECT_EQ(first.getTabIndex(), first.getId());
    EXPECT_FALSE(first.isTabStop());
    EXPECT_TRUE(first.isOwnEnabled());
    EXPECT_TRUE(first.isOwnVisible());
    EXPECT_EQ(first.getParent(), nullptr);
    // The count covers holders such as a parent's child list. A widget standing alone on the stack
    // has none.
    EXPECT_EQ(first.references(), 0);
}

// A refused call must leave no trace: the child count stays at 4, and A still has the single
// reference from its first insertion. A second reference would keep A alive after it is detached.
TEST_F(WidgetTree, AddChildRefusesNullDuplicatesAndCycles) {
    EXPECT_EQ(root->addChild(nullptr), 0);
    EXPECT_EQ(root->addChild(a), 0) << "already a child";
    EXPECT_EQ(root->childCount(), 4);
    EXPECT_EQ(a->references(), 1);
    // A1 sits below A, so accepting A here would close a loop, and neither a climb through the
    // parents nor a walk through the children would come to an end.
    EXPECT_EQ(a1->addChild(a), 0) << "a widget under itself";
    EXPECT_EQ(a1->addChild(root.get()), 0) << "the root under its grandchild";
    EXPECT_EQ(a->addChild(a), 0);
    EXPECT_EQ(a1->childCount(), 0);
    EXPECT_EQ(a1->getParent(), a);
}

// The search covers everything below the starting widget, at any depth: D1 is found two levels
// down. The start itself is left out, and so is B when the search begins at its sibling A.
TEST_F(WidgetTree, FindByIdSearchesTheSubtreesButNotItself) {
    EXPECT_EQ(root->findById(d1->getId()), d1);
    EXPECT_EQ(root->findById(b->getId()), b);
    EXPECT_EQ(root->findById(root->getId()), nullptr);
    EXPECT_EQ(a->findById(b->getId()), nullptr);
    EXPECT_EQ(root->findById(0), nullptr);
}

// Visibility and enabling are inherited separately. C1 is invisible through C yet still enabled,
// and D1 is disabled through D yet still visible. Hiding the root then takes A1 with it, although
// A and A1 keep their own flags.
TEST_F(WidgetTree, EffectiveStateNeedsEveryAncestor) {
    EXPECT_TRUE(c1->isOwnVisible());
    EXPECT_FALSE(c1->isVisible());
    EXPECT_TRUE(c1->isEnabled());
    EXPECT_TRUE(d1->isOwnEnabled());
    EXPECT_FALSE(d1->isEnabled());
    EXPECT_TRUE(d1->isVisible());
    root->setVisible(false);
    EXPECT_FALSE(a1->isVisible());
}

// One row of the mouse routing table: a press at (x, y), the widget that consumes it, and every
// call the log must hold, in order.
struct RouteCase {
    const char* what;
    const char* consumer; // the widget that consumes the event, or "" for none
    int x, y;
    std::vector<Call> expected;
};

// Mouse presses at a point: children first, the earlier of two overlapping children
// first, hidden and disabled subtrees left out, the first consumer ends the walk.
const RouteCase kMouseRoutes[] = {
    {"deepest first, then up",
     "",
     15,
     15,
     {{"A1", "mouseDown", 15, 15}, {"A", "mouseDown", 15, 15}, {"root", "mouseDown", 15, 15}}},
    {"consumed by the deepest", "A1", 15, 15, {{"A1", "mouseDown", 15, 15}}},
    {"consumed on the way up",
     "A",
     15,
     15,
     {{"A1", "mouseDown", 15, 15}, {"A", "mouseDown", 15, 15}}},
    {"overlap: the earlier child first",
     "",
     45,
     45,
     {{"A", "mouseDown", 45, 45}, {"B", "mouseDown", 45, 45}, {"root", "mouseDown", 45, 45}}},
    {"overlap: the earlier child consumes, the later never sees it",
     "A",
     45,
     45,
     {{"A", "mouseDown", 45, 45}}},
    {"right and bottom edges are outside",
     "",
     50,
     50,
     {{"B", "mouseDown", 50, 50}, {"root", "mouseDown", 50, 50}}},
    {"hidden subtree", "", 115, 15, {{"root", "mouseDown", 115, 15}}},
    {"disabled subtree", "", 115, 115, {{"root", "mouseDown", 115, 115}}},
    {"the root is asked without a point test", "", 500, 500, {{"root", "mouseDown", 500, 500}}},
};

// One tree serves all rows, so each row has to set up its consumer and the log afresh. The point
// (115, 115), for example, lies inside both D and D1, but D is disabled, so the root alone is
// asked.
TEST_F(WidgetTree, MouseRoutingTable) {
    for (const RouteCase& row : kMouseRoutes) {
        SCOPED_TRACE(row.what);
        // Every widget is set again, not just the new consumer, because the setting from the
        // previous row would otherwise still end the walk early. An empty consumer name matches no
        // widget.
        for (RecordingWidget* w : {root.get(), a, a1, b, c, c1, d, d1})
            w->consumes = w->name() == row.consumer ? guitest::ConsumeAll : guitest::ConsumeNothing;
        log.clear();
        const bool consumed = root->dispatchMouseDown(row.x, row.y, true, false, false, false);
        // The first character is nonzero exactly when the row names a consumer, so the dispatch
        // must return true for those rows and false for the others.
        EXPECT_EQ(consumed, *row.consumer != 0);
        EXPECT_CALLS(log, row.expected);
    }
}

// The point (15, 15) lies in A1 (10 to 29) and A (0 to 49) but not in B, which starts at 40. As
// nobody consumes, each kind of event passes through all three widgets.
TEST_F(WidgetTree, EveryMouseKindTakesTheSameRoute) {
    root->dispatchMouseMove(15, 15, false, false, false, false);
    root->dispatchMouseUp(15, 15, false, false, false, false);
    root->dispatchDoubleClick(15, 15, false, false, false, false);
    const std::vector<Call> expected = {
        {"A1", "mouseMove", 15, 15},     {"A", "mouseMove", 15, 15},
        {"root", "mouseMove", 15, 15},   {"A1", "mouseUp", 15, 15},
        {"A", "mouseUp", 15, 15},        {"root", "mouseUp", 15, 15},
        {"A1", "doubleClick", 15, 15},   {"A", "doubleClick", 15, 15},
        {"root", "doubleClick", 15, 15},
    };
    EXPECT_CALLS(log, expected);
}

// A key has no position, so every branch is walked. B is asked although it does not overlap A1,
// and the root comes last, after its children.
TEST_F(WidgetTree, KeysVisitEveryVisibleEnabledWidgetChildrenFirst) {
    root->dispatchKeyDown(TRKey::Up, false, false, false);
    // dispatchKeyDown on root: A1, A, B; C is hidden and D disabled, with their children.
    const std::vector<Call> keyDownRoute = {
        {"A1", "keyDown", TRKey::Up},
        {"A", "keyDown", TRKey::Up},
        {"B", "keyDown", TRKey::Up},
        {"root", "keyDown", TRKey::Up},
    };
    EXPECT_CALLS(log, keyDownRoute);

    log.clear();
    // B consumes characters only. The 'x' therefore stops at B and the root doesn't hear it, while
    // the key-up that follows passes B, reaches the root and returns false.
    b->consumes = guitest::ConsumeChar;
    EXPECT_TRUE(root->dispatchChar('x', false, false, false));
    EXPECT_FALSE(root->dispatchKeyUp(0x41, false, false, false));
    const std::vector<Call> charThenKeyUp = {
        {"A1", "char", 'x'},  {"A", "char", 'x'},   {"B", "char", 'x'},      {"A1", "keyUp", 0x41},
        {"A", "keyUp", 0x41}, {"B", "keyUp", 0x41}, {"root", "keyUp", 0x41},
    };
    EXPECT_CALLS(log, charThenKeyUp);
}

// The widget a dispatch starts on is not checked for its own state; the check applies to the
// children on the way down.
TEST_F(WidgetTree, DispatchStartedOnAHiddenWidgetStillAsksIt) {
    c->dispatchKeyDown(TRKey::Home, false, false, false);
    // C1's own flag is set, but below a hidden widget it is not visible.
    const std::vector<Call> expected = {{"C", "keyDown", TRKey::Home}};
    EXPECT_CALLS(log, expected);
}

// Painting runs the opposite way to input: a parent comes before its children, so that they draw
// on top of it.
TEST_F(WidgetTree, PaintingGoesParentsFirstAndSkipsHiddenOrMissed) {
    TRFont font;
    TRPainter painter(nullptr, nullptr, font);
    root->paintTree(painter, TRRect(0, 0, 200, 200));
    // A disabled subtree is painted (it draws its own disabled look); a hidden one is not.
    const std::vector<Call> whole = {
        {"root", "paint"}, {"A", "paint"}, {"A1", "paint"},
        {"B", "paint"},    {"D", "paint"}, {"D1", "paint"},
    };
    EXPECT_CALLS(log, whole);

    log.clear();
    // The area covers 0 to 29 in both directions. It meets A and A1 but misses B, which begins at
    // 40, and D, which begins at 100.
    root->paintTree(painter, TRRect(0, 0, 30, 30));
    const std::vector<Call> corner = {{"root", "paint"}, {"A", "paint"}, {"A1", "paint"}};
    EXPECT_CALLS(log, corner);

    log.clear();
    // The area misses the whole tree, yet the starting widget is painted: as with input, the test
    // for a hit applies to children only.
    root->paintTree(painter, TRRect(300, 300, 10, 10));
    const std::vector<Call> onlyTheStart = {{"root", "paint"}};
    EXPECT_CALLS(log, onlyTheStart);
    // The painter is shared by the whole walk, so it must come back with the origin it started
    // with.
    EXPECT_EQ(painter.origin(), TRPoint(0, 0));
}

// Only tab stops use up a number. The walk meets the dialog and the group first, neither of them a
// stop, then A (0), the fader (1) and B (2), in the order the children were added.
TEST(TRWidgetTabOrder, TabStopsAreNumberedInPreOrder) {
    CallLog log;
    RecordingWidget dialog(log, "dialog", TRRect(0, 0, 100, 100));
    auto* group = new RecordingWidget(log, "group", TRRect());
    auto* buttonA = new RecordingWidget(log, "A", TRRect());
    auto* fader = new RecordingWidget(log, "fader", TRRect());
    auto* buttonB = new RecordingWidget(log, "B", TRRect());
    for (RecordingWidget* w : {buttonA, fader, buttonB})
        w->setTabStop(true);
    group->addChild(buttonA);
    group->addChild(fader);
    dialog.addChild(group);
    dialog.addChild(buttonB);

    // The counter is passed by reference and ends one past the last number given, which here is
    // also the count of tab stops.
    int next = 0;
    dialog.numberTabOrder(next);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(buttonA->getTabIndex(), 0);
    EXPECT_EQ(fader->getTabIndex(), 1);
    EXPECT_EQ(buttonB->getTabIndex(), 2);
    EXPECT_EQ(dialog.getTabIndex(), 0);
    EXPECT_EQ(group->getTabIndex(), 0);

    // Index 0 is also the group's and the dialog's, but only a tab stop answers to it.
    EXPECT_EQ(dialog.findByTabIndex(0), buttonA);
    EXPECT_EQ(dialog.findByTabIndex(1), fader);
    EXPECT_EQ(dialog.findByTabIndex(2), buttonB);
    EXPECT_EQ(dialog.findByTabIndex(3), nullptr);
    // The argument is a lower bound: the result is the larger of it and the highest index in the
    // tree. From 0 the answer is 2, while 7 already exceeds all of them and comes back unchanged.
    EXPECT_EQ(dialog.maxTabIndex(0), 2);
    EXPECT_EQ(dialog.maxTabIndex(7), 7);
}

// A notification climbs from parent to parent and keeps naming its original sender. A lets the
// first two pass, so they end at the root. Once A takes them, the toggle stops there, while B's
// goes straight to the root because A is not among its ancestors.
TEST_F(WidgetTree, NotificationsClimbToTheFirstAncestorThatTakesThem) {
    root->stopsNotifications = true;
    a1->onValueChanged(a1);
    a1->notifyButtonEvent(TRButtonEvent::Clicked, 0, 0);
    a->stopsNotifications = true;
    a1->onToggled(a1);
    b->onSelectionChanged(b);
    const std::vector<Call> expected = {
        {"root", "valueChanged from A1"},
        {"root", "buttonEvent from A1", TRButtonEvent::Clicked, 0},
        {"A", "toggled from A1"},
        {"root", "selectionChanged from B"},
    };
    EXPECT_CALLS(log, expected);
}

// Capture, focus, resources and posted notifications all go through the dialog. Without one, the
// queries answer null or false and the remaining calls return quietly, with no handler run.
TEST_F(WidgetTree, WithoutADialogNothingNeedingOneHappens) {
    EXPECT_EQ(a1->getDialog(), nullptr);
    EXPECT_EQ(a1->getResources(), nullptr);
    EXPECT_FALSE(a1->captureMouse());
    EXPECT_EQ(a1->getCapture(), nullptr);
    EXPECT_EQ(a1->getActiveFocus(), nullptr);
    EXPECT_FALSE(a1->postNotify(3));
    a1->takeFocus();
    a1->releaseMouse();
    a1->invalidate(true);
    EXPECT_TRUE(log.calls.empty()) << guitest::describe(log.calls);
}

// The id 42 names a text that needs a store to resolve. Reading too early gives an empty string,
// not null, and must not use up the id. Setting a text by hand drops the pending id, and a null
// text reads back as empty.
TEST(TRWidgetText, ATextIdWaitsUntilAStoreIsReachable) {
    CallLog log;
    RecordingWidget w(log, "w", TRRect(), 42);
    EXPECT_STREQ(w.getText(), "");
    EXPECT_EQ(w.getTextId(), 42) << "still pending outside a dialog";
    w.setText("Gang");
    EXPECT_STREQ(w.getText(), "Gang");
    EXPECT_EQ(w.getTextId(), 0);
    w.setText(nullptr);
    EXPECT_STREQ(w.getText(), "");
}

// B starts visible, so the first call changes nothing, and neither does the second request to hide
// it. Four calls leave two records, the argument being the new state.
TEST_F(WidgetTree, SetVisibleTellsOnlyOnAChange) {
    b->setVisible(true);
    b->setVisible(false);
    b->setVisible(false);
    b->setVisible(true);
    const std::vector<Call> expected = {{"B", "visibleChanged", 0}, {"B", "visibleChanged", 1}};
    EXPECT_CALLS(log, expected);
}

// Rectangles are not relative to the parent, so moveTo has to shift the whole subtree. A goes from
// (0, 0) to (5, 7), and A1 moves by the same amount from (10, 10) to (15, 17). setRect changes one
// widget alone and reports its new width and height.
TEST_F(WidgetTree, MovingASubtreeMovesEveryRectangleButIsNoRectChange) {
    a->moveTo(TRPoint(5, 7));
    EXPECT_EQ(a->getRect(), TRRect(5, 7, 50, 50));
    EXPECT_EQ(a1->getRect(), TRRect(15, 17, 20, 20));
    EXPECT_TRUE(log.calls.empty()) << guitest::describe(log.calls);
    a->setRect(TRRect(1, 2, 3, 4));
    const std::vector<Call> expected = {{"A", "rectChanged", 3, 4}};
    EXPECT_CALLS(log, expected);
    EXPECT_EQ(a1->getRect(), TRRect(15, 17, 20, 20)) << "setRect moves nothing else";
}

// The call goes to the root, but the widget leaves the list of its real parent, D. A null widget
// is ignored.
TEST_F(WidgetTree, RemoveFromTreeFindsAWidgetAtAnyDepth) {
    root->removeFromTree(d1);
    const std::vector<Call> expected = {{"D1", "destroyed"}};
    EXPECT_CALLS(log, expected);
    EXPECT_EQ(d->childCount(), 0);
    root->removeFromTree(nullptr);
    EXPECT_EQ(root->childCount(), 4);
}

// The parent's list held the only reference, so dropping it destroys B at once. The pointer b must
// not be used after this call.
TEST_F(WidgetTree, DetachDestroysAWidgetNobodyElseHolds) {
    b->detach();
    const std::vector<Call> expected = {{"B", "destroyed"}};
    EXPECT_CALLS(log, expected);
    EXPECT_EQ(root->childCount(), 3);
}

// The count goes from 1 to 2 with retain, back to 1 with detach, and to 0 with release, which is
// when A1 is destroyed. Leaving the list does not clear the parent link; it stays valid here
// because A is still alive.
TEST_F(WidgetTree, ADetachedWidgetThatIsHeldKeepsItsParentLink) {
    a1->retain();
    a1->detach();
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(a1->getParent(), a);
    EXPECT_EQ(a1->references(), 1);
    a1->release();
    const std::vector<Call> expected = {{"A1", "destroyed"}};
    EXPECT_CALLS(log, expected);
}

// A widget that outlives its parent must not be left pointing at it: with the link kept,
// its next notification would climb into freed memory.
TEST_F(WidgetTree, AChildThatOutlivesItsParentClimbsPastIt) {
    root->stopsNotifications = true;
    a1->retain();
    // A held one of A1's two references, so A1 survives with the one taken above. As A goes, it
    // hands its own parent to A1, which then climbs directly to the root.
    a->detach();
    const std::vector<Call> destroyed = {{"A", "destroyed"}};
    EXPECT_CALLS(log, destroyed);
    EXPECT_EQ(a1->getParent(), root.get());
    log.clear();
    a1->onValueChanged(a1);
    const std::vector<Call> climbed = {{"root", "valueChanged from A1"}};
    EXPECT_CALLS(log, climbed);
    // This is the last reference. No list holds A1 any more, so without this call it would leak.
    a1->release();
}

// Handlers that change the tree while they are dispatched to. Run under the sanitizer
// build, these are the cases that would touch freed widgets or a list that moved.

TEST_F(WidgetTree, AHandlerMayDetachItsOwnWidget) {
    // The handler is still running on the widget it detaches, so the walk has to keep that widget
    // alive until the handler has returned.
    a1->reaction = [](RecordingWidget& self, const std::string& what) {
        if (what == "mouseDown")
            self.detach();
    };
    EXPECT_FALSE(root->dispatchMouseDown(15, 15, true, false, false, false));
    // dispatchMouseDown at A1 whose handler detaches A1: it is destroyed only once A's walk
    // is over, and the walk goes on upwards.
    const std::vector<Call> expected = {
        {"A1", "mouseDown", 15, 15},
        {"A", "mouseDown", 15, 15},
        {"A1", "destroyed"},
        {"root", "mouseDown", 15, 15},
    };
    EXPECT_CALLS(log, expected);
    EXPECT_EQ(a->childCount(), 0);
}

TEST_F(WidgetTree, AHandlerMayRemoveItsParent) {
    // Detaching A takes its whole branch out of the root's list while the walk is still inside it.
    // A1 goes after A because A's child list is what still holds it.
    a1->reaction = [this](RecordingWidget&, const std::string& what) {
        if (what == "keyDown")
            a->detach();
    };
    root->dispatchKeyDown(TRKey::Down, false, false, false);
    // keyDown at A1 whose handler detaches A: A still hears the key, B is reached, and
    // both go only when the root's walk ends.
    const std::vector<Call> expected = {
        {"A1", "keyDown", TRKey::Down},
        {"A", "keyDown", TRKey::Down},
        {"B", "keyDown", TRKey::Down},
        {"root", "keyDown", TRKey::Down},
        {"A", "destroyed"},
        {"A1", "destroyed"},
    };
    EXPECT_CALLS(log, expected);
    EXPECT_EQ(root->childCount(), 3);
}

TEST_F(WidgetTree, AHandlerMayRemoveASiblingNotYetVisited) {
    // B was due next, but it is no longer in the list when its turn comes, so it gets no key. It
    // is still destroyed only after the root has had its own call, since the root's walk holds its
    // children to the end.
    a->reaction = [this](RecordingWidget&, const std::string& what) {
        if (what == "keyDown")
            b->detach();
    };
    root->dispatchKeyDown(TRKey::End, false, false, false);
    const std::vector<Call> expected = {
        {"A1", "keyDown", TRKey::End},
        {"A", "keyDown", TRKey::End},
        {"root", "keyDown", TRKey::End},
        {"B", "destroyed"},
    };
    EXPECT_CALLS(log, expected);
}

TEST_F(WidgetTree, AHandlerMayEmptyTheWholeTree) {
    a->reaction = [this](RecordingWidget&, const std::string& what) {
        if (what != "mouseDown")
            return;
        // Each detach shortens the list, so the first child is taken anew every time; counting an
        // index upwards would skip every second one.
        while (root->childCount() > 0)
            root->childAt(0)->detach();
    };
    // The point (45, 45) misses A1, so A is asked first and empties the tree, and then only the
    // root is left to ask: two presses in all.
    root->dispatchMouseDown(45, 45, true, false, false, false);
    EXPECT_EQ(root->childCount(), 0);
    // B contained the point, but it left the list before its turn.
    EXPECT_TRUE(log.only("mouseDown").size() == 2u) << guitest::describe(log.calls);
    // A, A1, B, C, C1, D and D1. The root belongs to the fixture and stays.
    EXPECT_EQ(log.only("destroyed").size(), 7u);
}

// The walk covers the children present when it began. The four calls go to A1, A, B and the root,
// while the list grows from 4 to 44.
TEST_F(WidgetTree, AHandlerMayAddChildrenWhileTheWalkRuns) {
    a->reaction = [this](RecordingWidget&, const std::string& what) {
        if (what == "keyDown")
            for (int i = 0; i < 40; ++i) // enough to make the list grow its storage
                root->addChild(new RecordingWidget(log, "late", TRRect()));
    };
    root->dispatchKeyDown(TRKey::Left, false, false, false);
    EXPECT_TRUE(log.only("keyDown").size() == 4u) << "the new ones are not visited this time";
    EXPECT_EQ(root->childCount(), 44);
}

// The change reported by a control ends in a handler that rebuilds the tree (a device
// change, a panel refresh): the control and its parents are gone by the time the
// notification returns to the control's own handler.
TEST_F(WidgetTree, ANotificationMayDestroyItsSenderAndItsParents) {
    // The root has to take the notification for its handler to run; A lets it pass on the way up.
    root->stopsNotifications = true;
    root->reaction = [this](RecordingWidget&, const std::string& what) {
        if (what == "valueChanged")
            a->detach();
    };
    // A1 consumes the release, so neither A nor the root hears "mouseUp", and the dispatch must
    // still return true although its consumer has left the tree by then.
    a1->consumes = guitest::ConsumeMouseUp;
    a1->reaction = [](RecordingWidget& self, const std::string& what) {
        // By the time this call returns, the root's handler has detached A, and A1 with it. Both
        // must stay alive until the walk ends, because control comes back into A1's own handler.
        if (what == "mouseUp")
            self.onValueChanged(&self);
    };
    EXPECT_TRUE(root->dispatchMouseUp(15, 15, false, false, false, false));
    const std::vector<Call> expected = {
        {"A1", "mouseUp", 15, 15},
        {"root", "valueChanged from A1"},
        {"A", "destroyed"},
        {"A1", "destroyed"},
    };
    EXPECT_CALLS(log, expected);
}

} // namespace
