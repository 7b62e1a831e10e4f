/*
 * Feeds steps to a message loop through the desktop's idle hook, one step a call, then calls
 * afterLast once.
 */
#include "IdleScript.h"

#include "platform/host/HostDesktop.h"

namespace testsupport {

Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

IdleScript::IdleScript(Steps steps, std::function<void()> afterLast)
    : steps_(std::move(steps)), afterLast_(std::move(afterLast)) {}

IdleScript::~IdleScript() {
    host::clearIdleHook();
}

int IdleScript::run(const std::function<int()>& loop) {
    host::setIdleHook([this] { onIdle(); });
    const int result = loop();
    host::clearIdleHook();
    return result;
}

void IdleScript::onIdle() {
    if (next_ < steps_.size()) {
        // The index moves on before the step runs, so a step that waits in a loop of its own gets
        // the next step, not itself again.
        steps_[next_++]();
        return;
    }
    if (!overran_) {
        overran_ = true;
        if (afterLast_)
            afterLast_();
    }
}

} // namespace testsupport
