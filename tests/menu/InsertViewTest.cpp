// After an insert the selected entry is still in the editor's view: the new row lands above it
// and would otherwise push it off the bottom of a full view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/menu/MenuHost.h"

namespace insert_view_test {

using namespace menu_testing;
using tree_testing::TestDevice;

namespace {

// Whether the node's row lies wholly inside the tree view's client area.
bool inView(MenuHost& m, HTREEITEM node) {
    RECT rect{};
    std::memcpy(&rect, &node, sizeof node);
    if (!SendMessageW(m.host.tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rect))) return false;
    RECT client{};
    GetClientRect(m.host.tree, &client);
    return rect.top >= 0 && rect.bottom <= client.bottom;
}

}  // namespace

TEST(InsertView, TheSelectionStaysInViewAfterEachKindOfInsert) {
    struct Case {
        const char* name;
        bool (*insert)(MenuTree& tree, HTREEITEM selected);
    };
    const Case cases[] = {
        {"a shortcut",
         [](MenuTree& tree, HTREEITEM selected) {
             return tree.insertItem(selected, u"new", u"\\new.exe", nullptr, Shortcut, -1) != nullptr;
         }},
        {"a folder",
         [](MenuTree& tree, HTREEITEM selected) {
             return tree.insertItem(selected, u"new", nullptr, nullptr, Folder, -1) != nullptr;
         }},
        {"a separator", [](MenuTree& tree, HTREEITEM) { return tree.addSeparator(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDevice phone;
        phone.run([&] {
            MenuHost m;
            HTREEITEM root = m.tree->insertItem(TVI_ROOT, u"R", nullptr, nullptr, Folder, 3);
            m.tree->roots[Right] = root;
            std::vector<HTREEITEM> entries;
            for (int i = 0; i < 40; ++i) {
                std::u16string name = u"s" + std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'0' + i / 26);
                entries.push_back(m.tree->insertItem(root, name.c_str(), u"\\s.exe", nullptr, Shortcut, 7));
            }
            int rows = int(SendMessageW(m.host.tree, TVM_GETVISIBLECOUNT, 0, 0));
            ASSERT_GT(rows, 2);
            ASSERT_LT(rows, 40) << "the entries fill more than the view";
            // The last entry that is fully in view, the root being the first row.
            HTREEITEM bottom = entries[size_t(rows - 2)];
            ASSERT_TRUE(TreeView_SelectItem(m.host.tree, bottom));
            ASSERT_TRUE(inView(m, bottom));
            ASSERT_FALSE(inView(m, entries[size_t(rows - 1)]));

            ASSERT_TRUE(c.insert(*m.tree, bottom));
            EXPECT_EQ(TreeView_GetSelection(m.host.tree), bottom);
            EXPECT_TRUE(inView(m, bottom));
        });
    }
}

}  // namespace insert_view_test
