// The script list: what it lists, and the files its commands leave in the toolkit folder.
#include "tests/dialogs/ScriptEditorFixture.h"

namespace script_list_test {

using namespace batchedit_testing;

namespace {

// The list's Edit popup from its top: 新建批命令, 复制批命令, 编辑批命令, 重命名, 删除.
const std::string copyScript = "press softright\npress down\npress action\n";
const std::string editScript = "press softright\npress down\npress down\npress action\n";
const std::string renameScript = "press softright\npress up\npress up\npress action\n";
const std::string deleteScript = "press softright\npress up\npress action\n";

const std::string twoSteps = scriptBytes({u"r\\Windows\\notes.exe", u"s250"});

class ScriptList : public ScriptEditor {};

TEST_F(ScriptList, AMissingToolkitFolderIsMadeAndShowsThePlaceholderSelected) {
    ASSERT_FALSE(fileExists(ToolkitFolder));
    act(openScripts);
    HWND list = front();
    ASSERT_TRUE(isListDialog(list)) << logText();
    EXPECT_TRUE(fileExists(ToolkitFolder));
    EXPECT_EQ(rows(list), std::vector<std::u16string>{u""});
    EXPECT_EQ(selectedRow(list), 0);
}

TEST_F(ScriptList, ListsTheScriptFilesInTheSearchsOrder) {
    ASSERT_TRUE(putScript(u"b", twoSteps));
    ASSERT_TRUE(putScript(u"A", twoSteps));
    ASSERT_TRUE(writeFile(std::u16string(ToolkitFolder) + u"\\notes.txt", "x"));
    ASSERT_TRUE(writeFile(std::u16string(ToolkitFolder) + u"\\folder.btr\\inner.btr", twoSteps));
    act(openScripts);
    HWND list = front();
    ASSERT_TRUE(isListDialog(list));
    // The phone's search goes by name without regard to case; folders are passed over.
    EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"A", u"b"}));
    EXPECT_EQ(selectedRow(list), 0);
}

TEST_F(ScriptList, CopyNamesTheCopyAfterTheScriptAndOverwritesAnOldCopy) {
    ASSERT_TRUE(putScript(u"a", twoSteps));
    ASSERT_TRUE(putScript(u"copy a", scriptBytes({u"b"})));  // an old copy, to be replaced
    act(openScripts + copyScript);
    HWND list = front();
    ASSERT_TRUE(isListDialog(list));
    EXPECT_EQ(script(u"copy a"), twoSteps);
    EXPECT_EQ(script(u"a"), twoSteps);
    EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"a", u"copy a"}));
    // The list is read again, with its first row selected; from the copy, a copy of the copy.
    act("press down\n" + copyScript);
    EXPECT_EQ(script(u"copy copy a"), twoSteps);
    EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"a", u"copy a", u"copy copy a"}));
}

TEST_F(ScriptList, RenameMovesTheFileAndShowsTheNewName) {
    ASSERT_TRUE(putScript(u"ab", twoSteps));
    ASSERT_TRUE(putScript(u"c", scriptBytes({u"b"})));
    act(openScripts + renameScript);
    HWND prompt = front();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(windowTitle(prompt), u"请输入批处理名称");
    EXPECT_EQ(windowText(GetDlgItem(prompt, 1028)), u"ab") << "the prompt starts with the current name";
    // The name comes selected, so what is typed replaces it.
    act("type z\npress softleft\n");
    HWND list = front();
    ASSERT_TRUE(isListDialog(list));
    EXPECT_FALSE(script(u"ab").has_value());
    EXPECT_EQ(script(u"z"), twoSteps);
    EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"z", u"c"}));
    EXPECT_EQ(selectedRow(list), 0);
}

TEST_F(ScriptList, RenameToNothingOrToANameTooLongForAPathKeepsTheScript) {
    struct Case {
        const char* name;
        std::string typed;  // after the name was erased
    };
    const Case cases[] = {
        {"an empty name", ""},
        {"a name whose path would not fit", "type " + std::string(250, 'n') + "\n"},
    };
    bool started = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(putScript(u"ab", twoSteps));
        act((started ? openFromEditor : openScripts) + renameScript + "press back\npress back\n" + c.typed +
            "press softleft\n");
        started = true;
        HWND list = front();
        ASSERT_TRUE(isListDialog(list)) << logText();
        EXPECT_EQ(script(u"ab"), twoSteps);
        EXPECT_EQ(rows(list), std::vector<std::u16string>{u"ab"});
        std::error_code code;
        int files = 0;
        for (auto& entry : std::filesystem::directory_iterator(hostPath(ToolkitFolder), code))
            files += entry.is_regular_file();
        EXPECT_EQ(files, 1);
        act("press back\n");
        EXPECT_FALSE(IsWindow(list));
    }
}

TEST_F(ScriptList, DeletingAsksAndTheLastScriptLeavesThePlaceholderSelected) {
    ASSERT_TRUE(putScript(u"a", twoSteps));
    ASSERT_TRUE(putScript(u"b", twoSteps));
    size_t from = mark();
    act(openScripts + "press down\n" + deleteScript);
    EXPECT_EQ(boxesSince(from), std::vector<std::string>{"确定吗？|确实要删除该批命令吗？"});
    act("press softright\n");  // 否
    HWND list = front();
    ASSERT_TRUE(isListDialog(list));
    EXPECT_EQ(script(u"b"), twoSteps);
    EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"a", u"b"}));

    act(deleteScript + "press softleft\n");  // 是
    EXPECT_FALSE(script(u"b").has_value());
    EXPECT_EQ(rows(list), std::vector<std::u16string>{u"a"});
    EXPECT_EQ(selectedRow(list), 0);
    act(deleteScript + "press softleft\n");
    EXPECT_FALSE(script(u"a").has_value());
    EXPECT_EQ(rows(list), std::vector<std::u16string>{u""});
    EXPECT_EQ(selectedRow(list), 0);
}

TEST_F(ScriptList, ThePopupGraysWhatNeedsAScriptWhileThePlaceholderIsSelected) {
    act(openScripts);
    HWND list = front();
    ASSERT_TRUE(isListDialog(list));
    HMENU popup = editPopup(list);
    ASSERT_NE(popup, nullptr);
    const UINT needScript[] = {IDM_BATCH_COPY, IDM_BATCH_EDIT, IDM_BATCH_RENAME, IDM_BATCH_DELETE};
    act("press softright\npress back\n");
    for (UINT id : needScript) EXPECT_TRUE(grayed(popup, id)) << id;
    EXPECT_FALSE(grayed(popup, IDM_BATCH_NEW));
    // The grayed commands do nothing when picked: copy makes no "copy .btr".
    act(copyScript);
    EXPECT_FALSE(script(u"copy ").has_value());

    ASSERT_TRUE(putScript(u"a", twoSteps));
    act("press back\npress back\n" + openFromEditor);  // the popup, then the list
    list = front();
    ASSERT_TRUE(isListDialog(list));
    popup = editPopup(list);
    act("press softright\npress back\n");
    for (UINT id : needScript) EXPECT_FALSE(grayed(popup, id)) << id;
    EXPECT_FALSE(grayed(popup, IDM_BATCH_NEW));
}

TEST_F(ScriptList, BackClosesTheListWhenReleased) {
    act(openScripts);
    HWND list = front();
    ASSERT_TRUE(isListDialog(list));
    act("down back\n");
    EXPECT_TRUE(IsWindow(list)) << "the press alone keeps it";
    act("up back\n");
    EXPECT_FALSE(IsWindow(list));
    HWND editor = front();
    EXPECT_EQ(windowTitle(editor), u"Pomodan") << "the editor is in front again, still open";
}

TEST_F(ScriptList, ActionOnThePlaceholderOpensANewScript) {
    act(openScripts + "press action\n");
    HWND edit = front();
    ASSERT_TRUE(isEditDialog(edit)) << logText();
    HWND name = GetDlgItem(edit, NameId);
    EXPECT_EQ(windowText(name), u"新批命令");
    EXPECT_TRUE(IsWindowEnabled(name));
    EXPECT_EQ(rowCount(edit), 0);
}

TEST_F(ScriptList, EditOpensTheSelectedScriptWithItsNameFixed) {
    ASSERT_TRUE(putScript(u"a", twoSteps));
    ASSERT_TRUE(putScript(u"b", scriptBytes({u"b", u"S0", u"q12", u"x\\t.txt"})));
    act(openScripts + "press down\n" + editScript);
    HWND edit = front();
    ASSERT_TRUE(isEditDialog(edit)) << logText();
    HWND name = GetDlgItem(edit, NameId);
    EXPECT_EQ(windowText(name), u"b");
    EXPECT_FALSE(IsWindowEnabled(name));
    EXPECT_EQ(rowCount(edit), 2) << "S0 and q12 are no steps";
    EXPECT_EQ(selectedRow(edit), 0);
}

}  // namespace

}  // namespace script_list_test
