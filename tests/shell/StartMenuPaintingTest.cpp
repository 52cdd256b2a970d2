// The Start menu program on the screen: the shortcuts by name with their icons, the highlight
// moved by Up and Down, and Action opening the highlighted one.
#include "tests/support/PaintingFixture.h"

namespace start_menu_painting_test {

namespace {

using painting_test::PaintingFixture;
using painting_test::sys;

class StartMenuPainting : public PaintingFixture {
protected:
    // Opens the Start menu as the left soft key does; returns its list.
    HWND openStartMenu() {
        EXPECT_TRUE(launch(u"\\Windows\\appman.exe", u"-s BootApps :MSStart"));
        HWND window = findWindow(u"MSStart");
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window && isVisible(window));
        return window ? GetDlgItem(window, 100) : nullptr;
    }
    // For each row of the list: 'H' on the highlight, 'T' with text on white, '.' empty; each
    // row with a text also needs an icon at its left.
    std::string rows(HWND list, int rowCount) {
        RECT client = clientOnScreen(list);
        int height = GetSystemMetrics(SM_CYSMICON) + 6;
        std::string out;
        for (int i = 0; i < rowCount; ++i) {
            RECT row{client.left, client.top + i * height, client.right, client.top + (i + 1) * height};
            RECT icon{row.left, row.top, row.left + 4 + 16, row.bottom};
            RECT text{row.left + 24, row.top, row.right, row.bottom};
            int highlight = countColour(text, sys(COLOR_HIGHLIGHT));
            int onHighlight = countColour(text, sys(COLOR_HIGHLIGHTTEXT));
            int ink = countColour(text, sys(COLOR_WINDOWTEXT));
            int iconInk = PaintingFixture::count(icon, [](COLORREF c) { return c != sys(COLOR_WINDOW) && c != sys(COLOR_HIGHLIGHT); });
            char mark = highlight > (text.right - text.left) * height / 2 && onHighlight >= 10 ? 'H'
                        : ink >= 10 && highlight == 0                                           ? 'T'
                                                                                                : '.';
            if (mark != '.' && iconInk < 20) mark = '?';  // a text without its icon
            out += mark;
        }
        return out;
    }
};

// A new phone's Start menu: Browser, Calculator, Camera, Contacts, Notes, Text Messages.
TEST_F(StartMenuPainting, ShortcutsAreListedWithIconsAndTheHighlightFollowsTheKeys) {
    HWND list = openStartMenu();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(list, 9), "HTTTTT...");
    press(VK_DOWN);
    press(VK_DOWN);
    EXPECT_EQ(rows(list, 9), "TTHTTT...");
    press(VK_UP);
    EXPECT_EQ(rows(list, 9), "THTTTT...");
    for (int i = 0; i < 10; ++i) press(VK_DOWN);  // stops at the last one
    EXPECT_EQ(rows(list, 9), "TTTTTH...");
}

TEST_F(StartMenuPainting, ActionOpensTheHighlightedShortcut) {
    HWND list = openStartMenu();
    ASSERT_NE(list, nullptr);
    press(VK_DOWN);
    press(VK_DOWN);  // Camera
    EXPECT_FALSE(logHas("camera.exe"));
    press(VK_TACTION);
    EXPECT_TRUE(logHas("process-start")) << logText();
    EXPECT_TRUE(logHas("camera.exe")) << logText();
    EXPECT_NE(findWindow(u"Camera"), nullptr);
}

}  // namespace

}  // namespace start_menu_painting_test
