// The list view on the phone's screen: a report view with its header, small pictures, sub-item
// texts and the selected row on the highlight; and an owner-drawn list whose rows its parent
// paints. With POMODAN_LISTVIEW_SHOTS set to a host folder, each test also leaves a screenshot
// of the phone's screen there (listview-report.png, listview-ownerdraw.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/windows/ScreenLayout.h"
#include "tests/support/ListViewHost.h"
#include "tests/support/ScreenPixels.h"

namespace list_view_painting_test {

using listview_testing::ListHost;
using listview_testing::TestDevice;

namespace {

const COLORREF Red = RGB(220, 30, 30);
const COLORREF Green = RGB(30, 160, 60);
const COLORREF Blue = RGB(40, 70, 200);

COLORREF sys(int index) { return GetSysColor(index); }

// The list whose client coordinates the rectangles below are in.
HWND shownList = nullptr;

// Puts the host window where a full-screen program's window goes, below the phone's title bar.
void placeFullScreen(ListHost& host) {
    RECT full = platform::fullScreenArea();
    MoveWindow(host.parent, full.left, full.top, full.right - full.left, full.bottom - full.top, FALSE);
    shownList = host.list;
}

// Pixels of the composed screen inside `area` (client coordinates of the list) that satisfy `test`.
int count(RECT area, const std::function<bool(COLORREF)>& test) {
    std::shared_ptr<platform::Surface> screen = platform::Device::current()->screen();
    if (!screen) return -1;
    POINT origin{0, 0};
    ClientToScreen(shownList, &origin);
    OffsetRect(&area, origin.x, origin.y);
    return testing_support::countPixels(*screen, area, test);
}
int countColour(RECT area, COLORREF colour) {
    return count(area, [colour](COLORREF c) { return c == colour; });
}
int area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

void repaint(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(GetParent(window));
    UpdateWindow(window);
}

void keepScreenshot(const char* name) {
    const char* folder = std::getenv("POMODAN_LISTVIEW_SHOTS");
    if (!folder || !*folder) return;
    std::string error;
    EXPECT_TRUE(platform::Device::current()->screenshot(std::string(folder) + "/" + name, &error)) << error;
}

// Three 16 × 16 pictures in solid colours: red, green, blue.
HIMAGELIST colourPictures() {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 3, 1);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP strip = CreateCompatibleBitmap(screen, 48, 16);
    HGDIOBJ old = SelectObject(dc, strip);
    const COLORREF colours[] = {Red, Green, Blue};
    for (int i = 0; i < 3; ++i) {
        HBRUSH brush = CreateSolidBrush(colours[i]);
        RECT square{i * 16, 0, i * 16 + 16, 16};
        FillRect(dc, &square, brush);
        DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ImageList_Add(list, strip, nullptr);
    DeleteObject(strip);
    return list;
}

RECT part(HWND list, int index, int which) {
    RECT r{};
    EXPECT_TRUE(ListView_GetItemRect(list, index, &r, which));
    return r;
}

}  // namespace

TEST(ListViewPainting, AReportViewShowsItsHeaderPicturesAndTheSelectedRow) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host(ListHost::ReportStyle, 240, 200, WS_POPUP | WS_VISIBLE);
        placeFullScreen(host);
        SetWindowTextW(host.parent, u"选择文件");
        host.addColumn(u"文件名", 168);
        host.addColumn(u"信息", 56);
        ASSERT_EQ(ListView_SetImageList(host.list, colourPictures(), LVSIL_SMALL), nullptr);
        ListView_SetExtendedListViewStyle(host.list, LVS_EX_FULLROWSELECT);
        struct Row {
            const char16_t* name;
            const char16_t* info;
            int picture;
        };
        const Row rows[] = {{u"..", u"向上", 2},        {u"Windows", u"目录", 1}, {u"My Documents", u"目录", 1},
                            {u"pomo.exe", u"文件", 0}, {u"notes.txt", u"文件", 0}};
        for (const Row& r : rows) {
            int index = host.add(r.name, 0, -1, r.picture);
            ListView_SetItemText(host.list, index, 1, r.info);
        }
        host.select(3);
        SetFocus(host.list);
        repaint(host.list);
        keepScreenshot("listview-report.png");

        // The header: the button face across the top, each column's text on it, a shadow line
        // under it; the rows start below it.
        RECT header{0, 0, 240, 18};
        EXPECT_GT(countColour(header, sys(COLOR_BTNFACE)), area(header) * 6 / 10);
        EXPECT_GE(countColour(RECT{0, 0, 168, 17}, sys(COLOR_BTNTEXT)), 20);  // "文件名"
        EXPECT_GE(countColour(RECT{168, 0, 224, 17}, sys(COLOR_BTNTEXT)), 15);  // "信息"
        EXPECT_EQ(countColour(RECT{0, 17, 240, 18}, sys(COLOR_BTNSHADOW)), 240);
        EXPECT_EQ(part(host.list, 0, LVIR_BOUNDS).top, 18);

        const COLORREF colours[] = {Red, Green, Blue};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            RECT bounds = part(host.list, i, LVIR_BOUNDS);
            EXPECT_EQ(bounds.right, 168 + 56);
            // The row's own picture, whole, at the left; no other picture's colour.
            RECT icon = part(host.list, i, LVIR_ICON);
            EXPECT_EQ(countColour(icon, colours[rows[i].picture]), 256);
            for (int other = 0; other < 3; ++other)
                if (other != rows[i].picture) EXPECT_EQ(countColour(icon, colours[other]), 0);
            RECT label = part(host.list, i, LVIR_LABEL);
            EXPECT_GE(label.left, icon.right);
            RECT info{168, bounds.top, 224, bounds.bottom};
            if (i == 3) {
                // Full-row select: the row's width is highlight, both texts on it.
                int highlight = countColour(bounds, sys(COLOR_HIGHLIGHT));
                EXPECT_GT(highlight, (area(bounds) - 256) * 6 / 10);
                EXPECT_GE(countColour(label, sys(COLOR_HIGHLIGHTTEXT)), 20);
                EXPECT_GE(countColour(info, sys(COLOR_HIGHLIGHTTEXT)), 15);
                EXPECT_EQ(countColour(bounds, sys(COLOR_WINDOWTEXT)), 0);
            } else {
                EXPECT_EQ(countColour(bounds, sys(COLOR_HIGHLIGHT)), 0);
                EXPECT_GE(countColour(label, sys(COLOR_WINDOWTEXT)), 4);  // ".." has the fewest
                EXPECT_GE(countColour(info, sys(COLOR_WINDOWTEXT)), 15);
            }
        }
        // Below the last row and right of the last column: the window colour.
        RECT below{0, part(host.list, 4, LVIR_BOUNDS).bottom, 240, 200};
        EXPECT_EQ(countColour(below, sys(COLOR_WINDOW)), area(below));

        // Without full-row select only the label is highlighted; without the focus the selection
        // stays shown on the button face.
        ListView_SetExtendedListViewStyle(host.list, 0);
        repaint(host.list);
        RECT bounds = part(host.list, 3, LVIR_BOUNDS);
        RECT label = part(host.list, 3, LVIR_LABEL);
        EXPECT_GT(countColour(label, sys(COLOR_HIGHLIGHT)), area(label) * 6 / 10);
        EXPECT_EQ(countColour(RECT{168, bounds.top, 224, bounds.bottom}, sys(COLOR_HIGHLIGHT)), 0);
        SetFocus(host.parent);
        repaint(host.list);
        EXPECT_EQ(countColour(bounds, sys(COLOR_HIGHLIGHT)), 0);
        EXPECT_GT(countColour(label, sys(COLOR_BTNFACE)), area(label) * 6 / 10);

        // Without a header the rows start at the top.
        SetWindowLongW(host.list, GWL_STYLE, LONG_PTR(ListHost::ReportStyle | LVS_NOCOLUMNHEADER));
        repaint(host.list);
        EXPECT_EQ(part(host.list, 0, LVIR_BOUNDS).top, 0);
        EXPECT_EQ(countColour(RECT{0, 0, 240, 18}, sys(COLOR_BTNFACE)), 0);
        EXPECT_EQ(countColour(part(host.list, 0, LVIR_ICON), Blue), 256);
    });
}

// The parent paints each row of an owner-drawn list: its own background (the highlight for the
// selected row), a square in the colour the row's item data names, and the row's text.
TEST(ListViewPainting, AnOwnerDrawnListShowsWhatItsParentPaintsRowByRow) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        const int RowHeight = 20;
        ListHost host(ListHost::ReportStyle | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER, 240, RowHeight * 6,
                      WS_POPUP | WS_VISIBLE, RowHeight);
        placeFullScreen(host);
        SetWindowTextW(host.parent, u"批命令");
        host.addColumn(u"", 230);
        const COLORREF colours[] = {Red, Green, Blue};
        host.onDraw = [&](const DRAWITEMSTRUCT& d) {
            bool selected = (d.itemState & ODS_SELECTED) != 0;
            HBRUSH back = CreateSolidBrush(selected ? sys(COLOR_HIGHLIGHT) : sys(COLOR_WINDOW));
            FillRect(d.hDC, &d.rcItem, back);
            DeleteObject(back);
            HBRUSH mark = CreateSolidBrush(colours[d.itemData % 3]);
            RECT square{d.rcItem.left + 4, d.rcItem.top + 4, d.rcItem.left + 16, d.rcItem.top + 16};
            FillRect(d.hDC, &square, mark);
            DeleteObject(mark);
            char16_t text[64] = {};
            ListView_GetItemText(d.hwndItem, int(d.itemID), 0, text, 64);
            RECT words{d.rcItem.left + 22, d.rcItem.top, d.rcItem.right, d.rcItem.bottom};
            SetBkMode(d.hDC, TRANSPARENT);
            SetTextColor(d.hDC, selected ? sys(COLOR_HIGHLIGHTTEXT) : sys(COLOR_WINDOWTEXT));
            DrawTextW(d.hDC, text, -1, &words, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        };
        const char16_t* steps[] = {u"打开 便笺", u"等待 500", u"按键 Action", u"输入 hello", u"运行 calc.exe",
                                   u"关闭", u"重启", u"背光"};
        for (int i = 0; i < 8; ++i) host.add(steps[i], i);
        host.select(2);
        SetFocus(host.list);
        repaint(host.list);
        keepScreenshot("listview-ownerdraw.png");

        auto rowOnScreen = [&](int slot) { return RECT{0, slot * RowHeight, 230, slot * RowHeight + RowHeight}; };
        for (int slot = 0; slot < 6; ++slot) {
            SCOPED_TRACE(slot);
            RECT row = rowOnScreen(slot);
            EXPECT_EQ(countColour(row, colours[slot % 3]), 144);  // its square, 12 × 12
            COLORREF back = slot == 2 ? sys(COLOR_HIGHLIGHT) : sys(COLOR_WINDOW);
            EXPECT_GT(countColour(row, back), area(row) / 2);
            EXPECT_GE(countColour(row, slot == 2 ? sys(COLOR_HIGHLIGHTTEXT) : sys(COLOR_WINDOWTEXT)), 20);
        }
        // The selection moved down by a key and scrolled: the parent painted what came into view.
        for (int i = 0; i < 5; ++i) host.key(VK_DOWN);
        repaint(host.list);
        EXPECT_EQ(ListView_GetTopIndex(host.list), 2);
        for (int slot = 0; slot < 6; ++slot) {
            SCOPED_TRACE(slot);
            int index = slot + 2;
            RECT row = rowOnScreen(slot);
            EXPECT_EQ(countColour(row, colours[index % 3]), 144);
            COLORREF back = index == 7 ? sys(COLOR_HIGHLIGHT) : sys(COLOR_WINDOW);
            EXPECT_GT(countColour(row, back), area(row) / 2);
        }
    });
}

}  // namespace list_view_painting_test
