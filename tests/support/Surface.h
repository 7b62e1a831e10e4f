// A drawing canvas read back as one of the simulated desktop's pictures, for the tests
// that compare what was drawn with expected art or a golden picture.
#pragma once

#include "platform/host/HostDesktop.h"
#include "tests/support/DibCanvas.h"

namespace testsupport {

class Surface {
public:
    Surface(int width, int height, uint32_t paper = kWhite) : canvas_(width, height, paper) {}

    HDC dc() const { return canvas_.dc(); }
    host::Picture picture() const {
        GdiFlush();
        return host::bitmapPicture(canvas_.bitmap());
    }

private:
    DibCanvas canvas_;
};

} // namespace testsupport
