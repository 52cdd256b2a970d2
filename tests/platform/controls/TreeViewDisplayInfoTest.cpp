// Pictures the parent keeps (I_IMAGECALLBACK): the tree view asks for them with TVN_GETDISPINFO
// only for the rows it paints, in the picture the row shows (the selected one for the caret),
// keeps an answer marked TVIF_DI_SETITEM and asks again at each painting for one that is not;
// TVM_GETITEM gives what the node holds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/TreeViewHost.h"

namespace tree_view_display_info_test {

using tree_testing::TestDevice;
using tree_testing::TreeHost;

namespace {

const COLORREF Colours[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220)};

// Three 16 × 16 pictures, one colour each.
HIMAGELIST threeColours() {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 3, 1);
    for (COLORREF colour : Colours) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP picture = CreateCompatibleBitmap(dc, 16, 16);
        HGDIOBJ old = SelectObject(dc, picture);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, 16, 16};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(list, picture, nullptr);
        DeleteObject(picture);
    }
    return list;
}

// The colour in the middle of the picture painted before the node's text; the window colour for none.
COLORREF pictureColour(HWND tree, HTREEITEM node) {
    RECT label{};
    *reinterpret_cast<HTREEITEM*>(&label) = node;
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label))) return CLR_INVALID;
    HDC dc = GetDC(tree);
    COLORREF colour = GetPixel(dc, label.left - 8, (label.top + label.bottom) / 2);
    ReleaseDC(tree, dc);
    return colour;
}

struct Asked {
    std::string node;
    UINT mask;
};

}  // namespace

TEST(TreeViewDisplayInfo, OnlyPaintedRowsAreAskedAndAKeptAnswerIsNotAskedAgain) {
    TestDevice phone;
    std::vector<Asked> asked;
    std::map<std::string, COLORREF> shown;
    std::map<std::string, std::pair<int, int>> held;  // picture, selected picture
    phone.run([&] {
        TreeHost host(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 236, 96);
        HIMAGELIST pictures = threeColours();
        TreeView_SetImageList(host.tree, pictures, TVSIL_NORMAL);
        // "keep" answers green and lets the tree keep it; "ask" answers blue each time; "fixed"
        // has red of its own; the rows below the sixth are never painted.
        HTREEITEM keep = host.insert(TVI_ROOT, TVI_LAST, u"keep", 1, I_IMAGECALLBACK);
        HTREEITEM ask = host.insert(TVI_ROOT, TVI_LAST, u"ask", 2, I_IMAGECALLBACK);
        HTREEITEM fixed = host.insert(TVI_ROOT, TVI_LAST, u"fixed", 3, 0);
        std::vector<HTREEITEM> below;
        for (int i = 0; i < 20; ++i) below.push_back(host.insert(TVI_ROOT, TVI_LAST, u"below", 4, I_IMAGECALLBACK));
        host.onDisplayInfo = [&](NMTVDISPINFOW& request) {
            asked.push_back({host.name(request.item.hItem), request.item.mask});
            EXPECT_EQ(request.item.lParam, LPARAM(request.item.hItem == keep ? 1 : request.item.hItem == ask ? 2 : 4));
            int picture = request.item.lParam == 1 ? 1 : 2;
            request.item.iImage = request.item.iSelectedImage = picture;
            if (request.item.lParam == 1) request.item.mask |= TVIF_DI_SETITEM;
        };
        ShowWindow(host.parent, SW_SHOW);
        UpdateWindow(host.tree);
        for (auto [name, node] : {std::pair{"keep", keep}, {"ask", ask}, {"fixed", fixed}}) shown[name] = pictureColour(host.tree, node);
        asked.push_back({"-- painted again with the caret on ask", 0});
        TreeView_SelectItem(host.tree, ask);
        UpdateWindow(host.tree);
        shown["ask selected"] = pictureColour(host.tree, ask);
        for (auto [name, node] : {std::pair{"keep", keep}, {"ask", ask}, {"below", below.back()}}) {
            TVITEMW item{};
            item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            item.hItem = node;
            TreeView_GetItem(host.tree, &item);
            held[name] = {item.iImage, item.iSelectedImage};
        }
        TreeView_SetImageList(host.tree, nullptr, TVSIL_NORMAL);
        ImageList_Destroy(pictures);
    });
    // 96 pixels hold six rows of 16: "keep", "ask", "fixed" and three of "below".
    std::vector<std::string> first, second;
    bool again = false;
    for (const Asked& a : asked) {
        if (a.mask == 0) {
            again = true;
            continue;
        }
        (again ? second : first).push_back(a.node + (a.mask == TVIF_IMAGE ? "" : a.mask == TVIF_SELECTEDIMAGE ? "*" : "?"));
    }
    EXPECT_EQ(first, (std::vector<std::string>{"keep", "ask", "below", "below", "below"}));
    EXPECT_EQ(second, (std::vector<std::string>{"ask*", "below", "below", "below"})) << "keep was kept; the caret's is its selected picture";
    EXPECT_EQ(shown["keep"], Colours[1]);
    EXPECT_EQ(shown["ask"], Colours[2]);
    EXPECT_EQ(shown["fixed"], Colours[0]);
    EXPECT_EQ(shown["ask selected"], Colours[2]);
    // Kept is only the field asked for and answered: the picture, not the selected one.
    EXPECT_EQ(held["keep"], std::pair(1, I_IMAGECALLBACK)) << "the kept answer is the node's from then on";
    EXPECT_EQ(held["ask"], std::pair(I_IMAGECALLBACK, I_IMAGECALLBACK)) << "an answer not kept leaves the node asking";
    EXPECT_EQ(held["below"], std::pair(I_IMAGECALLBACK, I_IMAGECALLBACK));
}

TEST(TreeViewDisplayInfo, ANodeTheParentDeletesWhileAnsweringIsNeitherAskedForNorPainted) {
    TestDevice phone;
    std::vector<std::string> asked;
    COLORREF second = 0;
    phone.run([&] {
        TreeHost host(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 236, 100);
        HIMAGELIST pictures = threeColours();
        TreeView_SetImageList(host.tree, pictures, TVSIL_NORMAL);
        HTREEITEM a = host.insert(TVI_ROOT, TVI_LAST, u"a", 1, I_IMAGECALLBACK);
        HTREEITEM b = host.insert(TVI_ROOT, TVI_LAST, u"b", 2, I_IMAGECALLBACK);
        HTREEITEM c = host.insert(TVI_ROOT, TVI_LAST, u"c", 3, I_IMAGECALLBACK);
        host.onDisplayInfo = [&](NMTVDISPINFOW& request) {
            asked.push_back(host.name(request.item.hItem));
            if (request.item.hItem == a) TreeView_DeleteItem(host.tree, b);
            request.item.iImage = 1;
        };
        ShowWindow(host.parent, SW_SHOW);
        UpdateWindow(host.tree);
        second = pictureColour(host.tree, c);  // "c" is the second row now
        EXPECT_EQ(host.children(nullptr), "a c");
        TreeView_SetImageList(host.tree, nullptr, TVSIL_NORMAL);
        ImageList_Destroy(pictures);
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(second, Colours[1]);
}

}  // namespace tree_view_display_info_test
