// The chooser and the import driven through the scenario runner with the phone's keys, as a
// script drives them: the right menu's file afterwards, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "sim/ScenarioRunner.h"
#include "tests/menu/MenuBytes.h"

namespace runner_browse_test {

namespace fs = std::filesystem;
using namespace menu_testing;

namespace {

std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

const Bytes editorEntry = record(0, u"Pomodan编辑界面", u"\\Program Files\\Pomodan\\pomo.exe");
const Bytes contactsEntry = record(0, u"联系人", u"\\Windows\\Start Menu\\Contacts.lnk");

Bytes programsShortcut(const std::u16string& name) {
    return record(0, name, u"\\Windows\\Start Menu\\Programs\\" + name + u".lnk");
}

TEST(RunnerBrowse, KeysPickAProgramAndImportAFolder) {
    struct Case {
        const char* name;
        // After the editor opened with the root's first entry selected. A short press of Action
        // reaches the chooser at its release; the key right after it is a press of its own.
        std::string steps;
        Bytes children;     // the right root's entries afterwards
    };
    const Case cases[] = {
        {"the item editor's ... button: up to \\Windows\\, the programs' pattern, calc.exe",
         "press softright\npress action\npress down\npress down\npress action\n"
         "press action\npress up\npress right\npress down\npress down\npress down\npress down\npress down\npress down\n"
         "press softleft\npress softleft\n",
         join({record(0, u"calc", u"\\Windows\\calc.exe"), editorEntry, contactsEntry})},
        {"文件 → 导入 of the Start menu's Programs into the root",
         "press up\npress softleft\npress down\npress down\npress down\npress action\npress down\npress softleft\n",
         join({programsShortcut(u"Text Messages"), programsShortcut(u"Notes"), programsShortcut(u"Camera"),
               programsShortcut(u"Calculator"), programsShortcut(u"Browser"), editorEntry, contactsEntry})},
        {"Enter on a folder row in the import opens it; cancel imports nothing",
         "press up\npress softleft\npress down\npress down\npress down\npress action\npress down\npress action\n"
         "press softright\n",
         join({editorEntry, contactsEntry})},
    };
    std::string pattern = (fs::temp_directory_path() / "pomodan-browse-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string temp = pattern;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code code;
        fs::remove_all(temp + "/device", code);
        std::ofstream(temp + "/scenario.txt", std::ios::binary) << "start\nwait 500\npress down\npress down\n"
                                                                 << c.steps;
        sim::ScenarioRunner::Options options;
        options.script = temp + "/scenario.txt";
        options.phone.folder = temp + "/device";
        std::ostringstream out, err;
        ASSERT_EQ(sim::ScenarioRunner::run(options, out, err), 0) << err.str();
        EXPECT_NE(out.str().find("show \"Dialog\" \"选择文件\" 5"), std::string::npos) << out.str();
        // Listing a folder, and the import itself, show the wait cursor and then put it back.
        size_t busy = out.str().find(" cursor wait\n");
        EXPECT_NE(busy, std::string::npos) << out.str();
        EXPECT_NE(out.str().find(" cursor normal\n", busy), std::string::npos) << out.str();
        std::ifstream in(temp + "/device/files/Program Files/Pomodan/default.menu", std::ios::binary);
        std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Bytes expected = record(1, u"Pomodan");
        expected.insert(expected.end(), c.children.begin(), c.children.end());
        Bytes tail = join({end(), end()});
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(file, asString(expected));
    }
    std::error_code code;
    fs::remove_all(temp, code);
}

}  // namespace

}  // namespace runner_browse_test
