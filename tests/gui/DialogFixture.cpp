#include "DialogFixture.h"

#include <cstdlib>

namespace guitest {

void DialogTest::SetUp() {
    host::reset();
    if (const char* asked = std::getenv("VELMAR_TEST_DPI"); asked && std::atoi(asked) > 0) {
        dpi = unsigned(std::atoi(asked));
        host::setMonitorDpi(0, dpi);
    }
    windowsBefore_ = host::liveWindowCount();
    gdiBefore_ = host::gdiCounts();
}

void DialogTest::TearDown() {
    dialog.reset();
    host::clearIdleHook();
    EXPECT_EQ(host::liveWindowCount(), windowsBefore_) << "a window was left behind";
    EXPECT_EQ(host::gdiCounts(), gdiBefore_) << "a GDI object was left behind";
    host::reset();
}

RecordingDialog& DialogTest::makeDialog(const TRRect& windowRect, TRResourceStore* resources,
                                        int titleTextId, HWND owner) {
    dialog = std::make_unique<RecordingDialog>(log, resources ? resources : &store, windowRect,
                                               titleTextId, owner);
    return *dialog;
}

RecordingWidget* DialogTest::add(TRWidget* parent, const char* name, const TRRect& r) {
    auto* w = new RecordingWidget(log, name, r);
    parent->addChild(w);
    return w;
}

int DialogTest::run(std::vector<Step> steps) {
    size_t next = 0;
    bool ranOut = false;
    host::setIdleHook([&] {
        if (next < steps.size()) {
            steps[next++]();
            return;
        }
        if (!ranOut) {
            ranOut = true;
            dialog->endModal(kScriptRanOut);
        }
    });
    const int result = dialog->runModal();
    host::clearIdleHook();
    EXPECT_FALSE(ranOut) << "the dialog was still running after the last step";
    EXPECT_EQ(next, steps.size()) << "the dialog ended before every step ran";
    return result;
}

void DialogTest::expectGolden(const std::string& name) {
    const std::string path = std::string(VELMAR_GOLDEN_DIR) + "/" + name + ".png";
    const host::Picture actual = host::clientPicture(hwnd());
    const char* update = std::getenv("VELMAR_UPDATE_GOLDEN");
    if (update && *update == '1') {
        EXPECT_TRUE(host::writePng(actual, path)) << path;
        return;
    }
    const host::PictureComparison c = host::compareWithPng(path, actual, name);
    EXPECT_TRUE(c.same) << c.differing << " pixels differ from " << path << "; see " << c.actualPath
                        << " and " << c.differencePath;
}

} // namespace guitest
