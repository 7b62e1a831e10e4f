/*
 * Paints the simulated screen into an off-screen bitmap and returns it as a picture. Canvas owns
 * the GDI objects and offers the few drawing operations that the draw functions share; those ask
 * the host desktop for windows, icons and the cursor and keep no state of their own.
 * desktopPicture() paints from back to front, so each layer covers what was drawn before it. The
 * Canvas lives for one picture only and frees its objects when that call returns.
 */
#include "tools/session/DesktopPicture.h"

#include "platform/win32.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kTaskbarHeight = 30;
constexpr int kMenuRowHeight = 18;

constexpr COLORREF kDesktop = RGB(0, 128, 128);
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDark = RGB(0, 0, 0);
constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
constexpr COLORREF kInactiveCaption = RGB(128, 128, 128);

// One drawing surface the size of the screen, and the objects drawn with.
class Canvas {
public:
    Canvas() {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kScreenWidth;
        // A negative height makes the bitmap top-down, so its first row is the top of the screen.
        info.bmiHeader.biHeight = -kScreenHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The object that was selected before is kept so that the destructor can put it back.
        previousBitmap_ = SelectObject(dc_, bitmap_);
        // A negative font height asks for that character height, not for the height of the whole
        // cell.
        boldFont_ = CreateFontA(-8, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                "MS Sans Serif");
        plainFont_ = CreateFontA(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 "MS Sans Serif");
        previousFont_ = SelectObject(dc_, plainFont_);
        // Text then leaves the colour behind it alone instead of painting a box in the background
        // colour.
        SetBkMode(dc_, TRANSPARENT);
    }
    // GDI objects must not be deleted while a device context has them selected, so the original
    // font and bitmap go back in first. That also releases whichever of the two fonts text() or
    // textWidth() selected last.
    ~Canvas() {
        SelectObject(dc_, previousFont_);
        SelectObject(dc_, previousBitmap_);
        DeleteObject(boldFont_);
        DeleteObject(plainFont_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would delete the same GDI handles a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    host::Picture picture() const {
        // GDI may batch drawing calls, so they have to be finished before the bitmap's memory is
        // read.
        GdiFlush();
        return host::bitmapPicture(bitmap_);
    }

    // The right and bottom coordinates lie just outside the filled area, as FillRect takes them.
    // The callers' arithmetic relies on this: left to left + 1 is a line one pixel wide.
    void fill(int left, int top, int right, int bottom, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT r = {left, top, right, bottom};
        FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }

    // A raised (or sunken) edge one pixel wide on each side of the rectangle.
    void edge(int left, int top, int right, int bottom, bool raised) {
        const COLORREF lit = raised ? kLight : kShadow;
        const COLORREF unlit = raised ? kShadow : kLight;
        fill(left, top, right, top + 1, lit);
        fill(left, top, left + 1, bottom, lit);
        // The unlit sides are drawn second, so they own the top right and bottom left corners that
        // they share with the lit ones.
        fill(left, bottom - 1, right, bottom, unlit);
        fill(right - 1, top, right, bottom, unlit);
    }

    void text(const std::string& s, int left, int top, int right, int bottom, COLORREF colour,
              bool bold, UINT format = DT_LEFT) {
        SelectObject(dc_, bold ? boldFont_ : plainFont_);
        SetTextColor(dc_, colour);
        RECT r = {left, top, right, bottom};
        // DT_VCENTER works only together with DT_SINGLELINE. Text too long for the rectangle ends
        // in an ellipsis.
        DrawTextA(dc_, s.c_str(), static_cast<int>(s.size()), &r,
                  format | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }

    int textWidth(const std::string& s) {
        // Measures in the plain font, the one drawMenu() writes its items in; bold text would need
        // its own measurement.
        SelectObject(dc_, plainFont_);
        SIZE size = {};
        GetTextExtentPoint32A(dc_, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    }

    void pixels(const host::Picture& p, int left, int top) {
        if (p.empty())
            return;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = p.width;
        info.bmiHeader.biHeight = -p.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // Copies pixel for pixel without scaling. The header describes 32-bit rows from the top
        // down, so p.pixels must hold width times height such values.
        SetDIBitsToDevice(dc_, left, top, p.width, p.height, 0, 0, 0, p.height, p.pixels.data(),
                          &info, DIB_RGB_COLORS);
    }

    void polygon(const POINT* points, int count, COLORREF inside, COLORREF outline) {
        HBRUSH brush = CreateSolidBrush(inside);
        HPEN pen = CreatePen(PS_SOLID, 1, outline);
        HGDIOBJ oldBrush = SelectObject(dc_, brush);
        HGDIOBJ oldPen = SelectObject(dc_, pen);
        Polygon(dc_, points, count);
        // Brush and pen are taken out of the device context before they are deleted.
        SelectObject(dc_, oldBrush);
        SelectObject(dc_, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    HFONT boldFont_ = nullptr;
    HFONT plainFont_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
};

// The program's icon as the taskbar shows it small: three faders on a dark blue tile.
void drawIcon(Canvas& c, int left, int top) {
    c.fill(left, top, left + 16, top + 16, RGB(0, 32, 96));
    for (int i = 0; i < 3; ++i) {
        // The tracks stand at 3, 8 and 13 pixels from the left and the knobs start 4, 7 and 10
        // from the top, so the widest reach, x + 2, stays inside the 16-pixel tile.
        const int x = left + 3 + i * 5;
        c.fill(x, top + 2, x + 1, top + 14, kLight);
        const int knob = top + 4 + i * 3;
        c.fill(x - 1, knob, x + 2, knob + 2, RGB(255, 200, 0));
    }
}

void drawCaptionBox(Canvas& c, int left, int top, const char* glyph) {
    c.fill(left, top, left + 16, top + 14, kFace);
    c.edge(left, top, left + 16, top + 14, true);
    c.text(glyph, left, top, left + 16, top + 13, kDark, true, DT_CENTER);
}

void drawWindow(Canvas& c, HWND window) {
    const RECT w = host::windowRect(window);
    const POINT origin = host::clientOrigin(window);
    const host::Picture client = host::clientPicture(window);
    const DWORD style = host::windowStyle(window);
    // The frame's thickness is the gap between the window's left side and its client area: 100 and
    // 104 give 4. A window without a frame gives 0 and gets no edges.
    const int frame = std::max<int>(0, origin.x - w.left);

    c.fill(w.left, w.top, w.right, w.bottom, kFace);
    if (frame > 0) {
        c.edge(w.left, w.top, w.right, w.bottom, true);
        c.edge(w.left + 1, w.top + 1, w.right - 1, w.bottom - 1, true);
    }
    // WS_CAPTION is made of two style bits, so both must be set; a plain border alone has one of
    // them.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const int top = w.top + frame;
        const int bottom = origin.y - 1;
        const bool active = host::activeWindow() == window;
        c.fill(w.left + frame, top, w.right - frame, bottom,
               active ? kActiveCaption : kInactiveCaption);
        int textLeft = w.left + frame + 3;
        if (host::windowIcon(window, false)) {
            drawIcon(c, textLeft, top + 1);
            textLeft += 19;
        }
        // Moves left as boxes are added and ends at the leftmost one, where the title must stop.
        // With a right side of 500 and a frame of 4 it starts at 494, the close box goes to 478,
        // the minimize box to 460, and the title ends at 456.
        int boxes = w.right - frame - 2;
        if (style & WS_SYSMENU) {
            boxes -= 16;
            drawCaptionBox(c, boxes, top + 2, "x");
            if (style & WS_MINIMIZEBOX) {
                boxes -= 18;
                drawCaptionBox(c, boxes, top + 2, "_");
            }
        }
        c.text(host::windowTitle(window), textLeft, top, boxes - 4, bottom, kLight, true);
    }
    // The client picture goes on last, over the face colour that filled the whole window.
    c.pixels(client, origin.x, origin.y);
}

void drawTaskbar(Canvas& c) {
    const int top = kScreenHeight - kTaskbarHeight;
    c.fill(0, top, kScreenWidth, kScreenHeight, kFace);
    c.fill(0, top + 1, kScreenWidth, top + 2, kLight);
    const std::vector<host::TrayIcon> icons = host::trayIcons();
    int left = kScreenWidth - 8;
    // An icon's position is its centre, so 12 pixels to the left leaves a margin of 4 beside its
    // 16-pixel tile. The sunken area therefore grows with the leftmost icon.
    for (const host::TrayIcon& icon : icons)
        left = std::min<int>(left, icon.position.x - 12);
    c.edge(left, top + 4, kScreenWidth - 4, kScreenHeight - 3, false);
    for (const host::TrayIcon& icon : icons)
        drawIcon(c, icon.position.x - 8, icon.position.y - 8);
}

// Where Windows puts a menu opened at a point: below and to the right of it, flipped to the
// other side where the screen ends.
void drawMenu(Canvas& c, const host::ShownMenu& menu) {
    int width = 60;
    // The extra 40 pixels cover the 20 before the text and the 4 after it, with some to spare, so
    // the longest item is not shortened.
    for (const host::MenuItem& item : menu.items)
        width = std::max(width, c.textWidth(item.text) + 40);
    const int height = static_cast<int>(menu.items.size()) * kMenuRowHeight + 6;
    int left = menu.at.x;
    int top = menu.at.y;
    // A menu 100 wide opened at x 1000 would reach 1100, past 1024, so it is moved to start at 900
    // and end at the point.
    if (left + width > kScreenWidth)
        left -= width;
    if (top + height > kScreenHeight)
        top -= height;
    c.fill(left, top, left + width, top + height, kFace);
    c.edge(left, top, left + width, top + height, true);
    int y = top + 3;
    for (const host::MenuItem& item : menu.items) {
        // A chosen id of 0 means that nothing was picked. Without the first test, items whose own
        // id is 0 would then be highlighted.
        const bool chosen = item.id != 0 && item.id == menu.chosen;
        if (chosen)
            c.fill(left + 3, y, left + width - 3, y + kMenuRowHeight, kActiveCaption);
        c.text(item.text, left + 20, y, left + width - 4, y + kMenuRowHeight,
               chosen ? kLight : kDark, false);
        y += kMenuRowHeight;
    }
}

void drawPointer(Canvas& c) {
    const POINT at = host::cursorPos();
    // The first point is the arrow's tip, which lies exactly on the cursor position; the others
    // follow the outline around.
    const POINT arrow[] = {{at.x, at.y},          {at.x, at.y + 16},     {at.x + 4, at.y + 12},
                           {at.x + 7, at.y + 18}, {at.x + 9, at.y + 17}, {at.x + 6, at.y + 11},
                           {at.x + 11, at.y + 11}};
    c.polygon(arrow, 7, kLight, kDark);
}

} // namespace

host::Picture desktopPicture(const host::ShownMenu* menu) {
    Canvas c;
    c.fill(0, 0, kScreenWidth, kScreenHeight, kDesktop);
    const std::vector<HWND> windows = host::topLevelWindows();
    // Walks the list from its end, so the windows at its start are painted last and end up in
    // front.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (host::isVisible(*it) && !host::isMinimized(*it))
            drawWindow(c, *it);
    drawTaskbar(c);
    if (menu)
        drawMenu(c, *menu);
    drawPointer(c);
    return c.picture();
}
