/*
 * Reads the environment on every call; unset, non-numeric, zero or negative text gives 96.
 */
#include "tests/support/TestDpi.h"

#include <cstdlib>

namespace testsupport {

unsigned dpiUnderTest() {
    const char* asked = std::getenv("VELMAR_TEST_DPI");
    const int dpi = asked ? std::atoi(asked) : 0;
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

} // namespace testsupport
