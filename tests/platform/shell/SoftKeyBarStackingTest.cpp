// The soft-key bar on the screen belongs to the window in front: a message box shows its own keys
// over its owner's bar and the owner's come back when it ends; a window's bar goes when another
// window comes in front and comes back with its window. Read off the screen's bottom rows, where
// the soft keys are, against what each bar and box shows there on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/windows.h"
#include "platform/windows/ScreenLayout.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"
#include "tests/support/ProgramDevice.h"

namespace soft_key_bar_stacking_test {

namespace {

// A window that asks a question when it is told to (WM_APP, the box's type in wParam).
std::atomic<int> answer{-1};

LRESULT CALLBACK askingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        answer = -2;  // asking
        answer = MessageBoxW(window, u"是否要删除此菜单?", u"确定吗？", UINT(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

using Pixels = std::vector<uint32_t>;

// Two pictures of the soft keys are the same; otherwise how many pixels differ.
::testing::AssertionResult same(const Pixels& got, const Pixels& expected) {
    if (got.size() != expected.size())
        return ::testing::AssertionFailure() << got.size() << " pixels, not " << expected.size();
    size_t differing = 0;
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i];
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " of " << got.size() << " pixels differ";
}

class Stacking : public ::testing::Test {
protected:
    Stacking() : device_(options()) {}
    void SetUp() override {
        ASSERT_TRUE(device_.booted()) << device_.error();
        answer = -1;
    }

    // A full-screen window of the program, in front, with menu bar `bar` (0: none).
    HWND window(UINT bar) {
        std::atomic<HWND> made{nullptr};
        device_.run([&made, bar](HINSTANCE instance) {
            WNDCLASSW description{};
            description.lpfnWndProc = askingProc;
            description.lpszClassName = u"Asking";
            RegisterClassW(&description);
            HWND window = CreateWindowExW(0, u"Asking", u"window", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                                          nullptr, instance, nullptr);
            if (bar) {
                SHMENUBARINFO info{};
                info.cbSize = 36;
                info.hwndParent = window;
                info.nToolBarId = bar;
                info.hInstRes = instance;
                EXPECT_TRUE(SHCreateMenuBar(&info));
            }
            made = window;
            MSG message;
            while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            return 0;
        });
        device_.device().waitIdle();
        return made.load();
    }
    void ask(HWND window, UINT type) {
        PostMessageW(window, WM_APP, type, 0);
        device_.device().waitIdle();
        ASSERT_EQ(answer.load(), -2) << "the box is up";
    }
    void press(UINT key) {
        device_.device().keyEvent(key, true);
        device_.device().waitIdle();
        device_.device().keyEvent(key, false);
        device_.device().waitIdle();
    }
    void bringForward(HWND window) {
        SetForegroundWindow(window);
        device_.device().waitIdle();
    }
    // The rows of the soft keys, as the screen shows them now.
    Pixels softKeys() {
        auto screen = device_.device().screen();
        Pixels pixels;
        if (!screen) return pixels;
        for (int y = screen->height() - platform::menuBarHeight(); y < screen->height(); ++y)
            for (int x = 0; x < screen->width(); ++x) pixels.push_back(screen->pixel(x, y));
        return pixels;
    }
    void close(HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        device_.device().waitIdle();
    }

    testing_support::ProgramDevice device_;

private:
    static testing_support::ProgramDevice::Options options() {
        testing_support::ProgramDevice::Options options;
        options.resources = pomoResources();
        return options;
    }
};

TEST_F(Stacking, ABoxShowsItsOwnSoftKeysOverItsOwnersBarAndTheOwnersComeBack) {
    struct Case {
        const char* name;
        UINT bar;
        UINT type;
    };
    const Case cases[] = {
        {"yes/no over 文件 / 编辑", IDR_EDITOR_MENUBAR, MB_YESNO | MB_ICONEXCLAMATION},
        {"OK only over 确定 / 取消", IDR_OK_CANCEL_MENUBAR, MB_OK | MB_ICONINFORMATION},
        {"OK/cancel over 文件 / 编辑", IDR_EDITOR_MENUBAR, MB_OKCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the box shows at the foot of the screen on its own, over a window without a bar.
        HWND plain = window(0);
        ask(plain, c.type);
        Pixels boxKeys = softKeys();
        press(0x1B);
        ASSERT_NE(answer.load(), -2);
        close(plain);

        HWND owner = window(c.bar);
        Pixels ownerKeys = softKeys();
        ASSERT_FALSE(same(ownerKeys, boxKeys));
        ask(owner, c.type);
        EXPECT_TRUE(same(softKeys(), boxKeys)) << "the box's own soft keys, not its owner's";
        press(0x1B);
        EXPECT_NE(answer.load(), -2);
        EXPECT_TRUE(same(softKeys(), ownerKeys)) << "the owner's bar is back";
        close(owner);
    }
}

TEST_F(Stacking, AWindowsBarIsOnTheScreenOnlyWhileItsWindowIsInFront) {
    HWND first = window(IDR_EDITOR_MENUBAR);
    Pixels firstKeys = softKeys();
    HWND second = window(IDR_OK_CANCEL_MENUBAR);
    Pixels secondKeys = softKeys();
    ASSERT_FALSE(same(firstKeys, secondKeys));
    bringForward(first);
    EXPECT_TRUE(same(softKeys(), firstKeys));
    bringForward(second);
    EXPECT_TRUE(same(softKeys(), secondKeys));
    // Another program's small window in front covers neither bar, yet neither is shown: the
    // bottom rows show what lies behind the bars (here nothing: black).
    std::atomic<HWND> other{nullptr};
    device_.run([&other](HINSTANCE instance) {
        HWND window = CreateWindowExW(0, u"static", u"other", WS_POPUP | WS_VISIBLE, 20, 60, 200, 100, nullptr,
                                      nullptr, instance, nullptr);
        other = window;
        MSG message;
        while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        return 0;
    });
    ASSERT_EQ(GetForegroundWindow(), other.load());
    EXPECT_TRUE(same(softKeys(), Pixels(firstKeys.size(), 0u)));
    bringForward(first);
    EXPECT_TRUE(same(softKeys(), firstKeys)) << "back with its window";
    close(other.load());
    close(first);
    close(second);
}

}  // namespace

}  // namespace soft_key_bar_stacking_test
