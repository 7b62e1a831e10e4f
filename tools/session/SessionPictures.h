// The pictures of a session: the folder made ready, a picture of the screen after each
// step, and the page that shows the steps in order.
#pragma once

#include "platform/host/HostDesktop.h"
#include "tools/session/SessionRunner.h"

#include <string>

class SessionPictures {
public:
    explicit SessionPictures(const std::string& folder) : folder_(folder) {}

    // Creates the folder when missing and removes the pictures and the page of an earlier
    // session from it.
    void prepare() const;
    // The screen after the step, with the menu opened during it (or null); the file name
    // inside the folder, or empty when it could not be written.
    std::string writeStep(int number, const host::ShownMenu* menu) const;
    // The page; its path.
    std::string writePage(const SessionOutcome& outcome, const SessionSettings& settings) const;

private:
    std::string folder_;
};
