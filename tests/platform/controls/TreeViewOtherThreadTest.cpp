// A tree view served on a thread other than its own (the editor moved from the test's thread: the
// move and the tree's new layout are carried out on that thread) and then destroyed with its
// phone: the tree view of the next start, under the same handle, is served by its own control on
// that thread too, never by the one that went. Served by the freed one, the move reads freed
// memory, which the AddressSanitizer tree reports.
#include <gtest/gtest.h>

#include "tests/support/DeviceFixture.h"

namespace tree_view_other_thread_test {

constexpr int TreeId = 1007;

class TreeViewOtherThread : public testing_support::DeviceFixture {
protected:
    // Starts the editor and moves it from this thread; its tree view's handle, or null.
    HWND startAndMove(int width) {
        start(u"");
        HWND editor = findWindow(u"Dialog", u"Pomodan");
        HWND tree = editor ? GetDlgItem(editor, TreeId) : nullptr;
        if (!tree) return nullptr;
        MoveWindow(editor, 0, 0, width, 150, TRUE);
        idle();
        RECT place{};
        GetWindowRect(tree, &place);
        EXPECT_EQ(place.right - place.left, width - 4) << "the tree laid out again for the new size";
        return tree;
    }
};

TEST_F(TreeViewOtherThread, ATreeViewMadeUnderAnEndedOnesHandleIsServedByItsOwnControl) {
    HWND first = startAndMove(200);
    ASSERT_NE(first, nullptr);
    reboot();
    HWND second = startAndMove(180);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, second) << "the case needs the handle named again";
}

}  // namespace tree_view_other_thread_test
