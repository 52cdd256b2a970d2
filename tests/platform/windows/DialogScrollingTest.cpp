// A dialog taller than the screen (the options dialog at 192 dpi, with WS_VSCROLL): its controls
// scroll so the focused one is always in view, with a thin bar at the right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DialogTemplate.h"
#include "platform/gdi/Surface.h"
#include "platform/windows/ScreenLayout.h"
#include "resources/resource.h"
#include "tests/support/ListBoxHost.h"

namespace dialog_scrolling_test {

using list_testing::TestDevice;

namespace {

INT_PTR CALLBACK quietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

struct Placement {
    HWND control;
    RECT inDialog;  // after it took the focus
};

TEST(DialogScrolling, TheFocusedControlStaysInView) {
    struct Case {
        int dialog;
        bool scrolls;
    };
    const Case cases[] = {{IDD_OPTIONS, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        TestDevice phone(192);
        HWND dialog = nullptr;
        RECT client{}, frame{};
        std::shared_ptr<platform::Surface> screen;
        std::vector<Placement> seen;
        int firstTopAgain = -1;
        phone.run([&] {
            HINSTANCE instance = GetModuleHandleW(nullptr);
            dialog = CreateDialogIndirectParamW(instance, findDialogTemplate(instance, c.dialog), nullptr,
                                                quietProcedure, 0);
            if (!dialog) return;
            RECT area = platform::fullScreenArea();
            MoveWindow(dialog, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
            ShowWindow(dialog, SW_SHOW);
            GetClientRect(dialog, &client);
            std::vector<HWND> stops;
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) stops.push_back(child);
            auto place = [&](HWND control) {
                RECT frame{};
                GetWindowRect(control, &frame);
                POINT a{frame.left, frame.top}, b{frame.right, frame.bottom};
                ScreenToClient(dialog, &a);
                ScreenToClient(dialog, &b);
                return RECT{a.x, a.y, b.x, b.y};
            };
            for (HWND control : stops) {
                SetFocus(control);
                seen.push_back({control, place(control)});
            }
            if (!stops.empty()) {
                SetFocus(stops.front());
                firstTopAgain = place(stops.front()).top;
            }
            // Leaves the last control focused and the dialog on screen for the picture below.
            SetFocus(stops.back());
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            GetWindowRect(dialog, &frame);
            screen = phone.device().screen();
        });
        ASSERT_NE(dialog, nullptr);
        ASSERT_GT(seen.size(), 2u);
        bool anyBelow = false;
        for (const Placement& p : seen) {
            bool inView = p.inDialog.top >= 0 && p.inDialog.bottom <= client.bottom;
            if (c.scrolls) EXPECT_TRUE(inView) << "control at " << p.inDialog.top << ".." << p.inDialog.bottom;
            anyBelow = anyBelow || p.inDialog.bottom > client.bottom;
        }
        if (!c.scrolls) {
            EXPECT_TRUE(anyBelow) << "the fixture: this dialog is taller than its window at 192 dpi";
            continue;
        }
        EXPECT_EQ(firstTopAgain, seen.front().inDialog.top) << "back to the top with the first control";
        // The bar at the right edge: its thumb near the bottom with the last control focused.
        ASSERT_NE(screen, nullptr);
        int x = frame.right - 2;
        int thumbTop = -1, thumbBottom = -1;
        for (int y = frame.top; y < frame.bottom; ++y) {
            if (screen->pixel(x, y) != 0x103C8Cu) continue;
            if (thumbTop < 0) thumbTop = y;
            thumbBottom = y;
        }
        ASSERT_GE(thumbTop, 0) << "a thumb on the bar";
        EXPECT_GT(thumbTop, frame.top + (frame.bottom - frame.top) / 4) << "scrolled down";
        EXPECT_LT(thumbBottom - thumbTop, frame.bottom - frame.top - 4) << "shorter than the window";
    }
}

}  // namespace

}  // namespace dialog_scrolling_test
