#include "platform/host/HostDesktop.h"

#include <algorithm>

namespace host {

namespace {

std::vector<void (*)()>& resetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

} // namespace

void registerResetHook(void (*hook)()) {
    auto& hooks = resetHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

void reset() {
    for (auto hook : resetHooks())
        hook();
}

std::vector<LRESULT> sendToTopLevelWindows(UINT, WPARAM, LPARAM) {
    return {};
}

} // namespace host
