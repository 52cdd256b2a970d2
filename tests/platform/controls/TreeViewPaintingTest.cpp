// The tree view as the editor window shows it on the phone's screen: rows for the shown nodes,
// the caret on the highlight, cut nodes in grey, pictures from the image list, and the view
// following the caret.
#include <vector>

#include "tests/support/PaintingFixture.h"

namespace tree_view_painting_test {

namespace {

using painting_test::PaintingFixture;
using painting_test::sys;

class TreePainting : public PaintingFixture {};

// A new phone's menus: "Pomodan" with two entries and "Lomodan" with one, both open.
TEST_F(TreePainting, PaintedRowsFollowExpansionAndWaitWhileRedrawIsOff) {
    ASSERT_TRUE(openEditor());
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* painted;  // one 'T' per row with a text, from the top
        bool matchesShown;    // whether the painted rows are the rows the tree reports
    };
    auto expand = [this](int which, UINT code) {
        return [this, which, code] { TreeView_Expand(tree, root(which), code); };
    };
    auto redraw = [this](BOOL on) {
        return [this, on] { SendMessageW(tree, WM_SETREDRAW, on, 0); };
    };
    const Step steps[] = {
        {"new phone", [] {}, "TTTTT", true},
        {"collapse the first menu", expand(0, TVE_COLLAPSE), "TTT", true},
        {"collapse the second menu", expand(1, TVE_COLLAPSE), "TT", true},
        {"expand the first menu", expand(0, TVE_EXPAND), "TTTT", true},
        {"redraw off", redraw(FALSE), "TTTT", true},
        {"expand the second menu unseen", expand(1, TVE_EXPAND), "TTTT", false},
        {"redraw on", redraw(TRUE), "TTTTT", true},
    };
    for (const Step& step : steps) {
        step.act();
        idle();
        EXPECT_EQ(textRows(), step.painted) << step.what;
        if (step.matchesShown) EXPECT_EQ(textRows(), shownRows()) << step.what;
        else EXPECT_NE(textRows(), shownRows()) << step.what;
    }
}

TEST_F(TreePainting, TheCaretsTextSitsOnTheHighlightAndMovesWithIt) {
    ASSERT_TRUE(openEditor());
    HTREEITEM nodes[] = {root(0), root(1), TreeView_GetChild(tree, root(0))};
    for (HTREEITEM selected : nodes) {
        ASSERT_TRUE(TreeView_SelectItem(tree, selected));
        idle();
        for (HTREEITEM node : nodes) {
            RECT r = label(node);
            ASSERT_LT(r.left, r.right);
            int area = (r.right - r.left) * (r.bottom - r.top);
            int highlight = countColour(r, sys(COLOR_HIGHLIGHT));
            if (node == selected) {
                EXPECT_GT(highlight, area * 6 / 10);
                EXPECT_GE(countColour(r, sys(COLOR_HIGHLIGHTTEXT)), 10);  // the text on it
                EXPECT_EQ(countColour(r, sys(COLOR_WINDOWTEXT)), 0);
            } else {
                EXPECT_EQ(highlight, 0);  // the old caret was painted over
                EXPECT_GE(countColour(r, sys(COLOR_WINDOWTEXT)), 10);
            }
        }
    }
}

TEST_F(TreePainting, CutNodesAreDrawnInGrey) {
    ASSERT_TRUE(openEditor());
    HTREEITEM node = TreeView_GetNextSibling(tree, TreeView_GetChild(tree, root(0)));  // "联系人"
    ASSERT_NE(node, nullptr);
    TreeView_SelectItem(tree, root(1));
    struct Case {
        UINT state;
        int ink;    // the colour of the text
        int other;  // a colour the text must not have
    };
    const Case cases[] = {{TVIS_CUT, COLOR_GRAYTEXT, COLOR_WINDOWTEXT}, {0, COLOR_WINDOWTEXT, COLOR_GRAYTEXT}};
    for (const Case& c : cases) {
        setState(node, c.state, TVIS_CUT);
        idle();
        RECT r = label(node);
        EXPECT_GE(countColour(r, sys(c.ink)), 20) << c.state;
        EXPECT_EQ(countColour(r, sys(c.other)), 0) << c.state;
    }
}

// A 16 × 16 picture of one colour with a white (transparent) corner pixel.
HIMAGELIST oneColourList(COLORREF colour) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ old = SelectObject(dc, picture);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SetPixel(dc, 0, 0, RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(list, picture, RGB(255, 255, 255));
    DeleteObject(picture);
    return list;
}

// How a picture of `list` looks on the window colour, drawn plainly or faded as a cut node's.
std::vector<COLORREF> reference(HIMAGELIST list, int index, bool cut) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    if (cut) ImageList_DrawEx(list, index, dc, 0, 0, 0, 0, CLR_NONE, GetSysColor(COLOR_WINDOW), ILD_TRANSPARENT | ILD_BLEND50);
    else ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return pixels;
}

TEST_F(TreePainting, PicturesComeFromTheImageListBeforeTheTextAndCutOnesFade) {
    ASSERT_TRUE(openEditor());
    wait(1000);  // the editor's own pictures are fetched after it opens
    // Should the editor put a list of its own in later, whichever the tree holds is the one shown.
    HIMAGELIST own = oneColourList(RGB(220, 0, 0));
    HIMAGELIST previous = TreeView_SetImageList(tree, own, TVSIL_NORMAL);
    HTREEITEM child = TreeView_GetChild(tree, root(0));
    HTREEITEM nodes[] = {root(0), root(1), child, TreeView_GetNextSibling(tree, child)};
    for (HTREEITEM node : nodes) {
        TVITEMW item{};
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = node;
        TreeView_SetItem(tree, &item);  // picture 0, the only one of the list
    }
    setState(child, TVIS_CUT, TVIS_CUT);
    TreeView_SelectItem(tree, root(1));
    idle();
    HIMAGELIST shown = TreeView_GetImageList(tree, TVSIL_NORMAL);
    ASSERT_NE(shown, nullptr);

    std::shared_ptr<platform::Surface> screen = device().screen();
    ASSERT_TRUE(screen);
    for (HTREEITEM node : nodes) {
        TVITEMW item{};
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
        item.hItem = node;
        item.stateMask = 0xFFFFFFFFu;
        ASSERT_TRUE(TreeView_GetItem(tree, &item));
        bool cut = (item.state & TVIS_CUT) != 0;
        int index = (item.state & TVIS_SELECTED) ? item.iSelectedImage : item.iImage;
        std::vector<COLORREF> expected = reference(shown, index, cut);
        int inked = 0;
        for (COLORREF c : expected) inked += c != sys(COLOR_WINDOW);
        EXPECT_GT(inked, 20) << "a picture that shows";

        RECT text = label(node);
        ASSERT_LT(text.left, text.right);
        int mismatches = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                mismatches += platform::colourFromPixel(screen->pixel(text.left - 16 + x, text.top + y)) !=
                              expected[size_t(y * 16 + x)];
        EXPECT_EQ(mismatches, 0) << "the picture sits right before the text, cut: " << cut;
        if (cut) EXPECT_NE(expected, reference(shown, index, false)) << "faded";
    }
    TreeView_SetImageList(tree, previous == own ? nullptr : previous, TVSIL_NORMAL);
    if (TreeView_GetImageList(tree, TVSIL_NORMAL) != own) ImageList_Destroy(own);
}

TEST_F(TreePainting, TheViewScrollsToKeepTheCaretShown) {
    ASSERT_TRUE(openEditor());
    MoveWindow(tree, 2, 2, 236, 160, TRUE);  // ten rows, clear of the soft-key bar
    HTREEITEM parent = root(1);
    for (int i = 0; i < 30; ++i) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char16_t*>(u"Entry");
        ASSERT_NE(TreeView_InsertItem(tree, &insert), nullptr);
    }
    TreeView_SelectItem(tree, root(0));
    idle();
    RECT client = treeOnScreen();
    auto caretShownOnHighlight = [&] {
        RECT r = label(TreeView_GetSelection(tree));
        bool inside = r.top >= client.top && r.bottom <= client.bottom && r.left < r.right;
        return inside && countColour(r, sys(COLOR_HIGHLIGHT)) > 0;
    };
    EXPECT_TRUE(caretShownOnHighlight());
    for (int i = 0; i < 30; ++i) press(VK_DOWN);
    EXPECT_NE(TreeView_GetFirstVisible(tree), root(0)) << "the view moved down";
    EXPECT_TRUE(caretShownOnHighlight());
    EXPECT_EQ(textRows(), shownRows());
    // The first menu, brought back into view, is painted on the top row.
    TreeView_EnsureVisible(tree, root(0));
    idle();
    EXPECT_EQ(TreeView_GetFirstVisible(tree), root(0));
    RECT top = label(root(0));
    EXPECT_EQ(top.top, client.top);
    EXPECT_GE(countColour(top, sys(COLOR_WINDOWTEXT)), 10);
}

}  // namespace

}  // namespace tree_view_painting_test
