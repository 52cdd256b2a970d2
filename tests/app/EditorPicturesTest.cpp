// The editor started on a long menu: the rows of its first screen have their entries' pictures,
// the entries further down are looked up only when they are scrolled to, and then show the same
// picture an entry to the same target has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menu/MenuBytes.h"
#include "tests/support/DeviceFixture.h"

namespace editor_pictures_test {

using namespace menu_testing;

namespace {

constexpr int TreeId = 1007;
constexpr int Entries = 200;
constexpr const char16_t* RightPath = u"\\Program Files\\Pomodan\\default.menu";

// Every entry a shortcut to the messaging program, which has an icon of its own.
std::string longMenu() {
    Bytes menu = record(1, u"Pomodan");
    for (int i = 0; i < Entries; ++i) {
        Bytes one = record(0, u"e", u"\\Windows\\tmail.exe");
        menu.insert(menu.end(), one.begin(), one.end());
    }
    menu = join({menu, end(), end()});
    return std::string(menu.begin(), menu.end());
}

class EditorPictures : public testing_support::DeviceFixture {
protected:
    void prepare() override { ASSERT_TRUE(writeFile(RightPath, longMenu())); }
};

int pictureOf(HWND view, HTREEITEM node) {
    TVITEMW item{};
    item.mask = TVIF_IMAGE;
    item.hItem = node;
    return TreeView_GetItem(view, &item) ? item.iImage : -100;
}

}  // namespace

TEST_F(EditorPictures, TheFirstScreenHasItsPicturesAndTheRestComeWhenScrolledTo) {
    ASSERT_NE(start(u""), 0u);
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    HWND view = GetDlgItem(editor, TreeId);
    ASSERT_NE(view, nullptr);
    idle();
    std::vector<HTREEITEM> entries;
    for (HTREEITEM at = TreeView_GetChild(view, TreeView_GetRoot(view)); at; at = TreeView_GetNextSibling(view, at))
        entries.push_back(at);
    ASSERT_EQ(entries.size(), size_t(Entries));
    int screen = int(SendMessageW(view, TVM_GETVISIBLECOUNT, 0, 0));
    ASSERT_GT(screen, 3);
    ASSERT_LT(screen, Entries / 2);

    const int picture = pictureOf(view, entries[0]);
    EXPECT_GE(picture, 12) << "the program's icon, after the strip";
    for (int i = 0; i + 1 < screen; ++i) EXPECT_EQ(pictureOf(view, entries[size_t(i)]), picture) << i;
    for (size_t i = size_t(screen) + 2; i < entries.size(); ++i)
        ASSERT_EQ(pictureOf(view, entries[i]), I_IMAGECALLBACK) << "not looked up yet: " << i;

    TreeView_EnsureVisible(view, entries.back());
    idle();
    EXPECT_EQ(pictureOf(view, entries.back()), picture) << "looked up as it showed, one picture for one program";
    EXPECT_EQ(pictureOf(view, entries[Entries / 2]), I_IMAGECALLBACK) << "the middle was never shown";
}

}  // namespace editor_pictures_test
