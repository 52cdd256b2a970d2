// Which rows an owner-drawn list asks its parent to draw again: the rows a change touched, the
// rows LVM_REDRAWITEMS names, nothing while redrawing is off and every shown row once it is on.
#include <gtest/gtest.h>

#include "tests/listview/ListHost.h"

using list_testing::ListHost;
using list_testing::TestDevice;

TEST(ListViewRedraw, OnlyTheRowsAChangeTouchesAreDrawnAgain) {
    TestDevice phone;
    phone.run([&](HINSTANCE) {
        ListHost host(ListHost::ReportStyle | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER, 150, 20 * 4,
                      WS_POPUP | WS_VISIBLE, 20);
        host.addRows("a b c d e f");
        UpdateWindow(host.list);
        auto drawnRows = [&] {
            host.drawn.clear();
            UpdateWindow(host.list);
            std::string rows;
            for (const DRAWITEMSTRUCT& d : host.drawn) rows += char('0' + d.itemID);
            return rows;
        };
        struct Step {
            const char* what;
            std::function<void()> act;
            const char* drawn;  // the rows drawn afterwards, by index
        };
        const Step steps[] = {
            {"nothing changed", [] {}, ""},
            {"one row redrawn by message", [&] { ListView_RedrawItems(host.list, 2, 2); }, "2"},
            {"a range redrawn by message", [&] { ListView_RedrawItems(host.list, 1, 3); }, "123"},
            {"a range reaching past the end", [&] { ListView_RedrawItems(host.list, 3, 40); }, "3"},
            {"a range below the shown rows", [&] { ListView_RedrawItems(host.list, 5, 5); }, ""},
            {"a selection", [&] { host.select(1); }, "1"},
            {"the selection moved by a key", [&] { host.key(VK_DOWN); }, "12"},
            {"a sub-item text", [&] { ListView_SetItemText(host.list, 3, 1, u"x"); }, "3"},
            {"redrawing off, then a row put in and the selection moved",
             [&] {
                 SendMessageW(host.list, WM_SETREDRAW, FALSE, 0);
                 host.add(u"z", 0, 0);
                 host.select(0);
                 ListView_RedrawItems(host.list, 0, 3);
             },
             ""},
            {"redrawing on again", [&] { SendMessageW(host.list, WM_SETREDRAW, TRUE, 0); }, "0123"},
        };
        for (const Step& s : steps) {
            s.act();
            EXPECT_EQ(drawnRows(), s.drawn) << s.what;
        }
    });
}
