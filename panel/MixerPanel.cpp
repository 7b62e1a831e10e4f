#include "panel/MixerPanel.h"

#include "device/MixerRecord.h"
#include "device/TRDevice.h"
#include "device/TRDeviceManager.h"
#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"

#include <cstring>

using namespace mixerrecord;

namespace {

const TRRect kWindowRect(91, 60, 424, 312);

const char* groupTitle(PanelGroup which) {
    return kGroups[static_cast<int>(which)].title;
}

} // namespace

MixerPanel::MixerPanel(TRResourceStore* resources, HWND owner)
    : TRModalDialog(resources, owner, kTitleTextId, kWindowRect) {
    setText(kTitle);
    // The empty record's layout: the height of a panel without controls, and the places
    // of the widgets every panel has.
    const PanelLayout fixed = layoutPanel(state_);
    setClientHeight(fixed.clientHeight);
    createFixedWidgets(fixed);
    // The manager reports every device it admits, and its choice of the current one,
    // through rebuild, which asks it for the current device: it must be in place first.
    deviceManager_ = new TRDeviceManager(this);
    deviceManager_->update(0, false);
    rebuild();
}

MixerPanel::~MixerPanel() {
    delete deviceManager_;
    deviceManager_ = nullptr;
    device_ = nullptr;
}

void MixerPanel::onValueChanged(TRWidget* sender) {
    applyChange(sender);
}

void MixerPanel::onSelectionChanged(TRWidget* sender) {
    applyChange(sender);
}

void MixerPanel::onToggled(TRWidget* sender) {
    applyChange(sender);
}

// Nothing on the panel sends it.
void MixerPanel::onSpareNotify1(int32_t) {}

void MixerPanel::onButtonEvent(int, TRWidget*, int, int) {}

bool MixerPanel::onChar(char, bool, bool, bool) {
    return false;
}

TRWidget* MixerPanel::accessibleChildAt(int index) {
    const int last = childCount() - 1;
    int at = 0;
    for (int i = 0; i <= last; ++i) {
        TRWidget* c = childAt(i);
        if (c == closeButton_)
            continue;
        if (at++ == index)
            return c;
    }
    return index == last ? closeButton_ : nullptr;
}

void MixerPanel::setClientHeight(int height) {
    TRRect r = getRect();
    r.height = height;
    setRect(r);
}

void MixerPanel::createFixedWidgets(const PanelLayout& fixed) {
    closeButton_ = new TRButton(kCloseTextId, fixed.closeButton, true, true);
    addChild(closeButton_);
    headerImage_ = new TRImageView(kHeaderBitmapId, fixed.header);
    headerImage_->setAccessibleName("Velmar header");
    addChild(headerImage_);
}

void MixerPanel::rebuild() {
    clearControls();
    device_ = deviceManager_ ? deviceManager_->current() : nullptr;
    // A failed read leaves the record all zero: the panel then shows no controls, yet the
    // card counts as connected.
    if (device_)
        device_->readState(state_);
    invalidate(false);
    layout();
    refresh();
    // A focus on a removed control must not leave the panel without one.
    keepFocus();
    accessEvent(TRAccessEvent::Reorder);
}

void MixerPanel::reload() {
    rebuild();
}

void MixerPanel::clearControls() {
    for (std::unique_ptr<GroupView>& view : groups_) {
        if (view)
            view->detach();
        view.reset();
    }
    const auto drop = [](auto*& widget) {
        if (widget)
            widget->detach();
        widget = nullptr;
    };
    drop(syncSelector_);
    drop(syncLabel_);
    drop(inputMonitorSelector_);
    drop(inputMonitorLabel_);
}

void MixerPanel::layout() {
    const PanelLayout p = device_ ? layoutPanel(state_) : layoutWithoutCard();
    setClientHeight(p.clientHeight);
    closeButton_->setRect(p.closeButton);
    if (!device_)
        return;

    if (p.syncSelector) {
        syncLabel_ = new TRLabel(0, *p.syncLabel);
        addChild(syncLabel_);
        syncLabel_->setText("Sync");
        syncSelector_ = new TRComboBox(*p.syncSelector);
        syncSelector_->setAccessibleName("Sync source");
        addChild(syncSelector_);
        for (int i = 0; i < usedSyncSources(state_.sync); ++i)
            syncSelector_->addItem(FieldText(state_.sync.names[i]).text());
    }
    if (p.inputMonitorSelector) {
        inputMonitorLabel_ = new TRLabel(0, *p.inputMonitorLabel);
        addChild(inputMonitorLabel_);
        inputMonitorLabel_->setText("Input monitor");
        inputMonitorSelector_ = new TRComboBox(*p.inputMonitorSelector);
        inputMonitorSelector_->setAccessibleName("Input monitor");
        addChild(inputMonitorSelector_);
        for (const char* mode : kInputMonitorChoices)
            inputMonitorSelector_->addItem(mode);
    }
    for (PanelGroup which : kPanelGroups)
        groups_[static_cast<int>(which)] =
            GroupView::build(this, groupRecord(state_, which), p.group(which), groupTitle(which));
}

void MixerPanel::refresh() {
    // The title changes only with the connection. Set again as it is, it would repaint the
    // whole panel after every write, for the caption alone.
    const char* title = device_ ? kTitle : kTitleNotConnected;
    if (std::strcmp(getText(), title) != 0)
        setText(title);
    if (!device_)
        return;
    if (syncSelector_)
        syncSelector_->setSelectedIndex(maskIndex(state_.sync.selectedMask));
    if (inputMonitorSelector_)
        inputMonitorSelector_->setSelectedIndex(inputMonitorMode(state_));
    for (PanelGroup which : kPanelGroups)
        if (GroupView* view = groups_[static_cast<int>(which)].get())
            view->show(groupRecord(state_, which));
}

void MixerPanel::applyChange(const TRWidget* sender) {
    if (!sender)
        return;
    bool handled = applySelectorChange(sender);
    for (PanelGroup which : kPanelGroups) {
        if (handled)
            break;
        if (GroupView* view = groups_[static_cast<int>(which)].get())
            handled = view->apply(groupRecord(state_, which), sender);
    }
    if (handled)
        writeState();
}

bool MixerPanel::applySelectorChange(const TRWidget* selector) {
    if (selector == syncSelector_) {
        const int i = syncSelector_->selectedIndex();
        const uint8_t mask = i >= 0 && i < kSlots ? maskOf(i) : 0;
        if (mask != state_.sync.selectedMask) {
            state_.sync.selectedMask = mask;
            return true;
        }
    }
    if (selector == inputMonitorSelector_) {
        const int i = inputMonitorSelector_->selectedIndex();
        if (i >= kInputMonitorOn && i <= kInputMonitorAsio && i != inputMonitorMode(state_)) {
            setInputMonitorMode(state_, i);
            return true;
        }
    }
    return false;
}

void MixerPanel::writeState() {
    if (!device_)
        return;
    state_.writeMark = 0;
    // A failed write is neither reported nor retried: the copy keeps the change and shows it.
    device_->writeState(state_);
    refresh();
}
