// The list in a dialog, driven by the phone's keys as the hardware gives them: the dialog
// manager hands the arrows to the list (it asks for them), the selection follows, and the
// Action key reaches a list that asks for every key (as the program's lists do) as NM_RETURN
// and then a double click on the selected row. A list that asks only for the arrows leaves
// Action to the dialog manager, which makes it the dialog's IDOK.
#include <gtest/gtest.h>

#include "base/DialogTemplate.h"
#include "dialogs/DialogUtilities.h"
#include "resources/resource.h"
#include "tests/support/ListViewHost.h"

namespace list_view_dialog_keys_test {

using listview_testing::TestDevice;

namespace {

constexpr int BatchListId = 1026;

// What the dialog hears from its list (WM_NOTIFY) and of IDOK (WM_COMMAND), recorded in order.
struct Heard {
    testing_support::MessageRecorder recorder{nullptr, {WM_NOTIFY, WM_COMMAND}};
    int activated = -2;  // the row of the double click
    int selectedAtEnd = -2;
    bool listTakesAllKeys = true;

    // Rows that became selected, in order.
    std::vector<int> selected() const {
        std::vector<int> out;
        for (const testing_support::RecordedMessage& m : recorder.messages(WM_NOTIFY))
            if (m.fields.code == LVN_ITEMCHANGED && (m.fields.listNewState & ~m.fields.listOldState & LVIS_SELECTED))
                out.push_back(m.fields.listItem);
        return out;
    }
    // NM_RETURN and NM_DBLCLK, in order.
    std::vector<UINT> codes() const {
        std::vector<UINT> out;
        for (const testing_support::RecordedMessage& m : recorder.messages(WM_NOTIFY))
            if (m.fields.code == NM_RETURN || m.fields.code == NM_DBLCLK) out.push_back(m.fields.code);
        return out;
    }
    // WM_COMMAND's wParam, for IDOK.
    std::vector<WPARAM> commands() const {
        std::vector<WPARAM> out;
        for (const testing_support::RecordedMessage& m : recorder.messages(WM_COMMAND)) out.push_back(m.wParam);
        return out;
    }
};

WNDPROC listProcedure = nullptr;

LRESULT CALLBACK allKeysList(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return CallWindowProcW(listProcedure, list, message, wParam, lParam);
}

INT_PTR CALLBACK keysDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* heard = reinterpret_cast<Heard*>(GetWindowLongW(dialog, DWL_USER));
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongW(dialog, DWL_USER, lParam);
            HWND list = GetDlgItem(dialog, BatchListId);
            for (int i = 0; i < 5; ++i) {
                LVITEMW item{};
                item.mask = LVIF_TEXT | LVIF_PARAM;
                item.iItem = i;
                item.pszText = const_cast<char16_t*>(u"step");
                item.lParam = 100 + i;
                ListView_InsertItem(list, &item);
            }
            // As a program's dialog on the phone: in front, the list taking the keys.
            SetForegroundWindow(dialog);
            SetFocus(list);
            if (reinterpret_cast<Heard*>(lParam)->listTakesAllKeys)
                listProcedure = reinterpret_cast<WNDPROC>(
                    SetWindowLongW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(allKeysList)));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            if (!heard) return FALSE;
            if (LOWORD(wParam) != IDOK) return FALSE;  // the edit's own notices
            heard->recorder.record(dialog, message, wParam, lParam, testing_support::Parent);
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            if (!heard || header.idFrom != UINT_PTR(BatchListId)) return FALSE;
            const auto& view = reinterpret_cast<const NMLISTVIEW&>(header);
            heard->recorder.record(dialog, message, wParam, lParam, testing_support::Parent);
            if (header.code == NM_DBLCLK) {
                heard->activated = view.iItem;
                heard->selectedAtEnd = selectedIndex(header.hwndFrom);
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

TEST(ListViewDialogKeys, ThePhonesKeysMoveTheSelectionAndActionActivatesTheRow) {
    TestDevice phone;
    Heard heard;
    INT_PTR result = 0;
    bool ended = false;
    phone.run([&](HINSTANCE instance) {
        LPCDLGTEMPLATE batchDialog = findDialogTemplate(instance, IDD_BATCH_EDIT);
        ASSERT_NE(batchDialog, nullptr);
        result = DialogBoxIndirectParamW(instance, batchDialog, nullptr, keysDialog, reinterpret_cast<LPARAM>(&heard));
        ended = true;
    });
    ASSERT_FALSE(ended) << "the dialog should wait for keys";
    auto press = [&](UINT key) {
        phone.device().keyEvent(key, true);
        phone.device().keyEvent(key, false);
        phone.device().waitIdle();
    };
    for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) press(key);
    EXPECT_EQ(heard.selected(), (std::vector<int>{0, 1, 2, 1}));
    press(VK_RETURN);
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(heard.codes(), (std::vector<UINT>{NM_RETURN, NM_DBLCLK}));
    EXPECT_EQ(heard.activated, 1);
    EXPECT_EQ(heard.selectedAtEnd, 1);
}

TEST(ListViewDialogKeys, ActionOnAListThatWantsOnlyTheArrowsIsTheDialogsOk) {
    // The dialog manager takes Enter from a control that does not ask for it: WM_COMMAND with
    // IDOK (no default push button here) and BN_CLICKED, on the press; the list hears nothing.
    TestDevice phone;
    Heard heard;
    heard.listTakesAllKeys = false;
    INT_PTR result = 0;
    bool ended = false;
    phone.run([&](HINSTANCE instance) {
        LPCDLGTEMPLATE batchDialog = findDialogTemplate(instance, IDD_BATCH_EDIT);
        ASSERT_NE(batchDialog, nullptr);
        result = DialogBoxIndirectParamW(instance, batchDialog, nullptr, keysDialog, reinterpret_cast<LPARAM>(&heard));
        ended = true;
    });
    phone.device().keyEvent(VK_DOWN, true);
    phone.device().keyEvent(VK_DOWN, false);
    phone.device().waitIdle();
    phone.device().keyEvent(VK_RETURN, true);
    phone.device().waitIdle();
    // A short Action press is held back until its release, then both come one after the other.
    phone.device().keyEvent(VK_RETURN, false);
    phone.device().waitIdle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(heard.commands(), (std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED)}));
    EXPECT_TRUE(heard.codes().empty());
}

}  // namespace list_view_dialog_keys_test
