// What the built popups carry: owner-drawn or plain entries per menu, the item data the renderer
// tells apart, command numbers that lead back to their entries, and nothing built by a showing.
#include <set>

#include "tests/support/PopupPhone.h"

namespace builder_test {

using namespace popup_testing;

namespace {

// A root with twelve shortcuts around a separator and a folder that has a separator and twelve
// shortcuts of its own: with pages of ten both the root and the folder get a more entry.
Bytes pagedMenu(const std::u16string& root) {
    return join({record(1, root), shortcuts(u"a", 2), record(2, u""), record(1, u"F"), shortcuts(u"f", 2), record(2, u""),
                 shortcuts(u"f", 10, 3), end(), shortcuts(u"a", 10, 3), end(), end()});
}

class Builder : public PopupPhone {
protected:
    void SetUp() override {
        PopupPhone::SetUp();
        menuFile(RightMenuFile, pagedMenu(u"R"));
        menuFile(LeftMenuFile, pagedMenu(u"L"));
    }

    // Every entry of a popup and of the menus below it.
    std::vector<Entry> allEntries(HMENU menu) {
        std::vector<Entry> out;
        std::vector<HMENU> pending{menu};
        while (!pending.empty()) {
            HMENU at = pending.back();
            pending.pop_back();
            for (const Entry& entry : entries(at)) {
                out.push_back(entry);
                if (entry.subMenu) pending.push_back(entry.subMenu);
            }
        }
        return out;
    }
    std::vector<HMENU> allMenus(HMENU menu) {
        std::vector<HMENU> out{menu};
        for (const Entry& entry : allEntries(menu))
            if (entry.subMenu) out.push_back(entry.subMenu);
        return out;
    }
};

}  // namespace

TEST_F(Builder, OwnerDrawingIsChosenPerMenu) {
    settings({{u"MultiRowsEnabled", 1}, {u"RowsNum", 10}, {u"OwnerDrawEnabled", 1}, {u"OwnerDrawEnabled2", 0}});
    start(u"");
    std::vector<Entry> right = allEntries(rootPopup(0)), left = allEntries(rootPopup(1));
    ASSERT_EQ(right.size(), left.size());
    ASSERT_FALSE(right.empty());
    int moreTexts = 0;
    for (const Entry& entry : right) EXPECT_TRUE(entry.type & MF_OWNERDRAW);
    for (const Entry& entry : left) {
        EXPECT_FALSE(entry.type & MF_OWNERDRAW);
        if (entry.text == u"更多") ++moreTexts;
    }
    EXPECT_EQ(moreTexts, 2) << "the root's and the folder's page links";
    EXPECT_EQ(page(rootPopup(1)), page(rootPopup(0))) << "the same shape either way";
}

TEST_F(Builder, OwnerDrawnItemDataTellsMenuAndLevel) {
    settings({{u"MultiRowsEnabled", 1}, {u"RowsNum", 10}, {u"OwnerDrawEnabled", 1}, {u"OwnerDrawEnabled2", 1}});
    start(u"");
    struct Expected {
        int key;
        ULONG_PTR rootMore, folderMore, rootSeparator, folderSeparator;
    };
    for (Expected expected : {Expected{0, 1, 0, 2049, 2048}, Expected{1, 3, 2, 2051, 2050}}) {
        SCOPED_TRACE(expected.key);
        std::vector<Entry> top = entries(rootPopup(expected.key));
        ASSERT_EQ(top.size(), 11u);  // a1 a2 -- F a3 ... a8 more: F takes row 3
        EXPECT_EQ(top[2].data, expected.rootSeparator);
        EXPECT_EQ(top[10].data, expected.rootMore);
        ASSERT_NE(top[3].subMenu, nullptr);
        EXPECT_EQ(itemOf(reinterpret_cast<HTREEITEM>(top[3].data))->caption.c_str(), std::u16string(u"F"));
        std::vector<Entry> folder = entries(top[3].subMenu);
        ASSERT_EQ(folder.size(), 11u);  // f1 f2 -- f3 ... f9 more
        EXPECT_EQ(folder[2].data, expected.folderSeparator);
        EXPECT_EQ(folder[10].data, expected.folderMore);
        // Shortcuts carry their node, whose entry knows its menu and level.
        MenuItem* first = itemOf(reinterpret_cast<HTREEITEM>(top[0].data));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->entryKey(), expected.key);
        EXPECT_TRUE(first->entryTopLevel());
        MenuItem* inner = itemOf(reinterpret_cast<HTREEITEM>(folder[0].data));
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->entryKey(), expected.key);
        EXPECT_FALSE(inner->entryTopLevel());
    }
}

TEST_F(Builder, CommandsAreSmallDistinctAndLeadBackToTheirEntries) {
    settings({{u"MultiRowsEnabled", 1}, {u"RowsNum", 10}, {u"OwnerDrawEnabled", 0}, {u"OwnerDrawEnabled2", 0}});
    start(u"");
    std::set<UINT> seen;
    for (int key : {0, 1}) {
        for (const Entry& entry : allEntries(rootPopup(key))) {
            // Folders and page links open their menus; separators cannot be picked (the platform
            // keeps no command for them).
            if (entry.subMenu || (entry.type & MF_SEPARATOR)) continue;
            EXPECT_NE(entry.id, 0u);
            EXPECT_LT(entry.id, 0x10000u);
            EXPECT_TRUE(seen.insert(entry.id).second) << "command " << entry.id << " twice";
            MenuItem* item = itemForCommand(*runningApp()->menuTree, entry.id);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(std::u16string(item->caption.c_str()), entry.text);
            EXPECT_EQ(item->entryKey(), key);
        }
    }
    EXPECT_EQ(seen.size(), 2u * (12 + 12));
}

TEST_F(Builder, ShowingAPopupBuildsNothing) {
    settings({{u"MultiRowsEnabled", 1}, {u"RowsNum", 10}, {u"OwnerDrawEnabled", 1}, {u"OwnerDrawEnabled2", 0}});
    start(u"");
    std::vector<HMENU> right = allMenus(rootPopup(0)), left = allMenus(rootPopup(1));
    PopupBuildCounts before = runningApp()->menuTree->popupCommands.counts;
    ASSERT_GT(before.menusCreated, 0u);
    for (const char16_t* request : {u"-showmenu", u"-showmenul"}) {
        start(request);
        press(RightKey);  // into the folder
        press(BackKey);
        press(BackKey);
        wait(300);
        ASSERT_FALSE(popupOpen());
    }
    EXPECT_EQ(eventsNamed("popup").size(), 2u);
    PopupBuildCounts after = runningApp()->menuTree->popupCommands.counts;
    EXPECT_EQ(after.menusCreated, before.menusCreated);
    EXPECT_EQ(after.entriesAppended, before.entriesAppended);
    EXPECT_EQ(allMenus(rootPopup(0)), right);
    EXPECT_EQ(allMenus(rootPopup(1)), left);
}

}  // namespace builder_test
