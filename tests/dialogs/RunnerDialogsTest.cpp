// The editor's dialogs driven through the scenario runner, as a script drives them: what the log
// records of each dialog, and the right menu's file afterwards, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "sim/ScenarioRunner.h"
#include "tests/menu/MenuBytes.h"

namespace runner_dialogs_test {

namespace fs = std::filesystem;
using namespace menu_testing;

namespace {

// Each test owns a temporary folder holding the script and the simulated phone. run() must come
// first: rightFile() and logHas() only read what the last run left in that folder and in log.
class RunnerDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's in place, so the pattern is a mutable string
        // and temp_ takes it only after the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "pomodan-dialogs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        temp_ = pattern;
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a folder that can't be deleted doesn't
        // fail the test.
        std::error_code code;
        fs::remove_all(temp_, code);
    }

    // A new phone each run; the editor opened with its right root's first entry (the editor's
    // own entry) selected: Down selects the root, Down again its first entry.
    int run(const std::string& steps) {
        std::error_code code;
        // The cases of one test share temp_. Without this a folder added by one case would still
        // be in the menu of the next.
        fs::remove_all(temp_ + "/device", code);
        std::string scriptPath = temp_ + "/scenario.txt";
        // The unnamed stream closes at the end of the statement, so the script is complete on disk
        // before the runner opens it.
        std::ofstream(scriptPath, std::ios::binary) << "start\nwait 500\npress down\npress down\n" << steps;
        sim::ScenarioRunner::Options options;
        options.script = scriptPath;
        options.phone.folder = temp_ + "/device";
        std::ostringstream out, err;
        int status = sim::ScenarioRunner::run(options, out, err);
        // Replaces the previous run's text, so logHas() never finds a line from an earlier case.
        log = out.str();
        return status;
    }
    // Binary mode leaves the bytes as they are for the exact comparison. A file that can't be
    // opened reads as an empty string, which then differs from the expected bytes.
    std::string rightFile() const {
        std::ifstream in(temp_ + "/device/files/Program Files/Pomodan/default.menu", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool logHas(const std::string& fragment) const { return log.find(fragment) != std::string::npos; }

    std::string temp_;
    std::string log;
};

// Built from the range, not from a C string, so zero bytes inside the records don't cut the text
// short.
std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// With contactsEntry, what a new phone's right root holds. This entry is the selected one when the
// steps begin, so added records are expected right before it.
const Bytes editorEntry = record(0, u"Pomodan编辑界面", u"\\Program Files\\Pomodan\\pomo.exe");
const Bytes contactsEntry = record(0, u"联系人", u"\\Windows\\Start Menu\\Contacts.lnk");

TEST_F(RunnerDialogs, EachDialogChangesTheMenuOnlyWhenConfirmed) {
    struct Case {
        const char* name;
        std::string steps;
        const char* shown;  // the dialog's show line
        Bytes expected;
    };
    // Waits of 1000 part letters typed on the same key: 2 three times, once, then twice gives c,
    // a, b. An empty folder is its record followed at once by end(), as with Games. Editing shows
    // the same title as adding a shortcut, so only the file tells the two apart.
    const Case cases[] = {
        {"add a shortcut above the selected entry",
         "press softright\npress action\ntype Calc\npress down\ntype \\Windows\\calc.exe\n"
         "press down\npress down\ntype -m\npress softleft\n",
         "show \"Dialog\" \"添加快捷方式\" 5",
         join({record(1, u"Pomodan"), record(0, u"Calc", u"\\Windows\\calc.exe", u"-m"), editorEntry, contactsEntry,
               end(), end()})},
        {"press 2 is the keypad's key: multi-tap names the shortcut, type types the target",
         "press softright\npress action\npress 2\npress 2\npress 2\nwait 1000\npress 2\nwait 1000\npress 2\npress 2\n"
         "press down\ntype \\x.exe\npress softleft\n",
         "show \"Dialog\" \"添加快捷方式\" 5",
         join({record(1, u"Pomodan"), record(0, u"cab", u"\\x.exe"), editorEntry, contactsEntry, end(), end()})},
        {"add a folder", "press softright\npress down\npress action\ntype Games\npress softleft\n",
         "show \"Dialog\" \"添加目录\" 5",
         join({record(1, u"Pomodan"), record(1, u"Games"), end(), editorEntry, contactsEntry, end(), end()})},
        {"edit the caption of the selected entry",
         "press softright\npress down\npress down\npress down\npress down\npress action\ntype Editor\npress softleft\n",
         "show \"Dialog\" \"添加快捷方式\" 5",
         join({record(1, u"Pomodan"), record(0, u"Editor", u"\\Program Files\\Pomodan\\pomo.exe"), contactsEntry,
               end(), end()})},
        {"a new text message to a number typed on the keypad",
         "press softright\npress up\npress right\npress down\npress down\npress action\n"
         "press 1\npress 3\npress 8\npress softleft\n",
         "show \"Dialog\" \"请输入短信号码\" 5",
         join({record(1, u"Pomodan"),
               record(0, u"新建短信", u"\\windows\\tmail.exe", u"-service \"SMS\" -to \"138\""), editorEntry,
               contactsEntry, end(), end()})},
        {"cancel an added shortcut", "press softright\npress action\ntype Calc\npress softright\n",
         "show \"Dialog\" \"添加快捷方式\" 5", defaultRight(true)},
        {"cancel an edit",
         "press softright\npress down\npress down\npress down\npress down\npress action\ntype Editor\npress softright\n",
         "show \"Dialog\" \"添加快捷方式\" 5", defaultRight(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run(c.steps), sim::ScenarioRunner::ok);
        // The cancel cases expect an unchanged file, which a dialog that never opened would also
        // leave. This line proves that it was shown.
        EXPECT_TRUE(logHas(c.shown)) << log;
        EXPECT_EQ(rightFile(), asString(c.expected)) << log;
    }
}

TEST_F(RunnerDialogs, TheAboutBoxOpensFromTheFileMenuAndGivesTheKeysBack) {
    // 文件 → 关于 (the second entry from the bottom), 确定; then the editor has the keys again:
    // the right soft key opens its Edit menu, not the home screen's popup.
    ASSERT_EQ(run("press softleft\npress up\npress up\npress action\npress softleft\npress softright\npress back\n"),
              sim::ScenarioRunner::ok);
    // Shows that the steps reached the box; the absence checked next would also hold for an empty
    // log.
    EXPECT_TRUE(logHas("show \"Dialog\" \"关于\" 5")) << log;
    // The quotes belong to the fragment, so it matches only that whole argument and not a longer
    // one such as -showmenul.
    EXPECT_FALSE(logHas("\"-showmenu\"")) << log;
}

}  // namespace

}  // namespace runner_dialogs_test
