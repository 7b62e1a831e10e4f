// VelmarCtl.exe: a console program, so scripts get its output and exit code.
#include "ctl/VelmarCtl.h"

#include <iostream>

int main(int argc, char** argv) {
    return VelmarCtl::run(argc, argv, std::cout, std::cerr);
}
