// Exact both ways: a menu file through the text and back gives the same bytes, and a text through
// the menu file and back the same text; on the demo phone's two menus and on a generated menu of
// 10,000 entries.
#include <gtest/gtest.h>

#include <set>

#include "menu/MenuFile.h"
#include "menu/MenuItemKind.h"
#include "sim/menutext/MenuBinary.h"
#include "sim/menutext/MenuText.h"
#include "tests/sim/menutext/DeskDevice.h"
#include "tests/sim/menutext/GeneratedMenu.h"

namespace menu_round_trip_test {

namespace {

using namespace menutext_testing;

// File to text to file, and that text to file to text; the text is returned for a closer look.
std::string expectExactBothWays(const std::string& bytes) {
    sim::MenuFileContent content = sim::decodeMenuFile(bytes);
    EXPECT_TRUE(content.whole) << content.stop << " at " << content.stoppedAt;
    std::string text = sim::writeMenuText(content.entries);
    sim::MenuEntries read;
    std::string error;
    EXPECT_TRUE(sim::readMenuText(text, "export", &read, &error)) << error;
    std::string again;
    size_t unfit = 0;
    EXPECT_TRUE(sim::encodeMenuFile(read, &again, &unfit)) << "entry " << unfit;
    EXPECT_TRUE(again == bytes) << "the bytes differ";
    sim::MenuFileContent reread = sim::decodeMenuFile(again);
    EXPECT_TRUE(sim::writeMenuText(reread.entries) == text) << "the text differs";
    return text;
}

TEST(MenuRoundTrip, TheDemoPhonesMenus) {
    DeskDevice phone;
    ASSERT_TRUE(phone.ready()) << phone.error();
    std::string right = expectExactBothWays(phone.menuBytes(Right));
    std::string left = expectExactBothWays(phone.menuBytes(Left));
    // What the demo holds, in the form's words.
    EXPECT_EQ(right.substr(0, 23), "pomodan-menu 1\nfolder P");
    for (const char* line : {"\n  folder 工具\n    tool poweroff 关机\n    tool restart 重启\n    separator\n",
                             "\n    shortcut 新闻 \\Windows\\browser.exe http://news.example.com/\n",
                             "\n  shortcut Pomodan编辑界面 \"\\Program Files\\Pomodan\\pomo.exe\"\n"})
        EXPECT_NE(right.find(line), std::string::npos) << line;
    EXPECT_NE(left.find("\n  tool backlight 切换背光\n"), std::string::npos) << left;
}

TEST(MenuRoundTrip, AGeneratedMenuOfTenThousandEntries) {
    sim::MenuEntries menu = MenuGenerator().make(10000);
    // The generator covers what it claims: every tool, kinds beyond the three, separators with
    // texts, a record right at the limit, deep folders.
    std::set<uint32_t> tools, kinds;
    size_t longest = 0;
    int deepest = 0;
    for (const sim::MenuEntry& entry : menu) {
        if (uint32_t tool = sim::toolOf(entry)) tools.insert(tool);
        kinds.insert(entry.kind);
        longest = std::max(longest, 14 + 2 * (entry.caption.size() + entry.target.size() + entry.arguments.size()));
        deepest = std::max(deepest, entry.depth);
    }
    EXPECT_EQ(tools.size(), 7u);
    EXPECT_GE(kinds.size(), 6u);
    EXPECT_EQ(longest, RecordLimit);
    EXPECT_GE(deepest, 5);

    std::string bytes;
    size_t unfit = 0;
    ASSERT_TRUE(sim::encodeMenuFile(menu, &bytes, &unfit)) << "entry " << unfit;
    sim::MenuFileContent content = sim::decodeMenuFile(bytes);
    ASSERT_EQ(content.entries.size(), menu.size());
    for (size_t i = 0; i < menu.size(); ++i) ASSERT_TRUE(content.entries[i] == menu[i]) << "entry " << i;
    expectExactBothWays(bytes);
}

}  // namespace

}  // namespace menu_round_trip_test
