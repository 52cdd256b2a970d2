// The MenuTree's own operations: which menu holds a node, moving subtrees, deleting (each
// MenuItem destroyed exactly once), expanding and collapsing from the caret.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/menu/MenuHost.h"

namespace menu_tree_test {

using namespace menu_testing;
using tree_testing::TestDevice;

namespace {

// Right: R { s1, F { f1, G { g1 } , E { } }, s2 }   Left: L { l1 }
struct Menus {
    explicit Menus(MenuHost& m) : tree(*m.tree) {
        R = tree.insertItem(TVI_ROOT, u"R", nullptr, nullptr, Folder, 3);
        tree.roots[Right] = R;
        L = tree.insertItem(TVI_ROOT, u"L", nullptr, nullptr, Folder, 3);
        tree.roots[Left] = L;
        s1 = tree.insertItem(R, u"s1", u"\\s1.exe", u"-1", Shortcut, 7);
        F = tree.insertItem(R, u"F", nullptr, nullptr, Folder, -1);
        f1 = tree.insertItem(F, u"f1", u"\\f1.exe", nullptr, Shortcut, 5);
        G = tree.insertItem(F, u"G", nullptr, nullptr, Folder, -1);
        g1 = tree.insertItem(G, u"g1", u"\\g1.exe", nullptr, Shortcut, 6);
        E = tree.insertItem(F, u"E", nullptr, nullptr, Folder, -1);
        s2 = tree.insertItem(R, u"s2", u"\\s2.exe", nullptr, Shortcut, 8);
        l1 = tree.insertItem(L, u"l1", u"\\l1.exe", nullptr, Shortcut, 9);
    }
    MenuTree& tree;
    HTREEITEM R, L, s1, F, f1, G, g1, E, s2, l1;
};

}  // namespace

TEST(MenuTree, MenuOfWalksUpToARoot) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        const std::pair<HTREEITEM, int> cases[] = {
            {t.R, Right}, {t.L, Left}, {t.g1, Right}, {t.E, Right}, {t.l1, Left}, {nullptr, NoMenu},
        };
        for (const auto& [node, key] : cases) EXPECT_EQ(m.tree->menuOf(node), key) << m.host.name(node);
        EXPECT_EQ(m.tree->itemOf(nullptr), nullptr);
        EXPECT_EQ(m.tree->root(2), nullptr);
    });
}

TEST(MenuTree, MoveSubtreeKeepsTextsPicturesOrderAndTheSameItems) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        std::vector<MenuItem*> before = m.itemsBelow(t.F);
        std::string shapeBefore = m.dumpNode(t.F);
        // Mark the node: the state bits stay behind.
        TVITEMW cut{};
        cut.mask = TVIF_STATE;
        cut.hItem = t.F;
        cut.stateMask = cut.state = TVIS_CUT;
        TreeView_SetItem(m.host.tree, &cut);
        TreeView_Expand(m.host.tree, t.F, TVE_EXPAND);

        HTREEITEM moved = m.tree->moveSubtree(t.F, t.L, TVI_FIRST);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(m.dumpNode(moved), shapeBefore);
        EXPECT_EQ(m.itemsBelow(moved), before) << "the same MenuItem objects";
        EXPECT_TRUE(m.destroyed.empty()) << "no MenuItem is destroyed by a move";
        EXPECT_EQ(m.host.state(moved), 0u);
        EXPECT_EQ(m.host.next(moved, TVGN_PARENT), t.L);
        EXPECT_EQ(m.host.next(moved, TVGN_NEXT), t.l1);
        EXPECT_EQ(m.host.children(t.R), "s1 s2");
        // The old nodes are gone.
        for (HTREEITEM old : {t.F, t.f1, t.G, t.g1, t.E}) EXPECT_EQ(m.host.text(old), u"<none>");
        EXPECT_EQ(m.tree->menuOf(m.host.next(moved, TVGN_CHILD)), Left);

        // After a sibling, and back into the right menu.
        HTREEITEM again = m.tree->moveSubtree(moved, t.R, t.s1);
        EXPECT_EQ(m.host.children(t.R), "s1 F s2");
        EXPECT_EQ(m.itemsBelow(again), before);
        // Never into its own subtree.
        HTREEITEM inner = m.host.next(m.host.next(again, TVGN_CHILD), TVGN_NEXT);  // G
        EXPECT_EQ(m.tree->moveSubtree(again, inner, TVI_LAST), nullptr);
        EXPECT_EQ(m.itemsBelow(again), before);
        EXPECT_TRUE(m.destroyed.empty());
    });
}

TEST(MenuTree, DeletingDestroysEachItemOfTheSubtreeExactlyOnce) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        std::vector<MenuItem*> folder = m.itemsBelow(t.F);
        ASSERT_EQ(folder.size(), 5u);
        TreeView_DeleteItem(m.host.tree, t.F);
        EXPECT_EQ(m.destroyed, folder);

        // The menus go whole when the MenuTree goes: left first, then right.
        std::vector<MenuItem*> left = m.itemsBelow(t.L), right = m.itemsBelow(t.R);
        m.destroyed.clear();
        m.tree.reset();
        std::vector<MenuItem*> expected = left;
        expected.insert(expected.end(), right.begin(), right.end());
        EXPECT_EQ(m.destroyed, expected);
        EXPECT_EQ(TreeView_GetCount(m.host.tree), 0u);
        std::set<MenuItem*> unique(m.destroyed.begin(), m.destroyed.end());
        EXPECT_EQ(unique.size(), m.destroyed.size());
    });
}

TEST(MenuTree, AnEmptiedFolderStaysAFolder) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        TreeView_DeleteItem(m.host.tree, t.g1);
        EXPECT_EQ(m.dumpNode(t.G), "G(1,1)");
        HTREEITEM added = m.tree->insertItem(t.G, u"new", u"\\n.exe", nullptr, Shortcut, -1);
        EXPECT_EQ(m.host.next(added, TVGN_PARENT), t.G);
        TreeView_DeleteItem(m.host.tree, added);
        m.tree->commit(Right);
    });
    auto bytes = getFile(phone, RightFile);
    ASSERT_TRUE(bytes);
    const Bytes expected = join({record(Folder, u"R"), record(Shortcut, u"s1", u"\\s1.exe", u"-1"), record(Folder, u"F"),
                                 record(Shortcut, u"f1", u"\\f1.exe"), record(Folder, u"G"), end(),
                                 record(Folder, u"E"), end(), end(), record(Shortcut, u"s2", u"\\s2.exe"), end(), end()});
    EXPECT_EQ(*bytes, expected);
}

TEST(MenuTree, InsertItemPlacesByWhatIsSelected) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        m.tree->insertItem(t.s2, u"before s2", u"\\b.exe", nullptr, Shortcut, -1);
        m.tree->insertItem(t.s1, u"first", u"\\b.exe", nullptr, Shortcut, -1);
        m.tree->insertItem(t.E, u"into E", u"\\b.exe", nullptr, Shortcut, -1);
        HTREEITEM separator = m.tree->insertItem(t.R, u"anything", nullptr, nullptr, Separator, 7);
        EXPECT_EQ(m.host.children(t.R), "first s1 F before s2 s2 [--]");
        EXPECT_EQ(m.host.children(t.E), "into E");
        EXPECT_EQ(m.dumpNode(separator), "anything(2,4)");
        EXPECT_NE(m.host.state(t.E, TVIS_EXPANDED), 0u) << "the place is expanded";
    });
}

TEST(MenuTree, ExpandOrCollapseActsOnTheCaretOrItsFolder) {
    struct Case {
        const char* name;
        const char* caret;
        bool expand;
        bool folderOpenBefore;
        bool folderOpenAfter;
        const char* caretAfter;
    };
    // The folder is F (holding f1); the caret is on the node named.
    const Case cases[] = {
        {"collapse on a shortcut closes its folder", "f1", false, true, false, "F"},
        {"expand on a shortcut does nothing", "f1", true, true, true, "f1"},
        {"expand on a closed folder opens it", "F", true, false, true, "F"},
        {"collapse on an open folder closes it", "F", false, true, false, "F"},
        {"collapse on an empty folder closes the folder holding it", "E", false, true, false, "F"},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phone.run([&] {
            MenuHost m;
            Menus t(m);
            std::map<std::string, HTREEITEM> byName = {{"f1", t.f1}, {"F", t.F}, {"E", t.E}};
            TreeView_SelectItem(m.host.tree, byName[c.caret]);
            TreeView_Expand(m.host.tree, t.F, c.folderOpenBefore ? TVE_EXPAND : TVE_COLLAPSE);
            m.tree->expandOrCollapse(c.expand);
            EXPECT_EQ(m.host.state(t.F, TVIS_EXPANDED) != 0, c.folderOpenAfter);
            EXPECT_EQ(m.host.name(m.host.next(nullptr, TVGN_CARET)), c.caretAfter);
        });
    }
    // Without a caret nothing happens.
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        TreeView_SelectItem(m.host.tree, nullptr);
        UINT before = m.host.state(t.R, TVIS_EXPANDED);
        m.tree->expandOrCollapse(false);
        EXPECT_EQ(m.host.state(t.R, TVIS_EXPANDED), before);
    });
}

TEST(MenuTree, AFolderOwnsItsPopupMenu) {
    TestDevice phone;
    phone.run([&] {
        HMENU popup = CreatePopupMenu();
        HMENU inner = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"inner"));
        {
            MenuItem folder(u"F", nullptr, nullptr, Folder);
            folder.popup = popup;
            folder.destroyPopup();
            EXPECT_EQ(folder.popup, nullptr);
            EXPECT_FALSE(IsMenu(popup));
            EXPECT_FALSE(IsMenu(inner)) << "attached sub-menus go with it";
            folder.destroyPopup();  // nothing left to destroy
        }
        // The destructor destroys it too; an item of another kind never owns one.
        HMENU second = CreatePopupMenu();
        HMENU notOwned = CreatePopupMenu();
        {
            MenuItem folder(u"F", nullptr, nullptr, Folder);
            folder.popup = second;
            MenuItem shortcut(u"s", u"\\s.exe", nullptr, Shortcut);
            shortcut.popup = notOwned;
            shortcut.destroyPopup();
            EXPECT_EQ(shortcut.popup, notOwned);
            shortcut.popup = nullptr;
        }
        EXPECT_FALSE(IsMenu(second));
        EXPECT_TRUE(IsMenu(notOwned));
        DestroyMenu(notOwned);
    });
}

}  // namespace menu_tree_test
