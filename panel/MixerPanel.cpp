#include "panel/MixerPanel.h"

#include "device/MixerRecord.h"
#include "device/TRDevice.h"
#include "device/TRDeviceManager.h"
#include "gui/TRButton.h"
#include "gui/TRComboBox.h"
#include "gui/TRGroupBox.h"
#include "gui/TRImageView.h"
#include "gui/TRLabel.h"

#include <cstring>
#include <initializer_list>

using namespace mixerrecord;

namespace {

const TRRect kWindowRect(91, 60, 424, 312);
constexpr int kConnectedHeight = 280;
constexpr int kNotConnectedHeight = 80;

const TRRect kHeaderRect(1, 1, 422, 41);
constexpr int kCloseX = 352;
constexpr int kCloseWidth = 70;
constexpr int kCloseHeight = 20;
// From the bottom of the client area to the top of the close button.
constexpr int kCloseFromBottom = 24;

constexpr int kBelowHeader = 5;
constexpr int kSyncLabelWidth = 40;
constexpr int kSyncSelectorOffset = 45;
constexpr int kSyncSelectorWidth = 100;
constexpr int kSyncAdvance = 160;
constexpr int kInputMonitorLabelWidth = 80;
constexpr int kInputMonitorSelectorOffset = 85;
constexpr int kInputMonitorSelectorWidth = 120;
constexpr int kLabelDrop = 2;
constexpr int kGroupBoxReduction = 10;
constexpr int kStripWidthWithoutStrips = 40;

const char* const kInputMonitorModes[] = {"on", "off", "ASIO controlled"};

TRRect closeButtonRect(int clientHeight) {
    return TRRect(kCloseX, clientHeight - kCloseFromBottom, kCloseWidth, kCloseHeight);
}

} // namespace

MixerPanel::MixerPanel(TRResourceStore* resources, HWND owner)
    : TRModalDialog(resources, owner, kTitleTextId, kWindowRect) {
    setText(kTitle);
    setClientHeight(kConnectedHeight);
    createFixedWidgets();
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
    applyChange(nullptr, nullptr, 0, sender);
}

void MixerPanel::onSelectionChanged(TRWidget* sender) {
    applyChange(sender, nullptr, 0, nullptr);
}

void MixerPanel::onToggled(TRWidget* sender) {
    applyChange(nullptr, sender, 0, nullptr);
}

void MixerPanel::onSpareNotify1(int32_t value) {
    applyChange(nullptr, nullptr, value, nullptr);
}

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

void MixerPanel::createFixedWidgets() {
    monitorWidgets_ = GroupWidgets();
    inputWidgets_ = GroupWidgets();
    outputWidgets_ = GroupWidgets();
    syncLabel_ = nullptr;
    syncSelector_ = nullptr;
    inputMonitorLabel_ = nullptr;
    inputMonitorSelector_ = nullptr;

    closeButton_ = new TRButton(kCloseTextId, closeButtonRect(getRect().height), true, true);
    addChild(closeButton_);
    headerImage_ = new TRImageView(kHeaderBitmapId, kHeaderRect);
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

void MixerPanel::clearControls() {
    for (GroupWidgets* group : {&monitorWidgets_, &inputWidgets_, &outputWidgets_}) {
        if (group->box)
            group->box->detach();
        *group = GroupWidgets();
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
    if (!device_) {
        setClientHeight(kNotConnectedHeight);
        closeButton_->setRect(closeButtonRect(kNotConnectedHeight));
        return;
    }
    setClientHeight(kConnectedHeight);
    closeButton_->setRect(closeButtonRect(kConnectedHeight));

    const TRRect& header = headerImage_->getRect();
    top_ = header.y + header.height + kBelowHeader;
    left_ = getRect().x + 5;
    margin_ = 5;
    rowHeight_ = 18;
    gap_ = 2;
    groupSpacing_ = 5;
    usableWidth_ = getRect().width - (margin_ + left_);
    usableHeight_ = closeButton_->getRect().y - top_;
    maxStripWidth_ = 50;
    minGroupWidth_ = 75;

    // Without a selector row the groups take its place right below the header.
    rowY_ = top_ - gap_ - rowHeight_;
    int x = left_;
    bool selectorRow = false;

    const int syncSources = usedSyncSources(state_.sync);
    if (syncSources > 0) {
        rowY_ = top_;
        syncLabel_ = new TRLabel(0, TRRect(x, rowY_ + kLabelDrop, kSyncLabelWidth, rowHeight_));
        addChild(syncLabel_);
        syncLabel_->setText("Sync");
        syncSelector_ =
            new TRComboBox(TRRect(x + kSyncSelectorOffset, rowY_, kSyncSelectorWidth, rowHeight_));
        syncSelector_->setAccessibleName("Sync source");
        addChild(syncSelector_);
        for (int i = 0; i < syncSources; ++i)
            syncSelector_->addItem(FieldText(state_.sync.names[i]).text());
        x += kSyncAdvance;
        selectorRow = true;
    }
    if (state_.inputMonitorPresent != 0) {
        rowY_ = top_;
        inputMonitorLabel_ =
            new TRLabel(0, TRRect(x, rowY_ + kLabelDrop, kInputMonitorLabelWidth, rowHeight_));
        addChild(inputMonitorLabel_);
        inputMonitorLabel_->setText("Input monitor");
        inputMonitorSelector_ = new TRComboBox(
            TRRect(x + kInputMonitorSelectorOffset, rowY_, kInputMonitorSelectorWidth, rowHeight_));
        inputMonitorSelector_->setAccessibleName("Input monitor");
        addChild(inputMonitorSelector_);
        for (const char* mode : kInputMonitorModes)
            inputMonitorSelector_->addItem(mode);
        selectorRow = true;
    }
    if (selectorRow)
        usableHeight_ -= gap_ + rowHeight_;

    groupTop_ = rowY_ + gap_ + rowHeight_;
    groupHeight_ = usableHeight_ - kGroupBoxReduction;

    int total = 0;
    for (const MixerGroup* group : {&state_.monitor, &state_.input, &state_.output}) {
        const int strips = stripsNeeded(*group);
        // A group of a single strip counts it twice: its Mute button alone is wider than
        // most strips.
        total += strips == 1 ? 2 : strips;
    }
    stripWidth_ = total != 0 ? usableWidth_ / total : kStripWidthWithoutStrips;
    if (stripWidth_ > maxStripWidth_)
        stripWidth_ = maxStripWidth_;

    nextGroupX_ = left_;
    buildGroup(state_.monitor, monitorWidgets_, "Monitor");
    buildGroup(state_.input, inputWidgets_, "Input");
    buildGroup(state_.output, outputWidgets_, "Output");
}

int MixerPanel::stripsNeeded(const MixerGroup& group) {
    const int channels = usedChannels(group);
    int strips = 0;
    for (int i = 0; i < channels; ++i) {
        const MixerChannel& channel = group.channels[i];
        if (channel.levelAvailable == 0 && channel.muteAvailable == 0)
            continue;
        const int faders = usedFaders(channel);
        switch (group.displayMode) {
        case 0:
            if (faders > strips)
                strips = faders;
            break;
        case 1:
            strips += faders == 1 && channels > 1 ? 2 : faders;
            break;
        default:
            return 0;
        }
    }
    return strips;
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
        inputMonitorSelector_->setSelectedIndex(inputMonitorIndex());
    showGroup(state_.monitor, monitorWidgets_);
    showGroup(state_.input, inputWidgets_);
    showGroup(state_.output, outputWidgets_);
}

int MixerPanel::inputMonitorIndex() const {
    if (state_.inputMonitorAsio != 0)
        return 2;
    return state_.inputMonitorOn != 0 ? 0 : 1;
}
