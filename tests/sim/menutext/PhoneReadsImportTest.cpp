// An imported menu as the launcher itself loads it: every entry in its tree with its kind and
// texts, nothing written back, and a phone that was running when the import came shows it when
// its editor or a popup next shows, without a restart.
#include <gtest/gtest.h>

#include <sstream>

#include "menu/MenuItem.h"
#include "sim/menutext/MenuBinary.h"
#include "sim/menutext/MenuCommand.h"
#include "sim/menutext/MenuText.h"
#include "tests/sim/menutext/GeneratedMenu.h"
#include "tests/support/DeviceFixture.h"

namespace phone_reads_import_test {

namespace {

constexpr int TreeId = 1007;

class ImportedPhone : public testing_support::DeviceFixture {
protected:
    int import(const char* key, const std::string& text) {
        std::istringstream in(text);
        std::ostringstream out;
        err.str("");
        return sim::MenuCommand::run({"import", "--device", folder(), key, "-"}, "./pomodan", in, out, err);
    }

    // The launcher's tree below its top-level node `index` (0 the right menu), as entries.
    sim::MenuEntries loaded(int index) {
        HWND editor = findWindow(u"Dialog", u"Pomodan");
        HWND view = editor ? GetDlgItem(editor, TreeId) : nullptr;
        sim::MenuEntries out;
        if (!view) return out;
        HTREEITEM root = TreeView_GetRoot(view);
        for (int i = 0; i < index && root; ++i) root = TreeView_GetNextSibling(view, root);
        // Depth first without recursion: the generated menu nests deep.
        std::vector<std::pair<HTREEITEM, int>> pending;
        if (root) pending.push_back({root, 0});
        while (!pending.empty()) {
            auto [node, depth] = pending.back();
            pending.pop_back();
            TVITEMW item{};
            item.mask = TVIF_PARAM;
            item.hItem = node;
            TreeView_GetItem(view, &item);
            auto* entry = reinterpret_cast<MenuItem*>(item.lParam);
            if (!entry) continue;
            out.push_back({depth, uint32_t(entry->kind), std::u16string(entry->caption.c_str(), entry->caption.length()),
                           std::u16string(entry->target.c_str(), entry->target.length()),
                           std::u16string(entry->arguments.c_str(), entry->arguments.length())});
            if (depth > 0)
                if (HTREEITEM next = TreeView_GetNextSibling(view, node)) pending.push_back({next, depth});
            if (HTREEITEM child = TreeView_GetChild(view, node)) pending.push_back({child, depth + 1});
        }
        return out;
    }

    std::ostringstream err;
};

TEST_F(ImportedPhone, TheLauncherLoadsEveryEntryAsImported) {
    sim::MenuEntries right = menutext_testing::MenuGenerator(7).make(600);
    std::string rightText = sim::writeMenuText(right);
    const std::string leftText = "pomodan-menu 1\nfolder 左\n  tool paste \"粘 贴\"\n  folder 空\n  separator\n";
    ASSERT_EQ(import("right", rightText), 0) << err.str();
    ASSERT_EQ(import("left", leftText), 0) << err.str();
    std::string rightFile = readFile(u"\\Program Files\\Pomodan\\default.menu").value_or("");
    std::string leftFile = readFile(u"\\Program Files\\Pomodan\\left.menu").value_or("");

    start(u"");
    sim::MenuEntries got = loaded(0);
    ASSERT_EQ(got.size(), right.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_TRUE(got[i] == right[i]) << "entry " << i << ": " << sim::menuTextLine(got[i]);
    EXPECT_EQ(sim::writeMenuText(loaded(1)), leftText);
    // Read whole: nothing was written back or kept aside.
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\default.menu"), rightFile);
    EXPECT_EQ(readFile(u"\\Program Files\\Pomodan\\left.menu"), leftFile);
    EXPECT_FALSE(fileExists(u"\\Program Files\\Pomodan\\default.menu.damaged"));
}

TEST_F(ImportedPhone, ARunningPhoneShowsTheImportAtItsNextShow) {
    start(u"");
    sim::MenuEntries before = loaded(0);
    ASSERT_FALSE(before.empty());
    const std::string text = "pomodan-menu 1\nfolder 新\n  shortcut 计算器 \\Windows\\calc.exe\n";
    ASSERT_EQ(import("right", text), 0) << err.str();
    EXPECT_TRUE(loaded(0) == before);  // nothing is read until the launcher shows something
    start(u"");                        // the editor, shown again
    EXPECT_EQ(sim::writeMenuText(loaded(0)), text);
    EXPECT_TRUE(eventsNamed("message-box").empty());
}

}  // namespace

}  // namespace phone_reads_import_test
