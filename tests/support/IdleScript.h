// Drives a program's own message loop one step at a time: the simulated desktop calls the
// script whenever the thread's queue is empty, and each call runs the next step, so a step
// finds everything the step before caused dispatched and every window painted.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace testsupport {

using Step = std::function<void()>;
using Steps = std::vector<Step>;

// Steps one after the other.
Steps operator+(Steps a, const Steps& b);

class IdleScript {
public:
    // afterLast runs once, at the first wait after the last step: it ends a loop that the
    // steps left running.
    IdleScript(Steps steps, std::function<void()> afterLast);
    ~IdleScript();
    IdleScript(const IdleScript&) = delete;
    IdleScript& operator=(const IdleScript&) = delete;

    // Runs loop (runModal, WinMain) with the script as the idle hook and returns its result.
    int run(const std::function<int()>& loop);

    std::size_t stepsRun() const { return next_; }
    bool allStepsRan() const { return next_ == steps_.size(); }
    // Whether the loop still waited after the last step, so that afterLast had to end it.
    bool overran() const { return overran_; }

private:
    void onIdle();

    Steps steps_;
    std::function<void()> afterLast_;
    std::size_t next_ = 0;
    bool overran_ = false;
};

} // namespace testsupport
