// GDI objects: selection, the refusal to delete what is selected, stock objects, and the
// accounting that lets a test prove nothing was left behind.
#include "GdiFixture.h"

using namespace gditest;

namespace {

// These tests drive the GDI object calls on the host desktop and check them by comparing handles,
// reading attributes back and reading the per-kind counts of host::gdiCounts. Most follow one
// path: create an object, select it into a memory DC, put the displaced object back, then delete.
// That order matters, because a selected object refuses deletion. The base fixture looks for
// leftovers after each test, so the plain deletes at the end of a test are needed even where
// nothing checks their result.
class GdiObjectTest : public GdiTest {};

TEST_F(GdiObjectTest, ANewMemoryDcHoldsTheStockObjectsAndDefaultAttributes) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    // GetStockObject has no constant for a bitmap, so this can check only that something is
    // selected, not which handle it is.
    EXPECT_NE(GetCurrentObject(dc, OBJ_BITMAP), nullptr);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiObjectTest, SettersReturnWhatTheyReplace) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    // The second call gives back the colour set by the first, which shows that the setter reports
    // the current value and not the default.
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // A refused mode must also leave the old one in place, so the getter on the next line still
    // finds TRANSPARENT.
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "an unknown mode is refused";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
    EXPECT_EQ(SetPolyFillMode(dc, 0), 0);
    // Starting at -1 makes the zero below meaningful: it can only come from MoveToEx writing the
    // old position, not from an untouched struct.
    POINT previous{-1, -1};
    MoveToEx(dc, 5, 6, &previous);
    EXPECT_EQ(previous.x, 0);
    MoveToEx(dc, 1, 1, &previous);
    EXPECT_EQ(previous.x, 5);
    EXPECT_EQ(previous.y, 6);
    DeleteDC(dc);
}

// A DC has one slot per kind, so selecting a brush does not disturb the pen. That is why three
// selections in a row each give back a stock object.
TEST_F(GdiObjectTest, SelectObjectReturnsWhatItDisplacesPerKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HFONT font = CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Any");
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, pen), pen) << "selecting the same pen again displaces itself";
    // Stock objects go back in before the deletes below. Each one displaces the test's own object,
    // and only then does DeleteObject accept it.
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    DeleteDC(dc);
}

TEST_F(GdiObjectTest, SelectObjectRefusesWhatCannotBeSelected) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // The variable keeps the old handle value after the delete, which is what the next line needs:
    // a handle that was once valid but no longer names an object.
    DeleteObject(pen);
    EXPECT_EQ(SelectObject(dc, pen), nullptr) << "a deleted pen";
    EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr) << "no DC";
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, other), nullptr) << "a DC is not an object to select";
    // Four refused selections lie behind this check. A refusal must not empty the slot or leave a
    // half-made change in the DC.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN)) << "nothing changed";
    DeleteDC(other);
    DeleteDC(dc);
}

// Windows refuses to delete an object while a DC holds it; the handle stays usable.
struct DeleteCase {
    // Passed to SCOPED_TRACE, so that a failure inside the shared loop says which kind of object
    // it was.
    const char* name;
    // Makes a new object on each call, which the caller must delete. The lambdas in the table
    // capture nothing, so they convert to this plain function pointer.
    HGDIOBJ (*make)();
};

const DeleteCase kDeleteCases[] = {
    {"pen", [] { return (HGDIOBJ)CreatePen(PS_SOLID, 1, RGB(9, 9, 9)); }},
    {"brush", [] { return (HGDIOBJ)CreateSolidBrush(RGB(9, 9, 9)); }},
    {"font",
     [] {
         return (HGDIOBJ)CreateFontA(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                     "Arial");
     }},
    {"bitmap", [] {
         // A display DC is used because on Windows a bitmap compatible with a fresh memory DC
         // would be monochrome. The DC is needed only for the creation and can go before the
         // bitmap is used.
         HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
         HBITMAP b = CreateCompatibleBitmap(screen, 4, 4);
         DeleteDC(screen);
         return (HGDIOBJ)b;
     }}};

TEST_F(GdiObjectTest, DeleteObjectRefusesASelectedObjectOfEveryKind) {
    for (const DeleteCase& c : kDeleteCases) {
        SCOPED_TRACE(c.name);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ object = c.make();
        ASSERT_NE(object, nullptr);
        HGDIOBJ old = SelectObject(dc, object);
        // The stock object returned here is the only means of getting the new one out of the DC
        // again, so the test stops if the selection failed.
        ASSERT_NE(old, nullptr);
        EXPECT_FALSE(DeleteObject(object));
        // Getting the same handle back shows that the refused delete neither destroyed the object
        // nor took it out of the DC.
        EXPECT_EQ(SelectObject(dc, old), object) << "still alive and still selected";
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_FALSE(DeleteObject(object)) << "a handle is deleted once";
        DeleteDC(dc);
    }
    // Checked after the loop: the successful deletes must have been counted once, and the refused
    // ones before and after them not at all.
    EXPECT_EQ(host::gdiCounts().total(), 0);
}

TEST_F(GdiObjectTest, DeletingADcReleasesWhatItHeld) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    SelectObject(dc, pen);
    // The pen is never selected out again. This refusal and the success after DeleteDC differ only
    // in the DC being gone, so deleting the DC must itself end its hold.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(GdiObjectTest, AnObjectSelectedIntoTwoDcsIsFreeOnlyWhenBothLetGo) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    HGDIOBJ oldA = SelectObject(a, brush);
    HGDIOBJ oldB = SelectObject(b, brush);
    // Only the first DC lets go here. A single "selected" flag cleared by this call would let the
    // delete below succeed while the second DC still draws with the brush.
    SelectObject(a, oldA);
    EXPECT_FALSE(DeleteObject(brush));
    SelectObject(b, oldB);
    EXPECT_TRUE(DeleteObject(brush));
    DeleteDC(a);
    DeleteDC(b);
}

TEST_F(GdiObjectTest, StockObjectsAreSharedAndSurviveDeletion) {
    for (int which : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT,
                      DEFAULT_GUI_FONT}) {
        HGDIOBJ stock = GetStockObject(which);
        ASSERT_NE(stock, nullptr) << which;
        EXPECT_EQ(GetStockObject(which), stock);
        // The call reports success yet does nothing: the next line must get the same handle, since
        // other DCs may still hold it.
        EXPECT_TRUE(DeleteObject(stock)) << "deleting a stock object is harmless";
        EXPECT_EQ(GetStockObject(which), stock);
    }
    // Indexes below and above the known range give null instead of some neighbouring object.
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(999), nullptr);
    EXPECT_EQ(host::gdiCounts().total(), 0) << "stock objects are not counted";
}

TEST_F(GdiObjectTest, ABitmapGoesIntoOneMemoryDcAtATime) {
    HDC dc = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
    HGDIOBJ original = SelectObject(dc, bitmap);
    ASSERT_NE(original, nullptr);
    // The bitmap is still in the first DC. Pens and brushes may be shared between DCs, as the test
    // above shows, but a bitmap may not.
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    EXPECT_EQ(SelectObject(display, bitmap), nullptr) << "a display DC takes no bitmap";
    EXPECT_EQ(SelectObject(dc, original), bitmap);
    EXPECT_EQ(SelectObject(other, bitmap), original) << "free again once given back";
    // Every memory DC starts on the same stock bitmap, and it can go back into each.
    EXPECT_EQ(SelectObject(other, original), bitmap);
    // Succeeds only because the bitmap has left both memory DCs by now; the refused selections
    // must not have left a hold behind.
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(display);
    DeleteDC(other);
    DeleteDC(dc);
}

TEST_F(GdiObjectTest, CreateDcKnowsOnlyTheDisplay) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_NE(display, nullptr);
    HDC lower = CreateDCA("display", nullptr, nullptr, nullptr);
    EXPECT_NE(lower, nullptr) << "driver names are not case-sensitive";
    EXPECT_EQ(CreateDCA("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA(nullptr, nullptr, nullptr, nullptr), nullptr);
    // Four calls were made and two refused, so a count of 2 also shows that a refusal leaves no DC
    // behind.
    EXPECT_EQ(host::gdiCounts().dcs, 2);
    DeleteDC(display);
    DeleteDC(lower);
}

TEST_F(GdiObjectTest, AccountingCountsEveryKindUntilDeleted) {
    // A default-constructed count stands for an empty desktop. Comparing whole structs also covers
    // kinds that the checks below do not name, such as icons.
    host::GdiCounts none;
    EXPECT_EQ(host::gdiCounts(), none);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HFONT font = CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "x");
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    // A copy taken at this moment, so the deletes further down do not change the numbers being
    // checked.
    host::GdiCounts c = host::gdiCounts();
    EXPECT_EQ(c.pens, 1);
    EXPECT_EQ(c.brushes, 1);
    EXPECT_EQ(c.fonts, 1);
    EXPECT_EQ(c.bitmaps, 1);
    EXPECT_EQ(c.dcs, 1);
    // One of each of the five kinds. A larger total would mean that a call had also counted
    // something it made for itself.
    EXPECT_EQ(c.total(), 5);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(host::gdiCounts(), none);
}

TEST_F(GdiObjectTest, ResetForgetsEveryObjectButTheStockOnes) {
    HGDIOBJ black = GetStockObject(BLACK_PEN);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, pen);
    // The pen is still selected at this point, so reset does not honour the hold that makes
    // DeleteObject refuse. Handles from before it must not be used afterwards, and need no delete.
    host::reset();
    EXPECT_EQ(host::gdiCounts().total(), 0);
    EXPECT_FALSE(DeleteObject(pen)) << "the old handle is dead";
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetStockObject(BLACK_PEN), black);
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(fresh, OBJ_PEN), black);
    DeleteDC(fresh);
}

TEST_F(GdiObjectTest, GetObjectDescribesBitmapsPensBrushesAndFonts) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 7;
    info.bmiHeader.biHeight = 5;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(dib, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    // Seven pixels of four bytes make 28. Rows of 32 bits always end on a four-byte boundary, so
    // there is no padding.
    EXPECT_EQ(bm.bmWidthBytes, 28);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBits, bits);
    // The call refuses instead of filling in the first four bytes. With a null buffer, as on the
    // next line, it reports the size needed.
    EXPECT_EQ(GetObjectA(dib, 4, &bm), 0) << "a buffer too small";
    EXPECT_EQ(GetObjectA(dib, 0, nullptr), int(sizeof bm)) << "the size asked for";

    HBITMAP ddb = CreateCompatibleBitmap(dc, 3, 2);
    ASSERT_EQ(GetObjectA(ddb, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBits, nullptr) << "a device bitmap shows no bits";

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    // The 1 is the underline argument, set so that the check on lfUnderline below cannot pass on a
    // zeroed struct.
    HFONT font =
        CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 1, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -8);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(GetObjectA(dc, sizeof bm, &bm), 0);

    DeleteObject(dib);
    DeleteObject(ddb);
    DeleteObject(pen);
    DeleteObject(font);
    DeleteDC(dc);
}

TEST_F(GdiObjectTest, AFaceNameLongerThanLogfontHoldsIsCutNotOverrun) {
    // A hundred characters against a field of LF_FACESIZE, which is 32: the name is cut to 31,
    // leaving room for the terminator that strlen relies on.
    std::string face(100, 'F');
    HFONT font =
        CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
    LOGFONTA lf{};
    GetObjectA(font, sizeof lf, &lf);
    EXPECT_EQ(std::strlen(lf.lfFaceName), std::size_t(LF_FACESIZE - 1));
    DeleteObject(font);
}

TEST_F(GdiObjectTest, CreateDibSectionTakesOnly32BitPictures) {
    struct Case {
        LONG width, height;
        WORD bits;
        DWORD compression;
        bool accepted;
    };
    // The first row is the accepted base and each refused row changes one field of it, so a
    // failure points at one check. A negative height is valid and means rows stored top-down; a
    // negative width has no meaning.
    const Case cases[] = {
        {4, 4, 32, BI_RGB, true},     {4, -4, 32, BI_RGB, true},       {4, 4, 24, BI_RGB, false},
        {0, 4, 32, BI_RGB, false},    {4, 0, 32, BI_RGB, false},       {-4, 4, 32, BI_RGB, false},
        {4, 4, 32, 1 /*RLE*/, false}, {1 << 20, 4, 32, BI_RGB, false},
    };
    for (const Case& c : cases) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = c.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = c.bits;
        info.bmiHeader.biCompression = c.compression;
        // A deliberate non-null value that is never dereferenced. If it began as null, the check
        // that failure clears it would pass without the call doing anything.
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(b != nullptr, c.accepted) << c.width << "x" << c.height << " " << c.bits;
        EXPECT_EQ(bits != nullptr, c.accepted) << "bits are cleared on failure";
        if (b) {
            // The pixels belong to the section, so they must be read before DeleteObject, and only
            // when the creation succeeded.
            EXPECT_EQ(static_cast<uint32_t*>(bits)[0], 0u) << "a new section is black";
            DeleteObject(b);
        }
    }
}

TEST_F(GdiObjectTest, BitmapDimensionIsKeptButStartsEmpty) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(dc, 2, 2);
    SIZE s{7, 7};
    EXPECT_TRUE(GetBitmapDimensionEx(b, &s));
    EXPECT_EQ(s.cx, 0);
    EXPECT_EQ(s.cy, 0);
    // The dimension is a pair of numbers kept with the bitmap. Setting 30 by 40 on a bitmap of 2
    // by 2 pixels does not resize it.
    EXPECT_TRUE(SetBitmapDimensionEx(b, 30, 40, &s));
    EXPECT_TRUE(GetBitmapDimensionEx(b, &s));
    EXPECT_EQ(s.cx, 30);
    EXPECT_EQ(s.cy, 40);
    // The cast only satisfies the compiler. The call has to look at what the handle really names,
    // and here that is a DC.
    EXPECT_FALSE(GetBitmapDimensionEx(reinterpret_cast<HBITMAP>(dc), &s));
    DeleteObject(b);
    DeleteDC(dc);
}

} // namespace
