// A menu read from its file gives its shortcuts their targets' pictures as their rows first show:
// in the tree when a row is painted, in a popup when an entry is drawn. Rows never shown are never
// looked up; every row shows its picture once it is scrolled to, the same one an immediate
// look-up gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/MenuImages.h"
#include "tests/menu/IconTestSupport.h"
#include "tests/menu/MenuHost.h"

namespace lazy_pictures_test {

using namespace menu_testing;

namespace {

// Programs with pictures of their own, a missing one, a tool and a script, in turn.
const char16_t* const Targets[] = {u"\\Windows\\tmail.exe", u"\\Windows\\contacts.exe", u"\\Windows\\gone.exe",
                                   u"|\x01", u"toolkit\\run.btr"};
constexpr int Entries = 60;

Bytes longMenu() {
    Bytes menu = record(Folder, u"M");
    for (int i = 0; i < Entries; ++i) {
        Bytes one = record(Shortcut, u"e" + std::u16string(1, char16_t(u'a' + i % 26)), Targets[i % 5]);
        menu.insert(menu.end(), one.begin(), one.end());
    }
    return join({menu, end(), end()});
}

class LazyPictures : public ::testing::Test {
protected:
    tree_testing::TestDevice phone;
    void SetUp() override {
        std::vector<uint8_t> strip = icon_testing::bmp24(192, 16, [](int x, int) { return uint32_t(x * 0x010101 / 2); });
        icon_testing::writeHostFile(phone.hostPath(u"\\Program Files\\Pomodan\\pomo.bmp"), strip);
        ASSERT_TRUE(putFile(phone, RightFile, longMenu()));
    }
};

int pictureOf(HWND tree, HTREEITEM node) {
    TVITEMW item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = node;
    if (!TreeView_GetItem(tree, &item)) return -100;
    EXPECT_EQ(item.iImage, item.iSelectedImage);
    return item.iImage;
}

std::vector<HTREEITEM> childrenOf(tree_testing::TreeHost& host, HTREEITEM node) {
    std::vector<HTREEITEM> out;
    for (HTREEITEM at = host.next(node, TVGN_CHILD); at; at = host.next(at, TVGN_NEXT)) out.push_back(at);
    return out;
}

// The rows the tree shows now, top to bottom.
std::vector<HTREEITEM> shownRows(HWND tree) {
    std::vector<HTREEITEM> out;
    int count = int(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0));
    for (HTREEITEM at = TreeView_GetFirstVisible(tree); at && int(out.size()) < count; at = TreeView_GetNextVisible(tree, at))
        out.push_back(at);
    return out;
}

bool contains(const std::vector<HTREEITEM>& nodes, HTREEITEM node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

}  // namespace

TEST_F(LazyPictures, TreeRowsGetTheirPicturesAsTheyShowAndAllShowWhenScrolledTo) {
    phone.run([] {
        MenuHost m;
        m.tree->roots[Right] = m.tree->loadMenuFile(RightFile, Right);
        HWND tree = m.host.tree;
        TreeView_Expand(tree, m.tree->roots[Right], TVE_EXPAND);
        std::vector<HTREEITEM> entries = childrenOf(m.host, m.tree->roots[Right]);
        ASSERT_EQ(entries.size(), size_t(Entries));
        for (HTREEITEM node : entries) EXPECT_EQ(pictureOf(tree, node), ShortcutImage) << "nothing looked up on reading";
        const int strip = ImageList_GetImageCount(m.tree->icons.handle());

        MoveWindow(tree, 0, 0, 236, 192, TRUE);  // twelve whole rows, none cut off below
        ShowWindow(m.host.parent, SW_SHOW);
        UpdateWindow(tree);
        std::vector<HTREEITEM> top = shownRows(tree);
        std::vector<int> afterTop;
        for (HTREEITEM node : entries) afterTop.push_back(pictureOf(tree, node));

        TreeView_EnsureVisible(tree, entries.back());
        UpdateWindow(tree);
        std::vector<HTREEITEM> bottom = shownRows(tree);
        ASSERT_TRUE(contains(bottom, entries.back()));
        std::vector<int> afterBottom;
        for (HTREEITEM node : entries) afterBottom.push_back(pictureOf(tree, node));
        EXPECT_EQ(ImageList_GetImageCount(m.tree->icons.handle()), strip + 2) << "the two programs' icons, once each";

        // The picture of the last entry is the one its row shows, right before its text.
        int lastPicture = afterBottom.back();
        RECT label{};
        ASSERT_TRUE(TreeView_GetItemRect(tree, entries.back(), &label, TRUE));
        std::vector<COLORREF> expected =
            icon_testing::drawnPicture(m.tree->icons.handle(), lastPicture, GetSysColor(COLOR_WINDOW));
        HDC dc = GetDC(tree);
        int mismatches = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                mismatches += GetPixel(dc, label.left - 16 + x, label.top + y) != expected[size_t(y * 16 + x)];
        ReleaseDC(tree, dc);
        EXPECT_EQ(mismatches, 0);

        // What each entry was given is what looking its target up now gives (every target has
        // been looked up by now, so these add nothing to the list).
        for (size_t i = 0; i < entries.size(); ++i) {
            int looked = m.tree->icons.iconFor(Targets[i % 5]);
            bool shownAtTop = contains(top, entries[i]), shownAtBottom = contains(bottom, entries[i]);
            EXPECT_EQ(afterTop[i], shownAtTop ? looked : ShortcutImage) << i;
            EXPECT_EQ(afterBottom[i], shownAtTop || shownAtBottom ? looked : ShortcutImage) << i;
        }
        EXPECT_EQ(ImageList_GetImageCount(m.tree->icons.handle()), strip + 2);
        EXPECT_GT(afterBottom.back(), 0) << "the last entry, a script, has the script picture";
    });
}

TEST_F(LazyPictures, APopupEntryLooksItsPictureUpOnceAndTheNodeKeepsIt) {
    phone.run([] {
        MenuHost m;
        m.tree->roots[Right] = m.tree->loadMenuFile(RightFile, Right);
        HWND tree = m.host.tree;
        std::vector<HTREEITEM> entries = childrenOf(m.host, m.tree->roots[Right]);
        ASSERT_EQ(entries.size(), size_t(Entries));
        struct Case {
            size_t entry;
            int given;  // the picture the tree view gave the popup
        };
        const Case cases[] = {{0, ShortcutImage}, {3, ShortcutImage}, {2, ShortcutImage}, {1, 6}};
        for (const Case& c : cases) {
            HTREEITEM node = entries[c.entry];
            int shown = m.tree->shownPicture(node, c.given);
            if (c.given != ShortcutImage) {
                EXPECT_EQ(shown, c.given) << "a picture the node has is shown as it is";
                EXPECT_EQ(pictureOf(tree, node), ShortcutImage) << "and nothing is looked up";
                continue;
            }
            EXPECT_EQ(shown, m.tree->icons.iconFor(Targets[c.entry % 5])) << c.entry;
            EXPECT_EQ(pictureOf(tree, node), shown) << "kept for the tree and the next popup";
        }
        // A node that carries no entry of the tree's shows no picture.
        EXPECT_EQ(m.tree->shownPicture(nullptr, ShortcutImage), NoPictureImage);
    });
}

}  // namespace lazy_pictures_test
