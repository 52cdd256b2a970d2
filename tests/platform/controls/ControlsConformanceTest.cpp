// The controls against the phone's documented answers: the up-down control with a buddy that
// shows its number, the tree view's notices and sorting, the list view's states, colour, search
// and sorting, and the list box's item under a point. Each case names the fact it checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/controls/ControlHost.h"

namespace controls_conformance_test {

using conformance::ControlDevice;
using conformance::ControlHost;

namespace {

constexpr int BuddyId = 10, SpinId = 11, TreeId = 12, ListId = 13, BoxId = 14;

// ---- The up-down control

TEST(UpDownConformance, WithSetBuddyIntThePositionIsReadBackFromTheBuddysText) {
    struct Case {
        const char* fact;
        DWORD extraStyle;
        const char16_t* typed;
        int position;  // what UDM_GETPOS32 reports
        BOOL error;
    };
    const Case cases[] = {
        {"the buddy's number is the position", 0, u"42", 42, FALSE},
        {"spaces around it and a sign are taken", 0, u" -7 ", -7, FALSE},
        {"thousands separators are taken", 0, u"1,000", 1000, FALSE},
        {"UDS_NOTHOUSANDS refuses them: the old position, with an error", UDS_NOTHOUSANDS, u"1,000", 5, TRUE},
        {"text that is no number: the old position, with an error", 0, u"abc", 5, TRUE},
        {"a number outside the range: the old position, with an error", 0, u"5000", 5, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        ControlDevice phone;
        int position = -1000;
        BOOL error = -1;
        DWORD packed = 0;
        phone.run([&] {
            ControlHost host;
            HWND buddy = host.child(u"Edit", 0, BuddyId, 10, 40, 100, 18);
            HWND spin = host.child(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ARROWKEYS | c.extraStyle, SpinId, 110, 40, 16, 18);
            SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
            SendMessageW(spin, UDM_SETRANGE32, WPARAM(-100), 2000);
            SendMessageW(spin, UDM_SETPOS32, 0, 5);
            SetWindowTextW(buddy, c.typed);
            position = int(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
            packed = DWORD(SendMessageW(spin, UDM_GETPOS, 0, 0));
        });
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(error, c.error);
        // UDM_GETPOS: the position in the low word, nonzero in the high word on an error.
        EXPECT_EQ(short(LOWORD(packed)), short(c.position));
        EXPECT_EQ(HIWORD(packed) != 0, c.error != FALSE);
    }
}

TEST(UpDownConformance, AStepStartsFromTheNumberTypedIntoTheBuddy) {
    ControlDevice phone;
    std::u16string after;
    int from = -1;
    phone.run([&] {
        ControlHost host;
        host.answer = [&](const NMHDR& header) {
            if (header.code == UDN_DELTAPOS) from = reinterpret_cast<const NMUPDOWN&>(header).iPos;
            return LRESULT(0);
        };
        HWND buddy = host.child(u"Edit", 0, BuddyId, 10, 40, 100, 18);
        HWND spin = host.child(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ARROWKEYS, SpinId, 110, 40, 16, 18);
        SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
        SendMessageW(spin, UDM_SETRANGE32, 0, 100);
        SetWindowTextW(buddy, u"42");
        SendMessageW(spin, WM_KEYDOWN, VK_UP, 0);
        WCHAR text[16] = {};
        GetWindowTextW(buddy, text, 16);
        after = text;
    });
    EXPECT_EQ(from, 42);  // UDN_DELTAPOS's iPos is the typed number
    EXPECT_EQ(after, u"43");
}

// ---- The tree view

HTREEITEM insertNode(HWND tree, HTREEITEM parent, const char16_t* text, LPARAM param) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.lParam = param;
    return TreeView_InsertItem(tree, &insert);
}

std::vector<std::u16string> childTexts(HWND tree, HTREEITEM parent) {
    std::vector<std::u16string> out;
    HTREEITEM at = parent == TVI_ROOT ? TreeView_GetNextItem(tree, nullptr, TVGN_ROOT)
                                      : TreeView_GetNextItem(tree, parent, TVGN_CHILD);
    for (; at; at = TreeView_GetNextItem(tree, at, TVGN_NEXT)) {
        WCHAR text[32] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = at;
        item.pszText = text;
        item.cchTextMax = 32;
        TreeView_GetItem(tree, &item);
        out.push_back(text);
    }
    return out;
}

TEST(TreeViewConformance, ItemExpandingCarriesTheParentsHandleStateAndParamInItemNew) {
    ControlDevice phone;
    std::vector<conformance::Heard> heard;
    HTREEITEM folder = nullptr;
    phone.run([&] {
        ControlHost host;
        HWND tree = host.child(WC_TREEVIEW, 0, TreeId);
        folder = insertNode(tree, TVI_ROOT, u"folder", 77);
        insertNode(tree, folder, u"leaf", 78);
        host.heard.clear();
        TreeView_Expand(tree, folder, TVE_EXPAND);
        heard = host.heard;
    });
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].code, UINT(TVN_ITEMEXPANDINGW));
    EXPECT_EQ(heard[1].code, UINT(TVN_ITEMEXPANDEDW));
    for (const auto& h : heard) {
        EXPECT_EQ(h.tree.action, UINT(TVE_EXPAND));
        EXPECT_EQ(h.tree.itemNew.mask & (TVIF_HANDLE | TVIF_STATE | TVIF_PARAM), UINT(TVIF_HANDLE | TVIF_STATE | TVIF_PARAM));
        EXPECT_EQ(h.tree.itemNew.hItem, folder);
        EXPECT_EQ(h.tree.itemNew.lParam, 77);
    }
    // Expanding: not yet expanded while asked, expanded once told it is done.
    EXPECT_FALSE(heard[0].tree.itemNew.state & TVIS_EXPANDED);
    EXPECT_TRUE(heard[1].tree.itemNew.state & TVIS_EXPANDED);
}

TEST(TreeViewConformance, DeletingAllTellsOfEveryNodeOnceWithItsItemData) {
    ControlDevice phone;
    std::vector<LPARAM> told;
    phone.run([&] {
        ControlHost host;
        HWND tree = host.child(WC_TREEVIEW, 0, TreeId);
        HTREEITEM a = insertNode(tree, TVI_ROOT, u"a", 1);
        insertNode(tree, a, u"a1", 2);
        insertNode(tree, TVI_ROOT, u"b", 3);
        host.heard.clear();
        TreeView_DeleteAllItems(tree);
        for (const auto& h : host.heard)
            if (h.code == TVN_DELETEITEMW) told.push_back(h.tree.itemOld.lParam);
    });
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<LPARAM>{1, 2, 3}));
}

TEST(TreeViewConformance, TheActionKeyIsNmReturnToTheParent) {
    ControlDevice phone;
    std::vector<UINT> codes;
    phone.run([&] {
        ControlHost host;
        HWND tree = host.child(WC_TREEVIEW, 0, TreeId);
        HTREEITEM node = insertNode(tree, TVI_ROOT, u"a", 1);
        TreeView_SelectItem(tree, node);
        SetFocus(tree);
        host.heard.clear();
        SendMessageW(tree, WM_KEYDOWN, VK_RETURN, 0);
        codes = host.codes();
    });
    EXPECT_EQ(codes, (std::vector<UINT>{UINT(NM_RETURN)}));
}

TEST(TreeViewConformance, SortChildrenOrdersByTextWithoutRegardToCaseAndRecursesWhenAsked) {
    struct Case {
        const char* fact;
        bool recurse;
        std::vector<std::u16string> top, inner;
    };
    const Case cases[] = {
        {"one level: the top sorted, the level below as it was", false, {u"apple", u"Banana", u"cherry"}, {u"z", u"Y"}},
        {"with fRecurse every level below too", true, {u"apple", u"Banana", u"cherry"}, {u"Y", u"z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        ControlDevice phone;
        std::vector<std::u16string> top, inner;
        BOOL result = FALSE;
        phone.run([&] {
            ControlHost host;
            HWND tree = host.child(WC_TREEVIEW, 0, TreeId);
            insertNode(tree, TVI_ROOT, u"cherry", 1);
            HTREEITEM banana = insertNode(tree, TVI_ROOT, u"Banana", 2);
            insertNode(tree, TVI_ROOT, u"apple", 3);
            insertNode(tree, banana, u"z", 4);
            insertNode(tree, banana, u"Y", 5);
            result = BOOL(SendMessageW(tree, TVM_SORTCHILDREN, c.recurse, reinterpret_cast<LPARAM>(TVI_ROOT)));
            top = childTexts(tree, TVI_ROOT);
            inner = childTexts(tree, banana);
        });
        EXPECT_TRUE(result);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(inner, c.inner);
    }
}

// ---- The list view

HWND listWith(ControlHost& host, DWORD style, std::initializer_list<const char16_t*> texts) {
    HWND list = host.child(WC_LISTVIEW, LVS_REPORT | style, ListId);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    int i = 0;
    for (const char16_t* text : texts) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = const_cast<LPWSTR>(text);
        item.lParam = 100 + i;
        ListView_InsertItem(list, &item);
        ++i;
    }
    return list;
}

TEST(ListViewConformance, AnInsertedRowTakesOnlyTheStateBitsItsMaskNames) {
    ControlDevice phone;
    UINT state = 0;
    phone.run([&] {
        ControlHost host;
        HWND list = listWith(host, 0, {});
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_STATE;
        item.pszText = const_cast<LPWSTR>(u"row");
        item.state = LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT;
        item.stateMask = LVIS_SELECTED | LVIS_CUT;
        int index = ListView_InsertItem(list, &item);
        state = ListView_GetItemState(list, index, 0xFFFF);
    });
    EXPECT_EQ(state, UINT(LVIS_SELECTED | LVIS_CUT));
}

TEST(ListViewConformance, SetBkColorIsKeptReportedAndPainted) {
    ControlDevice phone;
    LRESULT before = 0, set = 0, after = 0;
    COLORREF painted = 0;
    phone.run([&] {
        ControlHost host;
        HWND list = listWith(host, 0, {u"a"});
        before = SendMessageW(list, LVM_GETBKCOLOR, 0, 0);
        set = SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(10, 200, 30));
        after = SendMessageW(list, LVM_GETBKCOLOR, 0, 0);
        UpdateWindow(list);
        HDC dc = GetDC(list);
        RECT client{};
        GetClientRect(list, &client);
        painted = GetPixel(dc, client.right - 2, client.bottom - 2);  // below the one row
        ReleaseDC(list, dc);
    });
    EXPECT_EQ(COLORREF(before), GetSysColor(COLOR_WINDOW));  // the window colour until set
    EXPECT_EQ(set, TRUE);
    EXPECT_EQ(COLORREF(after), RGB(10, 200, 30));
    EXPECT_EQ(painted, RGB(10, 200, 30));
}

TEST(ListViewConformance, SelectAllFailsOnASingleSelectionListAndChangesNothing) {
    struct Case {
        const char* fact;
        DWORD style;
        BOOL result;
        UINT selected;
    };
    const Case cases[] = {
        {"LVS_SINGLESEL: select-all fails, nothing selected", LVS_SINGLESEL, FALSE, 0},
        {"a list of many selections: every row selected", 0, TRUE, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        ControlDevice phone;
        BOOL result = -1;
        UINT selected = 99;
        size_t changes = 99;
        phone.run([&] {
            ControlHost host;
            HWND list = listWith(host, c.style, {u"a", u"b", u"c"});
            host.heard.clear();
            LVITEMW item{};
            item.state = LVIS_SELECTED;
            item.stateMask = LVIS_SELECTED;
            result = BOOL(SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item)));
            selected = ListView_GetSelectedCount(list);
            std::vector<UINT> codes = host.codes();
            changes = size_t(std::count(codes.begin(), codes.end(), UINT(LVN_ITEMCHANGED)));
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(changes, size_t(c.selected));
    }
}

TEST(ListViewConformance, FindItemSearchesAfterTheStartByDataOrByText) {
    struct Case {
        const char* fact;
        int start;
        UINT flags;
        const char16_t* text;
        LPARAM param;
        int found;
    };
    const Case cases[] = {
        {"LVFI_PARAM finds the row with that item data", -1, LVFI_PARAM, nullptr, 102, 2},
        {"LVFI_STRING matches the whole text without regard to case", -1, LVFI_STRING, u"BETA", 0, 1},
        {"LVFI_STRING does not match a beginning only", -1, LVFI_STRING, u"be", 0, -1},
        {"LVFI_PARTIAL matches the beginning", -1, LVFI_PARTIAL | LVFI_STRING, u"be", 0, 1},
        {"the start row itself is not looked at", 1, LVFI_STRING, u"beta", 0, 3},
        {"past the last match without LVFI_WRAP: none", 3, LVFI_STRING, u"beta", 0, -1},
        {"LVFI_WRAP goes round to the first row", 3, LVFI_STRING | LVFI_WRAP, u"beta", 0, 1},
        {"LVFI_PARAM ignores the other flags", -1, LVFI_PARAM | LVFI_STRING, u"alpha", 103, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        ControlDevice phone;
        int found = -5;
        phone.run([&] {
            ControlHost host;
            HWND list = listWith(host, 0, {u"alpha", u"beta", u"gamma", u"Beta"});
            LVFINDINFOW find{};
            find.flags = c.flags;
            find.psz = c.text;
            find.lParam = c.param;
            found = int(SendMessageW(list, LVM_FINDITEMW, WPARAM(c.start), reinterpret_cast<LPARAM>(&find)));
        });
        EXPECT_EQ(found, c.found);
    }
}

int CALLBACK byDataDescending(LPARAM a, LPARAM b, LPARAM sign) { return int(sign) * (a < b ? -1 : a > b ? 1 : 0); }

TEST(ListViewConformance, SortItemsOrdersByTheProgramsComparisonAndStatesMoveWithTheirRows) {
    ControlDevice phone;
    BOOL result = FALSE;
    std::vector<LPARAM> order;
    int selectedAt = -1;
    phone.run([&] {
        ControlHost host;
        HWND list = listWith(host, LVS_SINGLESEL, {u"a", u"b", u"c"});
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The comparison is handed the rows' item data and the sort parameter.
        result = BOOL(SendMessageW(list, LVM_SORTITEMS, WPARAM(-1), reinterpret_cast<LPARAM>(&byDataDescending)));
        for (int i = 0; i < ListView_GetItemCount(list); ++i) {
            LVITEMW item{};
            item.mask = LVIF_PARAM;
            item.iItem = i;
            ListView_GetItem(list, &item);
            order.push_back(item.lParam);
        }
        selectedAt = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(order, (std::vector<LPARAM>{102, 101, 100}));
    EXPECT_EQ(selectedAt, 2);  // the row of item data 100 went last, its selection with it
}

// ---- The list box

TEST(ListBoxConformance, ItemFromPointGivesTheNearestEntryAndWhetherThePointIsOutside) {
    ControlDevice phone;
    struct Case {
        const char* fact;
        int x, y;  // client coordinates; in rows of the entry height where marked
        int nearest;
        bool outside;
    };
    std::vector<DWORD> got;
    int height = 0;
    phone.run([&] {
        ControlHost host;
        HWND box = host.child(u"ListBox", 0, BoxId, 10, 40, 100, 100);
        for (const char16_t* text : {u"a", u"b", u"c"}) SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        height = int(SendMessageW(box, LB_GETITEMHEIGHT, 0, 0));
        for (POINT at : {POINT{5, 1}, POINT{5, height + 1}, POINT{5, 2 * height + 1}, POINT{5, 3 * height + 1},
                         POINT{5, 500}, POINT{-5, 1}}) {
            got.push_back(DWORD(SendMessageW(box, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y))));
        }
    });
    ASSERT_GT(height, 0);
    const std::vector<std::pair<int, int>> expected = {
        {0, 0},  // in the first entry
        {1, 0},  // in the second
        {2, 0},  // in the last
        {2, 0},  // below the last entry, inside the client area: the last, inside
        {2, 1},  // below the client area: the last, outside
        {0, 1},  // left of the client area: outside
    };
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(int(LOWORD(got[i])), expected[i].first);
        EXPECT_EQ(int(HIWORD(got[i])), expected[i].second);
    }
}

}  // namespace

}  // namespace controls_conformance_test
