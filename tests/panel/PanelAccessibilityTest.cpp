// The panel as a screen reader sees it: the accessible tree read by a client through
// AccessibleObjectFromWindow and AccessibleChildren, the actions it takes through the tree,
// and the win events the panel sends while the user works it.
#include "PanelFixture.h"

#include "tests/platform/AccessibleWalk.h"

#include <cstdio>

namespace paneltest {
namespace {

class PanelAccessibility : public PanelTest {
protected:
    std::vector<std::string> treeLines() {
        std::vector<std::string> lines;
        IAccessible* root = accwalk::clientObject(window());
        EXPECT_NE(root, nullptr);
        const POINT origin = host::clientOrigin(window());
        for (const accwalk::Node& n : accwalk::walkTree(root))
            lines.push_back(accwalk::line(n, origin));
        if (root)
            root->Release();
        return lines;
    }
};

TEST_F(PanelAccessibility, PrintsTree) {
    for (CardPreset preset : kAllCardPresets) {
        startOver();
        plug(preset);
        open();
        std::vector<std::string> lines;
        run(at([&] { lines = treeLines(); }));
        std::printf("== %s\n", cardPresetName(preset));
        for (const std::string& l : lines)
            std::printf("%s\n", l.c_str());
    }
}

} // namespace
} // namespace paneltest
