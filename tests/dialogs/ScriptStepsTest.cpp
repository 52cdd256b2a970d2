// Steps made and changed in the step dialog, saved by the script editor and read back byte for
// byte; and a script made this way run from the launcher's popup.
#include "tests/dialogs/ScriptEditorFixture.h"

namespace script_steps_test {

using namespace batchedit_testing;

namespace {

const std::string newScript = "press softright\npress action\n";
const std::string editScript = "press softright\npress down\npress down\npress action\n";
const std::string save = "press softleft\n";

// 编辑 → 插入 → the kind at `row` of the insert menu (run, wait, key, key down, key up, copy,
// delete, beep), which opens the step dialog with that kind chosen.
std::string insert(int row) {
    std::string keys = "press softright\npress right\n";
    for (int i = 0; i < row; ++i) keys += "press down\n";
    return keys + "press action\n";
}

// In the step dialog, from the kind list: Down to the first field, Down over its "..." to the
// second. A key is not typed: "..." asks for it, and the key pressed then is the step's.
std::string firstField(const std::string& text) { return "press down\ntype " + text + "\n"; }
std::string bothFields(const std::string& first, const std::string& second) {
    return firstField(first) + "press down\npress down\ntype " + second + "\n";
}
std::string capturedKey(const std::string& key) { return "press down\npress action\npress " + key + "\n"; }
const std::string confirm = "press softleft\n";

class ScriptSteps : public ScriptEditor {};

TEST_F(ScriptSteps, ANewScriptWithOneStepOfEachKind) {
    // The new script's name comes selected: typing replaces it.
    act(openScripts + newScript + "type all\n");
    HWND edit = front();
    ASSERT_TRUE(isEditDialog(edit));
    act(insert(0) + bothFields("\\Windows\\notes.exe", "-x") + confirm);
    act(insert(1) + firstField("250") + confirm);
    act(insert(2) + capturedKey("5") + confirm);
    act(insert(3) + capturedKey("6") + confirm);
    act(insert(4) + capturedKey("7") + confirm);
    act(insert(5) + bothFields("\\a.txt", "\\b.txt") + confirm);
    act(insert(6) + firstField("\\c.txt") + confirm);
    act(insert(7) + confirm);
    ASSERT_EQ(front(), edit) << logText();
    EXPECT_EQ(rowCount(edit), 8);
    EXPECT_EQ(selectedRow(edit), 0) << "the first step, not the one just made";
    act(save);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(script(u"all"), scriptBytes({u"r\\Windows\\notes.exe,-x", u"s250", u"k53", u"d54", u"u55",
                                           u"c\\a.txt,\\b.txt", u"x\\c.txt", u"b"}));
    // The list shows the new script once it is read again after a new one.
    EXPECT_EQ(rows(front()), std::vector<std::u16string>{u"all"});
}

TEST_F(ScriptSteps, AWaitEditedIntoABeepSavesTheLetterAlone) {
    ASSERT_TRUE(putScript(u"a", scriptBytes({u"k13", u"s250"})));
    act(openScripts + editScript);
    HWND edit = front();
    ASSERT_TRUE(isEditDialog(edit));
    // Down to the wait, Action edits it; Right three times steps wait, delete, copy, beep.
    act("press down\npress action\n");
    ASSERT_NE(front(), edit) << "the step dialog is open";
    act("press right\npress right\npress right\n" + confirm);
    ASSERT_EQ(front(), edit);
    EXPECT_EQ(selectedRow(edit), 1) << "the step keeps its place";
    act(save);
    EXPECT_EQ(script(u"a"), scriptBytes({u"k13", u"b"}));
}

TEST_F(ScriptSteps, OnlyANewScriptAsksBeforeReplacingAFile) {
    const std::string old = scriptBytes({u"s250", u"k13"});
    ASSERT_TRUE(putScript(u"a", old));
    act(openScripts + newScript + "type a\n" + insert(7) + confirm);
    HWND edit = front();
    ASSERT_TRUE(isEditDialog(edit));
    size_t from = mark();
    act(save);
    ASSERT_EQ(boxesSince(from), std::vector<std::string>{"确定吗？|该文件已经存在，确定要覆盖吗？"});
    act("press softright\n");  // 否
    EXPECT_TRUE(isEditDialog(edit)) << "no keeps the dialog with its steps";
    EXPECT_EQ(rowCount(edit), 1);
    EXPECT_EQ(script(u"a"), old);
    act(save + "press softleft\n");  // 是
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(script(u"a"), scriptBytes({u"b"}));

    // The script itself, opened and changed, is saved without a question.
    from = mark();
    act(editScript + insert(7) + confirm + save);
    EXPECT_TRUE(boxesSince(from).empty());
    EXPECT_TRUE(isListDialog(front()));
    EXPECT_EQ(script(u"a"), scriptBytes({u"b", u"b"}));
}

TEST_F(ScriptSteps, ACancelledStepDialogChangesNothing) {
    ASSERT_TRUE(putScript(u"a", scriptBytes({u"s250"})));
    act(openScripts + editScript);
    HWND edit = front();
    ASSERT_TRUE(isEditDialog(edit));
    act(insert(7) + "press softright\n");             // a beep, cancelled
    act("press action\npress right\npress softright\n");  // the wait made a delete, cancelled
    ASSERT_EQ(front(), edit);
    EXPECT_EQ(rowCount(edit), 1);
    act(save);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(script(u"a"), scriptBytes({u"s250"})) << "nothing was changed, so nothing was written";
}

TEST_F(ScriptSteps, AScriptMadeInTheEditorRunsFromThePopup) {
    // Notes, a wait for them to open, "H" typed, a beep.
    act(openScripts + newScript + "type hi\n");
    act(insert(0) + firstField("\\Windows\\notes.exe") + confirm);
    act(insert(1) + firstField("500") + confirm);
    act(insert(2) + capturedKey("72") + confirm);
    act(insert(7) + confirm + save);
    ASSERT_EQ(script(u"hi"), scriptBytes({u"r\\Windows\\notes.exe", u"s500", u"k72", u"b"}));
    // Back closes the list; 编辑 → 添加快捷方式 puts an entry for the script above the selected one.
    act("press back\npress softright\npress action\ntype Hi\npress down\n"
        "type \\Program Files\\Pomodan\\toolkit\\hi.btr\npress softleft\n");
    // 文件 → 预览 shows the right menu; the new entry is its first, chosen with its digit.
    size_t from = mark();
    act("press softleft\npress action\npress 1\nwait 1000\n");
    std::vector<std::string> done;
    for (const std::string& line : linesSince(from)) {
        for (const char* event : {" process-start ", " inject ", " beep "}) {
            size_t at = line.find(event);
            if (at == std::string::npos) continue;
            std::string what = line.substr(at + 1);
            // A process by its module, not its number.
            if (what.rfind("process-start ", 0) == 0) what.erase(14, what.find(' ', 14) - 14 + 1);
            done.push_back(what);
        }
    }
    EXPECT_EQ(done, (std::vector<std::string>{"process-start \"\\\\Windows\\\\notes.exe\" \"\"", "inject 72 72 4",
                                              "inject 72 72 6", "beep 0"}))
        << dumpSince(from);
}

}  // namespace

}  // namespace script_steps_test
