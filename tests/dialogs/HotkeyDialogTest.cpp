// The hot-key prompt run by a program of its own: where it stands on the screen, which key ends
// it, and that it holds every key only while it is in front.
#include <gtest/gtest.h>

#include <atomic>

#include "base/ResidentProgram.h"
#include "dialogs/HotkeyDialog.h"
#include "platform/gdi/Surface.h"
#include "platform/input/Input.h"
#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "sim/Phone.h"
#include "tests/support/ProgramDevice.h"

namespace hotkey_dialog_test {

namespace {

// The program's shared values, as its first start publishes them.
class TestProgram : public ResidentProgram {
public:
    TestProgram(HINSTANCE instance, double scale) : ResidentProgram(instance) { displayScale = scale; }
    ~TestProgram() { publishResidentProgram(nullptr); }
};

class HotkeyPrompt {
public:
    // With a row: the prompt's owner is a full-screen window with one control at rowTop, rowHeight high.
    explicit HotkeyPrompt(int dpi, int rowTop = -1, int rowHeight = 0) : device_(options(dpi)) {
        EXPECT_TRUE(device_.booted()) << device_.error();
        if (!device_.booted()) return;
        device_.run([this, dpi, rowTop, rowHeight](HINSTANCE instance) {
            TestProgram program(instance, dpi / 96.0);
            publishResidentProgram(&program);
            HWND owner = nullptr;
            if (rowTop >= 0) {
                owner = CreateWindowExW(0, u"static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                        nullptr, instance, nullptr);
                CreateWindowExW(0, u"static", u"row", WS_CHILD | WS_VISIBLE, 10, rowTop, 100, rowHeight, owner,
                                nullptr, instance, nullptr);
                CreateWindowExW(0, u"button", u"group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 60, 240, 200, owner,
                                nullptr, instance, nullptr);
            }
            HotkeyDialog dialog;
            result = dialog.run(owner);
            if (owner) DestroyWindow(owner);
            keyCode = dialog.keyCode;
            return 0;
        });
        window = FindWindowW(u"Dialog", nullptr);
    }

    void press(UINT key) {
        device_.device().keyEvent(key, true);
        device_.device().waitIdle();
        device_.device().keyEvent(key, false);
        device_.device().waitIdle();
    }
    bool allKeys() { return device_.device().input().allKeys(GetWindowThreadProcessId(window, nullptr)); }
    testing_support::ProgramDevice& device() { return device_; }

    HWND window = nullptr;
    std::atomic<INT_PTR> result{-2};
    std::atomic<UINT> keyCode{0};

private:
    static testing_support::ProgramDevice::Options options(int dpi) {
        testing_support::ProgramDevice::Options options;
        options.program = sim::Phone::programPath;
        options.resources = pomoResources();
        options.dpi = dpi;
        return options;
    }
    testing_support::ProgramDevice device_;
};

TEST(HotkeyDialog, StandsAcrossTheMiddleThirdOfTheScreen) {
    struct Case {
        int dpi;
        RECT expected;
    };
    const Case cases[] = {
        {96, {5, 106, 5 + 230, 106 + 106}},
        {192, {10, 106, 10 + 220, 106 + 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        HotkeyPrompt prompt(c.dpi);
        ASSERT_NE(prompt.window, nullptr);
        RECT place{};
        GetWindowRect(prompt.window, &place);
        EXPECT_EQ(place.left, c.expected.left);
        EXPECT_EQ(place.top, c.expected.top);
        EXPECT_EQ(place.right, c.expected.right);
        EXPECT_EQ(place.bottom, c.expected.bottom);
        RECT text{};
        GetWindowRect(GetDlgItem(prompt.window, 1017), &text);
        RECT client{};
        GetClientRect(prompt.window, &client);
        EXPECT_EQ(text.right - text.left, client.right) << "the request fills the band";
        prompt.press('1');
    }
}

// The band has its border, and its top edge runs through no row of the window below it: an edge
// that would is moved down below the row (a group box's frame is no row).
TEST(HotkeyDialog, ABorderedBandThatCutsNoRowBelowIt) {
    struct Case {
        const char* name;
        int rowTop, rowHeight;
        int bandTop;
    };
    const Case cases[] = {
        {"a row across the edge", 98, 18, 116},
        {"a row above it", 80, 18, 106},
        {"a row starting at the edge", 106, 18, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HotkeyPrompt prompt(96, c.rowTop, c.rowHeight);
        ASSERT_NE(prompt.window, nullptr);
        RECT place{};
        GetWindowRect(prompt.window, &place);
        EXPECT_EQ(place.top, c.bandTop);
        EXPECT_EQ(place.bottom - place.top, 106) << "the band keeps its height";
        EXPECT_EQ(place.left, 5);
        auto screen = prompt.device().device().screen();
        COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), inside = GetSysColor(COLOR_WINDOW);
        auto at = [&](int x, int y) { return platform::colourFromPixel(screen->pixel(x, y)); };
        EXPECT_EQ(at(place.left, place.top + 50), frame);
        EXPECT_EQ(at(place.right - 1, place.top + 50), frame);
        EXPECT_EQ(at(place.left + 50, place.top), frame);
        EXPECT_EQ(at(place.left + 50, place.bottom - 1), frame);
        EXPECT_EQ(at(place.left + 1, place.top + 50), inside);
        RECT client{};
        GetClientRect(prompt.window, &client);
        EXPECT_EQ(client.right, 230 - 2) << "the border lies outside the client area";
        prompt.press('1');
    }
}

TEST(HotkeyDialog, TheFirstRealKeyEndsItWithItsCode) {
    struct Case {
        const char* name;
        UINT key;
    };
    // The soft keys and Back reach it too: it holds every key while it is in front.
    const Case cases[] = {{"a digit", '5'}, {"the left soft key", 0x70}, {"Back", 0x1B}, {"Up", 0x26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HotkeyPrompt prompt(96);
        ASSERT_NE(prompt.window, nullptr);
        EXPECT_TRUE(prompt.allKeys());
        prompt.press(0x5B);  // the Windows key and the input method's placeholder are no answer
        prompt.press(0xE5);
        EXPECT_TRUE(IsWindow(prompt.window));
        EXPECT_EQ(prompt.result.load(), -2);
        prompt.press(c.key);
        EXPECT_FALSE(IsWindow(prompt.window));
        EXPECT_EQ(prompt.result.load(), 1);
        EXPECT_EQ(prompt.keyCode.load(), c.key);
    }
}

TEST(HotkeyDialog, GivesTheKeysBackWhileAnotherWindowIsInFront) {
    HotkeyPrompt prompt(96);
    ASSERT_NE(prompt.window, nullptr);
    ASSERT_TRUE(prompt.allKeys());
    DWORD other = prompt.device().run([](HINSTANCE instance) {
        HWND front = CreateWindowExW(0, u"static", u"front", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                     instance, nullptr);
        SetForegroundWindow(front);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        return 0;
    });
    ASSERT_NE(other, 0u);
    EXPECT_FALSE(prompt.allKeys()) << "inactive: the keys go back to the shell";
    SetForegroundWindow(prompt.window);
    prompt.device().device().waitIdle();
    EXPECT_TRUE(prompt.allKeys()) << "active again";
    HWND front = FindWindowW(nullptr, u"front");
    if (front) PostMessageW(front, WM_QUIT, 0, 0);
    prompt.press('7');
    EXPECT_EQ(prompt.keyCode.load(), UINT('7'));
}

}  // namespace

}  // namespace hotkey_dialog_test
