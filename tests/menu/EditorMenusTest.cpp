// Both menus in the running program's editor: made and written at the first start, read at the
// next, the tree keys Left and Right, and every entry going with the editor.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/menu/MenuBytes.h"
#include "tests/support/DeviceFixture.h"

namespace editor_menus_test {

using namespace menu_testing;

namespace {

constexpr int TreeId = 1007;

std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class EditorMenus : public testing_support::DeviceFixture {
protected:
    HWND tree() {
        HWND editor = findWindow(u"Dialog", u"Pomodan");
        return editor ? GetDlgItem(editor, TreeId) : nullptr;
    }
    std::u16string text(HWND view, HTREEITEM node) {
        char16_t buffer[260] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = node;
        item.pszText = buffer;
        item.cchTextMax = 260;
        if (!TreeView_GetItem(view, &item)) return u"<none>";
        return buffer;
    }
    std::vector<std::u16string> topLevel(HWND view) {
        std::vector<std::u16string> out;
        for (HTREEITEM at = TreeView_GetRoot(view); at; at = TreeView_GetNextSibling(view, at)) out.push_back(text(view, at));
        return out;
    }
};

class EditorMenusWithoutContacts : public EditorMenus {
protected:
    void prepare() override {
        std::error_code code;
        std::filesystem::remove(hostPath(u"\\Windows\\Start Menu\\Contacts.lnk"), code);
    }
};

class EditorMenusWithEmptyLeftFile : public EditorMenus {
protected:
    void prepare() override { writeFile(u"\\Program Files\\Pomodan\\left.menu", ""); }
};

}  // namespace

TEST_F(EditorMenus, TheFirstStartWritesBothDefaultMenus) {
    EXPECT_FALSE(fileExists(u"\\Program Files\\Pomodan\\default.menu"));
    start(u"");
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\default.menu"), asString(defaultRight(true)));
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\left.menu"), asString(defaultLeft()));
    HWND view = tree();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(topLevel(view), (std::vector<std::u16string>{u"Pomodan", u"Lomodan"}));
    HTREEITEM editorEntry = TreeView_GetChild(view, TreeView_GetRoot(view));
    EXPECT_EQ(text(view, editorEntry), u"Pomodan编辑界面");
    EXPECT_EQ(text(view, TreeView_GetNextSibling(view, editorEntry)), u"联系人");
}

TEST_F(EditorMenus, TheNextStartReadsTheFilesAsTheyAre) {
    Bytes right = join({record(1, u"M"), record(0, u"Go", u"\\a.exe"), end(), end()});
    writeFile(u"\\Program Files\\Pomodan\\default.menu", asString(right));
    start(u"");
    HWND view = tree();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(topLevel(view), (std::vector<std::u16string>{u"M", u"Lomodan"}));
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\default.menu"), asString(right)) << "reading writes nothing";
}

TEST_F(EditorMenusWithoutContacts, TheRightMenuHasOnlyTheEditorEntry) {
    start(u"");
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\default.menu"), asString(defaultRight(false)));
}

TEST_F(EditorMenusWithEmptyLeftFile, TheLeftMenuHasNoRootAndTheRightOneLoads) {
    start(u"");
    HWND view = tree();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(topLevel(view), (std::vector<std::u16string>{u"Pomodan"}));
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\left.menu"), std::string());
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\default.menu"), asString(defaultRight(true)));
}

TEST_F(EditorMenus, LeftArrowCollapsesTheFolderOfAShortcutAndRightArrowExpandsIt) {
    start(u"");
    HWND view = tree();
    ASSERT_NE(view, nullptr);
    HTREEITEM root = TreeView_GetRoot(view);
    HTREEITEM entry = TreeView_GetChild(view, root);
    ASSERT_TRUE(TreeView_SelectItem(view, entry));
    auto expanded = [&] {
        TVITEMW item{};
        item.mask = TVIF_STATE;
        item.hItem = root;
        item.stateMask = TVIS_EXPANDED;
        TreeView_GetItem(view, &item);
        return item.state != 0;
    };
    ASSERT_TRUE(expanded());
    press(VK_LEFT);
    EXPECT_FALSE(expanded());
    EXPECT_EQ(TreeView_GetSelection(view), root);
    press(VK_RIGHT);
    EXPECT_TRUE(expanded());
    EXPECT_EQ(TreeView_GetSelection(view), root) << "the editor's expand does not step into the folder";
}

TEST_F(EditorMenus, ClosingTheEditorTakesEveryEntryWithItAndKeepsTheFiles) {
    start(u"");
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    PostMessageW(editor, WM_CLOSE, 0, 0);
    idle();
    EXPECT_FALSE(IsWindow(editor));
    // The entries are freed through the deletion notifications (the sanitizer's leak check sees
    // any that is not); the files stay as saved.
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\default.menu"), asString(defaultRight(true)));
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\left.menu"), asString(defaultLeft()));
}

}  // namespace editor_menus_test
