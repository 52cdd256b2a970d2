// A modal box or dialog holds its owner: the owner is disabled while it runs, its soft-key bar
// opens nothing, and bringing the owner forward (a second start of the program, after Home)
// brings the box forward instead, so the keys keep reaching the box.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/kernel/Device.h"
#include "platform/shell/MenuBar.h"
#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhoneKeys.h"
#include "tests/support/ProgramDevice.h"

namespace modal_owner_test {

namespace {

using phone_keys::SoftRight;
constexpr UINT AskMessage = WM_APP, RunDialogMessage = WM_APP + 1;

std::atomic<INT_PTR> answer{-1};

// The About box's template run as a plain modal dialog that answers No on the right soft key.
INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_KEYUP && wParam == SoftRight) {
        EndDialog(dialog, IDNO);
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case AskMessage:
            answer = -2;  // running
            answer = MessageBoxW(window, u"是否要删除此菜单?", u"确定吗？", MB_YESNO | MB_ICONEXCLAMATION);
            return 0;
        case RunDialogMessage: {
            answer = -2;
            HINSTANCE module = GetModuleHandleW(nullptr);
            HRSRC found = FindResourceW(module, MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG);
            auto dialogTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(module, found)));
            answer = DialogBoxIndirectParamW(module, dialogTemplate, window, dialogProc, 0);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

class ModalOwner : public ::testing::Test {
protected:
    ModalOwner() : device_(options()) {}
    void SetUp() override {
        ASSERT_TRUE(device_.booted()) << device_.error();
        answer = -1;
        device_.run([this](HINSTANCE instance) {
            WNDCLASSW description{};
            description.lpfnWndProc = ownerProc;
            description.lpszClassName = u"ModalOwner";
            RegisterClassW(&description);
            owner = CreateWindowExW(0, u"ModalOwner", u"owner", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                                    nullptr, instance, nullptr);
            SHMENUBARINFO bar{};
            bar.cbSize = 36;
            bar.hwndParent = owner;
            bar.nToolBarId = IDR_EDITOR_MENUBAR;
            bar.hInstRes = instance;
            EXPECT_TRUE(SHCreateMenuBar(&bar));
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            return 0;
        });
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        if (IsWindow(owner)) PostMessageW(owner, WM_CLOSE, 0, 0);
        device_.device().waitIdle();
    }

    // Another program's full-screen window, as the home screen comes in front on Home.
    HWND otherProgramInFront() {
        std::atomic<HWND> made{nullptr};
        device_.run([&made](HINSTANCE instance) {
            HWND window = CreateWindowExW(0, u"static", u"home", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                                          nullptr, instance, nullptr);
            made = window;
            MSG message;
            while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            return 0;
        });
        return made.load();
    }
    void press(UINT key) {
        device_.device().keyEvent(key, true);
        device_.device().waitIdle();
        device_.device().keyEvent(key, false);
        device_.device().waitIdle();
    }
    size_t popupsTracked() {
        size_t count = 0;
        for (const std::string& line : device_.device().log().lines()) count += line.find(" popup ") != std::string::npos;
        return count;
    }

    testing_support::ProgramDevice device_;
    HWND owner = nullptr;

private:
    static testing_support::ProgramDevice::Options options() {
        testing_support::ProgramDevice::Options options;
        options.resources = pomoResources();
        return options;
    }
};

TEST_F(ModalOwner, BringingTheOwnerForwardBringsItsBoxOrDialogAndItsBarOpensNothing) {
    struct Case {
        const char* name;
        UINT run;
    };
    const Case cases[] = {{"a message box", AskMessage}, {"a modal dialog", RunDialogMessage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostMessageW(owner, c.run, 0, 0);
        device_.device().waitIdle();
        ASSERT_EQ(answer.load(), -2);
        HWND modal = GetForegroundWindow();
        ASSERT_NE(modal, owner);
        EXPECT_EQ(GetWindow(modal, GW_OWNER), owner);
        EXPECT_FALSE(IsWindowEnabled(owner)) << "held while it runs";

        HWND other = otherProgramInFront();
        ASSERT_EQ(GetForegroundWindow(), other);
        // The program brought forward again, as a second start of it does.
        SetForegroundWindow(owner);
        device_.device().waitIdle();
        EXPECT_EQ(GetForegroundWindow(), modal) << "the box comes forward, not the window it holds";

        // The owner's soft keys open nothing while it is held.
        testing_support::MessageRecorder ownerHears(owner, {WM_INITMENUPOPUP, WM_COMMAND});
        size_t popups = popupsTracked();
        platform::pressMenuBarButton(owner, 0);
        platform::pressMenuBarButton(owner, 1);
        device_.device().waitIdle();
        EXPECT_EQ(popupsTracked(), popups);
        EXPECT_TRUE(ownerHears.matches({}));

        // The keys still reach the box, which answers and gives its owner back.
        press(SoftRight);
        EXPECT_EQ(answer.load(), IDNO);
        EXPECT_FALSE(IsWindow(modal));
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetForegroundWindow(), owner);
        PostMessageW(other, WM_CLOSE, 0, 0);
        device_.device().waitIdle();
    }
}

}  // namespace

}  // namespace modal_owner_test
