// The keys, the stylus and the focus: what moves, what scrolls, what the parent is told.
#include <gtest/gtest.h>

#include "platform/input/InputApi.h"
#include "tests/support/ListViewHost.h"

namespace list_view_keys_test {

using listview_testing::ListHost;
using listview_testing::Notice;
using listview_testing::TestDevice;

namespace {

constexpr UINT SF = LVIS_SELECTED | LVIS_FOCUSED;

}  // namespace

TEST(ListViewKeys, DownAndUpMoveTheSelectionAndTellTheParentInOrder) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host;
        host.addRows("a b c");
        host.record({LVN_KEYDOWN, LVN_ITEMCHANGING, LVN_ITEMCHANGED});
        host.key(VK_DOWN);  // nothing focused yet: the first row
        host.key(VK_DOWN);
        const std::vector<Notice> expected = {
            {LVN_KEYDOWN, VK_DOWN},
            {LVN_ITEMCHANGING, 0, SF, 0, LVIF_STATE, 1},
            {LVN_ITEMCHANGED, 0, SF, 0, LVIF_STATE, 1},
            {LVN_KEYDOWN, VK_DOWN},
            {LVN_ITEMCHANGING, 0, 0, SF, LVIF_STATE, 1},
            {LVN_ITEMCHANGED, 0, 0, SF, LVIF_STATE, 1},
            {LVN_ITEMCHANGING, 1, SF, 0, LVIF_STATE, 2},
            {LVN_ITEMCHANGED, 1, SF, 0, LVIF_STATE, 2},
        };
        EXPECT_EQ(host.notices(), expected);

        struct Step {
            UINT key;
            int selected;
        };
        const Step steps[] = {{VK_DOWN, 2}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 0},
                              {VK_END, 2},  {VK_HOME, 0}, {VK_NEXT, 2}, {VK_PRIOR, 0}};
        for (const Step& s : steps) {
            host.key(s.key);
            EXPECT_EQ(host.selected(), s.selected) << "key " << s.key;
            EXPECT_EQ(host.focused(), s.selected) << "key " << s.key;
            EXPECT_EQ(ListView_GetSelectedCount(host.list), 1u);
        }

        // At the end of the list a key press changes nothing and says only that it came.
        host.key(VK_END);
        host.record({LVN_KEYDOWN, LVN_ITEMCHANGING, LVN_ITEMCHANGED});
        host.key(VK_DOWN);
        EXPECT_EQ(host.notices(), (std::vector<Notice>{{LVN_KEYDOWN, VK_DOWN}}));

        // A parent refusing the change keeps the selection where it is.
        host.key(VK_HOME);
        host.answers[LVN_ITEMCHANGING] = TRUE;
        host.key(VK_DOWN);
        host.answers.clear();
        EXPECT_EQ(host.selected(), 0);
        EXPECT_EQ(SendMessageW(host.list, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
    });
}

TEST(ListViewKeys, TheSelectedRowStaysInView) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        // A header and five rows of 18 pixels: the sixth row is cut off by 4 pixels.
        ListHost host(ListHost::ReportStyle, 200, 18 + 5 * 18 + 14);
        host.addColumn(u"Name", 200);
        for (int i = 0; i < 20; ++i) host.add(u"row", i);
        EXPECT_EQ(ListView_GetCountPerPage(host.list), 5);
        struct Step {
            const char* what;
            std::function<void()> act;
            int selected;
            int top;
        };
        auto keys = [&](UINT key, int times) {
            return [&host, key, times] {
                for (int i = 0; i < times; ++i) host.key(key);
            };
        };
        const Step steps[] = {
            {"down to the last whole row", keys(VK_DOWN, 5), 4, 0},
            {"one further scrolls by one", keys(VK_DOWN, 1), 5, 1},
            {"on to the end", keys(VK_END, 1), 19, 15},
            {"up within the page", keys(VK_UP, 4), 15, 15},
            {"up past the top", keys(VK_UP, 1), 14, 14},
            {"page down", keys(VK_NEXT, 1), 18, 14},
            {"made visible by message", [&] { ListView_EnsureVisible(host.list, 2, FALSE); }, 18, 2},
            {"a cut-off row will do when allowed", [&] { ListView_EnsureVisible(host.list, 7, TRUE); }, 18, 2},
            {"but not otherwise", [&] { ListView_EnsureVisible(host.list, 7, FALSE); }, 18, 3},
            {"deleting rows at the end pulls the view back",
             [&] {
                 for (int i = 0; i < 14; ++i) ListView_DeleteItem(host.list, 0);
             },
             4, 1},
        };
        for (const Step& s : steps) {
            s.act();
            EXPECT_EQ(host.selected(), s.selected) << s.what;
            EXPECT_EQ(ListView_GetTopIndex(host.list), s.top) << s.what;
        }
        EXPECT_FALSE(ListView_EnsureVisible(host.list, 40, FALSE));
    });
}

TEST(ListViewKeys, ActionReturnsAndDoubleClicksTheFocusedRow) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host;
        host.addRows("a b c");
        host.select(1);
        host.record({LVN_KEYDOWN, NM_RETURN, NM_DBLCLK, NM_CLICK});
        host.key(VK_RETURN);
        const std::vector<Notice> expected = {{LVN_KEYDOWN, VK_RETURN}, {NM_RETURN}, {NM_DBLCLK, 1, SF, SF, 0, 2}};
        EXPECT_EQ(host.notices(), expected);
        EXPECT_EQ(host.selected(), 1);
    });
}

TEST(ListViewKeys, TheStylusSelectsAndClicksAndTheFocusIsAnnounced) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host(ListHost::ReportStyle, 200, 120, WS_POPUP | WS_VISIBLE);
        host.addColumn(u"Name", 200);
        host.addRows("a b c");
        SetFocus(host.parent);
        host.record({NM_SETFOCUS, NM_KILLFOCUS, NM_CLICK, NM_DBLCLK, LVN_ITEMCHANGED});
        // The third row: below the 18-pixel header, two rows of 18 further down.
        SendMessageW(host.list, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 18 + 2 * 18 + 5));
        SendMessageW(host.list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(30, 18 + 2 * 18 + 5));
        SendMessageW(host.list, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 110));  // below the rows
        SetFocus(host.parent);
        const std::vector<Notice> expected = {
            {NM_SETFOCUS},
            {LVN_ITEMCHANGED, 2, SF, 0, LVIF_STATE, 3},
            {NM_CLICK, 2, SF, SF, 0, 3},
            {NM_DBLCLK, 2, SF, SF, 0, 3},
            {NM_CLICK, -1},
            {NM_KILLFOCUS},
        };
        EXPECT_EQ(host.notices(), expected);

        LVHITTESTINFO hit{};
        hit.pt = POINT{30, 18 + 18 + 1};
        EXPECT_EQ(SendMessageW(host.list, LVM_HITTEST, 0, LPARAM(&hit)), 1);
        EXPECT_EQ(hit.flags, UINT(LVHT_ONITEMLABEL));
        hit.pt = POINT{30, 5};  // the header
        EXPECT_EQ(SendMessageW(host.list, LVM_HITTEST, 0, LPARAM(&hit)), -1);
        EXPECT_EQ(hit.flags, UINT(LVHT_NOWHERE));
    });
}

}  // namespace list_view_keys_test
