// The editor's digit keys in the running program: 2 and 8 move the selected entry, 4 cuts it and
// 6 pastes it, without confirmations, each change written to the menu files at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menu/MenuBytes.h"
#include "tests/support/DeviceFixture.h"

namespace tree_keys_test {

using namespace menu_testing;

namespace {

constexpr int TreeId = 1007;
// The virtual-key code of a digit key equals its ASCII character, 0x30 plus the digit.
constexpr UINT Key2 = 0x32, Key4 = 0x34, Key6 = 0x36, Key8 = 0x38;
constexpr const char16_t* RightPath = u"\\Program Files\\Pomodan\\default.menu";
constexpr const char16_t* LeftPath = u"\\Program Files\\Pomodan\\left.menu";

// Copies byte for byte, zero bytes included, so that expected records can be compared with what
// readFile returns.
std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The right menu starts with both of these entries, in this order, and the left menu with the
// editor entry alone.
const Bytes editorRecord = record(0, u"Pomodan编辑界面", u"\\Program Files\\Pomodan\\pomo.exe");
const Bytes contactsRecord = record(0, u"联系人", u"\\Windows\\Start Menu\\Contacts.lnk");

class TreeKeys : public testing_support::DeviceFixture {
protected:
    // The program must be running before its window can be looked up. The right menu is the first
    // root and the left one its next sibling. A failed assertion here keeps the test body from
    // running with null handles.
    void SetUp() override {
        DeviceFixture::SetUp();
        start(u"");
        HWND editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(isVisible(editor));
        view = GetDlgItem(editor, TreeId);
        ASSERT_NE(view, nullptr);
        rightRoot = TreeView_GetRoot(view);
        leftRoot = TreeView_GetNextSibling(view, rightRoot);
        ASSERT_NE(leftRoot, nullptr);
    }
    // Returns a marker text when the control cannot read the node, so a lost node shows up as a
    // mismatch instead of an empty caption.
    std::u16string text(HTREEITEM node) {
        char16_t buffer[260] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = node;
        item.pszText = buffer;
        item.cchTextMax = 260;
        if (!TreeView_GetItem(view, &item)) return u"<none>";
        return buffer;
    }
    std::vector<std::u16string> children(HTREEITEM node) {
        std::vector<std::u16string> out;
        for (HTREEITEM at = TreeView_GetChild(view, node); at; at = TreeView_GetNextSibling(view, at))
            out.push_back(text(at));
        return out;
    }
    // The index counts from zero; one past the last child gives null.
    HTREEITEM child(HTREEITEM node, int index) {
        HTREEITEM at = TreeView_GetChild(view, node);
        while (at && index-- > 0) at = TreeView_GetNextSibling(view, at);
        return at;
    }
    // Asks the control for the cut state itself, which is what the user sees. A node that cannot
    // be read counts as unmarked.
    bool marked(HTREEITEM node) {
        TVITEMW item{};
        item.mask = TVIF_STATE;
        item.hItem = node;
        item.stateMask = TVIS_CUT;
        return TreeView_GetItem(view, &item) && (item.state & TVIS_CUT) != 0;
    }
    std::u16string selected() { return text(TreeView_GetSelection(view)); }

    // The handles belong to the program started in SetUp. The roots stay valid through these
    // tests, but a pasted entry has to be fetched again with child.
    HWND view = nullptr;
    HTREEITEM rightRoot = nullptr;
    HTREEITEM leftRoot = nullptr;
};

using Names = std::vector<std::u16string>;

}  // namespace

TEST_F(TreeKeys, EightAndTwoMoveTheSelectedEntryAndStopAtTheEnds) {
    const Bytes original = join({record(1, u"Pomodan"), editorRecord, contactsRecord, end(), end()});
    const Bytes swapped = join({record(1, u"Pomodan"), contactsRecord, editorRecord, end(), end()});
    ASSERT_EQ(readFile(RightPath), asString(original));
    ASSERT_TRUE(TreeView_SelectItem(view, child(rightRoot, 0)));

    struct Step {
        UINT key;
        Names entries;
        const Bytes* file;
    };
    // The steps run in one program, each starting from the result of the one before. 2 moves up
    // and 8 moves down, so the second step swaps the entries and the fourth swaps them back.
    const Step steps[] = {
        {Key2, {u"Pomodan编辑界面", u"联系人"}, &original},  // the first entry does not move up
        {Key8, {u"联系人", u"Pomodan编辑界面"}, &swapped},
        {Key8, {u"联系人", u"Pomodan编辑界面"}, &swapped},   // nor the last one down
        {Key2, {u"Pomodan编辑界面", u"联系人"}, &original},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        press(step.key);
        EXPECT_EQ(children(rightRoot), step.entries);
        EXPECT_EQ(selected(), u"Pomodan编辑界面") << "the moved entry keeps the caret, and only it";
        EXPECT_EQ(readFile(RightPath), asString(*step.file));
        // The left menu's file is read after each key as well, since a move inside the right menu
        // must not alter it.
        EXPECT_EQ(readFile(LeftPath), asString(defaultLeft()));
    }
    EXPECT_TRUE(eventsNamed("message-box").empty()) << "the keys ask nothing";

    // A root stays where it is.
    ASSERT_TRUE(TreeView_SelectItem(view, rightRoot));
    // The left root follows this one, so there is a neighbour to swap with, and still 8 must not
    // exchange the two menus.
    press(Key8);
    EXPECT_EQ(text(TreeView_GetRoot(view)), u"Pomodan");
    EXPECT_EQ(selected(), u"Pomodan");
}

TEST_F(TreeKeys, FourMarksAnEntryAndSixPastesItIntoTheOtherMenu) {
    HTREEITEM contacts = child(rightRoot, 1);
    ASSERT_EQ(text(contacts), u"联系人");
    ASSERT_TRUE(TreeView_SelectItem(view, contacts));
    press(Key4);
    EXPECT_TRUE(marked(contacts));
    EXPECT_EQ(readFile(RightPath), asString(defaultRight(true))) << "a cut alone changes no file";

    // Pasting onto the cut entry itself does nothing and keeps the mark.
    press(Key6);
    EXPECT_EQ(children(rightRoot), (Names{u"Pomodan编辑界面", u"联系人"}));
    EXPECT_TRUE(marked(contacts));

    ASSERT_TRUE(TreeView_SelectItem(view, leftRoot));
    press(Key6);
    EXPECT_EQ(children(rightRoot), (Names{u"Pomodan编辑界面"}));
    EXPECT_EQ(children(leftRoot), (Names{u"Pomodan编辑界面", u"联系人"}));
    // The pasted entry is looked up by its place, second behind the editor entry, because the
    // handle in contacts belonged to its node in the right menu.
    EXPECT_FALSE(marked(child(leftRoot, 1)));
    EXPECT_EQ(selected(), u"Lomodan") << "the caret stays on the target";
    EXPECT_EQ(readFile(RightPath), asString(defaultRight(false)));
    EXPECT_EQ(readFile(LeftPath),
              asString(join({record(1, u"Lomodan"), editorRecord, contactsRecord, end(), end()})));

    // Nothing is cut any more: another 6 changes nothing.
    ASSERT_TRUE(TreeView_SelectItem(view, child(leftRoot, 0)));
    // The selected entry would be a valid target, so nothing happens here only because the first
    // paste cleared the mark.
    press(Key6);
    EXPECT_EQ(children(leftRoot), (Names{u"Pomodan编辑界面", u"联系人"}));
    EXPECT_EQ(children(rightRoot), (Names{u"Pomodan编辑界面"}));
}

TEST_F(TreeKeys, FourOnARootMarksNothing) {
    ASSERT_TRUE(TreeView_SelectItem(view, rightRoot));
    press(Key4);
    EXPECT_FALSE(marked(rightRoot));
    // The target lies in the other menu on purpose: had 4 marked the right root, this 6 would have
    // a place to move it to.
    ASSERT_TRUE(TreeView_SelectItem(view, child(leftRoot, 0)));
    press(Key6);
    EXPECT_EQ(children(leftRoot), (Names{u"Pomodan编辑界面"}));
    EXPECT_EQ(TreeView_GetNextSibling(view, rightRoot), leftRoot) << "no root moved";
    EXPECT_EQ(readFile(RightPath), asString(defaultRight(true)));
    EXPECT_EQ(readFile(LeftPath), asString(defaultLeft()));
}

}  // namespace tree_keys_test
