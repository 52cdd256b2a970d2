// The editor's menu changes on a MenuTree of its own: where pasted, inserted and moved entries
// land, what the cut mark allows, which edits clear it, and what delete all leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/menu/MenuHost.h"

namespace tree_editing_test {

using namespace menu_testing;
using tree_testing::TestDevice;

namespace {

// Right: R { s1, F { f1, G { g1 }, E { e1 } }, s2 }   Left: L { l1 }
struct Menus {
    // Builds the two menus top down, each new entry landing behind its siblings. Each root is
    // stored in tree.roots before anything goes beneath it, so Right and Left name these menus.
    // The last argument is the picture: s1 asks for 7 and is later dumped as (0,7,...), while F
    // passes -1 and is dumped with picture 1.
    explicit Menus(MenuHost& m) : tree(*m.tree) {
        R = tree.insertItem(TVI_ROOT, u"R", nullptr, nullptr, Folder, 3);
        tree.roots[Right] = R;
        L = tree.insertItem(TVI_ROOT, u"L", nullptr, nullptr, Folder, 3);
        tree.roots[Left] = L;
        s1 = tree.insertItem(R, u"s1", u"\\s1.exe", nullptr, Shortcut, 7);
        F = tree.insertItem(R, u"F", nullptr, nullptr, Folder, -1);
        f1 = tree.insertItem(F, u"f1", u"\\f1.exe", nullptr, Shortcut, 5);
        G = tree.insertItem(F, u"G", nullptr, nullptr, Folder, -1);
        g1 = tree.insertItem(G, u"g1", u"\\g1.exe", nullptr, Shortcut, 6);
        E = tree.insertItem(F, u"E", nullptr, nullptr, Folder, -1);
        e1 = tree.insertItem(E, u"e1", u"\\e1.exe", nullptr, Shortcut, 6);
        s2 = tree.insertItem(R, u"s2", u"\\s2.exe", nullptr, Shortcut, 8);
        l1 = tree.insertItem(L, u"l1", u"\\l1.exe", nullptr, Shortcut, 9);
    }
    MenuTree& tree;
    // These are the handles from the time of building. An edit that re-creates or deletes a node
    // leaves its handle here stale, so after a move the tests look the entry up again or compare
    // its MenuItem pointer.
    HTREEITEM R, L, s1, F, f1, G, g1, E, e1, s2, l1;
};

using Node = HTREEITEM Menus::*;

// The edits work on the tree control's caret, so a test selects first and edits afterwards.
// ASSERT_TRUE leaves only this helper: a failed selection is recorded, but the calling test goes
// on.
void select(MenuHost& m, HTREEITEM node) { ASSERT_TRUE(TreeView_SelectItem(m.host.tree, node)); }

bool marked(MenuHost& m, HTREEITEM node) { return m.host.state(node, TVIS_CUT) == TVIS_CUT; }

// Where a record lies in a file, or npos.
size_t position(const Bytes& file, const Bytes& record) {
    // A missing record gives npos, the largest size_t, which in a comparison looks like a place
    // behind everything else.
    auto at = std::search(file.begin(), file.end(), record.begin(), record.end());
    return at == file.end() ? std::string::npos : size_t(at - file.begin());
}

}  // namespace

TEST(TreeEditing, CutMarksOneEntryAndPasteRefusesItsOwnSubtree) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        EXPECT_FALSE(m.tree->canPaste(t.s1)) << "nothing is cut yet";

        select(m, t.R);
        // The refused cut must leave cutNode null as well as return false, or a later paste could
        // move a whole menu.
        EXPECT_FALSE(m.tree->cut()) << "a root cannot be cut";
        EXPECT_EQ(m.tree->cutNode, nullptr);
        EXPECT_FALSE(marked(m, t.R));

        select(m, t.s1);
        EXPECT_TRUE(m.tree->cut());
        select(m, t.F);
        // Only one entry can be cut at a time: cutting F takes over cutNode and has to remove the
        // TVIS_CUT state from s1 itself, since the control does not tie that state to a single
        // node.
        EXPECT_TRUE(m.tree->cut());
        EXPECT_EQ(m.tree->cutNode, t.F);
        EXPECT_TRUE(marked(m, t.F));
        EXPECT_FALSE(marked(m, t.s1)) << "the earlier mark goes";

        // F is the cut entry here. F and the five nodes below it are refused as targets, because a
        // folder cannot end up inside itself; its siblings, its parent and the whole other menu
        // are allowed.
        const std::pair<Node, bool> cases[] = {
            {&Menus::R, true},  {&Menus::s1, true}, {&Menus::F, false}, {&Menus::f1, false},
            {&Menus::G, false}, {&Menus::g1, false}, {&Menus::E, false}, {&Menus::e1, false},
            {&Menus::s2, true}, {&Menus::L, true},   {&Menus::l1, true},
        };
        for (const auto& [node, expected] : cases)
            EXPECT_EQ(m.tree->canPaste(t.*node), expected) << m.host.name(t.*node);
        EXPECT_FALSE(m.tree->canPaste(nullptr));

        // Pasting into the cut folder's own subtree changes nothing.
        auto before = m.dump();
        // g1 lies two levels below F, with G in between, so a check of the target's direct parent
        // alone would let this paste through.
        select(m, t.g1);
        EXPECT_FALSE(m.tree->paste());
        EXPECT_EQ(m.dump(), before);
        // A refused paste keeps the mark, so the user can still choose another target for the same
        // cut.
        EXPECT_EQ(m.tree->cutNode, t.F);
        EXPECT_TRUE(m.destroyed.empty());
    });
}

TEST(TreeEditing, PasteLandsAfterAnEntryOrAtTheEndOfAFolder) {
    struct Case {
        const char* name;
        // Cut and target are pointers to members of Menus because the table is built before any
        // tree exists; t.*c.cut turns them into handles once the case has its own menus.
        Node cut;
        Node target;
        std::string right;  // the children of R, F and L afterwards
        std::string folder;
        std::string left;
    };
    // A shortcut as target puts the entry right behind it, a folder or root puts it last inside.
    // In the first case s1 leaves "s1 F s2", which gives "F s2", and lands behind s2: "F s2 s1".
    const Case cases[] = {
        {"onto a shortcut", &Menus::s1, &Menus::s2, "F s2 s1", "f1 G E", "l1"},
        {"onto a folder", &Menus::s2, &Menus::F, "s1 F", "f1 G E s2", "l1"},
        {"onto the root", &Menus::g1, &Menus::R, "s1 F s2 g1", "f1 G E", "l1"},
        {"a folder after a shortcut", &Menus::G, &Menus::s1, "s1 G F s2", "f1 E", "l1"},
        {"from the other menu", &Menus::l1, &Menus::f1, "s1 F s2", "f1 l1 G E", ""},
        {"into the other menu", &Menus::F, &Menus::L, "s1 s2", "f1 G E", "l1 F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own device, so the menu files read at the end hold nothing from the
        // case before.
        TestDevice phone;
        phone.run([&] {
            MenuHost m;
            Menus t(m);
            HTREEITEM moving = t.*c.cut;
            // The items and the shape are taken before the cut, because the paste may give the
            // entry a new node. The MenuItem pointers are what identifies it afterwards.
            std::vector<MenuItem*> items = m.itemsBelow(moving);
            std::string shape = m.dumpNode(moving);
            select(m, moving);
            ASSERT_TRUE(m.tree->cut());
            select(m, t.*c.target);
            EXPECT_TRUE(m.tree->paste());
            EXPECT_EQ(m.tree->cutNode, nullptr);
            EXPECT_EQ(m.host.children(t.R), c.right);
            // The folder F may itself have moved: find it by its item.
            HTREEITEM folder = nullptr;
            // The direct children of the two roots are enough to search: no case puts F any
            // deeper. The roots themselves are never cut, so t.R and t.L are still good handles.
            for (HTREEITEM at : {t.R, t.L})
                for (HTREEITEM child = m.host.next(at, TVGN_CHILD); child; child = m.host.next(child, TVGN_NEXT))
                    if (m.host.name(child) == "F") folder = child;
            ASSERT_NE(folder, nullptr);
            EXPECT_EQ(m.host.children(folder), c.folder);
            EXPECT_EQ(m.host.children(t.L), c.left);

            // The moved entry: same items and shape, no mark; nothing was destroyed.
            HTREEITEM moved = nullptr;
            // A depth-first search through both menus for the node that now carries the moved
            // entry's item. The order of the visit does not matter, as the search ends at the
            // first match.
            std::vector<HTREEITEM> stack{t.R, t.L};
            while (!stack.empty() && !moved) {
                HTREEITEM at = stack.back();
                stack.pop_back();
                if (m.tree->itemOf(at) == items.front()) moved = at;
                for (HTREEITEM child = m.host.next(at, TVGN_CHILD); child; child = m.host.next(child, TVGN_NEXT))
                    stack.push_back(child);
            }
            ASSERT_NE(moved, nullptr);
            // Equal pointers in equal order show that the subtree's items were carried over, not
            // copied into new ones.
            EXPECT_EQ(m.itemsBelow(moved), items);
            EXPECT_EQ(m.dumpNode(moved), shape);
            EXPECT_FALSE(marked(m, moved));
            EXPECT_TRUE(m.destroyed.empty());

            // A second paste has nothing to move.
            std::string after = m.dump();
            EXPECT_FALSE(m.tree->paste());
            EXPECT_EQ(m.dump(), after);
        });
        // The files follow: a move between the menus rewrites both, one inside a menu leaves the
        // other file as it was.
        auto right = getFile(phone, RightFile);
        auto left = getFile(phone, LeftFile);
        ASSERT_TRUE(right && left);
        // The first argument of record is the entry's kind, as in the dumps: 0 for a shortcut, 1
        // for a folder.
        const Bytes l1Record = record(0, u"l1", u"\\l1.exe");
        const Bytes fRecord = record(1, u"F");
        if (c.cut == &Menus::l1) {
            // l1 was the only entry of the left menu, so what remains is the root's record and the
            // two end marks.
            EXPECT_EQ(*left, join({record(1, u"L"), end(), end()}));
            EXPECT_LT(position(*right, record(0, u"f1", u"\\f1.exe")), position(*right, l1Record));
        } else if (c.cut == &Menus::F) {
            EXPECT_EQ(position(*right, fRecord), std::string::npos);
            // Without this check a missing folder would pass the comparison below, since npos is
            // greater than any real position.
            ASSERT_NE(position(*left, fRecord), std::string::npos);
            EXPECT_LT(position(*left, l1Record), position(*left, fRecord));
        } else {
            EXPECT_EQ(*left, join({record(1, u"L"), l1Record, end(), end()}));
        }
    }
}

TEST(TreeEditing, AnEditThatRemovesOrRecreatesTheCutEntryClearsIt) {
    struct Case {
        const char* name;
        Node cut;
        Node selected;
        // A callable instead of a member pointer, so that deleteAll with its argument fits into
        // the same table as the plain edits.
        std::function<bool(MenuTree&)> edit;
        bool cleared;
    };
    // What counts is whether the cut entry's own node survives. The last two cases both move E up
    // past G: E is re-created together with e1, so a cut e1 loses its mark, while G stays in place
    // and a cut g1 keeps it.
    const Case cases[] = {
        {"deleting its folder", &Menus::g1, &Menus::F, [](MenuTree& t) { return t.deleteSelected(); }, true},
        {"deleting a sibling folder", &Menus::g1, &Menus::s1, [](MenuTree& t) { return t.deleteSelected(); }, false},
        {"delete all of its menu", &Menus::g1, &Menus::s1, [](MenuTree& t) { return t.deleteAll(Right); }, true},
        {"delete all of the other menu", &Menus::g1, &Menus::s1, [](MenuTree& t) { return t.deleteAll(Left); },
         false},
        {"moving it", &Menus::f1, &Menus::f1, [](MenuTree& t) { return t.moveDown(); }, true},
        {"moving its folder", &Menus::e1, &Menus::E, [](MenuTree& t) { return t.moveUp(); }, true},
        {"moving a neighbour of its folder", &Menus::g1, &Menus::E, [](MenuTree& t) { return t.moveUp(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDevice phone;
        phone.run([&] {
            MenuHost m;
            Menus t(m);
            HTREEITEM cutEntry = t.*c.cut;
            select(m, cutEntry);
            ASSERT_TRUE(m.tree->cut());
            select(m, t.*c.selected);
            EXPECT_TRUE(c.edit(*m.tree));
            // In the cleared cases cutEntry may name a node that is gone, so only the other branch
            // looks at it again.
            if (c.cleared) {
                EXPECT_EQ(m.tree->cutNode, nullptr);
                // The root is asked for anew because deleteAll(Right) replaces it, which makes t.R
                // stale. With a valid target selected, the paste below can fail only for want of a
                // cut entry.
                HTREEITEM target = m.tree->rightRoot();
                select(m, target);
                std::string before = m.dump();
                EXPECT_FALSE(m.tree->paste());
                EXPECT_EQ(m.dump(), before);
            } else {
                EXPECT_EQ(m.tree->cutNode, cutEntry);
                EXPECT_TRUE(marked(m, cutEntry));
            }
        });
    }
}

TEST(TreeEditing, MovingSwapsNeighboursAndKeepsTheMovedEntrySelected) {
    struct Case {
        const char* name;
        Node selected;
        bool up;
        bool changes;
        std::string right;   // children of R afterwards
        std::string folder;  // children of F afterwards
    };
    // Entries move only among their siblings, and roots not at all: R stays although L follows it,
    // and L stays although R precedes it.
    const Case cases[] = {
        {"the first entry up", &Menus::s1, true, false, "s1 F s2", "f1 G E"},
        {"the last entry down", &Menus::s2, false, false, "s1 F s2", "f1 G E"},
        {"a root down", &Menus::R, false, false, "s1 F s2", "f1 G E"},
        {"a root up", &Menus::L, true, false, "s1 F s2", "f1 G E"},
        {"a shortcut down past a folder", &Menus::s1, false, true, "F s1 s2", "f1 G E"},
        {"a shortcut up past a folder", &Menus::s2, true, true, "s1 s2 F", "f1 G E"},
        {"a folder down past a shortcut", &Menus::F, false, true, "s1 s2 F", "f1 G E"},
        {"a folder up past a shortcut", &Menus::F, true, true, "F s1 s2", "f1 G E"},
        {"a folder down past a folder", &Menus::G, false, true, "s1 F s2", "f1 E G"},
        {"a folder up past a folder", &Menus::E, true, true, "s1 F s2", "f1 E G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDevice phone;
        phone.run([&] {
            MenuHost m;
            Menus t(m);
            TreeView_Expand(m.host.tree, t.F, TVE_EXPAND);
            HTREEITEM chosen = t.*c.selected;
            // The item is remembered instead of the handle, because a swap re-creates one of the
            // two neighbours and that may be the chosen one.
            MenuItem* item = m.tree->itemOf(chosen);
            std::string shape = m.dumpNode(chosen);
            select(m, chosen);
            std::string before = m.dump();
            EXPECT_EQ(c.up ? m.tree->moveUp() : m.tree->moveDown(), c.changes);
            if (!c.changes) EXPECT_EQ(m.dump(), before);
            EXPECT_EQ(m.host.children(t.R), c.right);
            HTREEITEM folder = nullptr;
            for (HTREEITEM at = m.host.next(t.R, TVGN_CHILD); at; at = m.host.next(at, TVGN_NEXT))
                if (m.host.name(at) == "F") folder = at;
            ASSERT_NE(folder, nullptr);
            EXPECT_EQ(m.host.children(folder), c.folder);

            // The entry the user moved stays selected, whichever node was re-created.
            HTREEITEM caret = TreeView_GetSelection(m.host.tree);
            EXPECT_EQ(m.tree->itemOf(caret), item);
            EXPECT_EQ(m.dumpNode(caret), shape) << "its subtree goes with it";
            EXPECT_TRUE(m.destroyed.empty());
        });
        // G and E change places inside F, which leaves the first level as it was, so the order in
        // the file is compared only for the other moves.
        if (c.changes && c.selected != &Menus::G && c.selected != &Menus::E) {
            auto right = getFile(phone, RightFile);
            ASSERT_TRUE(right);
            // The file has the new order of the first level.
            size_t s1 = position(*right, record(0, u"s1", u"\\s1.exe"));
            size_t s2 = position(*right, record(0, u"s2", u"\\s2.exe"));
            size_t f = position(*right, record(1, u"F"));
            ASSERT_NE(s1, std::string::npos);
            std::string order = c.right;
            // The map sorts the names by their offset in the file, so joining them gives the order
            // on disk. When s1 moves down past F, the offsets run F, s1, s2 and the result is "F
            // s1 s2".
            std::map<size_t, std::string> found{{s1, "s1"}, {s2, "s2"}, {f, "F"}};
            std::string inFile;
            for (const auto& [at, name] : found) inFile += (inFile.empty() ? "" : " ") + name;
            EXPECT_EQ(inFile, order);
        }
    }
}

TEST(TreeEditing, AFolderThatMovesDownKeepsItsNodeAndItsExpansion) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        TreeView_Expand(m.host.tree, t.F, TVE_EXPAND);
        select(m, t.F);
        // The neighbour below F is the shortcut s2. The swap is done by putting s2 in front of F,
        // so F's node, its expanded state and the handles of its children all survive.
        ASSERT_TRUE(m.tree->moveDown());
        EXPECT_EQ(TreeView_GetSelection(m.host.tree), t.F) << "the shortcut moved, not the folder";
        EXPECT_EQ(m.host.state(t.F, TVIS_EXPANDED), UINT(TVIS_EXPANDED));
        EXPECT_EQ(m.host.next(t.F, TVGN_CHILD), t.f1);
    });
}

TEST(TreeEditing, DeleteAllLeavesALoneRootAfterTheOtherMenu) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        // NoMenu names neither menu, so the call must fail before it destroys anything.
        EXPECT_FALSE(m.tree->deleteAll(NoMenu));
        EXPECT_TRUE(m.destroyed.empty());

        EXPECT_TRUE(m.tree->deleteAll(Right));
        EXPECT_EQ(m.destroyed.size(), 9u) << "the root and its eight entries";
        HTREEITEM fresh = m.tree->rightRoot();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, t.R);
        // The fresh root is appended behind L and carries the default caption Pomodan, not the old
        // R. The menus are therefore told apart by tree.roots and not by their place in the
        // control.
        EXPECT_EQ(m.host.children(nullptr), "L Pomodan");
        EXPECT_EQ(m.host.next(fresh, TVGN_CHILD), nullptr);
        EXPECT_EQ(m.tree->menuOf(fresh), Right);
        EXPECT_EQ(m.host.children(t.L), "l1");
    });
    EXPECT_EQ(getFile(phone, RightFile), join({record(1, u"Pomodan"), end(), end()}));
}

TEST(TreeEditing, DeleteSelectedTakesTheSubtreeButNeverARoot) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        select(m, t.R);
        EXPECT_FALSE(m.tree->deleteSelected());
        EXPECT_TRUE(m.destroyed.empty());
        select(m, t.F);
        EXPECT_TRUE(m.tree->deleteSelected());
        // The folder's items are destroyed with it at every depth, so g1 and e1 count although
        // they are two levels down.
        EXPECT_EQ(m.destroyed.size(), 6u) << "F, f1, G, g1, E and e1";
        EXPECT_EQ(m.host.children(t.R), "s1 s2");
    });
    EXPECT_EQ(getFile(phone, RightFile),
              join({record(1, u"R"), record(0, u"s1", u"\\s1.exe"), record(0, u"s2", u"\\s2.exe"), end(), end()}));
}

TEST(TreeEditing, InsertedEntriesGoBeforeAnEntryOrAtTheEndOfAFolder) {
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        Menus t(m);
        // Without a selection nothing is inserted.
        ASSERT_TRUE(TreeView_SelectItem(m.host.tree, nullptr));
        ASSERT_EQ(TreeView_GetSelection(m.host.tree), nullptr);
        EXPECT_EQ(m.tree->selectedMenu(), NoMenu);
        std::string before = m.dump();
        // These edits share one signature, so a single list can hold them. The call goes through
        // get() because a smart pointer has no ->* operator of its own; insertTool takes an
        // argument and is tried separately.
        for (auto edit : {&MenuTree::addSeparator, &MenuTree::addContacts, &MenuTree::deleteSelected, &MenuTree::cut,
                          &MenuTree::paste, &MenuTree::moveUp, &MenuTree::moveDown})
            EXPECT_FALSE((m.tree.get()->*edit)());
        EXPECT_FALSE(m.tree->insertTool(ToolCode::Paste));
        EXPECT_EQ(m.dump(), before);

        // An insertion goes in front of a selected shortcut, where a paste would go behind it. A
        // selected folder takes the new entry at its end, so the power tool follows E.
        select(m, t.s2);
        EXPECT_TRUE(m.tree->insertTool(ToolCode::Paste));
        select(m, t.F);
        EXPECT_TRUE(m.tree->insertTool(ToolCode::PowerOff));
        select(m, t.f1);
        EXPECT_TRUE(m.tree->addSeparator());
        select(m, t.s1);
        EXPECT_FALSE(m.tree->addContacts()) << "only into a folder";
        select(m, t.L);
        EXPECT_TRUE(m.tree->addContacts());

        // A dumped node reads caption(kind,picture,target), then its children in brackets. A
        // tool's target is a bar and one character with the tool's code: 6 with picture 10 for
        // paste, 1 with picture 5 for power off.
        const std::string paste = "粘贴(0,10,|" + std::string(1, '\x06') + ")";
        EXPECT_EQ(m.dumpNode(t.R), "R(1,3)[s1(0,7,\\s1.exe) F(1,1)[[--](2,4) f1(0,5,\\f1.exe) G(1,1)[g1(0,6,\\g1.exe)] "
                                   "E(1,1)[e1(0,6,\\e1.exe)] 关机(0,5,|" + std::string(1, '\x01') + ")] " +
                                       paste + " s2(0,8,\\s2.exe)]");
        // L held only l1, so the appended contacts entry is its second child.
        HTREEITEM contacts = m.host.next(m.host.next(t.L, TVGN_CHILD), TVGN_NEXT);
        MenuItem* item = m.tree->itemOf(contacts);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::u16string(item->caption.c_str()), u"联系人");
        EXPECT_EQ(std::u16string(item->target.c_str()), u"\\Windows\\Start Menu\\Contacts.lnk");
        EXPECT_EQ(m.tree->selectedMenu(), Left);
        // g1 is three levels below R, so the menu has to be found by climbing to the root.
        select(m, t.g1);
        EXPECT_EQ(m.tree->selectedMenu(), Right);
    });
    auto right = getFile(phone, RightFile);
    ASSERT_TRUE(right);
    EXPECT_NE(position(*right, record(0, u"粘贴", std::u16string(u"|") + char16_t(6))), std::string::npos);
}

}  // namespace tree_editing_test
