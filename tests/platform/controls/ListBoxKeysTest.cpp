// An ordinary list box and its keys: Up and Down move the selection and keep it in view, and the
// parent is told of a change the user made (LBN_SELCHANGE with LBS_NOTIFY), never of one a
// message made.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ListBoxHost.h"

namespace list_box_keys_test {

using list_testing::ListHost;
using list_testing::TestDevice;
using testing_support::ExpectedMessage;
using testing_support::MessageRecorder;

TEST(ListBoxKeys, KeysMoveTheSelectionAndTellTheParentOnlyOfAChange) {
    struct Case {
        const char* name;
        DWORD style;
        int selected;  // before the keys; -1 for none
        std::vector<UINT> keys;
        int selection;
        int notices;  // LBN_SELCHANGE messages the parent receives
    } cases[] = {
        {"Down from nothing selects the first", LBS_NOTIFY, -1, {VK_DOWN}, 0, 1},
        {"Up from nothing selects the first", LBS_NOTIFY, -1, {VK_UP}, 0, 1},
        {"Down moves on", LBS_NOTIFY, 1, {VK_DOWN}, 2, 1},
        {"Up moves back", LBS_NOTIFY, 1, {VK_UP}, 0, 1},
        {"Down at the last stays, untold", LBS_NOTIFY, 3, {VK_DOWN}, 3, 0},
        {"Up at the first stays, untold", LBS_NOTIFY, 0, {VK_UP}, 0, 0},
        {"each step is told", LBS_NOTIFY, 0, {VK_DOWN, VK_DOWN, VK_UP}, 1, 3},
        {"End and Home", LBS_NOTIFY, 1, {VK_END, VK_HOME}, 0, 2},
        {"Right and Left step as Down and Up", LBS_NOTIFY, 1, {VK_RIGHT, VK_RIGHT, VK_LEFT}, 2, 3},
        {"without LBS_NOTIFY the parent hears nothing", 0, 1, {VK_DOWN}, 2, 0},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        phone.run([&] {
            ListHost host(c.style, {u"one", u"two", u"three", u"four"}, 100);
            SendMessageW(host.list, LB_SETCURSEL, WPARAM(c.selected), 0);
            MessageRecorder recorder(host.parent, {WM_COMMAND, WM_NOTIFY});
            for (UINT key : c.keys) host.key(key);
            EXPECT_EQ(host.selection(), c.selection) << c.name;
            std::vector<ExpectedMessage> expected(size_t(c.notices), host.listNotice(LBN_SELCHANGE));
            EXPECT_TRUE(recorder.matches(expected)) << c.name;
        });
    }
}

TEST(ListBoxKeys, MessagesThatSelectTellNobody) {
    TestDevice phone;
    phone.run([] {
        ListHost host(LBS_NOTIFY, {u"one", u"two", u"three"}, 100);
        MessageRecorder recorder(host.parent, {WM_COMMAND, WM_NOTIFY});
        SendMessageW(host.list, LB_SETCURSEL, 2, 0);
        SendMessageW(host.list, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(u"tw"));
        SendMessageW(host.list, LB_DELETESTRING, 1, 0);
        SendMessageW(host.list, LB_RESETCONTENT, 0, 0);
        EXPECT_TRUE(recorder.matches({}));
    });
}

TEST(ListBoxKeys, FocusIsToldWithLbsNotify) {
    TestDevice phone;
    phone.run([] {
        ListHost host(LBS_NOTIFY, {u"one"}, 100);
        HWND other = CreateWindowExW(0, u"Button", u"b", WS_CHILD | WS_VISIBLE, 10, 200, 40, 20, host.parent, nullptr,
                                     nullptr, nullptr);
        MessageRecorder recorder(host.parent, {WM_COMMAND});
        SetFocus(host.list);
        SetFocus(other);
        EXPECT_TRUE(recorder.matches({host.listNotice(LBN_SETFOCUS), host.listNotice(LBN_KILLFOCUS)}));
    });
}

// A list three rows tall scrolls so that the selection is always one of the rows shown.
TEST(ListBoxKeys, TheSelectionIsKeptInView) {
    TestDevice phone;
    phone.run([] {
        ListHost host(LBS_NOTIFY, {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7"}, 100);
        int row = int(SendMessageW(host.list, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(row, 0);
        SetWindowPos(host.list, nullptr, 0, 0, 120, 3 * row, SWP_NOMOVE | SWP_NOZORDER);
        SendMessageW(host.list, LB_SETCURSEL, 0, 0);
        struct Step {
            UINT key;
            int selection;
            int top;
        } steps[] = {
            {VK_DOWN, 1, 0}, {VK_DOWN, 2, 0}, {VK_DOWN, 3, 1}, {VK_END, 7, 5},
            {VK_UP, 6, 5},   {VK_UP, 5, 5},   {VK_UP, 4, 4},   {VK_HOME, 0, 0},
        };
        for (const Step& step : steps) {
            host.key(step.key);
            EXPECT_EQ(host.selection(), step.selection) << "key " << step.key;
            EXPECT_EQ(SendMessageW(host.list, LB_GETTOPINDEX, 0, 0), step.top) << "to " << step.selection;
        }
        // A selection set by a message is brought into view too.
        SendMessageW(host.list, LB_SETCURSEL, 6, 0);
        EXPECT_EQ(SendMessageW(host.list, LB_GETTOPINDEX, 0, 0), 4);
    });
}

// Without LBS_NOINTEGRALHEIGHT the list box is cut to whole rows; with it, it keeps its height.
TEST(ListBoxKeys, IntegralHeightUnlessLbsNoIntegralHeight) {
    TestDevice phone;
    phone.run([] {
        ListHost probe(LBS_NOINTEGRALHEIGHT, {}, 100);
        int row = int(SendMessageW(probe.list, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(row, 1);
        int asked = 2 * row + row / 2;
        for (DWORD style : {DWORD(0), DWORD(LBS_NOINTEGRALHEIGHT)}) {
            ListHost host(style, {u"a"}, asked);
            RECT client{};
            GetClientRect(host.list, &client);
            int expected = style & LBS_NOINTEGRALHEIGHT ? asked : 2 * row;
            EXPECT_EQ(client.bottom - client.top, expected) << "style " << style;
        }
    });
}

}  // namespace list_box_keys_test
