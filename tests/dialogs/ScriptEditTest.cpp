// The script editor on the steps a script already has: delete, move, save and its refusals, and
// the Back key, with the script file read back byte for byte.
#include "tests/dialogs/ScriptEditorFixture.h"

namespace script_edit_test {

using namespace batchedit_testing;

namespace {

// The list's Edit popup: 编辑批命令 is its third row; 新建批命令 its first.
const std::string editScript = "press softright\npress down\npress down\npress action\n";
const std::string newScript = "press softright\npress action\n";
// The editor's Edit popup from its top: 插入, 编辑, 向上, 向下, 删除, 取消.
const std::string stepUp = "press softright\npress down\npress down\npress action\n";
const std::string stepDown = "press softright\npress down\npress down\npress down\npress action\n";
const std::string deleteStep = "press softright\npress up\npress up\npress action\n";
const std::string cancel = "press softright\npress up\npress action\n";
const std::string save = "press softleft\n";

const std::vector<std::u16string> threeSteps = {u"r\\Windows\\notes.exe,-x", u"s250", u"b"};

class ScriptEdit : public ScriptEditor {
protected:
    // Opens the script `name` (the only one in the folder) in the editor.
    HWND openScript(const std::u16string& name, const std::string& bytes) {
        EXPECT_TRUE(putScript(name, bytes));
        act(openScripts + editScript);
        HWND edit = front();
        EXPECT_TRUE(isEditDialog(edit)) << logText();
        return edit;
    }
};

TEST_F(ScriptEdit, DeletingEveryStepLeavesTheByteOrderMarkAlone) {
    HWND edit = openScript(u"a", scriptBytes(threeSteps));
    ASSERT_EQ(rowCount(edit), 3);
    act(deleteStep);
    EXPECT_EQ(rowCount(edit), 2);
    EXPECT_EQ(selectedRow(edit), 0) << "the next step takes the deleted one's place";
    act(deleteStep + deleteStep);
    EXPECT_EQ(rowCount(edit), 0);
    act(deleteStep + "press back\n");  // grayed, with nothing left to delete: the popup stays
    act(save);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_TRUE(isListDialog(front()));
    EXPECT_EQ(script(u"a"), std::string("\xFF\xFE"));
}

TEST_F(ScriptEdit, UpAndDownExchangeStepsAndStopAtTheEnds) {
    HWND edit = openScript(u"a", scriptBytes(threeSteps));
    HMENU popup = editPopup(edit);
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* name;
        std::string keys;
        int selected;
        bool upGrayed, downGrayed;
    };
    const Case cases[] = {
        {"the first step", "", 0, true, false},
        {"down from the first", stepDown, 1, false, false},
        {"down again, to the last", stepDown, 2, false, true},
        {"down on the last does nothing", stepDown + "press back\n", 2, false, true},
        {"up from the last", stepUp, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        act(c.keys + "press softright\npress back\n");
        EXPECT_EQ(selectedRow(edit), c.selected);
        EXPECT_EQ(grayed(popup, IDM_STEP_UP), c.upGrayed);
        EXPECT_EQ(grayed(popup, IDM_STEP_DOWN), c.downGrayed);
        EXPECT_FALSE(grayed(popup, IDM_BATCH_EDIT));
        EXPECT_FALSE(grayed(popup, IDM_STEP_REMOVE));
    }
    act(save);
    // r went down twice and came back up once.
    EXPECT_EQ(script(u"a"), scriptBytes({u"s250", u"r\\Windows\\notes.exe,-x", u"b"}));
}

TEST_F(ScriptEdit, AnEmptyListGraysWhatNeedsAStep) {
    HWND edit = openScript(u"a", scriptBytes({}));
    HMENU popup = editPopup(edit);
    ASSERT_NE(popup, nullptr);
    act("press softright\npress back\n");
    for (UINT id : {IDM_BATCH_EDIT, IDM_STEP_REMOVE, IDM_STEP_UP, IDM_STEP_DOWN}) EXPECT_TRUE(grayed(popup, id)) << id;
    for (UINT id : {IDM_STEP_RUN, IDM_STEP_BEEP, IDM_BATCH_CANCEL}) EXPECT_FALSE(grayed(popup, id)) << id;
}

TEST_F(ScriptEdit, SavingWithoutAChangeWritesNothing) {
    // Written by hand: an upper-case letter and a dropped line, which a save would not keep.
    const std::string byHand = scriptBytes({u"R\\Windows\\notes.exe", u"S0", u"b"});
    HWND edit = openScript(u"a", byHand);
    act(save);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(script(u"a"), byHand);

    // A change given up with cancel is no change either.
    act(editScript + deleteStep + cancel);
    EXPECT_TRUE(isListDialog(front()));
    EXPECT_EQ(script(u"a"), byHand);

    // Nor is a new script saved untouched: no file is made.
    act(newScript);
    ASSERT_TRUE(isEditDialog(front()));
    act(save);
    EXPECT_TRUE(isListDialog(front()));
    EXPECT_FALSE(script(u"新批命令").has_value());
    EXPECT_EQ(rows(front()), std::vector<std::u16string>{u"a"});
}

TEST_F(ScriptEdit, AFailedWriteTellsTheUserAndKeepsTheOldFileAndTheSteps) {
    const std::string old = scriptBytes(threeSteps);
    HWND edit = openScript(u"a", old);
    platform::FileFaults::Fault full;
    full.step = platform::FileStep::Write;
    full.nth = 1;
    full.andAfter = true;
    full.hostError = ENOSPC;
    full.pathPart = "a.btr";
    faults().arm(full);
    act(deleteStep);
    size_t from = mark();
    act(save);
    EXPECT_TRUE(faults().struck());
    EXPECT_EQ(boxesSince(from), std::vector<std::string>{"警告|文件写入失败!"});
    act("press softleft\n");  // OK
    EXPECT_TRUE(IsWindow(edit)) << "the dialog stays, so another try can be made";
    EXPECT_EQ(rowCount(edit), 2);
    EXPECT_EQ(script(u"a"), old);

    faults().disarm();
    act(save);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(script(u"a"), scriptBytes({u"s250", u"b"}));
}

TEST_F(ScriptEdit, BackMovesToTheNameFirstThenErases) {
    act(openScripts + newScript);
    HWND edit = front();
    ASSERT_TRUE(isEditDialog(edit));
    HWND name = GetDlgItem(edit, NameId);
    // Down leaves the name for the list; there Back only brings the focus back to the name.
    act("press down\npress back\n");
    EXPECT_EQ(windowText(name), u"新批命令") << "the first Back only moves";
    act("press back\n");
    EXPECT_EQ(windowText(name), u"新批命");
    act("type x\n");
    EXPECT_EQ(windowText(name), u"新批命x");
    EXPECT_TRUE(IsWindow(edit));
}

TEST_F(ScriptEdit, AnEmptyNameIsRefusedWithAWarning) {
    act(openScripts + newScript + "press back\npress back\npress back\npress back\n");
    HWND edit = front();
    ASSERT_TRUE(isEditDialog(edit));
    ASSERT_EQ(windowText(GetDlgItem(edit, NameId)), u"");
    size_t from = mark();
    act(save);
    EXPECT_EQ(boxesSince(from), std::vector<std::string>{"警告|请输入文件名!"});
    act("press softleft\n");
    EXPECT_TRUE(IsWindow(edit));
    std::error_code code;
    EXPECT_TRUE(std::filesystem::is_empty(hostPath(ToolkitFolder), code));
}

}  // namespace

}  // namespace script_edit_test
