// Changes the user makes on the panel: each one reaches the card at once as one write of
// the whole record, in which only the field the control stands for has changed, and the
// panel then shows the card's answer.
#include "PanelFixture.h"

#include "gui/TRComboBox.h"
#include "gui/TRFader.h"
#include "gui/TRListPopup.h"
#include "gui/TRToggleButton.h"

namespace paneltest {
namespace {

class PanelChanges : public PanelTest {
protected:
    // The typical card with every byte the panel must not touch made distinctive.
    MixerPanel& openTypical(void (*adjust)(MixerState&) = nullptr) {
        MixerState s = fingerprinted(presetState(CardPreset::Typical));
        if (adjust)
            adjust(s);
        plug(s);
        return open();
    }

    // Keeps the panel's copy of the record as it is now, the base of the next write.
    Steps remember() {
        return at([this] { before = panel->state(); });
    }

    // The record the next write should hand over: the remembered copy with the change
    // applied and the write mark cleared.
    MixerState expectedWith(const std::function<void(MixerState&)>& change) const {
        MixerState expected = before;
        change(expected);
        expected.writeMark = 0;
        return expected;
    }

    MixerState before{};
};

void expectFaders(const StripWidgets& strip, int count, int16_t value, bool enabled) {
    for (int k = 0; k < count; ++k) {
        ASSERT_NE(strip.faders[k], nullptr) << "fader " << k;
        EXPECT_EQ(strip.faders[k]->value(), value) << "fader " << k;
        EXPECT_EQ(strip.faders[k]->isEnabled(), enabled) << "fader " << k;
        EXPECT_TRUE(strip.faders[k]->isVisible()) << "fader " << k;
    }
}

// What the user sees of every shown strip agrees with the panel's copy of the record.
void expectWidgetsShow(MixerPanel& p) {
    const MixerState& s = p.state();
    const PanelDriver driver(p);
    const std::pair<const MixerGroup*, GroupWidgets> groups[] = {
        {&s.monitor, driver.group(PanelGroup::Monitor)},
        {&s.input, driver.group(PanelGroup::Input)},
        {&s.output, driver.group(PanelGroup::Output)}};
    for (const auto& [group, widgets] : groups) {
        for (int c = 0; c < group->channelCount; ++c) {
            const MixerChannel& channel = group->channels[c];
            const StripWidgets& strip = widgets.strips[c];
            if (!strip.mute->isOwnVisible())
                continue;
            const bool muted = channel.muteOn == 1;
            EXPECT_EQ(strip.mute->getState(), muted) << channel.name;
            if (strip.gang) {
                EXPECT_EQ(strip.gang->getState(), channel.gangOff == 0) << channel.name;
            }
            for (int k = 0; k < channel.faderCount; ++k) {
                const FaderLevel& level = channel.faders[k];
                EXPECT_EQ(strip.faders[k]->value(), muted ? level.min : level.value)
                    << channel.name << ", fader " << k;
                EXPECT_EQ(strip.faders[k]->isEnabled(), !muted) << channel.name << ", fader " << k;
            }
        }
    }
    if (TRComboBox* sync = driver.syncSelector()) {
        EXPECT_EQ(1 << sync->selectedIndex(), s.sync.selectedMask);
    }
}

TEST_F(PanelChanges, EveryControlOfTheTypicalCardReachesTheCardAtOnce) {
    MixerPanel& p = openTypical();
    int actions = 0;
    run(useEveryControl([&](TRWidget* control, const Step& step) {
        const size_t writesBefore = writes().size();
        step();
        host::pumpMessages();
        auto* combo =
            control->typeId() == TRTypeId::ComboBox ? static_cast<TRComboBox*>(control) : nullptr;
        if (combo && combo->listPopup()->isOpen())
            return; // the list is open; the choice comes with the next step
        ++actions;
        ASSERT_EQ(writes().size(), writesBefore + 1) << "control type " << control->typeId();
        // The panel shows the card's answer.
        EXPECT_RECORD(p.state(), card().state());
        expectWidgetsShow(p);
    }));
    // Three selectors twice; the faders of the shown monitor mix, of the unmuted input and
    // of both outputs; every shown Mute and Gang.
    EXPECT_EQ(actions, 3 * 2 + (4 + 2 + 4) + (2 + 4 + 4));
}

TEST_F(PanelChanges, MuteShowsTheFadersDownAndUnmuteBringsTheLevelsBack) {
    MixerPanel& p = openTypical([](MixerState& s) {
        s.output.channels[0].faders[0].value = -300;
        s.output.channels[0].faders[1].value = -300;
    });
    const StripWidgets strip = widgets(PanelGroup::Output).strips[0];
    const int readsBefore = reads();
    run(remember() + click(strip.mute) + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            EXPECT_RECORD(writes()[0],
                          expectedWith([](MixerState& s) { s.output.channels[0].muteOn = 1; }));
            EXPECT_TRUE(strip.mute->getState());
            expectFaders(strip, 2, -1440, false);
            EXPECT_EQ(p.state().output.channels[0].faders[0].value, -300) << "stored level kept";
        }) +
        remember() + click(strip.mute) + at([&] {
            ASSERT_EQ(writes().size(), 2u);
            EXPECT_RECORD(writes()[1],
                          expectedWith([](MixerState& s) { s.output.channels[0].muteOn = 0; }));
            EXPECT_FALSE(strip.mute->getState());
            expectFaders(strip, 2, -300, true);
        }));
    EXPECT_EQ(reads(), readsBefore) << "a write is never followed by a read";
}

TEST_F(PanelChanges, OnlyOneMeansMuted) {
    openTypical([](MixerState& s) { s.output.channels[1].muteOn = 2; });
    const StripWidgets strip = widgets(PanelGroup::Output).strips[1];
    run(at([&] {
            EXPECT_FALSE(strip.mute->getState());
            expectFaders(strip, 2, 0, true);
        }) +
        remember() + click(strip.mute) + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            EXPECT_RECORD(writes()[0],
                          expectedWith([](MixerState& s) { s.output.channels[1].muteOn = 0; }));
        }));
}

TEST_F(PanelChanges, AMuteThatIsNotAvailableCannotBeClicked) {
    MixerPanel& p = openTypical([](MixerState& s) { s.output.channels[0].muteAvailable = 0; });
    const StripWidgets strip = widgets(PanelGroup::Output).strips[0];
    run(click(strip.mute));
    EXPECT_TRUE(writes().empty());
    EXPECT_FALSE(strip.mute->isEnabled());
    // Even a notification that reached the panel would find nothing to change.
    p.onToggled(strip.mute);
    EXPECT_TRUE(writes().empty());
}

struct DragCase {
    const char* what;
    int rowsBelowTop; // where the knob is let go, from the top of the travel
    int16_t value;
};

// Faders of -1440 to 60 on a travel of 80 pixels: 18.75 units a pixel.
const DragCase kDrags[] = {
    {"to the top of the travel", 0, 60},
    {"half way", 40, -690},
    {"one pixel down", 1, 41},
    {"to the bottom of the travel", 80, -1440},
    {"above the travel, still on the fader", -5, 60},
    {"below the travel, still on the fader", 85, -1440},
};

TEST_F(PanelChanges, AGangedDragWritesOnceWithBothLevelsEqual) {
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.what);
        openTypical();
        const StripWidgets strip = widgets(PanelGroup::Output).strips[1];
        ASSERT_TRUE(strip.gang->getState());
        TRFader* fader = strip.faders[1];
        run(remember() + drag(fader, trackTop(*fader) + c.rowsBelowTop) + at([&] {
                ASSERT_EQ(writes().size(), 1u);
                EXPECT_RECORD(writes()[0], expectedWith([&](MixerState& s) {
                                  s.output.channels[1].faders[0].value = c.value;
                                  s.output.channels[1].faders[1].value = c.value;
                              }));
                // The other knob followed.
                expectFaders(strip, 2, c.value, true);
            }));
        startOver();
    }
}

TEST_F(PanelChanges, AnIndependentDragChangesOnlyItsFader) {
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.what);
        openTypical();
        // The monitor mixes come with their faders independent.
        const StripWidgets strip = widgets(PanelGroup::Monitor).strips[0];
        ASSERT_FALSE(strip.gang->getState());
        TRFader* fader = strip.faders[2];
        run(remember() + drag(fader, trackTop(*fader) + c.rowsBelowTop) + at([&] {
                ASSERT_EQ(writes().size(), 1u);
                EXPECT_RECORD(writes()[0], expectedWith([&](MixerState& s) {
                                  s.monitor.channels[0].faders[2].value = c.value;
                              }));
                EXPECT_EQ(strip.faders[2]->value(), c.value);
                EXPECT_EQ(strip.faders[0]->value(), -60);
                EXPECT_EQ(strip.faders[3]->value(), 0);
            }));
        startOver();
    }
}

TEST_F(PanelChanges, ADragThatEndsWhereItStartedWritesNothing) {
    openTypical();
    TRFader* fader = widgets(PanelGroup::Output).strips[0].faders[0];
    run({[&] {
             // Pressed and let go without moving.
             const TRRect k = fader->knobRect();
             mouseDownAt(k.centerX(), k.centerY());
             mouseUpAt(k.centerX(), k.centerY());
         },
         [&] {
             // Dragged off the fader, where the knob waits, and let go there.
             const TRRect k = fader->knobRect();
             mouseDownAt(k.centerX(), k.centerY());
             mouseMoveAt(k.centerX() + 60, k.centerY() + 30);
             mouseUpAt(k.centerX() + 60, k.centerY() + 30);
         }});
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(fader->value(), 0);
}

TEST_F(PanelChanges, ReleasingTheGangMakesTheFadersIndependent) {
    openTypical();
    const StripWidgets strip = widgets(PanelGroup::Output).strips[0];
    TRFader* fader = strip.faders[0];
    run(remember() + click(strip.gang) + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            EXPECT_RECORD(writes()[0],
                          expectedWith([](MixerState& s) { s.output.channels[0].gangOff = 1; }));
            EXPECT_FALSE(strip.gang->getState());
        }) +
        remember() + drag(fader, trackTop(*fader) + 40) + at([&] {
            ASSERT_EQ(writes().size(), 2u);
            EXPECT_RECORD(writes()[1], expectedWith([](MixerState& s) {
                              s.output.channels[0].faders[0].value = -690;
                          }));
            EXPECT_EQ(strip.faders[1]->value(), 0);
        }) +
        remember() + click(strip.gang) + at([&] {
            ASSERT_EQ(writes().size(), 3u);
            // Ganging again does not line the levels up; the next move does.
            EXPECT_RECORD(writes()[2],
                          expectedWith([](MixerState& s) { s.output.channels[0].gangOff = 0; }));
            EXPECT_TRUE(strip.gang->getState());
        }));
}

TEST_F(PanelChanges, ArrowKeysOnAFocusedFaderWriteEachStep) {
    openTypical();
    const StripWidgets strip = widgets(PanelGroup::Input).strips[0];
    TRFader* fader = strip.faders[0];
    run(Steps{[&] {
            // A press beside the knob gives the fader the focus without moving it.
            const TRRect& r = fader->getRect();
            clickAt(r.centerX(), r.y + r.height - 6);
        }} +
        remember() + Steps{[] { host::pressKey(VK_UP); }} + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            // One tick of 8 on the 0 to 127 gain, both sides of the ganged pair.
            EXPECT_RECORD(writes()[0], expectedWith([](MixerState& s) {
                              s.input.channels[0].faders[0].value = 108;
                              s.input.channels[0].faders[1].value = 108;
                          }));
            expectFaders(strip, 2, 108, true);
        }));
}

// The driver names three sync sources but reports the fifth as chosen: the selector shows
// nothing, and stepping up from there must pick a source the card has.
TEST_F(PanelChanges, SteppingUpFromASyncChoicePastTheSourcesPicksTheLastSource) {
    MixerPanel& p = openTypical([](MixerState& s) { s.sync.selectedMask = 16; });
    TRComboBox* sync = driver().syncSelector();
    ASSERT_EQ(p.state().sync.count, 3);
    run(click(sync) + remember() + Steps{[] { host::pressKey(VK_UP); }} + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            EXPECT_RECORD(writes()[0],
                          expectedWith([](MixerState& s) { s.sync.selectedMask = 4; }));
            EXPECT_EQ(sync->selectedIndex(), 2);
        }));
}

struct InputMonitorCase {
    uint8_t asio, on;
    int choice;
    uint8_t writtenAsio, writtenOn;
};

const InputMonitorCase kInputMonitorCases[] = {
    {0, 1, 1, 0, 0}, // on -> off
    {0, 0, 0, 0, 1}, // off -> on
    {0, 1, 2, 1, 1}, // on -> ASIO: the on byte stays for later
    {0, 0, 2, 1, 0}, // off -> ASIO
    {1, 0, 0, 0, 1}, // ASIO -> on
    {1, 1, 1, 0, 0}, // ASIO -> off
};

TEST_F(PanelChanges, TheInputMonitorSelectorWritesTheChosenMode) {
    for (const InputMonitorCase& c : kInputMonitorCases) {
        SCOPED_TRACE(::testing::Message()
                     << "asio " << int(c.asio) << ", on " << int(c.on) << ", choice " << c.choice);
        MixerState s = fingerprinted(presetState(CardPreset::Typical));
        s.inputMonitorAsio = c.asio;
        s.inputMonitorOn = c.on;
        plug(s);
        open();
        TRComboBox* selector = driver().inputMonitorSelector();
        run(remember() + choose(selector, c.choice) + at([&] {
                ASSERT_EQ(writes().size(), 1u);
                EXPECT_RECORD(writes()[0], expectedWith([&](MixerState& w) {
                                  w.inputMonitorAsio = c.writtenAsio;
                                  w.inputMonitorOn = c.writtenOn;
                              }));
                EXPECT_EQ(selector->selectedIndex(), c.choice);
            }));
        startOver();
    }
}

TEST_F(PanelChanges, ChoosingWhatIsShownWritesNothing) {
    MixerPanel& p = openTypical();
    run(choose(driver().inputMonitorSelector(), 0) + choose(driver().syncSelector(), 0) + at([&] {
            // A notification that changes nothing in the record writes nothing either.
            p.onSelectionChanged(driver().inputMonitorSelector());
            p.onSelectionChanged(driver().syncSelector());
        }));
    EXPECT_TRUE(writes().empty());
}

TEST_F(PanelChanges, TheSyncSelectorWritesTheChosenSourceAsAMask) {
    openTypical();
    run(remember() + choose(driver().syncSelector(), 2) + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            EXPECT_RECORD(writes()[0],
                          expectedWith([](MixerState& s) { s.sync.selectedMask = 4; }));
        }) +
        choose(driver().syncSelector(), 2));
    EXPECT_EQ(writes().size(), 1u) << "the same source again writes nothing";
    EXPECT_EQ(driver().syncSelector()->selectedIndex(), 2);
}

TEST_F(PanelChanges, ASyncMaskOfSeveralBitsIsReplacedByTheChoice) {
    openTypical([](MixerState& s) { s.sync.selectedMask = 3; });
    ASSERT_EQ(driver().syncSelector()->selectedIndex(), -1);
    run(remember() + choose(driver().syncSelector(), 0) + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            EXPECT_RECORD(writes()[0],
                          expectedWith([](MixerState& s) { s.sync.selectedMask = 1; }));
        }));
}

TEST_F(PanelChanges, ChoosingAChannelShowsOnlyItsStrip) {
    MixerPanel& p = openTypical();
    const GroupWidgets monitor = widgets(PanelGroup::Monitor);
    run(remember() + choose(monitor.selector, 1) + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            EXPECT_RECORD(writes()[0],
                          expectedWith([](MixerState& s) { s.monitor.selectedMask = 2; }));
            EXPECT_FALSE(monitor.strips[0].mute->isVisible());
            EXPECT_FALSE(monitor.strips[0].faders[0]->isVisible());
            EXPECT_TRUE(monitor.strips[1].mute->isVisible());
            EXPECT_TRUE(monitor.strips[1].gang->isVisible());
            expectFaders(monitor.strips[1], 2, 0, true);
            EXPECT_EQ(monitor.strips[1].faders[2]->value(), -120);
        }) +
        remember() + at([&] {
            // The channel selector writes even when the channel is shown already.
            p.onSelectionChanged(monitor.selector);
            ASSERT_EQ(writes().size(), 2u);
            EXPECT_RECORD(writes()[1],
                          expectedWith([](MixerState& s) { s.monitor.selectedMask = 2; }));
        }));
}

TEST_F(PanelChanges, ChangesInAOneAtATimeGroupReachOnlyTheShownChannel) {
    MixerPanel& p = openTypical();
    const GroupWidgets monitor = widgets(PanelGroup::Monitor);
    run(choose(monitor.selector, 1) + remember() + click(monitor.strips[1].mute) + at([&] {
            ASSERT_EQ(writes().size(), 2u);
            EXPECT_RECORD(writes()[1],
                          expectedWith([](MixerState& s) { s.monitor.channels[1].muteOn = 1; }));
            // The hidden strip's toggle means nothing while its channel is not shown.
            p.onToggled(monitor.strips[0].mute);
            EXPECT_EQ(writes().size(), 2u);
        }));
}

TEST_F(PanelChanges, AChannelWithoutControlsStaysDisabledWhenSelectedAgain) {
    openTypical([](MixerState& s) {
        s.monitor.channels[1].levelAvailable = 0;
        s.monitor.channels[1].muteAvailable = 0;
    });
    const GroupWidgets monitor = widgets(PanelGroup::Monitor);
    const auto expectShownDisabled = [&] {
        const StripWidgets& strip = monitor.strips[1];
        EXPECT_TRUE(strip.mute->isVisible());
        EXPECT_FALSE(strip.mute->isEnabled());
        EXPECT_FALSE(strip.mute->getState());
        expectFaders(strip, 4, 0, false);
    };
    run(choose(monitor.selector, 1) + at(expectShownDisabled) + choose(monitor.selector, 0) +
        at([&] { EXPECT_FALSE(monitor.strips[1].mute->isVisible()); }) +
        choose(monitor.selector, 1) + at(expectShownDisabled));
    EXPECT_EQ(writes().size(), 3u);
}

TEST_F(PanelChanges, AFailedWriteKeepsTheChangeOnThePanel) {
    MixerPanel& p = openTypical();
    card().setFault(CardFault::FailWrite);
    const StripWidgets strip = widgets(PanelGroup::Output).strips[0];
    run(click(strip.mute));
    ASSERT_EQ(writes().size(), 1u) << "tried once, not again";
    EXPECT_EQ(card().state().output.channels[0].muteOn, 0);
    EXPECT_EQ(p.state().output.channels[0].muteOn, 1);
    EXPECT_TRUE(strip.mute->getState());
}

TEST_F(PanelChanges, NotificationsFromNothingThePanelKnowsWriteNothing) {
    MixerPanel& p = openTypical();
    TRToggleButton stranger(0, TRRect(0, 0, 10, 10));
    TRFader looseFader(TRRect(0, 0, 10, 40), 0, 10, false, 1);
    p.onSpareNotify1(1);
    p.onToggled(&stranger);
    p.onValueChanged(&looseFader);
    p.onSelectionChanged(&stranger);
    p.onToggled(nullptr);
    EXPECT_TRUE(writes().empty());
}

// The largest card leaves a dozen pixels a fader; its knob must still be there to grab.
TEST_F(PanelChanges, AFaderOfTheLargestCardCanBeDraggedWithTheMouse) {
    plug(CardPreset::Largest);
    open();
    TRFader* fader = widgets(PanelGroup::Output).strips[0].faders[0];
    ASSERT_LT(fader->getRect().width, 20);
    const int16_t before = fader->value();
    run(drag(fader, trackTop(*fader)) + at([&] {
            ASSERT_EQ(writes().size(), 1u);
            EXPECT_EQ(fader->value(), fader->maximum());
            EXPECT_NE(fader->value(), before);
        }));
}

} // namespace
} // namespace paneltest
