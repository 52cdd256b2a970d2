// The icon refresh: shortcut nodes get their file pictures breadth first; roots, folders and
// separators keep theirs; the walk list has a bound; a worker's refresh runs beside edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/IconList.h"
#include "menu/MenuIcons.h"
#include "menu/MenuTree.h"
#include "tests/menu/IconTestSupport.h"

namespace refresh_icons_test {

using namespace icon_testing;

namespace {

constexpr int Untouched = 7;

class RefreshIconsTest : public ::testing::Test {
protected:
    tree_testing::TestDevice phone;
    void SetUp() override {
        std::vector<uint8_t> strip = bmp24(192, 16, [](int x, int) { return uint32_t(x * 0x010101 / 2); });
        writeHostFile(phone.hostPath(u"\\Program Files\\Pomodan\\pomo.bmp"), strip);
    }
};

TEST_F(RefreshIconsTest, ShortcutsGetPicturesBreadthFirst) {
    phone.run([] {
        MenuHost host;
        MenuTree tree(host.parent, host.tree);
        IconList icons(host.parent);
        IconRefresher refresher(tree, icons);

        HTREEITEM root = host.add(TVI_ROOT, u"Pomodan", u"", Folder, 3);
        HTREEITEM folder = host.add(root, u"Folder", u"", Folder, 1);
        HTREEITEM nested = host.add(folder, u"Contacts", u"\\Windows\\contacts.exe", Shortcut);
        HTREEITEM line = host.add(root, u"[--]", u"", Separator, 4);
        HTREEITEM sms = host.add(root, u"Messaging", u"\\Windows\\tmail.exe", Shortcut);
        HTREEITEM copy = host.add(root, u"Copy", u"|\x05", Shortcut);
        HTREEITEM power = host.add(root, u"Off", u"|\x01", Shortcut);
        HTREEITEM newSms = host.add(root, u"New", u"|\x03", Shortcut);
        HTREEITEM batch = host.add(root, u"Run", u"toolkit\\run.btr", Shortcut);
        HTREEITEM empty = host.add(root, u"Empty", u"", Shortcut);
        HTREEITEM missing = host.add(root, u"Gone", u"\\Windows\\gone.exe", Shortcut);
        HTREEITEM otherRoot = host.add(TVI_ROOT, u"Lomodan", u"", Folder, 3);
        HTREEITEM otherShortcut = host.add(otherRoot, u"Notes", u"\\Windows\\tmail.exe", Shortcut);
        tree.roots[Right] = root;
        tree.roots[Left] = otherRoot;

        refresher.refresh(Right);
        struct Expect {
            HTREEITEM node;
            int image;
        };
        // The top level's shortcut is fetched before the folder's: 12, then 13.
        const Expect expected[] = {{root, 3},   {folder, 1},  {line, 4},   {sms, 12},    {nested, 13},
                                   {copy, 9},   {power, 5},   {newSms, 0}, {batch, 10},  {empty, 0},
                                   {missing, 0}, {otherRoot, 3}, {otherShortcut, Untouched}};
        for (const Expect& e : expected) EXPECT_EQ(host.image(e.node), e.image) << host.name(e.node);
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 14);

        // Another key, no key, or a missing root: nothing.
        refresher.refresh(NoMenu);
        refresher.refresh(5);
        EXPECT_EQ(host.image(otherShortcut), Untouched);
        refresher.refresh(Left);
        EXPECT_EQ(host.image(otherShortcut), 12) << "the same program as Messaging shares its picture";
        tree.roots[Left] = nullptr;
        refresher.refresh(Left);
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 14);
    });
}

// New shortcuts take their target's picture from the start: two to one program share one
// picture of the list, a third to another program gets its own, the menu's file stays as it was.
TEST_F(RefreshIconsTest, ShortcutsToOneProgramShareAPicture) {
    phone.run([] {
        MenuHost host;
        MenuTree tree(host.parent, host.tree);
        HTREEITEM root = tree.createDefaultMenu(false, Right);
        tree.roots[Right] = root;
        const int before = ImageList_GetImageCount(tree.icons.handle());
        ASSERT_EQ(before, 12);
        HTREEITEM first = tree.insertItem(root, u"Mail", u"\\Windows\\tmail.exe", nullptr, Shortcut, -1);
        HTREEITEM second = tree.insertItem(root, u"Mail again", u"\\Windows\\tmail.exe", u"-new", Shortcut, -1);
        HTREEITEM third = tree.insertItem(root, u"Notes", u"\\Windows\\notes.exe", nullptr, Shortcut, -1);
        ASSERT_TRUE(first && second && third);
        EXPECT_EQ(host.image(first), 12);
        EXPECT_EQ(host.image(second), 12);
        EXPECT_EQ(host.image(third), 13);
        EXPECT_EQ(ImageList_GetImageCount(tree.icons.handle()), 14);
        EXPECT_NE(drawnPicture(tree.icons.handle(), 12, 0x0000FF), drawnPicture(tree.icons.handle(), 13, 0x0000FF));

        // The refresh finds the same pictures and appends none.
        tree.refreshIcons(Right);
        EXPECT_EQ(host.image(first), 12);
        EXPECT_EQ(host.image(second), 12);
        EXPECT_EQ(host.image(third), 13);
        EXPECT_EQ(ImageList_GetImageCount(tree.icons.handle()), 14);
    });
}

TEST_F(RefreshIconsTest, TheWalkListHasABound) {
    phone.run([] {
        MenuHost host;
        MenuTree tree(host.parent, host.tree);
        IconList icons(host.parent);
        IconRefresher refresher(tree, icons);

        // 2441 nodes on four levels, none wider than 1220: a slot is free again once its node is
        // taken, so all are reached.
        HTREEITEM many = host.add(TVI_ROOT, u"Many", u"", Folder, 3);
        std::vector<HTREEITEM> deep;
        for (int f = 0; f < 20; ++f) {
            HTREEITEM folder = host.add(many, u"F", u"", Folder, 1);
            for (int i = 0; i < 60; ++i) deep.push_back(host.add(folder, u"C", u"|\x05", Shortcut));
            HTREEITEM inner = host.add(folder, u"G", u"", Folder, 1);
            for (int i = 0; i < 60; ++i) deep.push_back(host.add(inner, u"D", u"|\x05", Shortcut));
        }
        // 2100 children of one root: the list takes 2000 of them; the rest keep their pictures.
        HTREEITEM wide = host.add(TVI_ROOT, u"Wide", u"", Folder, 3);
        std::vector<HTREEITEM> flat;
        for (int i = 0; i < 2100; ++i) flat.push_back(host.add(wide, u"C", u"|\x05", Shortcut));
        tree.roots[Right] = many;
        tree.roots[Left] = wide;

        EXPECT_TRUE(refreshIconsThrough(refresher.window(), Right));
        for (HTREEITEM node : deep) ASSERT_EQ(host.image(node), 9);
        EXPECT_FALSE(refreshIconsThrough(refresher.window(), Left));
        for (size_t i = 0; i < flat.size(); ++i) ASSERT_EQ(host.image(flat[i]), i < IconWalkLimit ? 9 : Untouched) << i;
    });
}

// A walk with a node limit takes that many nodes, breadth first (the root counts), and says it
// left the rest: the entries nearest the root get their pictures, the others keep theirs.
TEST_F(RefreshIconsTest, ALimitedWalkTakesTheNodesNearestTheRoot) {
    phone.run([] {
        MenuHost host;
        MenuTree tree(host.parent, host.tree);
        IconList icons(host.parent);
        IconRefresher refresher(tree, icons);
        HTREEITEM root = host.add(TVI_ROOT, u"Pomodan", u"", Folder, 3);
        HTREEITEM folder = host.add(root, u"Folder", u"", Folder, 1);
        HTREEITEM inner = host.add(folder, u"Inner", u"|\x05", Shortcut);
        std::vector<HTREEITEM> top;
        for (int i = 0; i < 6; ++i) top.push_back(host.add(root, u"S", u"|\x05", Shortcut));
        tree.roots[Right] = root;
        struct Case {
            size_t limit;
            size_t topGiven;  // of the six top-level shortcuts, the first this many get picture 9
            bool innerGiven;
            bool complete;
        };
        // Nodes in walk order: the root, the folder, the six shortcuts, then the folder's entry.
        const Case cases[] = {{0, 0, false, false}, {1, 0, false, false}, {4, 2, false, false},
                              {8, 6, false, false}, {9, 6, true, true},   {100, 6, true, true}};
        auto untouch = [&](HTREEITEM node) {
            TVITEMW item{};
            item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            item.hItem = node;
            item.iImage = item.iSelectedImage = Untouched;
            TreeView_SetItem(host.tree, &item);
        };
        for (const Case& c : cases) {
            for (HTREEITEM node : top) untouch(node);
            untouch(inner);
            EXPECT_EQ(refreshIconsThrough(refresher.window(), Right, c.limit), c.complete) << c.limit;
            for (size_t i = 0; i < top.size(); ++i)
                EXPECT_EQ(host.image(top[i]), i < c.topGiven ? 9 : Untouched) << c.limit << " " << i;
            EXPECT_EQ(host.image(inner), c.innerGiven ? 9 : Untouched) << c.limit;
            EXPECT_EQ(host.image(root), 3);
            EXPECT_EQ(host.image(folder), 1);
        }
    });
}

// The worker walks while the user-interface thread deletes entries between the steps it serves:
// every surviving shortcut gets the program's file picture, one picture for all of them, and
// nothing deleted is touched (the sanitizer would see it).
TEST_F(RefreshIconsTest, WorkerRefreshRunsBesideDeletions) {
    phone.run([] {
        MenuHost host;
        MenuTree tree(host.parent, host.tree);
        IconList icons(host.parent);
        IconRefresher refresher(tree, icons);
        HTREEITEM root = host.add(TVI_ROOT, u"Pomodan", u"", Folder, 3);
        std::vector<HTREEITEM> nodes;
        for (int i = 0; i < 120; ++i) {
            HTREEITEM folder = i % 10 == 0 ? host.add(root, u"F", u"", Folder, 1) : root;
            nodes.push_back(host.add(folder, u"S", u"\\Windows\\tmail.exe", Shortcut));
        }
        tree.roots[Right] = root;

        struct Work {
            HWND window;
        } work{refresher.window()};
        HANDLE worker = CreateThread(
            nullptr, 0,
            [](LPVOID parameter) -> DWORD {
                auto* w = static_cast<Work*>(parameter);
                refreshIconsThrough(w->window, Right);
                return 0;
            },
            &work, 0, nullptr);
        ASSERT_NE(worker, nullptr);
        size_t next = 0;
        std::vector<bool> deleted(nodes.size(), false);
        MSG message;
        // Until the worker has ended (a wait on the thread, which orders its writes before ours).
        while (WaitForSingleObject(worker, 0) == WAIT_TIMEOUT) {
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // serves the worker's steps
            if (next < nodes.size()) {
                TreeView_DeleteItem(host.tree, nodes[next]);
                deleted[next] = true;
                next += 3;
            }
        }
        WaitForSingleObject(worker, INFINITE);
        CloseHandle(worker);

        for (size_t i = 0; i < nodes.size(); ++i) {
            if (deleted[i]) {
                EXPECT_EQ(host.image(nodes[i]), -100) << "a deleted node is gone";
                continue;
            }
            EXPECT_EQ(host.image(nodes[i]), 12) << i;
        }
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 13);
    });
}

TEST_F(RefreshIconsTest, AWorkerStopsWhenTheTreeIsGone) {
    phone.run([] {
        MenuHost host;
        HWND window = nullptr;
        {
            MenuTree tree(host.parent, host.tree);
            IconList icons(host.parent);
            IconRefresher refresher(tree, icons);
            window = refresher.window();
            EXPECT_TRUE(IsWindow(window));
        }
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(refreshIconsThrough(window, Right));
    });
}

}  // namespace

}  // namespace refresh_icons_test
