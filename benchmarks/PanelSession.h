// What the panel benchmarks share: the program's resources, a card, and the panel run in its
// own modal loop on the simulated desktop.
#pragma once

#include "base/TRByteBuffer.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"

#include <functional>

// The program's resources, a card and, once run, the panel in its modal loop, on a monitor
// of the given DPI.
class PanelSession {
public:
    explicit PanelSession(CardPreset preset, UINT dpi = 96) {
        host::reset();
        host::setMonitorDpi(0, dpi);
        TRByteBuffer text;
        mrc_buildResources(text);
        store_.load(text);
        devnode_ = host::plugCard(preset);
    }
    ~PanelSession() {
        host::clearIdleHook();
        delete panel_;
        host::reset();
    }

    TRResourceStore* store() { return &store_; }
    MixerPanel* panel() const { return panel_; }
    HWND window() const { return panel_ ? panel_->getWindow() : nullptr; }
    VirtualCard* card() const { return host::card(devnode_); }

    // Builds the panel and runs it; body runs once, in the modal loop's first wait, when the
    // panel is shown, active and painted. The loop ends when body returns.
    void run(const std::function<void()>& body) {
        panel_ = new MixerPanel(&store_, TRModalDialog::kNoOwner);
        host::setIdleHook([this, &body] {
            host::clearIdleHook();
            body();
            panel_->endModal(0);
        });
        panel_->runModal();
        host::clearIdleHook();
    }

    int writes() const {
        int n = 0;
        for (const CardRequest& r : card()->requests())
            n += r.code == VirtualCard::kWriteState;
        return n;
    }
    // The card logs every request; a long run must not grow the log without bound.
    void forgetRequests() { card()->clearRequests(); }

private:
    TRResourceStore store_;
    DWORD devnode_ = 0;
    MixerPanel* panel_ = nullptr;
};
