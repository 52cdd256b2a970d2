// A key is taken whole by whoever took its press: its repeats and its release go there too. A
// window that takes every key (a hot-key prompt) and ends on a press must not leave the release
// to the shell's soft key, which would press the soft key of the window below; a press the shell's
// hot key took is released to it even when a window takes every key meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/windows.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhoneKeys.h"
#include "tests/support/ProgramDevice.h"

namespace key_taken_whole_test {

namespace {

using testing_support::MessageRecorder;

using phone_keys::SoftRight;
constexpr int ShellKeyId = 1;

// A prompt that takes every key while it is in front and, when `endsOnPress`, ends on the
// first key that goes down, as the hot-key prompt does.
std::atomic<bool> endsOnPress{true};

LRESULT CALLBACK promptProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            AllKeys(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        case WM_KEYDOWN:
            if (endsOnPress) DestroyWindow(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

class KeyTakenWhole : public ::testing::Test {
protected:
    KeyTakenWhole() : device_(testing_support::ProgramDevice::Options{}) {}

    void SetUp() override {
        ASSERT_TRUE(device_.booted()) << device_.error();
        endsOnPress = true;
        device_.run([this](HINSTANCE instance) {
            WNDCLASSW description{};
            description.lpfnWndProc = DefWindowProcW;
            description.lpszClassName = u"KeyWindow";
            RegisterClassW(&description);
            // The shell's key window, holding the right soft key as the phone's shell does.
            shell = CreateWindowExW(0, u"KeyWindow", u"shell", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                                    nullptr);
            platform::Device::current()->input().setShellKeyWindow(shell);
            RegisterHotKey(shell, ShellKeyId, MOD_KEYUP, SoftRight);
            below = CreateWindowExW(0, u"KeyWindow", u"below", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                                    nullptr, instance, nullptr);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            return 0;
        });
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(below, nullptr);
        shellHears = std::make_unique<MessageRecorder>(shell, std::initializer_list<UINT>{WM_HOTKEY});
        belowHears = std::make_unique<MessageRecorder>(below, std::initializer_list<UINT>{WM_KEYDOWN, WM_KEYUP});
    }
    void TearDown() override {
        shellHears.reset();
        belowHears.reset();
        if (below) PostMessageW(below, WM_QUIT, 0, 0);
        device_.device().waitIdle();
    }

    // The prompt: another program's window in front of `below` that takes every key.
    HWND openPrompt() {
        std::atomic<HWND> prompt{nullptr};
        device_.run([&prompt](HINSTANCE instance) {
            WNDCLASSW description{};
            description.lpfnWndProc = promptProc;
            description.lpszClassName = u"KeyPrompt";
            RegisterClassW(&description);
            HWND window = CreateWindowExW(0, u"KeyPrompt", u"prompt", WS_POPUP | WS_VISIBLE, 5, 106, 230, 106,
                                          nullptr, nullptr, instance, nullptr);
            prompt = window;
            MSG message;
            while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            return 0;
        });
        return prompt.load();
    }

    void key(UINT virtualKey, bool down) {
        device_.device().keyEvent(virtualKey, down);
        device_.device().waitIdle();
    }
    void hold(uint32_t milliseconds) {
        device_.device().advance(milliseconds);
        device_.device().waitIdle();
    }

    testing_support::ProgramDevice device_;
    HWND shell = nullptr, below = nullptr;
    std::unique_ptr<MessageRecorder> shellHears, belowHears;
};

TEST_F(KeyTakenWhole, APromptThatEndsOnThePressKeepsItsRepeatsAndRelease) {
    struct Case {
        const char* name;
        uint32_t held;  // long enough to repeat, or not
    };
    const Case cases[] = {{"a short press", 100}, {"a press held until it repeats", 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND prompt = openPrompt();
        ASSERT_NE(prompt, nullptr);
        MessageRecorder promptHears(prompt, {WM_KEYDOWN, WM_KEYUP});
        shellHears->clear();
        belowHears->clear();
        key(SoftRight, true);
        EXPECT_FALSE(IsWindow(prompt)) << "the prompt ended on the press";
        hold(c.held);
        key(SoftRight, false);
        EXPECT_TRUE(shellHears->matches({})) << "the shell's soft key never sees the rest of the press";
        EXPECT_TRUE(belowHears->matches({})) << "nor does the window below";
        EXPECT_EQ(GetForegroundWindow(), below);
        // The next press is the shell's again, press and release.
        key(SoftRight, true);
        key(SoftRight, false);
        EXPECT_TRUE(shellHears->matches({{WM_HOTKEY, WPARAM(ShellKeyId), MAKELPARAM(0, SoftRight)},
                                         {WM_HOTKEY, WPARAM(ShellKeyId), MAKELPARAM(MOD_KEYUP, SoftRight)}}));
    }
}

TEST_F(KeyTakenWhole, APressTheShellTookIsReleasedToItWhileAPromptTakesEveryKey) {
    endsOnPress = false;
    key(SoftRight, true);
    HWND prompt = openPrompt();  // comes in front while the key is held
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(GetForegroundWindow(), prompt);
    MessageRecorder promptHears(prompt, {WM_KEYDOWN, WM_KEYUP});
    key(SoftRight, false);
    EXPECT_TRUE(shellHears->matches({{WM_HOTKEY, WPARAM(ShellKeyId), MAKELPARAM(0, SoftRight)},
                                     {WM_HOTKEY, WPARAM(ShellKeyId), MAKELPARAM(MOD_KEYUP, SoftRight)}}));
    EXPECT_TRUE(promptHears.matches({})) << "a release without its press is no key for the prompt";
    // Its own presses are the prompt's, whole.
    key(SoftRight, true);
    key(SoftRight, false);
    EXPECT_TRUE(promptHears.matches({{WM_KEYDOWN, WPARAM(SoftRight)}, {WM_KEYUP, WPARAM(SoftRight)}}));
    PostMessageW(prompt, WM_CLOSE, 0, 0);
    device_.device().waitIdle();
}

}  // namespace

}  // namespace key_taken_whole_test
