// What the GDI tests share: the drawing canvas, and a fresh desktop for every test.
#pragma once

#include "platform/host/HostDesktop.h"
#include "platform/win32.h"
#include "tests/support/DibCanvas.h"
#include "tests/support/LeakGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace gditest {

using testsupport::kBlack;
using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kWhite;
using Canvas = testsupport::DibCanvas;
using testsupport::RedPenBlueBrush;

// Rows of a picture joined with newlines, for comparing with Canvas::picture.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

// Every test starts on a fresh desktop, so counts start from nothing, and leaves nothing.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::reset();
        leaks_.start();
    }
    void TearDown() override {
        leaks_.expectNothingLeft();
        host::reset();
    }

private:
    testsupport::LeakGuard leaks_;
};

} // namespace gditest
