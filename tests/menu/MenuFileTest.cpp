// The menu files: the exact bytes, reading back, damaged files, the default menus and safe saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "menu/MenuFile.h"
#include "platform/files/FileFaults.h"
#include "tests/menu/MenuHost.h"

namespace menu_file_test {

using namespace menu_testing;
using tree_testing::TestDevice;

namespace {

// Written out by hand rather than with record(), so an error in that helper cannot hide here. The
// root takes 0x10 = 16 bytes: length 4, kind 4, "M" with its zero 4, an empty target 2 and two
// counted zeros. Go takes 0x1e = 30: 4 + 4 + 6 + 14 + 2. With two end markers of 4 bytes that
// makes 54.
const Bytes Example54 = {
    0x10, 0, 0, 0, 1, 0, 0, 0, 0x4d, 0, 0, 0, 0, 0, 0, 0,                                      // root M
    0x1e, 0, 0, 0, 0, 0, 0, 0, 0x47, 0, 0x6f, 0, 0, 0, 0x5c, 0, 0x61, 0, 0x2e, 0, 0x65, 0, 0x78, 0,  // Go
    0x65, 0, 0, 0, 0, 0,                                                                        // \a.exe
    0, 0, 0, 0,                                                                                 // end of M
    0, 0, 0, 0,                                                                                 // end of file
};

// Narrow text, because it is joined into the strings compared with dump(), which are narrow too.
const char* const ProgramPath = "\\Program Files\\Pomodan\\pomo.exe";

}  // namespace

// Loads the hand-written bytes, saves the tree unchanged and compares the file, so a reader and a
// writer that share the same mistake would still fail.
TEST(MenuFile, TheExampleReadsBackAndWritesTheSameBytes) {
    ASSERT_EQ(Example54.size(), 54u);
    TestDevice phone;
    ASSERT_TRUE(putFile(phone, RightFile, Example54));
    phone.run([&] {
        MenuHost m;
        m.tree->roots[Right] = m.tree->loadMenuFile(RightFile, Right);
        EXPECT_EQ(m.dump(), "M(1,3)[Go(0,0,\\a.exe)]");
        // Go is the root's first child. The two zero bytes counted after its target must come back
        // as empty arguments, not as an extra text.
        MenuItem* go = m.tree->itemOf(m.host.next(m.tree->rightRoot(), TVGN_CHILD));
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->arguments.empty());
        EXPECT_TRUE(m.tree->saveMenu(Right));
    });
    EXPECT_EQ(getFile(phone, RightFile), Example54);
    // The result is tested for presence, not content: even an empty leftover file would fail here.
    EXPECT_FALSE(getFile(phone, std::u16string(RightFile) + u".new")) << "the new file replaced the old one";
}

// Three folders deep, with an empty folder at the bottom and another beside a filled one. Each
// folder needs its own end marker even when it holds nothing: two in a row after F3 close F3 and
// F2, and the two after E close E and F1. Without the empty folder's marker, the entries after it
// would be read as its children.
TEST(MenuFile, NestedAndEmptyFoldersRoundTrip) {
    // R { F1 { F2 { F3 { } } E { } } S(args) [--] }
    const Bytes expected = join({record(Folder, u"R"), record(Folder, u"F1"), record(Folder, u"F2"),
                                 record(Folder, u"F3"), end(), end(), record(Folder, u"E"), end(), end(),
                                 record(Shortcut, u"S", u"\\s.exe", u"-a"), record(Separator, u"[--]"), end(),
                                 end()});
    // dump() gives caption(kind,picture,target,%arguments) with children in brackets. The same
    // string serves before saving and after loading, which works because S has picture 0 both
    // times.
    const std::string shape = "R(1,3)[F1(1,1)[F2(1,1)[F3(1,1)] E(1,1)] S(0,0,\\s.exe,%-a) [--](2,4)]";
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        HTREEITEM r = m.tree->insertItem(TVI_ROOT, u"R", nullptr, nullptr, Folder, 3);
        // saveMenu(Right) writes the tree below roots[Right], so the root is entered there before
        // anything is saved.
        m.tree->roots[Right] = r;
        HTREEITEM f1 = m.tree->insertItem(r, u"F1", nullptr, nullptr, Folder, -1);
        HTREEITEM f2 = m.tree->insertItem(f1, u"F2", nullptr, nullptr, Folder, -1);
        m.tree->insertItem(f2, u"F3", nullptr, nullptr, Folder, -1);
        m.tree->insertItem(f1, u"E", nullptr, nullptr, Folder, -1);
        m.tree->insertItem(r, u"S", u"\\s.exe", u"-a", Shortcut, -1);
        m.tree->insertItem(r, u"[--]", nullptr, nullptr, Separator, -1);
        EXPECT_EQ(m.dump(), shape);
        EXPECT_TRUE(m.tree->saveMenu(Right));
    });
    EXPECT_EQ(getFile(phone, RightFile), expected);
    // A second MenuHost on the same phone starts with an empty tree, so the shape can come only
    // from the file just written.
    phone.run([&] {
        MenuHost m;
        m.tree->roots[Right] = m.tree->loadMenuFile(RightFile, Right);
        EXPECT_EQ(m.dump(), shape);
    });
}

// The limit is on caption and target together, counted without their closing zeros. The two
// captions differ by one character over the same 300-character target, so they fall on either side
// of it.
TEST(MenuFile, An318CharacterEntryIsLeftOutAnd317IsKept) {
    std::u16string kept = u"k" + std::u16string(16, u'c');    // 17 + 300 = 317 characters
    std::u16string lost = u"l" + std::u16string(17, u'c');    // 18 + 300 = 318
    std::u16string target = u"\\" + std::u16string(299, u't');
    TestDevice phone;
    phone.run([&] {
        MenuHost m;
        HTREEITEM r = m.tree->insertItem(TVI_ROOT, u"R", nullptr, nullptr, Folder, 3);
        m.tree->roots[Right] = r;
        m.tree->insertItem(r, kept.c_str(), target.c_str(), nullptr, Shortcut, -1);
        m.tree->insertItem(r, lost.c_str(), target.c_str(), nullptr, Shortcut, -1);
        // An entry after the dropped one shows that the writer skips just that record and goes on
        // with its siblings.
        m.tree->insertItem(r, u"after", u"\\a.exe", nullptr, Shortcut, -1);
        EXPECT_TRUE(m.tree->saveMenu(Right));
    });
    auto bytes = getFile(phone, RightFile);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, join({record(Folder, u"R"), record(Shortcut, kept, target), record(Shortcut, u"after", u"\\a.exe"),
                            end(), end()}));
    // 4 for the length, 4 for the kind, 18 × 2 for the caption, 301 × 2 for the target, both with
    // their zeros, and 2 counted zeros: 648.
    EXPECT_EQ(record(Shortcut, kept, target).size(), 648u);
    phone.run([&] {
        MenuHost m;
        m.tree->roots[Right] = m.tree->loadMenuFile(RightFile, Right);
        EXPECT_EQ(m.dump(), "R(1,3)[" + MenuHost::utf8(kept.c_str()) + "(0,0," + MenuHost::utf8(target.c_str()) +
                                ") after(0,0,\\a.exe)]");
    });
}

// Each case puts the damage after a good root and Go, or cuts the file short. What was read before
// the damage must stay in the tree, and the file must stay as it was.
TEST(MenuFile, ADamagedFileStopsTheLoadKeepingWhatWasRead) {
    const Bytes head = join({record(Folder, u"M"), record(Shortcut, u"Go", u"\\a.exe")});
    const Bytes after = join({record(Shortcut, u"After", u"\\b.exe"), end(), end()});
    // Puts a chosen length word where the next record would start, with good records after it.
    // After must not appear in the tree, so a reader that skipped the bad word and found its place
    // again would fail.
    auto withWord = [&](uint32_t length) {
        Bytes out = head;
        word(out, length);
        Bytes tail = after;
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    const std::string kept = "M(1,3)[Go(0,0,\\a.exe)]";
    // 36 bytes long by its own length word; the case that uses it keeps 13, so the file ends in
    // the middle of the caption.
    const Bytes cutRecord = record(Shortcut, u"After", u"\\b.exe");
    // A record of 652 bytes (the largest the buffer takes) still reads.
    const Bytes largest = record(Shortcut, std::u16string(19, u'w'), u"\\" + std::u16string(299, u't'));
    struct Case {
        const char* name;
        Bytes file;
        std::string tree;
    };
    // Lengths 7 and 653 lie just outside what is read, 8 and 652 just inside. The length 8 case is
    // given its tree afterwards by its index, 9, so a case added above it means changing that
    // index.
    std::vector<Case> cases = {
        {"length 1", withWord(1), kept},
        {"length 4", withWord(4), kept},
        {"length 7", withWord(7), kept},
        {"length 653", withWord(653), kept},
        {"length 0xFFFFFFFF", withWord(0xFFFFFFFFu), kept},
        {"ends inside a record", join({head, Bytes(cutRecord.begin(), cutRecord.begin() + 13)}), kept},
        {"ends inside a length word", join({head, Bytes{5, 0}}), kept},
        {"ends without end markers", head, kept},
        {"ends inside a nested folder", join({record(Folder, u"M"), record(Folder, u"F"), record(Shortcut, u"x")}),
         "M(1,3)[F(1,1)[x(0,0)]]"},
        {"length 8: a kind and nothing else", withWord(8), kept},
        {"a 652-byte record", join({record(Folder, u"M"), largest, record(Shortcut, u"z"), end(), end()}),
         "M(1,3)[" + std::string(19, 'w') + "(0,0,\\" + std::string(299, 't') + ") z(0,0)]"},
        {"zero length", {}, ""},
        {"only an end marker", end(), ""},
    };
    // 8 + 20 × 2 + 301 × 2 + 2 = 652. That is 319 characters, two more than the writer keeps, so
    // the reader takes longer records than saving makes.
    ASSERT_EQ(largest.size(), 652u);
    // Length 8 is a record with a kind and no texts: the next four bytes (the following
    // record's length, 36) read as its kind, and the reader, out of step, stops soon after.
    cases[9].tree = "M(1,3)[Go(0,0,\\a.exe) (36,0)]";
    TestDevice phone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(putFile(phone, RightFile, c.file));
        phone.run([&] {
            MenuHost m;
            HTREEITEM root = m.tree->loadMenuFile(RightFile, Right);
            m.tree->roots[Right] = root;
            EXPECT_EQ(m.dump(), c.tree);
            // A null root is expected exactly where the expected tree is empty: the zero-length
            // file and the lone end marker.
            EXPECT_EQ(root == nullptr, c.tree.empty());
        });
        EXPECT_EQ(getFile(phone, RightFile), c.file) << "reading never rewrites the file";
    }
}

// Neither menu file exists at first, so loadMenus makes both menus and writes them. The second run
// finds the files and must read them instead.
TEST(MenuFile, ANewDeviceGetsBothDefaultMenusWrittenAtOnce) {
    TestDevice phone;
    bool loaded = false;
    std::string shape;
    bool rightOpen = false, leftOpen = false;
    phone.run([&] {
        MenuHost m;
        loaded = m.tree->loadMenus(Right);
        shape = m.dump();
        rightOpen = m.host.state(m.tree->rightRoot(), TVIS_EXPANDED) != 0;
        leftOpen = m.host.state(m.tree->leftRoot(), TVIS_EXPANDED) != 0;
        EXPECT_EQ(m.host.next(nullptr, TVGN_ROOT), m.tree->rightRoot()) << "the first menu loaded is the upper one";
    });
    EXPECT_TRUE(loaded);
    // The contacts entry has its target's picture at once: the first shell icon after the strip.
    EXPECT_EQ(shape, std::string("Pomodan(1,3)[Pomodan编辑界面(0,3,") + ProgramPath +
                         ") 联系人(0,12,\\Windows\\Start Menu\\Contacts.lnk)] | Lomodan(1,3)[Pomodan编辑界面(0,3," +
                         ProgramPath + ")]");
    EXPECT_TRUE(rightOpen);
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(getFile(phone, RightFile), defaultRight(true));
    EXPECT_EQ(getFile(phone, LeftFile), defaultLeft());

    // Read again on the next start: the same menus, the left one first when asked so; read
    // from the file, a shortcut has picture 0 until its icon is looked up.
    phone.run([&] {
        // The phone outlives the first run, and with it the files; the tree and its icon list are
        // new.
        MenuHost m;
        m.tree->loadMenus(Left);
        shape = m.dump();
    });
    EXPECT_EQ(shape, std::string("Lomodan(1,3)[Pomodan编辑界面(0,0,") + ProgramPath +
                         ")] | Pomodan(1,3)[Pomodan编辑界面(0,0," + ProgramPath +
                         ") 联系人(0,0,\\Windows\\Start Menu\\Contacts.lnk)]");
}

TEST(MenuFile, WithoutTheContactsShortcutTheRightMenuHasOnlyTheEditorEntry) {
    TestDevice phone;
    // The shortcut is replaced by a folder of the same name, so a check that merely asks whether
    // the path exists would wrongly add the entry.
    std::filesystem::remove(phone.hostPath(u"\\Windows\\Start Menu\\Contacts.lnk"));
    // A folder of that name is not the shortcut either.
    std::filesystem::create_directory(phone.hostPath(u"\\Windows\\Start Menu\\Contacts.lnk"));
    phone.run([&] {
        MenuHost m;
        m.tree->loadMenus(Right);
    });
    EXPECT_EQ(getFile(phone, RightFile), defaultRight(false));
    EXPECT_EQ(getFile(phone, LeftFile), defaultLeft());
}

// A file that is there but empty differs from a missing one: the left menu stays without a root
// and gets no default, while the missing right file is still made.
TEST(MenuFile, AnEmptyLeftFileLeavesTheLeftMenuWithoutARoot) {
    TestDevice phone;
    ASSERT_TRUE(putFile(phone, LeftFile, {}));
    bool loaded = false;
    std::string shape;
    phone.run([&] {
        MenuHost m;
        loaded = m.tree->loadMenus(Right);
        EXPECT_EQ(m.tree->leftRoot(), nullptr);
        EXPECT_NE(m.tree->rightRoot(), nullptr);
        shape = m.dump();
        m.tree->commit(Left);  // nothing to save without a root
        EXPECT_EQ(m.tree->menuOf(nullptr), NoMenu);
    });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(shape.rfind("Pomodan(1,3)[", 0), 0u);
    // dump() puts " | " between two menus, so its absence means a single root.
    EXPECT_EQ(shape.find(" | "), std::string::npos);
    // Equal to empty bytes, not missing: neither loading nor commit(Left) has written or removed
    // the file.
    EXPECT_EQ(getFile(phone, LeftFile), Bytes{});
    EXPECT_EQ(getFile(phone, RightFile), defaultRight(true));
}

// The fault is armed after the old file is in place and lets the load through, so the later saves
// are what fail. The old bytes must survive both attempts.
TEST(MenuFile, AFailedSaveKeepsTheOldFile) {
    TestDevice phone;
    ASSERT_TRUE(putFile(phone, RightFile, Example54));
    // The new file cannot be made: the storage refuses to create it.
    platform::FileFaults::Fault refuse;
    refuse.step = platform::FileStep::Open;
    refuse.nth = 2;  // the first open is the load's
    // Keeps refusing after the second open, so the insert's own save and the explicit one both
    // fail.
    refuse.andAfter = true;
    refuse.hostError = EACCES;
    refuse.pathPart = "default.menu";
    phone.device().fileFaults().arm(refuse);
    // Both start as the opposite of what is expected, so a run that ends early cannot pass.
    bool saved = true, badKeys = true;
    size_t told = 0;
    phone.run([&] {
        MenuHost m;
        m.tree->roots[Right] = m.tree->loadMenuFile(RightFile, Right);
        m.tree->insertItem(m.tree->rightRoot(), u"more", u"\\m.exe", nullptr, Shortcut, -1);  // commits, and fails
        saved = m.tree->saveMenu(Right);
        // Keys on either side of the two menus are refused by the return value alone.
        badKeys = m.tree->saveMenu(-1) || m.tree->saveMenu(2);
        told = m.tree->notices.size();
    });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(badKeys);
    // One notice from the insert's save and one from saveMenu(Right); the two bad keys add none.
    EXPECT_EQ(told, 2u) << "each failed save is told";
    EXPECT_EQ(getFile(phone, RightFile), Example54);
}

TEST(MenuFile, ASaveCutOffAfterTheOldFileWentIsFoundAgain) {
    // The old file is gone and the complete new one lies beside it.
    TestDevice phone;
    // Just the .new file is put on the phone, the state left when saving stops between removing
    // the old file and renaming the new one.
    ASSERT_TRUE(putFile(phone, std::u16string(RightFile) + u".new", Example54));
    std::string shape;
    phone.run([&] {
        MenuHost m;
        m.tree->roots[Right] = m.tree->loadMenuFile(RightFile, Right);
        shape = m.dump();
    });
    EXPECT_EQ(shape, "M(1,3)[Go(0,0,\\a.exe)]");
    // Loading also finishes the replacement: the bytes now stand under the menu's own name and the
    // .new file is gone, though nothing was saved here.
    EXPECT_EQ(getFile(phone, RightFile), Example54);
    EXPECT_FALSE(getFile(phone, std::u16string(RightFile) + u".new"));
}

}  // namespace menu_file_test
