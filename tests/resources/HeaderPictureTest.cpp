// The panel's header as the user sees it: the compiled-in bitmap 72 drawn into a window
// of the simulated desktop where the panel puts it, compared pixel for pixel with the
// asset it was made from. A mismatch leaves the actual and a difference picture in the
// test's picture folder.
#include "base/TRByteBuffer.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"

#include "platform/host/HostDesktop.h"
#include "platform/host/HostGdi.h"

#include "BmpFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

const char* const kClass = "HeaderPicture";

class HeaderPicture : public ::testing::Test {
protected:
    void SetUp() override {
        host::reset();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        ASSERT_NE(RegisterClassA(&wc), 0);
        // The panel's client area is 424 wide and puts the header at (1, 1).
        window_ = CreateWindowExA(0, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 424, 60, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        UpdateWindow(window_);
    }
    void TearDown() override {
        DestroyWindow(window_);
        UnregisterClassA(kClass, GetModuleHandleA(nullptr));
        host::reset();
    }

    HWND window_ = nullptr;
};

TEST_F(HeaderPicture, CompiledHeaderDrawsAsTheAssetShowsIt) {
    TRByteBuffer text;
    mrc_buildResources(text);
    TRResourceStore store;
    ASSERT_TRUE(store.load(text));
    TRBitmap* header = store.findBitmap(IDB_HEADER);
    ASSERT_NE(header, nullptr);

    fixture::Image asset;
    ASSERT_TRUE(fixture::readBmp24(
        fixture::readFile(std::string(VELMAR_SOURCE_DIR) + "/resources/assets/header.bmp"), asset));

    host::Picture expected = host::clientPicture(window_);
    ASSERT_EQ(expected.width, 424);
    for (int y = 0; y < asset.height; ++y)
        for (int x = 0; x < asset.width; ++x)
            expected.set(1 + x, 1 + y, asset.at(x, y));

    const host::GdiCounts before = host::gdiCounts();
    HDC dc = GetDC(window_);
    ASSERT_NE(dc, nullptr);
    header->draw(dc, TRRect(1, 1, 422, 41));
    ReleaseDC(window_, dc);
    EXPECT_TRUE(host::gdiCounts() == before);

    const host::Picture actual = host::clientPicture(window_);
    host::writePng(actual, host::pictureOutputDirectory() + "/header-in-window.png");
    EXPECT_TRUE(host::comparePictures(expected, actual, "header-in-window").same);
}

} // namespace
