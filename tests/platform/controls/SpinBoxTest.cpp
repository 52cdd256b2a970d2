// The phone's spin box: a one-line list box with an up-down control after it. Left and Right in
// the list box step the selection through the up-down (wrapping with UDS_WRAP); the parent
// hears UDN_DELTAPOS, which it may refuse, then LBN_SELCHANGE from the list box.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ListBoxHost.h"

namespace spin_box_test {

using list_testing::ListHost;
using list_testing::Step;
using list_testing::TestDevice;
using testing_support::ExpectedMessage;
using testing_support::MessageRecorder;
using testing_support::notice;

namespace {

constexpr DWORD spinList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP;

}  // namespace

TEST(SpinBox, LeftAndRightStepTheBuddyAndWrapAtBothEnds) {
    enum Told { Nothing, Refused, Stepped };
    struct Case {
        const char* name;
        DWORD spinExtra;  // added to ListHost::SpinStyle
        int selected;     // before the keys; -1 for none
        std::vector<UINT> keys;
        LRESULT refuse;
        int selection;
        std::vector<Step> steps;  // UDN_DELTAPOS: position before, step
        Told told;                // after each key
    } cases[] = {
        {"Right steps on", UDS_WRAP, 0, {VK_RIGHT}, 0, 1, {{0, +1}}, Stepped},
        {"Left steps back", UDS_WRAP, 1, {VK_LEFT}, 0, 0, {{1, -1}}, Stepped},
        {"Right at the last wraps to the first", UDS_WRAP, 2, {VK_RIGHT}, 0, 0, {{2, +1}}, Stepped},
        {"Left at the first wraps to the last", UDS_WRAP, 0, {VK_LEFT}, 0, 2, {{0, -1}}, Stepped},
        {"round the whole list", UDS_WRAP, 1, {VK_RIGHT, VK_RIGHT, VK_RIGHT}, 0, 1, {{1, 1}, {2, 1}, {0, 1}},
         Stepped},
        {"Right at the last stays without UDS_WRAP", 0, 2, {VK_RIGHT}, 0, 2, {}, Nothing},
        {"Left at the first stays without UDS_WRAP", 0, 0, {VK_LEFT}, 0, 0, {}, Nothing},
        {"Right from nothing chosen takes the first", UDS_WRAP, -1, {VK_RIGHT}, 0, 0, {{-1, +1}}, Stepped},
        {"Left from nothing chosen takes the last", UDS_WRAP, -1, {VK_LEFT}, 0, 2, {{-1, -1}}, Stepped},
        {"a refused step changes nothing", UDS_WRAP, 1, {VK_RIGHT}, 1, 1, {{1, +1}}, Refused},
        {"a refused wrap changes nothing", UDS_WRAP, 2, {VK_RIGHT}, 1, 2, {{2, +1}}, Refused},
        {"Up and Down are not the spin box's", UDS_WRAP, 1, {VK_UP, VK_DOWN}, 0, 1, {}, Nothing},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        phone.run([&] {
            ListHost host(spinList, {u"red", u"green", u"blue"}, 18, ListHost::SpinStyle | c.spinExtra);
            ASSERT_EQ(reinterpret_cast<HWND>(SendMessageW(host.spin, UDM_GETBUDDY, 0, 0)), host.list);
            SendMessageW(host.list, LB_SETCURSEL, WPARAM(c.selected), 0);
            host.refuse = c.refuse;
            MessageRecorder recorder(host.parent, {WM_COMMAND, WM_NOTIFY});
            for (UINT key : c.keys) host.key(key);
            EXPECT_EQ(host.selection(), c.selection) << c.name;
            EXPECT_EQ(host.steps, c.steps) << c.name;
            std::vector<ExpectedMessage> expected;
            for (size_t i = 0; i < c.steps.size(); ++i) {
                expected.push_back(notice(UDN_DELTAPOS));
                if (c.told == Stepped) expected.push_back(host.listNotice(LBN_SELCHANGE));
            }
            EXPECT_TRUE(recorder.matches(expected)) << c.name;
        });
    }
}

// Without UDS_ARROWKEYS the up-down takes no keys: the list box steps itself, without wrapping.
TEST(SpinBox, WithoutArrowKeysTheListBoxStepsItself) {
    TestDevice phone;
    phone.run([] {
        ListHost host(spinList, {u"red", u"green"}, 18, (ListHost::SpinStyle & ~DWORD(UDS_ARROWKEYS)) | UDS_WRAP);
        SendMessageW(host.list, LB_SETCURSEL, 1, 0);
        MessageRecorder recorder(host.parent, {WM_COMMAND, WM_NOTIFY});
        host.key(VK_RIGHT);
        host.key(VK_LEFT);
        EXPECT_EQ(host.selection(), 0);
        EXPECT_TRUE(host.steps.empty());
        EXPECT_TRUE(recorder.matches({host.listNotice(LBN_SELCHANGE)}));
    });
}

// UDS_AUTOBUDDY takes the control made before it; UDS_ALIGNRIGHT puts the up-down at the
// buddy's right edge, at its height, and narrows the buddy by the up-down's width.
TEST(SpinBox, TheBuddyAndWhereTheUpDownGoes) {
    TestDevice phone;
    phone.run([] {
        auto frame = [](HWND window) {
            RECT r{};
            GetWindowRect(window, &r);
            return r;
        };
        {
            ListHost host(spinList, {u"a"}, 18, ListHost::SpinStyle);
            RECT list = frame(host.list), spin = frame(host.spin);
            EXPECT_EQ(list.left, 10);
            EXPECT_EQ(list.right - list.left, 120 - 16);
            EXPECT_EQ(spin.left, list.right);
            EXPECT_EQ(spin.right - spin.left, 16);
            EXPECT_EQ(spin.top, list.top);
            EXPECT_EQ(spin.bottom, list.bottom);
        }
        {
            ListHost host(spinList, {u"a"}, 18, WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_HORZ | UDS_ARROWKEYS);
            EXPECT_EQ(SendMessageW(host.spin, UDM_GETBUDDY, 0, 0), 0) << "no buddy without UDS_AUTOBUDDY";
            EXPECT_EQ(frame(host.list).right - frame(host.list).left, 120) << "nothing moves without a buddy";
            EXPECT_EQ(frame(host.spin).left, 140);
            // UDM_SETBUDDY answers the buddy before and aligns to the new one.
            EXPECT_EQ(SendMessageW(host.spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(host.list), 0), 0);
            EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(host.spin, UDM_GETBUDDY, 0, 0)), host.list);
            EXPECT_EQ(frame(host.spin).left, frame(host.list).right);
            EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(host.spin, UDM_SETBUDDY, 0, 0)), host.list);
            EXPECT_EQ(SendMessageW(host.spin, UDM_GETBUDDY, 0, 0), 0);
            // A buddy that is gone is no buddy.
            SendMessageW(host.spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(host.list), 0);
            DestroyWindow(host.list);
            EXPECT_EQ(SendMessageW(host.spin, UDM_GETBUDDY, 0, 0), 0);
        }
    });
}

// The position: a list box buddy's selection; otherwise a number in the range, shown as the
// buddy's text with UDS_SETBUDDYINT.
TEST(SpinBox, ThePositionIsTheListBoxSelectionOrANumberInTheRange) {
    TestDevice phone;
    phone.run([] {
        ListHost host(spinList, {u"a", u"b", u"c"}, 18, ListHost::SpinStyle | UDS_WRAP);
        SendMessageW(host.list, LB_SETCURSEL, 2, 0);
        EXPECT_EQ(SendMessageW(host.spin, UDM_GETPOS, 0, 0), 2);
        EXPECT_EQ(SendMessageW(host.spin, UDM_SETPOS, 0, MAKELONG(1, 0)), 2) << "answers the position before";
        EXPECT_EQ(host.selection(), 1);
        EXPECT_EQ(SendMessageW(host.spin, UDM_SETPOS, 0, MAKELONG(9, 0)), 1);
        EXPECT_EQ(host.selection(), 2) << "a position past the entries is the last";

        HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 100, 60, 18, host.parent, nullptr,
                                    nullptr, nullptr);
        HWND numbers = CreateWindowExW(0, UPDOWN_CLASS, u"", ListHost::SpinStyle | UDS_WRAP, 80, 100, 16, 18,
                                       host.parent, reinterpret_cast<HMENU>(ListHost::SpinId), nullptr, nullptr);
        ASSERT_EQ(reinterpret_cast<HWND>(SendMessageW(numbers, UDM_GETBUDDY, 0, 0)), edit);
        SendMessageW(numbers, UDM_SETRANGE, 0, MAKELONG(5, 1));  // upper 5, lower 1
        EXPECT_EQ(DWORD(SendMessageW(numbers, UDM_GETRANGE, 0, 0)), DWORD(MAKELONG(5, 1)));
        struct Case {
            int set;
            int position;
            const char16_t* text;
        } cases[] = {{3, 3, u"3"}, {9, 5, u"5"}, {-4, 1, u"1"}};
        for (const Case& c : cases) {
            SendMessageW(numbers, UDM_SETPOS32, 0, c.set);
            BOOL outside = TRUE;
            EXPECT_EQ(SendMessageW(numbers, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&outside)), c.position);
            EXPECT_FALSE(outside);
            WCHAR text[16] = {};
            GetWindowTextW(edit, text, 16);
            EXPECT_EQ(std::u16string(text), c.text) << "set " << c.set;
        }
        // Stepping a number wraps too; the parent hears the step (host.spin is not this one,
        // so only the position and step are looked at).
        host.spin = numbers;
        SendMessageW(numbers, WM_KEYDOWN, VK_LEFT, 0);
        EXPECT_EQ(SendMessageW(numbers, UDM_GETPOS32, 0, 0), 5);
        EXPECT_EQ(host.steps, (std::vector<Step>{{1, -1}}));
    });
}

// In a dialog, Up and Down leave the spin box for the next control; Left and Right stay in it.
// An ordinary list keeps every arrow.
TEST(SpinBox, InADialogUpAndDownGoToTheNextControl) {
    TestDevice phone;
    phone.run([] {
        ListHost host(spinList, {u"a", u"b", u"c"}, 18, ListHost::SpinStyle | UDS_WRAP);
        HWND next = CreateWindowExW(0, u"Button", u"next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 100, 60, 18,
                                    host.parent, nullptr, nullptr, nullptr);
        HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 10, 140, 100,
                                    80, host.parent, nullptr, nullptr, nullptr);
        for (const char16_t* entry : {u"x", u"y"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        auto press = [&](HWND target, UINT key) {
            MSG message{target, WM_KEYDOWN, key, 1, 0, {}};
            IsDialogMessageW(host.parent, &message);
        };
        SendMessageW(host.list, LB_SETCURSEL, 0, 0);
        SetFocus(host.list);
        press(host.list, VK_RIGHT);
        EXPECT_EQ(GetFocus(), host.list);
        EXPECT_EQ(host.selection(), 1);
        press(host.list, VK_DOWN);
        EXPECT_EQ(GetFocus(), next);
        EXPECT_EQ(host.selection(), 1);
        SetFocus(host.list);
        press(host.list, VK_UP);
        EXPECT_EQ(GetFocus(), list) << "Up goes to the control before, round the dialog";

        press(list, VK_DOWN);
        EXPECT_EQ(GetFocus(), list);
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
        press(list, VK_DOWN);
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    });
}

// GWL_USERDATA is the program's: a program that keeps its own value there on both controls
// still has a working spin box, and finds its value unchanged.
TEST(SpinBox, TheProgramsUserDataIsLeftAlone) {
    TestDevice phone;
    phone.run([] {
        ListHost host(spinList, {u"a", u"b"}, 18, ListHost::SpinStyle | UDS_WRAP);
        SetWindowLongW(host.list, GWL_USERDATA, 0x5A5A);
        SetWindowLongW(host.spin, GWL_USERDATA, 0x6B6B);
        SendMessageW(host.list, LB_SETCURSEL, 1, 0);
        host.key(VK_RIGHT);
        EXPECT_EQ(host.selection(), 0);
        EXPECT_EQ(SendMessageW(host.list, LB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(GetWindowLongW(host.list, GWL_USERDATA), 0x5A5A);
        EXPECT_EQ(GetWindowLongW(host.spin, GWL_USERDATA), 0x6B6B);
    });
}

}  // namespace spin_box_test
