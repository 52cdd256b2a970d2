// The static and button controls on the screen: a label's text where its style puts it, in grey
// when disabled; check boxes that show and change their check; push buttons and group boxes.
#include <atomic>

#include "platform/controls/ButtonControl.h"
#include "platform/controls/StaticControl.h"
#include "tests/support/PaintingFixture.h"
#include "tests/support/TreeViewHost.h"

namespace control_painting_test {

namespace {

using painting_test::PaintingFixture;
using painting_test::sys;

// The smallest rectangle of `area` holding pixels that are not `background` (empty when none).
RECT inkBox(platform::Device& device, RECT area, COLORREF background) {
    auto screen = device.screen();
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (platform::colourFromPixel(screen->pixel(x, y)) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

class StaticPainting : public PaintingFixture {};

TEST_F(StaticPainting, ALabelDrawsItsTextWhereItsStyleSaysAndGreyWhenDisabled) {
    ASSERT_TRUE(launch(u"\\Windows\\contacts.exe"));
    HWND window = findWindow(u"Contacts");
    ASSERT_NE(window, nullptr);
    HWND label = GetDlgItem(window, 200);  // "Anna Lee"
    ASSERT_NE(label, nullptr);
    RECT area = clientOnScreen(label);
    int width = 8 * 6;  // eight Latin characters of the 9-point face

    struct Case {
        const char* what;
        DWORD style;
        BOOL enabled;
        int ink;
        int expectedLeft;  // where the text's first column may start, at most this far off
    };
    const int middle = (area.left + area.right) / 2;
    const Case cases[] = {
        {"left", SS_LEFT, TRUE, COLOR_STATICTEXT, int(area.left)},
        {"centred", SS_CENTER, TRUE, COLOR_STATICTEXT, middle - width / 2},
        {"right", SS_RIGHT, TRUE, COLOR_STATICTEXT, int(area.right) - width},
        {"disabled", SS_LEFT, FALSE, COLOR_GRAYTEXT, int(area.left)},
    };
    for (const Case& c : cases) {
        SetWindowLongW(label, GWL_STYLE, LONG_PTR(WS_CHILD | WS_VISIBLE | c.style));
        EnableWindow(label, c.enabled);
        InvalidateRect(label, nullptr, TRUE);
        idle();
        RECT ink = inkBox(device(), area, sys(COLOR_STATIC));
        ASSERT_LT(ink.left, ink.right) << c.what;
        EXPECT_NEAR(ink.left, c.expectedLeft, 2) << c.what;
        EXPECT_NEAR(ink.right - ink.left, width, 3) << c.what;
        EXPECT_GE(countColour(area, sys(c.ink)), 40) << c.what;
        int other = c.ink == COLOR_GRAYTEXT ? COLOR_STATICTEXT : COLOR_GRAYTEXT;
        EXPECT_EQ(countColour(area, sys(other)), 0) << c.what;
    }
    // A new text repaints.
    SetWindowTextW(label, u"Al");
    idle();
    RECT ink = inkBox(device(), area, sys(COLOR_STATIC));
    EXPECT_NEAR(ink.right - ink.left, 2 * 6, 3);
}

// A window of buttons, run as the program on a device of its own.
struct ButtonWindow {
    HWND window = nullptr;
    HWND push = nullptr;
    HWND check = nullptr;
    HWND plainCheck = nullptr;
    HWND group = nullptr;
    std::atomic<int> clicks{0};
    std::atomic<int> lastClicked{0};
};
ButtonWindow* buttons = nullptr;

LRESULT CALLBACK buttonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && buttons) {
        ++buttons->clicks;
        buttons->lastClicked = LOWORD(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class ButtonPainting : public ::testing::Test {
protected:
    void SetUp() override {
        buttons = &state;
        phone.run([] {
            WNDCLASSW description{};
            description.lpfnWndProc = buttonWindowProc;
            description.lpszClassName = u"ButtonTest";
            description.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
            RegisterClassW(&description);
            HWND window = CreateWindowExW(0, u"ButtonTest", u"Buttons", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr,
                                          nullptr, nullptr);
            auto make = [window](const char16_t* text, DWORD style, int id, int y, int height) {
                return CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE | style, 10, y, 200, height, window,
                                       reinterpret_cast<HMENU>(uintptr_t(id)), nullptr, nullptr);
            };
            buttons->push = make(u"OK", BS_PUSHBUTTON, 1, 40, 24);
            buttons->check = make(u"Vibrate", BS_AUTOCHECKBOX, 2, 80, 20);
            buttons->plainCheck = make(u"Silent", BS_CHECKBOX, 3, 110, 20);
            buttons->group = make(u"Ring", BS_GROUPBOX, 4, 150, 60);
            buttons->window = window;
            ShowWindow(window, SW_SHOW);
            SetForegroundWindow(window);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        });
    }
    void TearDown() override { buttons = nullptr; }

    RECT onScreen(HWND control) {
        RECT client{};
        GetClientRect(control, &client);
        POINT origin{0, 0};
        ClientToScreen(control, &origin);
        OffsetRect(&client, origin.x, origin.y);
        return client;
    }
    int countColour(RECT area, COLORREF colour) {
        auto screen = phone.device().screen();
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += platform::colourFromPixel(screen->pixel(x, y)) == colour;
        return n;
    }
    // The ink inside the box of a check box (its frame left out).
    int insideBox(HWND control) {
        RECT r = onScreen(control);
        int top = r.top + (r.bottom - r.top - 13) / 2;
        return countColour(RECT{r.left + 2, top + 2, r.left + 11, top + 11}, sys(COLOR_WINDOWTEXT));
    }
    void settle() { phone.device().waitIdle(); }

    ButtonWindow state;
    tree_testing::TestDevice phone;
};

TEST_F(ButtonPainting, CheckBoxesShowTheirCheckAndTheAutomaticOneTogglesOnSpaceAndAction) {
    ASSERT_NE(state.check, nullptr);
    settle();
    EXPECT_EQ(SendMessageW(state.check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(insideBox(state.check), 0);
    EXPECT_GE(countColour(onScreen(state.check), sys(COLOR_WINDOWTEXT)), 40) << "the box's frame and the text";

    struct Step {
        UINT key;
        HWND target;
        LRESULT check;  // the automatic box's check afterwards
        int clicks;
    };
    const Step steps[] = {
        {VK_SPACE, state.check, BST_CHECKED, 1},
        {VK_TACTION, state.check, BST_UNCHECKED, 2},
        {VK_TACTION, state.plainCheck, BST_UNCHECKED, 3},  // a plain box only reports the click
    };
    for (const Step& step : steps) {
        PostMessageW(step.target, WM_KEYDOWN, step.key, 1);
        PostMessageW(step.target, WM_KEYUP, step.key, 0xC0000001);
        settle();
        EXPECT_EQ(SendMessageW(state.check, BM_GETCHECK, 0, 0), step.check) << step.key;
        EXPECT_EQ(state.clicks.load(), step.clicks) << step.key;
        EXPECT_EQ(state.lastClicked.load(), int(GetWindowLongW(step.target, GWL_ID)));
        settle();
        if (step.check == BST_CHECKED) EXPECT_GE(insideBox(state.check), 8) << "the tick";
        else EXPECT_EQ(insideBox(state.check), 0);
    }
    EXPECT_EQ(SendMessageW(state.plainCheck, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageW(state.plainCheck, BM_SETCHECK, BST_CHECKED, 0);
    settle();
    EXPECT_GE(insideBox(state.plainCheck), 8);
    EXPECT_EQ(SendMessageW(state.plainCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonPainting, PushButtonsAndGroupBoxesPaintTheirFaceFrameAndText) {
    ASSERT_NE(state.push, nullptr);
    settle();
    RECT push = onScreen(state.push);
    int area = (push.right - push.left) * (push.bottom - push.top);
    EXPECT_GT(countColour(push, sys(COLOR_BTNFACE)), area * 7 / 10);
    EXPECT_GE(countColour(push, sys(COLOR_BTNTEXT)), 10) << "its text";
    // A pressed button sinks: its top edge turns darker.
    auto topEdgeLight = [&] {
        auto screen = phone.device().screen();
        int sum = 0;
        for (int y = push.top; y < push.top + 2; ++y)
            for (int x = push.left + 2; x < push.right - 2; ++x) {
                COLORREF c = platform::colourFromPixel(screen->pixel(x, y));
                sum += GetRValue(c) + GetGValue(c) + GetBValue(c);
            }
        return sum;
    };
    int raised = topEdgeLight();
    SendMessageW(state.push, BM_SETSTATE, TRUE, 0);
    settle();
    EXPECT_EQ(SendMessageW(state.push, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    EXPECT_LT(topEdgeLight(), raised);
    SendMessageW(state.push, BM_CLICK, 0, 0);
    EXPECT_EQ(state.lastClicked.load(), 1);

    RECT group = onScreen(state.group);
    RECT bottom{group.left, group.bottom - 1, group.right, group.bottom};
    EXPECT_EQ(countColour(bottom, sys(COLOR_GRAYTEXT)), group.right - group.left) << "the frame's bottom edge";
    EXPECT_GE(countColour(RECT{group.left, group.top, group.right, group.top + 14}, sys(COLOR_STATICTEXT)), 10)
        << "the caption";
}

}  // namespace

}  // namespace control_painting_test
