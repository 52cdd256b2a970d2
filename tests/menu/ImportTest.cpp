// Importing a folder tree of the phone into a menu folder through the editor's 导入 command: the
// folder picked in the chooser, the entries it gives in the tree and in the menu file, byte for
// byte, and the names that are left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "resources/resource.h"
#include "tests/dialogs/Chooser.h"
#include "tests/menu/MenuBytes.h"
#include "tests/support/DeviceFixture.h"
#include "tests/support/PhoneKeys.h"

namespace import_test {

using namespace menu_testing;
using namespace chooser_testing;
namespace fs = std::filesystem;

namespace {

constexpr int TreeId = 1007;
using phone_keys::Action;
constexpr const char16_t* RightPath = u"\\Program Files\\Pomodan\\default.menu";

std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class Import : public testing_support::DeviceFixture {
protected:
    // The menu: a folder "Target" (holding `targetHolds`) and a shortcut after it.
    void prepare() override {
        Bytes menu = join({record(1, u"Pomodan"), record(1, u"Target")});
        menu.insert(menu.end(), targetHolds.begin(), targetHolds.end());
        Bytes rest = join({end(), record(0, u"After", u"\\after.exe"), end(), end()});
        menu.insert(menu.end(), rest.begin(), rest.end());
        ASSERT_TRUE(writeFile(RightPath, asString(menu)));
        for (const auto& file : files) ASSERT_TRUE(writeFile(file, "x"));
        for (const auto& folder : folders) fs::create_directories(hostPath(folder));
    }
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_NE(start(u""), 0u);
        editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        view = GetDlgItem(editor, TreeId);
        target = TreeView_GetChild(view, TreeView_GetRoot(view));
        ASSERT_NE(target, nullptr);
    }

    // Selects Target, runs 导入 and picks `folder` (a first-level folder) in the chooser, walking
    // up from where it starts with the ".." row and Enter.
    void importFrom(const std::u16string& folder) {
        ASSERT_TRUE(TreeView_SelectItem(view, target));
        PostMessageW(editor, WM_COMMAND, IDM_IMPORT, 0);
        idle();
        HWND dialog = chooser();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(text(dialog, DirectoryLabel), u"\\Windows\\Start Menu\\") << "it starts in the Start menu";
        for (int guard = 0; rowNamed(dialog, u"..") >= 0 && guard < 8; ++guard) {
            selectChooserRow(dialog, rowNamed(dialog, u".."));
            press(Action);
        }
        ASSERT_EQ(text(dialog, DirectoryLabel), u"\\");
        int row = rowNamed(dialog, folder);
        ASSERT_GE(row, 0);
        selectChooserRow(dialog, row);
        PostMessageW(dialog, WM_COMMAND, IDM_OK, 0);
        idle();
        EXPECT_EQ(chooser(), nullptr);
    }
    std::string menuFile() { return readFile(RightPath).value_or("<missing>"); }
    // The whole right menu with Target holding `imported` (then what it held before).
    std::string expected(const Bytes& imported) {
        Bytes menu = join({record(1, u"Pomodan"), record(1, u"Target"), imported});
        menu.insert(menu.end(), targetHolds.begin(), targetHolds.end());
        Bytes rest = join({end(), record(0, u"After", u"\\after.exe"), end(), end()});
        menu.insert(menu.end(), rest.begin(), rest.end());
        return asString(menu);
    }

    Bytes targetHolds;
    std::vector<std::u16string> files, folders;
    HWND editor = nullptr, view = nullptr;
    HTREEITEM target = nullptr;
};

TEST_F(Import, FilesAboveFoldersEachInDescendingOrder) {
    TearDown();
    files = {u"\\Import\\b.exe", u"\\Import\\A.lnk", u"\\Import\\c.txt", u"\\Import\\Sub\\x.btr"};
    SetUp();
    importFrom(u"Import");
    EXPECT_EQ(menuFile(), expected(join({record(0, u"b", u"\\Import\\b.exe"), record(0, u"A", u"\\Import\\A.lnk"),
                                         record(1, u"Sub"), record(0, u"x", u"\\Import\\Sub\\x.btr"), end()})));
    TVITEMW state{};
    state.mask = TVIF_STATE;
    state.hItem = target;
    state.stateMask = TVIS_EXPANDED;
    ASSERT_TRUE(TreeView_GetItem(view, &state));
    EXPECT_TRUE(state.state & TVIS_EXPANDED) << "the folder that took the import is opened";
}

TEST_F(Import, NamesExtensionsAndPlaces) {
    struct Case {
        const char* name;
        std::vector<std::u16string> files, folders;
        Bytes before;  // what Target holds before
        Bytes imported;
    };
    const Case cases[] = {
        {"extensions without regard to case", {u"\\Import\\GAME.EXE", u"\\Import\\tool.Btr"}, {}, {},
         join({record(0, u"tool", u"\\Import\\tool.Btr"), record(0, u"GAME", u"\\Import\\GAME.EXE")})},
        {"only the last extension goes", {u"\\Import\\archive.tar.exe"}, {}, {},
         record(0, u"archive.tar", u"\\Import\\archive.tar.exe")},
        {"a name without a dot is no program", {u"\\Import\\readme", u"\\Import\\lnk"}, {}, {}, {}},
        // The search gives a, B, _ (case folded); code units give B, _, a; the import reverses.
        {"code-unit order, not the search's", {u"\\Import\\a.exe", u"\\Import\\B.exe", u"\\Import\\_.exe"}, {}, {},
         join({record(0, u"a", u"\\Import\\a.exe"), record(0, u"_", u"\\Import\\_.exe"),
               record(0, u"B", u"\\Import\\B.exe")})},
        {"above the entries already there", {u"\\Import\\n.exe"}, {},
         join({record(0, u"Old", u"\\old.exe"), record(2, u"[--]")}), record(0, u"n", u"\\Import\\n.exe")},
        {"every folder, also with nothing to import", {u"\\Import\\Docs\\a.txt"}, {u"\\Import\\Empty"}, {},
         join({record(1, u"Empty"), end(), record(1, u"Docs"), end()})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        files = c.files;
        folders = c.folders;
        targetHolds = c.before;
        SetUp();
        importFrom(u"Import");
        EXPECT_EQ(menuFile(), expected(c.imported));
    }
}

TEST_F(Import, AnEmptyFolderAddsNothingAndStillRewritesTheFile) {
    TearDown();
    folders = {u"\\Import"};
    SetUp();
    ASSERT_TRUE(writeFile(RightPath, "stale"));
    importFrom(u"Import");
    EXPECT_EQ(menuFile(), expected({}));
}

TEST_F(Import, CancellingTheChooserChangesNothing) {
    TearDown();
    files = {u"\\Import\\b.exe"};
    SetUp();
    ASSERT_TRUE(writeFile(RightPath, "untouched"));
    ASSERT_TRUE(TreeView_SelectItem(view, target));
    PostMessageW(editor, WM_COMMAND, IDM_IMPORT, 0);
    idle();
    ASSERT_NE(chooser(), nullptr);
    PostMessageW(chooser(), WM_COMMAND, IDM_CANCEL, 0);
    idle();
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(menuFile(), "untouched");
    EXPECT_EQ(TreeView_GetChild(view, target), nullptr);
}

TEST_F(Import, OnlyASelectedFolderTakesAnImport) {
    HWND view2 = view;
    HTREEITEM after = TreeView_GetNextSibling(view2, target);
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(TreeView_SelectItem(view2, after));
    const std::string before = menuFile();
    PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_IMPORT, 0), 0);
    idle();
    EXPECT_EQ(chooser(), nullptr) << "a shortcut selected: no chooser";
    EXPECT_EQ(menuFile(), before);
    // The folder itself does open it.
    ASSERT_TRUE(TreeView_SelectItem(view2, target));
    PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_IMPORT, 0), 0);
    idle();
    EXPECT_NE(chooser(), nullptr);
}

// Names the phone cannot hold or the menu file cannot carry are left out; nothing outside the
// device folder is read; the file reads back into the same tree.
TEST_F(Import, HostileNamesAreLeftOutOrImportedSafely) {
    TearDown();
    const std::u16string deep(200, u'D');
    const std::u16string longName = std::u16string(100, u'n') + u".exe";  // past 259 in the deep folder
    files = {u"\\Import\\ok.exe", u"\\Import\\50%.exe", u"\\Import\\" + deep + u"\\" + longName,
             u"\\Import\\" + deep + u"\\fits.exe", u"\\Import\\100%\\in.exe"};
    SetUp();
    // Made on the host behind the device's back: a name that is not UTF-8, and links leading
    // out of the device folder, to a program and to a folder of programs.
    const std::string import = hostPath(u"\\Import");
    const std::string outside = folder() + "/outside";
    fs::create_directories(outside + "/dir");
    { std::ofstream(outside + "/secret.exe") << "x"; }
    { std::ofstream(outside + "/dir/secret.exe") << "x"; }
    { std::ofstream(import + "/bad\xff\xfe.exe") << "x"; }
    ASSERT_EQ(symlink((outside + "/secret.exe").c_str(), (import + "/link.exe").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/dir").c_str(), (import + "/linkdir").c_str()), 0);

    importFrom(u"Import");
    const Bytes imported = join({record(0, u"ok", u"\\Import\\ok.exe"), record(1, deep),
                                 record(0, u"fits", u"\\Import\\" + deep + u"\\fits.exe"), end(),
                                 record(1, u"100%"), end()});
    EXPECT_EQ(menuFile(), expected(imported));

    // The file as written opens the same menu again after a reboot.
    reboot();
    ASSERT_NE(start(u""), 0u);
    editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    view = GetDlgItem(editor, TreeId);
    std::vector<std::u16string> captions;
    for (HTREEITEM node = TreeView_GetChild(view, TreeView_GetChild(view, TreeView_GetRoot(view))); node;
         node = TreeView_GetNextSibling(view, node)) {
        WCHAR caption[MAX_PATH] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = node;
        item.pszText = caption;
        item.cchTextMax = MAX_PATH;
        TreeView_GetItem(view, &item);
        captions.push_back(caption);
    }
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"ok", deep, u"100%"}));
    EXPECT_EQ(menuFile(), expected(imported));
}

// A file whose name and path together are more than a menu record holds would show in the tree
// and be gone from the menu file: it is kept out, and the import says how many were.
TEST_F(Import, AnEntryTooLongForItsRecordIsKeptOutAndSaid) {
    TearDown();
    const std::u16string fits(150, u'f'), tooLong(160, u'L');  // 150 + 162 = 312; 160 + 172 = 332
    files = {u"\\Import\\ok.exe", u"\\Import\\" + fits + u".exe", u"\\Import\\" + tooLong + u".exe"};
    SetUp();
    size_t from = mark();
    importFrom(u"Import");
    bool told = false;
    for (const std::string& line : linesSince(from))
        told = told || line.find("\"有1个文件的名称和路径太长，菜单文件无法保存，未导入。\"") != std::string::npos;
    EXPECT_TRUE(told);
    press(Action);  // the box's OK
    const Bytes imported = join({record(0, u"ok", u"\\Import\\ok.exe"), record(0, fits, u"\\Import\\" + fits + u".exe")});
    EXPECT_EQ(menuFile(), expected(imported));
    int entries = 0;
    for (HTREEITEM node = TreeView_GetChild(view, target); node; node = TreeView_GetNextSibling(view, node)) ++entries;
    EXPECT_EQ(entries, 2) << "the tree holds what the file holds";
}

}  // namespace

}  // namespace import_test
