// The application base: one object per process, started once by the entry point. It
// guards against a second application object and against re-entering a run, and says so
// with an error box rather than failing quietly.
#pragma once

#include "platform/win32.h"

class XApplication {
public:
    XApplication();
    virtual ~XApplication();
    XApplication(const XApplication&) = delete;
    XApplication& operator=(const XApplication&) = delete;

    // The program's main job; its result becomes the process exit code.
    virtual int run() = 0;

    // Stores the module handle and runs; -1 without running when a run is under way.
    int start(HINSTANCE instance);

    // The registered application: the first one constructed, null before.
    static XApplication* instance();
    static bool isRunning();
    // The entry point registers the object it created; nothing else does.
    static void registerApplication(XApplication* application);
    // Forgets the registered application once the entry point has destroyed it, so a
    // later run in the same process (the tests) starts from a clean slate.
    static void unregisterApplication(XApplication* application);

    HINSTANCE moduleInstance() const { return instance_; }

private:
    HINSTANCE instance_ = nullptr;
};
