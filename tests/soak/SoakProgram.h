// What the soak's two halves share: the program's objects as the desktop shows them.
#pragma once

#include "app/PanelApplication.h"
#include "panel/MixerPanel.h"
#include "platform/host/HostDesktop.h"

namespace soak {

inline PanelApplication* application() {
    return dynamic_cast<PanelApplication*>(XApplication::instance());
}

// The open panel, or null.
inline MixerPanel* openPanel() {
    PanelApplication* app = application();
    return app ? app->panel() : nullptr;
}

inline HWND trayWindow() {
    return host::findWindow(PanelApplication::kTrayClassName);
}

} // namespace soak
