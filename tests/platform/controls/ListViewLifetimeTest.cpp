// Rows carry what their owner allocated in their item data; the owner frees it when it hears of
// each row's deletion. Every row is announced once however the list goes: deleted row by row,
// all at once, or with the dialog or window that holds it. Under the sanitizer build a row that
// went unannounced would show as a leak.
#include <gtest/gtest.h>

#include <set>

#include "base/DialogTemplate.h"
#include "resources/resource.h"
#include "tests/support/ListViewHost.h"

namespace list_view_lifetime_test {

using listview_testing::ListHost;
using listview_testing::TestDevice;

namespace {

constexpr int Rows = 40;
constexpr int BatchListId = 1026;  // the list of the batch dialog's template

// What a row owns.
struct Payload {
    explicit Payload(int n) : number(n) { ++live; }
    ~Payload() { --live; }
    int number;
    static inline int live = 0;
};

// Frees the payload of each deleted row, and remembers which rows were announced.
struct Owner {
    std::multiset<int> freed;
    // WM_MEASUREITEM (with the list's id) and WM_INITDIALOG, in order.
    testing_support::MessageRecorder making{nullptr, {WM_MEASUREITEM, WM_INITDIALOG}};
    std::vector<UINT> early() const {
        std::vector<UINT> out;
        for (const testing_support::RecordedMessage& m : making.messages()) out.push_back(m.message);
        return out;
    }
    int deleteAllNotices = 0;

    void fill(HWND list) {
        for (int i = 0; i < Rows; ++i) {
            LVITEMW item{};
            item.mask = LVIF_PARAM | LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<char16_t*>(u"step");
            item.lParam = reinterpret_cast<LPARAM>(new Payload(i));
            ASSERT_EQ(ListView_InsertItem(list, &item), i);
        }
    }
    void notice(const NMHDR& header) {
        const auto& view = reinterpret_cast<const NMLISTVIEW&>(header);
        if (header.code == LVN_DELETEALLITEMS) ++deleteAllNotices;
        if (header.code != LVN_DELETEITEM) return;
        auto* payload = reinterpret_cast<Payload*>(view.lParam);
        ASSERT_NE(payload, nullptr);
        freed.insert(payload->number);
        delete payload;
    }
    void expectEveryRowFreedOnce() {
        EXPECT_EQ(Payload::live, 0);
        EXPECT_EQ(freed.size(), size_t(Rows));
        for (int i = 0; i < Rows; ++i) EXPECT_EQ(freed.count(i), 1u) << "row " << i;
    }
};

// The owner of the dialog being made (its messages before WM_INITDIALOG carry no parameter).
Owner* makingOwner = nullptr;

INT_PTR CALLBACK ownerDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongW(dialog, DWL_USER));
    switch (message) {
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (makingOwner && measure->CtlType == ODT_LISTVIEW && measure->CtlID == UINT(BatchListId))
                makingOwner->making.record(dialog, message, wParam, lParam);
            measure->itemHeight = 20;
            return TRUE;
        }
        case WM_INITDIALOG:
            if (makingOwner) makingOwner->making.record(dialog, message, wParam, lParam);
            SetWindowLongW(dialog, DWL_USER, lParam);
            reinterpret_cast<Owner*>(lParam)->fill(GetDlgItem(dialog, BatchListId));
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
            return TRUE;
        case WM_NOTIFY:
            // Handled; the answer to the window system stays the dialog's message result (0).
            if (owner) owner->notice(*reinterpret_cast<const NMHDR*>(lParam));
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

TEST(ListViewLifetime, EndingTheDialogAnnouncesEveryRowOnce) {
    TestDevice phone;
    Owner owner;
    INT_PTR result = 0;
    phone.run([&](HINSTANCE instance) {
        LPCDLGTEMPLATE batchDialog = findDialogTemplate(instance, IDD_BATCH_EDIT);
        ASSERT_NE(batchDialog, nullptr);
        makingOwner = &owner;
        result = DialogBoxIndirectParamW(instance, batchDialog, nullptr, ownerDialog, reinterpret_cast<LPARAM>(&owner));
        makingOwner = nullptr;
    });
    // The owner-drawn list asked for its row height while the dialog was being made.
    EXPECT_EQ(owner.early(), (std::vector<UINT>{WM_MEASUREITEM, WM_INITDIALOG}));
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(owner.deleteAllNotices, 1);
    owner.expectEveryRowFreedOnce();
}

TEST(ListViewLifetime, EveryWayOfDeletingAnnouncesEachRowOnce) {
    struct Case {
        const char* name;
        std::function<void(ListHost&)> end;
    };
    const Case cases[] = {
        {"the parent window is destroyed", [](ListHost& h) { DestroyWindow(h.parent); }},
        {"the list alone is destroyed", [](ListHost& h) { DestroyWindow(h.list); }},
        {"all rows are deleted", [](ListHost& h) { ListView_DeleteAllItems(h.list); }},
        {"row by row, from the middle",
         [](ListHost& h) {
             while (ListView_GetItemCount(h.list) > 0) ListView_DeleteItem(h.list, ListView_GetItemCount(h.list) / 2);
         }},
        {"some rows, then the rest with the window",
         [](ListHost& h) {
             for (int i = 0; i < 5; ++i) ListView_DeleteItem(h.list, 0);
             DestroyWindow(h.parent);
         }},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        phone.run([&](HINSTANCE) {
            ListHost host;
            host.onNotify = [&](const NMHDR& header) { owner.notice(header); };
            owner.fill(host.list);
            c.end(host);
        });
        owner.expectEveryRowFreedOnce();
    }
}

}  // namespace list_view_lifetime_test
