// The DPI a test's monitor runs at: $VELMAR_TEST_DPI when set to a positive number, so that
// the same tests of input run again at another scale from CTest, else 96.
#pragma once

namespace testsupport {

unsigned dpiUnderTest();

} // namespace testsupport
