// The palette of a high-contrast theme: each colour role takes the system colour of the
// part it paints, every line and text stays apart from what it is drawn on under the
// desktop's "High Contrast Black", and the dialog takes the theme's palette when it comes
// on and its store's again when it goes off.
#include "GuiTestSupport.h"

#include "gui/TRHighContrast.h"
#include "gui/TRPalette.h"
#include "platform/host/HostAccessibility.h"
#include "resources/TRResourceStore.h"

#include <set>

namespace {

struct RoleCase {
    TRColorRole role;
    const char* name;
    int system; // the GetSysColor index
};

const RoleCase kRoles[] = {
    {TRColorRole::Background, "Background", COLOR_BTNFACE},
    {TRColorRole::Face, "Face", COLOR_BTNFACE},
    {TRColorRole::Light, "Light", COLOR_BTNHIGHLIGHT},
    {TRColorRole::Shadow, "Shadow", COLOR_3DDKSHADOW},
    {TRColorRole::Field, "Field", COLOR_WINDOW},
    {TRColorRole::Text, "Text", COLOR_BTNTEXT},
    {TRColorRole::DisabledText, "DisabledText", COLOR_GRAYTEXT},
    {TRColorRole::Selection, "Selection", COLOR_HIGHLIGHT},
    {TRColorRole::SelectedText, "SelectedText", COLOR_HIGHLIGHTTEXT},
    {TRColorRole::Frame, "Frame", COLOR_BTNTEXT},
    {TRColorRole::Knob, "Knob", COLOR_BTNSHADOW},
    {TRColorRole::KnobGrabbed, "KnobGrabbed", COLOR_HIGHLIGHT},
    {TRColorRole::Track, "Track", COLOR_SCROLLBAR},
    {TRColorRole::GrooveShadow, "GrooveShadow", COLOR_BTNSHADOW},
    {TRColorRole::GrooveHighlight, "GrooveHighlight", COLOR_BTNHIGHLIGHT},
    {TRColorRole::GrooveDarkShadow, "GrooveDarkShadow", COLOR_3DDKSHADOW},
    {TRColorRole::GrooveLight, "GrooveLight", COLOR_3DLIGHT},
};

TRColor systemColour(int index) {
    const COLORREF c = GetSysColor(index);
    return TRColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TEST(TRHighContrast, EachRoleTakesTheSystemColourOfThePartItPaints) {
    host::reset();
    host::setHighContrast(true);
    const TRPalette palette = TRHighContrast::palette();
    std::set<int> covered;
    for (const RoleCase& c : kRoles) {
        SCOPED_TRACE(c.name);
        covered.insert(static_cast<int>(c.role));
        EXPECT_EQ(TRHighContrast::systemColourFor(c.role), c.system);
        EXPECT_EQ(palette.color(c.role), systemColour(c.system));
    }
    for (int i = 0; i < TRPalette::kRoleCount; ++i)
        EXPECT_TRUE(covered.count(i)) << "role " << i << " has no row above";
    for (int bad : {-1, TRPalette::kRoleCount})
        EXPECT_EQ(TRHighContrast::systemColourFor(static_cast<TRColorRole>(bad)), COLOR_BTNFACE);
    host::reset();
}

// What each line or text is drawn on; under the theme the two must differ, or the line is
// lost. The scroll bar's track may be the face's colour: the thumb and the track keep
// their edges.
TEST(TRHighContrast, EveryLineAndTextStandsOutFromWhatItIsDrawnOn) {
    host::reset();
    host::setHighContrast(true);
    ASSERT_TRUE(TRHighContrast::isOn());
    const TRPalette p = TRHighContrast::palette();
    using R = TRColorRole;
    const struct {
        R ink;
        R ground;
    } pairs[] = {
        {R::Text, R::Face},
        {R::Text, R::Background},
        {R::Text, R::Field},
        {R::DisabledText, R::Face},
        {R::Light, R::Face},
        {R::Shadow, R::Face},
        {R::Shadow, R::Field},
        {R::Frame, R::Face},
        {R::Knob, R::Face},
        {R::KnobGrabbed, R::Face},
        {R::Light, R::Knob},
        {R::Selection, R::Face},
        {R::SelectedText, R::Selection},
        {R::GrooveShadow, R::Face},
        {R::GrooveHighlight, R::Face},
        {R::GrooveDarkShadow, R::Face},
        {R::GrooveLight, R::Face},
    };
    for (const auto& pair : pairs)
        EXPECT_NE(p.color(pair.ink), p.color(pair.ground))
            << static_cast<int>(pair.ink) << " on " << static_cast<int>(pair.ground);
    host::setHighContrast(false);
    EXPECT_FALSE(TRHighContrast::isOn());
    host::reset();
}

bool repaintPending(HWND window) {
    RECT r;
    return GetUpdateRect(window, &r, FALSE) != FALSE;
}

TEST(TRHighContrast, TheDialogFollowsTheThemeAndComesBackToItsStore) {
    host::reset();
    TRResourceStore store;
    {
        TRModalDialog dialog(&store, TRModalDialog::kNoOwner, 0, TRRect(10, 10, 100, 80));
        HWND window = dialog.getWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(*dialog.palette(), TRPalette(store));
        // Only a shown window has anything to repaint.
        ShowWindow(window, SW_SHOWNOACTIVATE);

        ValidateRect(window, nullptr);
        host::setHighContrast(true);
        EXPECT_EQ(*dialog.palette(), TRHighContrast::palette());
        EXPECT_TRUE(repaintPending(window));

        // A setting change that leaves the colours as they are repaints nothing.
        ValidateRect(window, nullptr);
        SendMessageA(window, WM_SETTINGCHANGE, 0, 0);
        EXPECT_FALSE(repaintPending(window));

        host::setHighContrast(false);
        EXPECT_EQ(*dialog.palette(), TRPalette(store));
        EXPECT_TRUE(repaintPending(window));

        // Without a theme a palette given by hand outlives other settings' changes.
        TRPalette mine(store);
        mine.set(TRColorRole::Face, TRColor(9, 8, 7));
        dialog.setPalette(mine);
        SendMessageA(window, WM_SETTINGCHANGE, 0, 0);
        SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
        EXPECT_EQ(*dialog.palette(), mine);
    }
    {
        // A dialog made while the theme is on starts with its colours.
        host::setHighContrast(true);
        TRModalDialog dialog(&store, TRModalDialog::kNoOwner, 0, TRRect(10, 10, 100, 80));
        EXPECT_EQ(*dialog.palette(), TRHighContrast::palette());
    }
    host::reset();
}

} // namespace
