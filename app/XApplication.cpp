#include "app/XApplication.h"

#include "app/TRMessageBox.h"

namespace {

XApplication* registered = nullptr;
bool running = false;

void reportMisuse(const char* text) {
    TRMessageBox box;
    box.error(text);
}

} // namespace

XApplication::XApplication() {
    if (registered)
        reportMisuse("Duplicate instance of XApplication created.");
}

XApplication::~XApplication() = default;

int XApplication::start(HINSTANCE instance) {
    if (running) {
        reportMisuse("An instance of XApplication is already running.");
        return -1;
    }
    instance_ = instance;
    running = true;
    int result = run();
    running = false;
    return result;
}

XApplication* XApplication::instance() {
    return registered;
}

bool XApplication::isRunning() {
    return running;
}

void XApplication::registerApplication(XApplication* application) {
    if (!registered)
        registered = application;
}

void XApplication::unregisterApplication(XApplication* application) {
    if (registered == application)
        registered = nullptr;
}
