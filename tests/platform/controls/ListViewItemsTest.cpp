// Rows and their fields: inserting, deleting, reading and writing them, the states and the
// questions LVM_GETNEXTITEM answers; what the parent is told, in what order.
#include <gtest/gtest.h>

#include "platform/input/InputApi.h"
#include "tests/support/ListViewHost.h"

namespace list_view_items_test {

using listview_testing::ListHost;
using listview_testing::Notice;
using listview_testing::TestDevice;

namespace {

constexpr UINT SF = LVIS_SELECTED | LVIS_FOCUSED;

// Each case starts from rows "a b c d" (item data 1 to 4) with c selected and focused, acts,
// and says what the list then holds, where its selection and focus are, and what the parent
// heard of the codes it records.
struct Case {
    const char* name;
    std::function<LRESULT(ListHost&)> act;
    LRESULT result;
    const char* rows;
    int selected;
    int focused;
    std::vector<Notice> notices;
    std::map<UINT, LRESULT> answers = {};
    LPARAM paramOfB = 2;  // the item data row "b" ends with
};

LRESULT insertAt(ListHost& host, int at, const char16_t* text, LPARAM param) { return host.add(text, param, at); }

LVITEMW stateItem(UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return item;
}

}  // namespace

TEST(ListViewItems, MessagesChangeTheRowsAndTellTheParent) {
    const Case cases[] = {
        {"insert at the start", [](ListHost& h) { return insertAt(h, 0, u"x", 9); }, 0, "x a b c d", 3, 3,
         {{LVN_INSERTITEM, 0, 0, 0, 0, 9}}},
        {"insert in the middle", [](ListHost& h) { return insertAt(h, 2, u"x", 9); }, 2, "a b x c d", 3, 3,
         {{LVN_INSERTITEM, 2, 0, 0, 0, 9}}},
        {"insert after the selection", [](ListHost& h) { return insertAt(h, 3, u"x", 9); }, 3, "a b c x d", 2, 2,
         {{LVN_INSERTITEM, 3, 0, 0, 0, 9}}},
        {"insert at the end", [](ListHost& h) { return insertAt(h, 4, u"x", 9); }, 4, "a b c d x", 2, 2,
         {{LVN_INSERTITEM, 4, 0, 0, 0, 9}}},
        {"insert past the end appends", [](ListHost& h) { return insertAt(h, 70, u"x", 9); }, 4, "a b c d x", 2, 2,
         {{LVN_INSERTITEM, 4, 0, 0, 0, 9}}},
        {"insert at a negative index fails",
         [](ListHost& h) {
             LVITEMW item{};
             item.mask = LVIF_TEXT;
             item.iItem = -1;
             item.pszText = const_cast<char16_t*>(u"x");
             return LRESULT(ListView_InsertItem(h.list, &item));
         },
         -1, "a b c d", 2, 2, {}},
        {"insert of a sub-item fails",
         [](ListHost& h) {
             LVITEMW item{};
             item.mask = LVIF_TEXT;
             item.iItem = 1;
             item.iSubItem = 1;
             item.pszText = const_cast<char16_t*>(u"x");
             return LRESULT(ListView_InsertItem(h.list, &item));
         },
         -1, "a b c d", 2, 2, {}},
        {"insert selected takes the selection from the old row",
         [](ListHost& h) {
             LVITEMW item{};
             item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
             item.iItem = 0;
             item.pszText = const_cast<char16_t*>(u"x");
             item.lParam = 9;
             item.state = LVIS_SELECTED;
             item.stateMask = LVIS_SELECTED;
             return LRESULT(ListView_InsertItem(h.list, &item));
         },
         0, "x a b c d", 0, 3,
         {{LVN_INSERTITEM, 0, 0, 0, 0, 9},
          {LVN_ITEMCHANGING, 3, LVIS_FOCUSED, SF, LVIF_STATE, 3},
          {LVN_ITEMCHANGED, 3, LVIS_FOCUSED, SF, LVIF_STATE, 3},
          {LVN_ITEMCHANGING, 0, LVIS_SELECTED, 0, LVIF_STATE, 9},
          {LVN_ITEMCHANGED, 0, LVIS_SELECTED, 0, LVIF_STATE, 9}}},
        {"delete the selected row", [](ListHost& h) { return LRESULT(ListView_DeleteItem(h.list, 2)); }, TRUE, "a b d",
         -1, -1, {{LVN_DELETEITEM, 2, 0, 0, 0, 3}}},
        {"delete a row above the selection", [](ListHost& h) { return LRESULT(ListView_DeleteItem(h.list, 0)); }, TRUE,
         "b c d", 1, 1, {{LVN_DELETEITEM, 0, 0, 0, 0, 1}}},
        {"delete a row below the selection", [](ListHost& h) { return LRESULT(ListView_DeleteItem(h.list, 3)); }, TRUE,
         "a b c", 2, 2, {{LVN_DELETEITEM, 3, 0, 0, 0, 4}}},
        {"delete a row that is not there", [](ListHost& h) { return LRESULT(ListView_DeleteItem(h.list, 4)); }, FALSE,
         "a b c d", 2, 2, {}},
        {"delete all: each row is announced after the whole",
         [](ListHost& h) { return LRESULT(ListView_DeleteAllItems(h.list)); }, TRUE, "", -1, -1,
         {{LVN_DELETEALLITEMS, -1},
          {LVN_DELETEITEM, 0, 0, 0, 0, 1},
          {LVN_DELETEITEM, 1, 0, 0, 0, 2},
          {LVN_DELETEITEM, 2, 0, 0, 0, 3},
          {LVN_DELETEITEM, 3, 0, 0, 0, 4}}},
        {"delete all, the parent declining the single notices",
         [](ListHost& h) { return LRESULT(ListView_DeleteAllItems(h.list)); }, TRUE, "", -1, -1,
         {{LVN_DELETEALLITEMS, -1}}, {{LVN_DELETEALLITEMS, TRUE}}},
        {"select another row of a single-selection list",
         [](ListHost& h) {
             LVITEMW item = stateItem(LVIS_SELECTED, LVIS_SELECTED);
             return SendMessageW(h.list, LVM_SETITEMSTATE, 0, LPARAM(&item));
         },
         TRUE, "a b c d", 0, 2,
         {{LVN_ITEMCHANGING, 2, LVIS_FOCUSED, SF, LVIF_STATE, 3},
          {LVN_ITEMCHANGED, 2, LVIS_FOCUSED, SF, LVIF_STATE, 3},
          {LVN_ITEMCHANGING, 0, LVIS_SELECTED, 0, LVIF_STATE, 1},
          {LVN_ITEMCHANGED, 0, LVIS_SELECTED, 0, LVIF_STATE, 1}}},
        {"move the focus alone",
         [](ListHost& h) {
             LVITEMW item = stateItem(LVIS_FOCUSED, LVIS_FOCUSED);
             return SendMessageW(h.list, LVM_SETITEMSTATE, 1, LPARAM(&item));
         },
         TRUE, "a b c d", 2, 1,
         {{LVN_ITEMCHANGING, 2, LVIS_SELECTED, SF, LVIF_STATE, 3},
          {LVN_ITEMCHANGED, 2, LVIS_SELECTED, SF, LVIF_STATE, 3},
          {LVN_ITEMCHANGING, 1, LVIS_FOCUSED, 0, LVIF_STATE, 2},
          {LVN_ITEMCHANGED, 1, LVIS_FOCUSED, 0, LVIF_STATE, 2}}},
        {"a state already held changes nothing",
         [](ListHost& h) {
             LVITEMW item = stateItem(SF, SF);
             return SendMessageW(h.list, LVM_SETITEMSTATE, 2, LPARAM(&item));
         },
         TRUE, "a b c d", 2, 2, {}},
        {"clear the selection of every row",
         [](ListHost& h) {
             LVITEMW item = stateItem(0, LVIS_SELECTED);
             return SendMessageW(h.list, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&item));
         },
         TRUE, "a b c d", -1, 2,
         {{LVN_ITEMCHANGING, 2, LVIS_FOCUSED, SF, LVIF_STATE, 3},
          {LVN_ITEMCHANGED, 2, LVIS_FOCUSED, SF, LVIF_STATE, 3}}},
        {"a refused change keeps the old state",
         [](ListHost& h) {
             LVITEMW item = stateItem(0, LVIS_SELECTED);
             return SendMessageW(h.list, LVM_SETITEMSTATE, 2, LPARAM(&item));
         },
         FALSE, "a b c d", 2, 2, {{LVN_ITEMCHANGING, 2, LVIS_FOCUSED, SF, LVIF_STATE, 3}},
         {{LVN_ITEMCHANGING, TRUE}}},
        {"the state of a row that is not there", [](ListHost& h) {
             LVITEMW item = stateItem(LVIS_SELECTED, LVIS_SELECTED);
             return SendMessageW(h.list, LVM_SETITEMSTATE, 9, LPARAM(&item));
         },
         FALSE, "a b c d", 2, 2, {}},
        {"new item data is announced as a change of the item data",
         [](ListHost& h) {
             LVITEMW item{};
             item.mask = LVIF_PARAM;
             item.iItem = 1;
             item.lParam = 22;
             return LRESULT(ListView_SetItem(h.list, &item));
         },
         TRUE, "a b c d", 2, 2,
         {{LVN_ITEMCHANGING, 1, 0, 0, LVIF_PARAM, 2}, {LVN_ITEMCHANGED, 1, 0, 0, LVIF_PARAM, 22}},
         {},
         22},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phone.run([&](HINSTANCE) {
            ListHost host;
            host.addRows("a b c d");
            host.select(2);
            host.record({LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS});
            host.answers = c.answers;
            EXPECT_EQ(c.act(host), c.result);
            host.answers.clear();
            EXPECT_EQ(host.notices(), c.notices);
            EXPECT_EQ(host.rows(), c.rows);
            EXPECT_EQ(host.selected(), c.selected);
            EXPECT_EQ(host.focused(), c.focused);
            EXPECT_EQ(ListView_GetSelectedCount(host.list), c.selected < 0 ? 0u : 1u);
            // Item data stays with its row, whatever moved around it.
            for (int i = 0; i < ListView_GetItemCount(host.list); ++i) {
                std::string t = host.text(i);
                LPARAM expected = t == "x" ? 9 : t == "b" ? c.paramOfB : LPARAM(t[0] - 'a' + 1);
                EXPECT_EQ(host.param(i), expected) << t;
            }
        });
    }
}

TEST(ListViewItems, NextItemFindsRowsByTheirState) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host(WS_CHILD | WS_VISIBLE | LVS_REPORT);  // several rows may be selected
        host.addRows("a b c d e f");
        host.select(1, LVIS_SELECTED);
        host.select(4, LVIS_SELECTED);
        host.select(3, LVIS_FOCUSED);
        ListView_SetItemState(host.list, 2, LVIS_CUT, LVIS_CUT);
        struct Step {
            int start;
            UINT flags;
            int expected;
        };
        const Step steps[] = {
            {-1, LVNI_SELECTED, 1},   {1, LVNI_SELECTED, 4},  {4, LVNI_SELECTED, -1},
            {-1, LVNI_FOCUSED, 3},    {3, LVNI_FOCUSED, -1},  {-1, LVNI_ALL, 0},
            {2, LVNI_ALL, 3},         {5, LVNI_ALL, -1},      {-1, LVNI_CUT, 2},
            {-1, LVNI_SELECTED | LVNI_FOCUSED, -1},          {5, LVNI_SELECTED | LVNI_ABOVE, 4},
            {4, LVNI_SELECTED | LVNI_ABOVE, 1},              {1, LVNI_ALL | LVNI_ABOVE, 0},
        };
        for (const Step& s : steps)
            EXPECT_EQ(ListView_GetNextItem(host.list, s.start, s.flags), s.expected)
                << "from " << s.start << " flags " << s.flags;
        EXPECT_EQ(ListView_GetSelectedCount(host.list), 2u);
        EXPECT_EQ(ListView_GetItemState(host.list, 4, 0xFFFF), UINT(LVIS_SELECTED));
        EXPECT_EQ(ListView_GetItemState(host.list, 3, LVIS_SELECTED), 0u);

        // After deleting the first selected row the second is still found.
        ListView_DeleteItem(host.list, 1);
        EXPECT_EQ(ListView_GetNextItem(host.list, -1, LVNI_SELECTED), 3);
        EXPECT_EQ(ListView_GetNextItem(host.list, -1, LVNI_FOCUSED), 2);
    });
}

TEST(ListViewItems, FieldsAndSubItemTextsReadBackAsWritten) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host;
        host.addColumn(u"Name", 120);
        host.addColumn(u"Info", 60);
        host.addColumn(u"More", 40);
        host.addRows("one two");
        ListView_SetItemText(host.list, 0, 1, u"folder");
        ListView_SetItemText(host.list, 1, 2, u"far");
        LVITEMW set{};
        set.mask = LVIF_TEXT | LVIF_IMAGE;
        set.iItem = 1;
        set.pszText = const_cast<char16_t*>(u"TWO");
        set.iImage = 5;
        EXPECT_TRUE(ListView_SetItem(host.list, &set));

        EXPECT_EQ(host.text(0), "one");
        EXPECT_EQ(host.text(0, 1), "folder");
        EXPECT_EQ(host.text(0, 2), "");
        EXPECT_EQ(host.text(1), "TWO");
        EXPECT_EQ(host.text(1, 1), "");  // a sub-item never set reads as empty
        EXPECT_EQ(host.text(1, 2), "far");

        LVITEMW get{};
        get.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        get.iItem = 1;
        get.stateMask = 0xFFFF;
        get.iImage = -7;
        ASSERT_TRUE(ListView_GetItem(host.list, &get));
        EXPECT_EQ(get.iImage, 5);
        EXPECT_EQ(get.lParam, 2);
        EXPECT_EQ(get.state, 0u);

        // A short buffer gets the start of the text and its terminator; the answer is the count.
        char16_t small[4] = {u'#', u'#', u'#', u'#'};
        LVITEMW text{};
        text.iSubItem = 1;
        text.pszText = small;
        text.cchTextMax = 4;
        EXPECT_EQ(SendMessageW(host.list, LVM_GETITEMTEXTW, 0, LPARAM(&text)), 3);
        EXPECT_EQ(std::u16string(small), u"fol");

        // Rows and columns that are not there.
        get.iItem = 2;
        EXPECT_FALSE(ListView_GetItem(host.list, &get));
        set.iItem = -1;
        EXPECT_FALSE(ListView_SetItem(host.list, &set));
        EXPECT_EQ(ListView_GetColumnWidth(host.list, 3), 0);
        EXPECT_FALSE(ListView_SetColumnWidth(host.list, 3, 10));

        EXPECT_EQ(ListView_GetColumnWidth(host.list, 1), 60);
        EXPECT_TRUE(ListView_SetColumnWidth(host.list, 1, 75));
        EXPECT_EQ(ListView_GetColumnWidth(host.list, 1), 75);
        // The last column stretched to the header's right end: the client width less the others.
        EXPECT_TRUE(ListView_SetColumnWidth(host.list, 2, LVSCW_AUTOSIZE_USEHEADER));
        RECT client{};
        GetClientRect(host.list, &client);
        EXPECT_EQ(ListView_GetColumnWidth(host.list, 2), client.right - 120 - 75);
        // Fitted to the widest text of the column: "folder" in the 9-point face, with padding.
        EXPECT_TRUE(ListView_SetColumnWidth(host.list, 1, LVSCW_AUTOSIZE));
        EXPECT_EQ(ListView_GetColumnWidth(host.list, 1), 6 * 6 + 4);

        LVCOLUMNW column{};
        char16_t name[16] = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = name;
        column.cchTextMax = 16;
        ASSERT_TRUE(SendMessageW(host.list, LVM_GETCOLUMNW, 0, LPARAM(&column)));
        EXPECT_EQ(std::u16string(name), u"Name");
        EXPECT_EQ(column.cx, 120);
        EXPECT_EQ(column.iSubItem, 0);
    });
}

// A parent that changes the list from inside a notice: the control goes on with what is left
// and never works on a row that has gone.
TEST(ListViewItems, AParentChangingTheListInsideANoticeIsSafe) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host;
        host.addRows("a b c");
        host.select(0);
        // Deleting the row that is about to lose the selection.
        host.onNotify = [&](const NMHDR& header) {
            auto& view = reinterpret_cast<const NMLISTVIEW&>(header);
            if (header.code == LVN_ITEMCHANGING && view.iItem == 0) ListView_DeleteItem(host.list, 0);
        };
        host.select(2);
        EXPECT_EQ(host.rows(), "b c");
        EXPECT_EQ(host.selected(), -1);  // the change was for a row that moved: not made

        // Deleting a row from inside its own deletion notice, and the whole list from inside
        // the notice of one row: each row is announced once.
        host.record({LVN_DELETEITEM});
        host.onNotify = [&](const NMHDR& header) {
            if (header.code == LVN_DELETEITEM) {
                EXPECT_FALSE(ListView_DeleteItem(host.list, 0));
                EXPECT_FALSE(ListView_DeleteAllItems(host.list));
                EXPECT_EQ(host.add(u"late"), -1);
            }
        };
        EXPECT_TRUE(ListView_DeleteItem(host.list, 0));
        EXPECT_EQ(host.rows(), "c");
        EXPECT_TRUE(ListView_DeleteAllItems(host.list));
        EXPECT_EQ(host.rows(), "");
        const std::vector<Notice> expected = {{LVN_DELETEITEM, 0, 0, 0, 0, 2}, {LVN_DELETEITEM, 0, 0, 0, 0, 3}};
        EXPECT_EQ(host.notices(), expected);
    });
}

TEST(ListViewItems, SortedListsPutNewRowsInOrder) {
    struct Case {
        DWORD style;
        const char* rows;
    };
    const Case cases[] = {
        {LVS_SORTASCENDING, "apple Banana cherry date"},
        {LVS_SORTDESCENDING, "date cherry Banana apple"},
        {0, "cherry apple date Banana"},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        phone.run([&](HINSTANCE) {
            ListHost host(WS_CHILD | WS_VISIBLE | LVS_REPORT | c.style);
            for (const char16_t* text : {u"cherry", u"apple", u"date", u"Banana"}) host.add(text, 0, 0x7FFF);
            EXPECT_EQ(host.rows(), c.rows);
        });
    }
}

// The program may keep its own value in the list's GWL_USERDATA (a subclassing dialog does):
// the control keeps nothing there.
TEST(ListViewItems, TheProgramsUserDataIsLeftAlone) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host;
        EXPECT_EQ(GetWindowLongW(host.list, GWL_USERDATA), 0);
        SetWindowLongW(host.list, GWL_USERDATA, 0x5EED);
        host.addRows("a b c");
        host.select(1);
        host.key(VK_DOWN);
        EXPECT_EQ(host.rows(), "a b c");
        EXPECT_EQ(host.selected(), 2);
        EXPECT_EQ(GetWindowLongW(host.list, GWL_USERDATA), 0x5EED);
        WNDCLASSW description{};
        ASSERT_TRUE(GetClassInfoW(nullptr, WC_LISTVIEW, &description));
        EXPECT_GE(description.cbWndExtra, int(sizeof(void*)));
    });
}

}  // namespace list_view_items_test
