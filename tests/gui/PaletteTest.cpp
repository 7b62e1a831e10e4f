// The palette the dialog fills from the resource store's colour table: each role takes
// the table entry the controls painted that part with, and the dialog hands its palette to
// every widget and painter.
#include "GuiTestSupport.h"

#include "gui/TRPalette.h"
#include "resources/TRResourceStore.h"

#include <set>

namespace {

struct RoleCase {
    TRColorRole role;
    const char* name;
    int storeIndex;    // the table entry the controls used for this part
    TRColor byDefault; // that entry in the default table
};

const RoleCase kRoles[] = {
    {TRColorRole::Background, "Background", 0, TRColor(192, 192, 192)},
    {TRColorRole::Face, "Face", 0, TRColor(192, 192, 192)},
    {TRColorRole::Light, "Light", 1, TRColor(255, 255, 255)},
    {TRColorRole::Shadow, "Shadow", 2, TRColor(64, 64, 64)},
    {TRColorRole::Field, "Field", 1, TRColor(255, 255, 255)},
    {TRColorRole::Text, "Text", 3, TRColor(0, 0, 0)},
    {TRColorRole::DisabledText, "DisabledText", 4, TRColor(128, 128, 128)},
    {TRColorRole::Selection, "Selection", 5, TRColor(0, 0, 128)},
    {TRColorRole::SelectedText, "SelectedText", 7, TRColor(255, 255, 255)},
    {TRColorRole::Frame, "Frame", 9, TRColor(64, 64, 192)},
    {TRColorRole::Knob, "Knob", 6, TRColor(128, 128, 128)},
    {TRColorRole::KnobGrabbed, "KnobGrabbed", 5, TRColor(0, 0, 128)},
    {TRColorRole::Track, "Track", 6, TRColor(128, 128, 128)},
    {TRColorRole::GrooveShadow, "GrooveShadow", 12, TRColor(128, 128, 128)},
    {TRColorRole::GrooveHighlight, "GrooveHighlight", 14, TRColor(255, 255, 255)},
    {TRColorRole::GrooveDarkShadow, "GrooveDarkShadow", 11, TRColor(64, 64, 64)},
    {TRColorRole::GrooveLight, "GrooveLight", 13, TRColor(192, 192, 192)},
};

// A table in which every entry differs from every other, so that a role filled from the
// wrong entry shows.
void fillDistinct(TRResourceStore& store) {
    for (int i = 0; i < TRResourceStore::kPaletteSize; ++i)
        store.colour(i).set(uint8_t(10 + i), uint8_t(200 - 3 * i), uint8_t(7 * i));
}

TEST(TRPalette, EachRoleTakesTheEntryTheControlsUsed) {
    TRResourceStore defaults;
    TRResourceStore distinct;
    fillDistinct(distinct);
    const TRPalette fromDefaults(defaults);
    const TRPalette fromDistinct(distinct);
    std::set<int> covered;
    for (const RoleCase& c : kRoles) {
        SCOPED_TRACE(c.name);
        covered.insert(static_cast<int>(c.role));
        EXPECT_EQ(TRPalette::storeIndex(c.role), c.storeIndex);
        EXPECT_EQ(fromDefaults.color(c.role), c.byDefault);
        EXPECT_EQ(fromDistinct.color(c.role), distinct.colour(c.storeIndex));
    }
    for (int i = 0; i < TRPalette::kRoleCount; ++i)
        EXPECT_TRUE(covered.count(i)) << "role " << i << " has no row above";
}

TEST(TRPalette, StartsBlackAndTakesWhatItIsGiven) {
    TRPalette palette;
    EXPECT_EQ(palette.color(TRColorRole::Face), TRColor());
    palette.set(TRColorRole::Selection, TRColor(1, 2, 3));
    EXPECT_EQ(palette.color(TRColorRole::Selection), TRColor(1, 2, 3));
    EXPECT_EQ(palette.color(TRColorRole::SelectedText), TRColor()) << "only that role";

    // Filling again replaces everything, the colour given by hand included.
    TRResourceStore store;
    palette.fill(store);
    EXPECT_EQ(palette, TRPalette(store));
}

TEST(TRPalette, ARoleOutsideTheListReadsAsTheBackground) {
    TRResourceStore store;
    fillDistinct(store);
    TRPalette palette(store);
    for (int bad : {-1, TRPalette::kRoleCount, 1000}) {
        const auto role = static_cast<TRColorRole>(bad);
        EXPECT_EQ(palette.color(role), palette.color(TRColorRole::Background)) << bad;
        EXPECT_EQ(TRPalette::storeIndex(role), 0) << bad;
    }
}

// A widget that only answers what its dialog gives it.
class Plain : public TRWidget {
public:
    Plain() : TRWidget(0, TRRect(0, 0, 10, 10)) {}
    int typeId() override { return 100; }
};

TEST(TRPalette, TheDialogFillsItOnceFromItsStoreAndItsWidgetsReachIt) {
    host::reset();
    TRResourceStore store;
    fillDistinct(store);
    {
        TRModalDialog dialog(&store, TRModalDialog::kNoOwner, 0, TRRect(10, 10, 100, 80));
        auto* child = new Plain;
        EXPECT_EQ(child->getPalette(), nullptr) << "outside a dialog";
        dialog.addChild(child);
        ASSERT_NE(dialog.palette(), nullptr);
        EXPECT_EQ(child->getPalette(), dialog.palette());
        EXPECT_EQ(*dialog.palette(), TRPalette(store));

        // Filled once: a later change of the table does not reach the controls, a new
        // palette given to the dialog does.
        const TRColor before = dialog.palette()->color(TRColorRole::Face);
        store.colour(0).set(1, 1, 1);
        EXPECT_EQ(dialog.palette()->color(TRColorRole::Face), before);
        TRPalette mine;
        mine.set(TRColorRole::Face, TRColor(9, 8, 7));
        dialog.setPalette(mine);
        EXPECT_EQ(child->getPalette()->color(TRColorRole::Face), TRColor(9, 8, 7));
    }
    {
        // Without a store nothing paints: there is no palette to paint with.
        TRModalDialog dialog(nullptr, TRModalDialog::kNoOwner, 0, TRRect(10, 10, 100, 80));
        EXPECT_EQ(dialog.palette(), nullptr);
    }
    host::reset();
}

} // namespace
