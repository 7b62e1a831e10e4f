// The panel window: a dialog that shows the current card's mixer state and sends every
// change the user makes to the card. Its layout is not fixed: it is built from the record
// read from the card, so a card that reports other channels, faders or switches gets
// another panel. Under the header sit an optional row with the sync-source and
// input-monitor selectors and the Monitor, Input and Output channel groups side by side;
// a close button ends the panel.
//
// The panel keeps one copy of the record, the current device and the write. A change the
// user makes goes into the copy, the whole copy goes to the driver, and the widgets then
// show what the driver left in it. The record is read only when the panel rebuilds, which
// the device manager asks for whenever cards come or go. Where each widget goes is
// layoutPanel's answer for the record; each channel group is a view that owns its strips.
#pragma once

#include "device/MixerState.h"
#include "device/TRDeviceListener.h"
#include "gui/TRModalDialog.h"
#include "panel/GroupView.h"
#include "panel/PanelLayout.h"

#include <cstdint>
#include <memory>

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

    // Every notification from a control ends in applyChange; button events, characters
    // and the spare notification stop here.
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
    // Another program changed the card: reads the current device's record again and shows
    // it, through the same rebuild a device change takes.
    void reload();
    // Puts the copy of the record on the title, the selectors and the channel groups. It
    // never writes anything.
    void refresh();

    TRDeviceManager* deviceManager() const { return deviceManager_; }
    TRDevice* device() const { return device_; }
    const MixerState& state() const { return state_; }
    // The group's view as built at the last rebuild; null while it has no channels.
    const GroupView* group(PanelGroup which) const {
        return groups_[static_cast<int>(which)].get();
    }

private:
    void createFixedWidgets(const PanelLayout& fixed);
    void clearControls();
    void layout();
    void setClientHeight(int height);

    // The sender is the widget that notified; one the panel does not know changes nothing.
    void applyChange(const TRWidget* sender);
    bool applySelectorChange(const TRWidget* selector);
    void writeState();

    TRImageView* headerImage_ = nullptr;
    TRButton* closeButton_ = nullptr;
    TRDeviceManager* deviceManager_ = nullptr; // owned
    TRDevice* device_ = nullptr;               // the manager's current device at the last rebuild
    std::unique_ptr<GroupView> groups_[3];     // by PanelGroup
    TRLabel* syncLabel_ = nullptr;
    TRComboBox* syncSelector_ = nullptr;
    TRLabel* inputMonitorLabel_ = nullptr;
    TRComboBox* inputMonitorSelector_ = nullptr;
    MixerState state_{};
};
