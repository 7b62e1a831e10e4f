// The program's entry point: one application object, started once; its result is the
// process exit code. The command line only says how the program starts (/tray, /exit).
#include "app/PanelApplication.h"
#include "app/TRMessageBox.h"

#include <new>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    int exitCode = -1;
    auto* application =
        new (std::nothrow) PanelApplication(PanelApplication::startRequest(commandLine));
    XApplication::registerApplication(application);
    if (application) {
        exitCode = application->start(instance);
    } else {
        TRMessageBox box;
        box.error("An instance of XApplication must be created.");
    }
    if (XApplication* registered = XApplication::instance()) {
        XApplication::unregisterApplication(registered);
        delete registered;
    }
    return exitCode;
}
