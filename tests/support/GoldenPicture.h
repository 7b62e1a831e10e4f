// The comparison of a picture with its reviewed PNG under tests/golden/, and the one way
// to rewrite a golden picture: VELMAR_UPDATE_GOLDEN=1 in the environment (that value only;
// any other leaves the goldens alone and compares).
#pragma once

#include "platform/host/HostDesktop.h"

#include <string>

namespace testsupport {

// Compares picture with tests/golden/<folder>/<name>.png; a mismatch leaves the actual and
// a difference picture in the test's picture folder. When rewriting, writes the golden
// file instead and fails if it could not be written.
void expectGolden(const host::Picture& picture, const std::string& folder, const std::string& name);

} // namespace testsupport
