// The editor window's layout and tree view, the invisible popup host window, and the display
// scale the resident process measures.
#include <gtest/gtest.h>

#include <string>

#include "app/AppCore.h"
#include "app/MainWindow.h"
#include "tests/support/DeviceFixture.h"

namespace editor_window_test {

namespace {

using testing_support::DeviceFixture;

constexpr int TreeId = 1007;

// A rectangle of `window` in the client coordinates of `parent`.
RECT placeIn(HWND parent, HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT topLeft{frame.left, frame.top}, bottomRight{frame.right, frame.bottom};
    ScreenToClient(parent, &topLeft);
    ScreenToClient(parent, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

class EditorWindow : public DeviceFixture, public ::testing::WithParamInterface<int> {
protected:
    void configure(platform::DeviceConfig& config) override { config.dpi = GetParam(); }
};

TEST_P(EditorWindow, TreeFillsTheClientAreaLessTwoPixelsWhateverTheScale) {
    start(u"");
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    HWND tree = GetDlgItem(editor, TreeId);
    ASSERT_NE(tree, nullptr);
    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 240);  // the editor fills the screen's width
    RECT place = placeIn(editor, tree);
    EXPECT_EQ(place.left, 2);
    EXPECT_EQ(place.top, 2);
    EXPECT_EQ(place.right - place.left, 236);
    EXPECT_EQ(place.bottom - place.top, client.bottom - 4);

    // A new size lays the tree out again.
    MoveWindow(editor, 0, 0, 200, 150, TRUE);
    idle();
    GetClientRect(editor, &client);
    place = placeIn(editor, tree);
    EXPECT_EQ(place.left, 2);
    EXPECT_EQ(place.top, 2);
    EXPECT_EQ(place.right - place.left, client.right - 4);
    EXPECT_EQ(place.bottom - place.top, client.bottom - 4);
}

INSTANTIATE_TEST_SUITE_P(Densities, EditorWindow, ::testing::Values(96, 192));

class EditorTree : public DeviceFixture {};

TEST_F(EditorTree, TreeViewIsSubclassedByTheEditorProcedure) {
    start(u"");
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    HWND tree = GetDlgItem(editor, TreeId);
    ASSERT_NE(tree, nullptr);
    WCHAR className[64] = {};
    GetClassNameW(tree, className, 64);
    EXPECT_EQ(std::u16string(className), u"SysTreeView32");
    EXPECT_EQ(GetWindowLongW(tree, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(mainWindowProc));
    ASSERT_NE(runningApp(), nullptr);
    WNDPROC baseTreeProc = runningApp()->baseTreeProc;
    ASSERT_NE(baseTreeProc, nullptr);
    EXPECT_NE(reinterpret_cast<LONG_PTR>(baseTreeProc), reinterpret_cast<LONG_PTR>(mainWindowProc));
    // The dialog manager is told to leave every key to the tree.
    EXPECT_EQ(SendMessageW(tree, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    // What the editor does not handle reaches the tree view's own procedure.
    EXPECT_EQ(SendMessageW(tree, WM_GETTEXTLENGTH, 0, 0), 5);  // "Tree1"
    EXPECT_TRUE(SendMessageW(tree, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Menus")));
    EXPECT_EQ(windowText(tree), u"Menus");
}

HTREEITEM insertNode(HWND tree, const char16_t* text) {
    std::u16string label(text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = label.data();
    return TreeView_InsertItem(tree, &insert);
}

TEST_F(EditorTree, ContextRequestOnANodeSelectsItAndOnEmptySpaceChangesNothing) {
    start(u"");
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    HWND tree = GetDlgItem(editor, TreeId);
    HTREEITEM one = insertNode(tree, u"One");
    HTREEITEM two = insertNode(tree, u"Two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    RECT label{};
    ASSERT_TRUE(TreeView_GetItemRect(tree, two, &label, TRUE));
    RECT client{};
    GetClientRect(tree, &client);
    struct Case {
        POINT clientPoint;
        HTREEITEM expectedSelection;
    } cases[] = {
        {{(label.left + label.right) / 2, (label.top + label.bottom) / 2}, two},  // on the label
        {{client.right / 2, client.bottom - 3}, one},  // below the last node
    };
    for (const Case& c : cases) {
        TreeView_SelectItem(tree, one);
        POINT screen = c.clientPoint;
        ClientToScreen(tree, &screen);
        // Posted, since a request on a node opens the context menu, which waits for a key.
        PostMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(screen.x, screen.y));
        idle();
        EXPECT_EQ(TreeView_GetSelection(tree), c.expectedSelection)
            << "at " << c.clientPoint.x << "," << c.clientPoint.y;
        if (c.expectedSelection == two) press(VK_TBACK);  // closes the context menu
    }
}

TEST_F(EditorTree, PopupHostIsNeverVisibleAndHasNoTitle) {
    start(u"");
    // Each popup is left with Back; the host is hidden again after its 200 ms pause.
    start(u"-showmenu");
    press(VK_TBACK);
    wait(300);
    start(u"-showmenul");
    press(VK_TBACK);
    wait(300);
    start(u"");
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    HWND host = findWindow(u"Dialog", u"");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host, editor);
    // A search by the editor's title finds the editor, never the host.
    EXPECT_EQ(FindWindowW(u"Dialog", u"Pomodan"), editor);
    // Shown for each popup, hidden after it, and never on the screen while shown.
    EXPECT_TRUE(logHas("show \"Dialog\" \"\" 5"));
    EXPECT_FALSE(isVisible(host));
    // One pixel square, just beyond the right edge of the 240-pixel screen.
    RECT place = windowRect(host);
    EXPECT_EQ(place.left, 240 + 8);
    EXPECT_EQ(place.top, 20);
    EXPECT_EQ(place.right - place.left, 1);
    EXPECT_EQ(place.bottom - place.top, 1);
    DWORD hostProcess = 0, editorProcess = 0;
    GetWindowThreadProcessId(host, &hostProcess);
    GetWindowThreadProcessId(editor, &editorProcess);
    EXPECT_EQ(hostProcess, editorProcess);
}

struct ScaleCase {
    int dpi;
    double scale;     // exactly
    int twentyPixels;  // a 20-pixel length at this density
};

class DisplayScale : public DeviceFixture, public ::testing::WithParamInterface<ScaleCase> {
protected:
    void configure(platform::DeviceConfig& config) override { config.dpi = GetParam().dpi; }
};

TEST_P(DisplayScale, IsTheDensityTimesTheNearestDoubleToOneNinetySixth) {
    start(u"-startup");
    ASSERT_NE(runningApp(), nullptr);
    EXPECT_EQ(runningApp()->displayScale, GetParam().scale) << "at " << GetParam().dpi << " dpi";
    EXPECT_EQ(runningApp()->scaled(20), GetParam().twentyPixels);
}

// 160 dpi tells the multiplication from a division: 160 / 96 would be 0x1.aaaaaaaaaaaabp+0.
INSTANTIATE_TEST_SUITE_P(Densities, DisplayScale,
                         ::testing::Values(ScaleCase{96, 1.0, 20}, ScaleCase{131, 0x1.5d55555555555p+0, 27},
                                           ScaleCase{160, 0x1.aaaaaaaaaaaaap+0, 33}, ScaleCase{192, 2.0, 40}));

}  // namespace

}  // namespace editor_window_test
