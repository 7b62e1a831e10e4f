// The process entry of the program on Linux: the simulated desktop's stand-in for the
// Windows loader, which calls WinMain with the module handle, the command line after the
// program name and SW_SHOWDEFAULT.
#include "platform/win32.h"

#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        std::string arg = argv[i];
        bool quote = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
        commandLine += quote ? '"' + arg + '"' : arg;
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
