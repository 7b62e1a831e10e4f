// The panel window: a dialog that shows the current card's mixer state and sends every
// change the user makes to the card. Its layout is not fixed: it is built from the record
// read from the card, so a card that reports other channels, faders or switches gets
// another panel. Under the header sit an optional row with the sync-source and
// input-monitor selectors and the Monitor, Input and Output channel groups side by side;
// a close button ends the panel.
//
// The panel keeps one copy of the record. A change the user makes goes into the copy, the
// whole copy goes to the driver, and the widgets then show what the driver left in it.
// The record is read only when the panel rebuilds, which the device manager asks for
// whenever cards come or go.
#pragma once

#include "device/MixerState.h"
#include "device/TRDeviceListener.h"
#include "gui/TRModalDialog.h"
#include "panel/GroupWidgets.h"

#include <cstdint>

class TRButton;
class TRComboBox;
class TRDevice;
class TRDeviceManager;
class TRImageView;
class TRLabel;
class TRResourceStore;

class MixerPanel : public TRModalDialog, public TRDeviceListener {
public:
    static constexpr int kTitleTextId = 1;
    static constexpr int kCloseTextId = 3;
    static constexpr int kHeaderBitmapId = 72;
    static constexpr const char* kTitle = "Velmar Control Panel";
    static constexpr const char* kTitleNotConnected = "Velmar Control Panel [not connected]";

    // owner: a window, or TRModalDialog::kNoOwner. The panel finds the cards and builds
    // itself from the current one before it returns; runModal shows it.
    MixerPanel(TRResourceStore* resources, HWND owner);
    ~MixerPanel() override;

    // Every notification from a control ends in applyChange; button events and characters
    // stop here.
    void onValueChanged(TRWidget* sender) override;
    void onSelectionChanged(TRWidget* sender) override;
    void onToggled(TRWidget* sender) override;
    void onSpareNotify1(int32_t value) override;
    void onButtonEvent(int event, TRWidget* sender, int a, int b) override;
    bool onChar(char ch, bool shift, bool ctrl, bool alt) override;
    // The close button, first in the tab order, is read last: after the controls above it.
    TRWidget* accessibleChildAt(int index) override;

    // Drops every widget that depends on the record, reads the current device's record
    // afresh and builds the panel again.
    void rebuild() override;
    // Puts the copy of the record on the title, the selectors and the channel groups. It
    // never writes anything.
    void refresh();

    // The strip widths a group asks for.
    static int stripsNeeded(const MixerGroup& group);
    // Tick spacing that draws at most 16 intervals over the range.
    static uint16_t tickStepFor(int32_t minimum, int32_t maximum);

    TRImageView* headerImage() const { return headerImage_; }
    TRButton* closeButton() const { return closeButton_; }
    TRDeviceManager* deviceManager() const { return deviceManager_; }
    TRDevice* device() const { return device_; }
    const MixerState& state() const { return state_; }
    int top() const { return top_; }
    int left() const { return left_; }
    int usableWidth() const { return usableWidth_; }
    int usableHeight() const { return usableHeight_; }
    int groupTop() const { return groupTop_; }
    int groupHeight() const { return groupHeight_; }
    int rowY() const { return rowY_; }
    int stripWidth() const { return stripWidth_; }
    int nextGroupX() const { return nextGroupX_; }
    const GroupWidgets& monitorWidgets() const { return monitorWidgets_; }
    const GroupWidgets& inputWidgets() const { return inputWidgets_; }
    const GroupWidgets& outputWidgets() const { return outputWidgets_; }
    TRLabel* syncLabel() const { return syncLabel_; }
    TRComboBox* syncSelector() const { return syncSelector_; }
    TRLabel* inputMonitorLabel() const { return inputMonitorLabel_; }
    TRComboBox* inputMonitorSelector() const { return inputMonitorSelector_; }

private:
    void createFixedWidgets();
    void clearControls();
    void layout();
    void setClientHeight(int height);

    // Channel groups and strips.
    void buildGroup(const MixerGroup& group, GroupWidgets& widgets, const char* title);
    void buildStrip(TRWidget* parent, const MixerChannel& channel, StripWidgets& strip, int& x,
                    int y, int height);

    // Changes and showing. At most one of the senders is given per call.
    void applyChange(TRWidget* selector, TRWidget* toggle, int32_t spare, TRWidget* fader);
    bool applySelectorChange(TRWidget* selector);
    bool applyGroupChange(MixerGroup& group, GroupWidgets& widgets, TRWidget* selector,
                          TRWidget* toggle, int32_t spare, TRWidget* fader);
    bool applyStripChange(MixerChannel& channel, StripWidgets& strip, TRWidget* selector,
                          TRWidget* toggle, int32_t spare, TRWidget* fader);
    void writeState();
    void showGroup(const MixerGroup& group, GroupWidgets& widgets);
    void showStrip(const MixerChannel& channel, StripWidgets& strip);
    static void hideStrip(StripWidgets& strip);
    int inputMonitorIndex() const;

    TRImageView* headerImage_ = nullptr;
    TRButton* closeButton_ = nullptr;
    TRDeviceManager* deviceManager_ = nullptr; // owned
    TRDevice* device_ = nullptr;               // the manager's current device at the last rebuild
    int top_ = 0;
    int left_ = 0;
    int margin_ = 5;
    int rowHeight_ = 18;
    int gap_ = 2;
    int groupSpacing_ = 5;
    int usableWidth_ = 0;
    int usableHeight_ = 0;
    int groupTop_ = 0;
    int groupHeight_ = 0;
    int rowY_ = 0;
    int stripWidth_ = 0;
    int maxStripWidth_ = 50;
    int minGroupWidth_ = 75;
    int nextGroupX_ = 0;
    GroupWidgets monitorWidgets_;
    GroupWidgets inputWidgets_;
    GroupWidgets outputWidgets_;
    TRLabel* syncLabel_ = nullptr;
    TRComboBox* syncSelector_ = nullptr;
    TRLabel* inputMonitorLabel_ = nullptr;
    TRComboBox* inputMonitorSelector_ = nullptr;
    MixerState state_{};
};
