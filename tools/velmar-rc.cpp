// The resource generator: writes the compiled-in resource sources from a resource list.
#include "tools/ResourceList.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string err;
    const int code = runResourceGenerator(argc, argv, err);
    std::fputs(err.c_str(), stderr);
    return code;
}
