// The control interface of the simulated desktop: what tests, tools and demo scripts use
// to act on it as a user and as the hardware would, and to read back what the program
// did. Everything here is Linux-only and lives in namespace host.
#pragma once

#include "platform/host/wintypes.h"

#include <vector>

namespace host {

// Back to a fresh desktop: every window destroyed without messages, queues emptied,
// input state, clock and debug output cleared; then every registered reset hook runs.
void reset();

// Other parts of the desktop (GDI, the shell, the device stack) register here on first use
// so that reset() clears them too. Registering the same hook twice keeps one entry.
void registerResetHook(void (*hook)());

// Sends msg to every top-level window, topmost first, and returns each window's answer in
// the same order. Device-change broadcasts go through here.
std::vector<LRESULT> sendToTopLevelWindows(UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace host

#if __has_include("platform/host/HostShell.h")
#include "platform/host/HostShell.h"
#endif
#if __has_include("platform/host/HostGdi.h")
#include "platform/host/HostGdi.h"
#endif
#if __has_include("platform/host/HostDevices.h")
#include "platform/host/HostDevices.h"
#endif
