// The frame of every editor dialog, run by a program of its own: what run gives back, the chain
// of current dialogs, a dialog whose menu bar could not be made, and the shared helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "base/ResidentProgram.h"
#include "base/Texts.h"
#include "dialogs/DialogBase.h"
#include "dialogs/DialogUtilities.h"
#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"
#include "sim/Phone.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDevice.h"

namespace dialog_base_test {

namespace {

class TestProgram : public ResidentProgram {
public:
    explicit TestProgram(HINSTANCE instance) : ResidentProgram(instance) {}
    ~TestProgram() { publishResidentProgram(nullptr); }
};

// A dialog of the frame on any template and menu bar, full screen; command 1 closes it with 1, command 2
// with 2, command 3 opens a second one (of its own kind, on template 128) over it.
class ProbeDialog : public DialogBase {
public:
    ProbeDialog(int templateId, UINT bar) : templateId_(templateId), bar_(bar) {}
    INT_PTR run(HWND owner) { return runModal(templateId_, owner, procedure); }

    std::atomic<bool> barMade{false};
    std::atomic<INT_PTR> innerResult{-2};

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            auto* self = reinterpret_cast<ProbeDialog*>(lParam);
            SetWindowLongW(window, DWL_USER, lParam);
            self->barMade = self->createMenuBar(window, self->bar_);
            initFullScreen(window);
            return TRUE;
        }
        auto* self = reinterpret_cast<ProbeDialog*>(GetWindowLongW(window, DWL_USER));
        if (!self) return FALSE;
        if (message == WM_HOTKEY) return passBackKeyToFocus(wParam, lParam);
        if (message != WM_COMMAND) return FALSE;
        switch (LOWORD(wParam)) {
        case 1:
        case 2:
            self->close(window, LOWORD(wParam));
            return TRUE;
        case 3: {
            ProbeDialog inner(IDD_TEXT_PROMPT, IDR_OK_CANCEL_MENUBAR);
            self->innerResult = inner.run(window);
            return TRUE;
        }
        default:
            return FALSE;
        }
    }

    int templateId_;
    UINT bar_;
};

class Frame : public ::testing::Test {
protected:
    Frame() : device_(options()) {}
    void SetUp() override { ASSERT_TRUE(device_.booted()) << device_.error(); }

    // Runs a probe over a host window on the program's thread; returns once it waits.
    void open(int templateId, UINT bar) {
        device_.run([this, templateId, bar](HINSTANCE instance) {
            TestProgram program(instance);
            publishResidentProgram(&program);
            host = CreateWindowExW(0, u"static", u"host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                                   instance, nullptr);
            ProbeDialog probe(templateId, bar);
            dialogPtr = &probe;
            result = probe.run(host);
            afterClose = program.currentDialog;
            dialogPtr = nullptr;
            return 0;
        });
    }
    HWND current() {
        ResidentProgram* program = residentProgram();
        return program ? program->currentDialog : nullptr;
    }
    void send(HWND window, UINT command) {
        PostMessageW(window, WM_COMMAND, command, 0);
        device_.device().waitIdle();
    }

    testing_support::ProgramDevice device_;
    HWND host = nullptr;
    std::atomic<ProbeDialog*> dialogPtr{nullptr};
    std::atomic<INT_PTR> result{-2};
    std::atomic<HWND> afterClose{nullptr};

private:
    static testing_support::ProgramDevice::Options options() {
        testing_support::ProgramDevice::Options options;
        options.program = sim::Phone::programPath;
        options.resources = pomoResources();
        return options;
    }
};

TEST_F(Frame, RunGivesMinusOneWithoutItsTemplate) {
    open(4711, IDR_OK_CANCEL_MENUBAR);
    EXPECT_EQ(result.load(), -1);
}

TEST_F(Frame, CurrentDialogFollowsTheChainOfOpenDialogs) {
    open(IDD_ABOUT, IDR_OK_MENUBAR);
    ProbeDialog* outer = dialogPtr.load();
    ASSERT_NE(outer, nullptr);
    HWND outerWindow = outer->window;
    EXPECT_EQ(current(), outerWindow);
    EXPECT_EQ(outer->owner, host);
    ASSERT_NE(outer->menuBar, nullptr);
    RECT place{}, bar{};
    GetWindowRect(outerWindow, &place);
    GetWindowRect(outer->menuBar, &bar);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.right, 240) << "full screen";
    EXPECT_EQ(place.bottom, bar.top) << "down to its menu bar";

    send(outerWindow, 3);  // opens the inner one
    HWND innerWindow = FindWindowW(u"Dialog", u"请输入短信号码");
    ASSERT_NE(innerWindow, nullptr);
    EXPECT_EQ(current(), innerWindow);
    // The template's font reaches the dialog and each of its controls.
    LRESULT font = SendMessageW(innerWindow, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0);
    for (int id : {1049, 1028}) EXPECT_EQ(SendMessageW(GetDlgItem(innerWindow, id), WM_GETFONT, 0, 0), font) << id;
    send(innerWindow, 2);
    EXPECT_EQ(outer->innerResult.load(), 2);
    EXPECT_EQ(current(), outerWindow) << "back to the dialog below";

    send(outerWindow, 1);
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(afterClose.load(), host) << "back to the window that owns it";
}

TEST_F(Frame, WithoutItsMenuBarADialogStaysUsableAndClosable) {
    open(IDD_TEXT_PROMPT, 4712);  // no such menu bar
    ProbeDialog* probe = dialogPtr.load();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->barMade.load());
    EXPECT_EQ(probe->menuBar, nullptr);
    EXPECT_EQ(current(), nullptr) << "it never became the current dialog";
    HWND window = probe->window;
    ASSERT_TRUE(IsWindow(window));
    device_.device().typeText(u"12");
    device_.device().waitIdle();
    send(window, 2);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(result.load(), 2);
    EXPECT_EQ(afterClose.load(), nullptr) << "closing leaves the current dialog as it was";
}

TEST_F(Frame, LayoutHelpersMoveAndStretchAgainstTheRightEdge) {
    struct Case {
        const char* name;
        void (*helper)(HWND, HWND, int, int);
        int width, margin;
        RECT expected;  // in the dialog's client coordinates
    };
    // The control starts at (10, 20), 50 × 12.
    const Case cases[] = {
        {"dock", dockRight, 200, 2, {148, 20, 198, 32}},
        {"dock, no margin", dockRight, 100, 0, {50, 20, 100, 32}},
        {"stretch", stretchRight, 200, 6, {10, 20, 194, 32}},
        {"stretch narrower", stretchRight, 40, 4, {10, 20, 36, 32}},
    };
    std::vector<RECT> seen(std::size(cases));
    device_.run([&](HINSTANCE instance) {
        HWND dialog = CreateWindowExW(0, u"static", u"d", WS_POPUP | WS_VISIBLE, 7, 30, 230, 200, nullptr, nullptr,
                                      instance, nullptr);
        for (size_t i = 0; i < std::size(cases); ++i) {
            HWND control = CreateWindowExW(0, u"static", u"c", WS_CHILD | WS_VISIBLE, 10, 20, 50, 12, dialog, nullptr,
                                           instance, nullptr);
            cases[i].helper(control, dialog, cases[i].width, cases[i].margin);
            RECT frame{};
            GetWindowRect(control, &frame);
            POINT corners[2] = {{frame.left, frame.top}, {frame.right, frame.bottom}};
            ScreenToClient(dialog, &corners[0]);
            ScreenToClient(dialog, &corners[1]);
            seen[i] = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
            DestroyWindow(control);
        }
        DestroyWindow(dialog);
        return 0;
    });
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(seen[i].left, cases[i].expected.left);
        EXPECT_EQ(seen[i].top, cases[i].expected.top);
        EXPECT_EQ(seen[i].right, cases[i].expected.right);
        EXPECT_EQ(seen[i].bottom, cases[i].expected.bottom);
    }
}

// A control that hands the Back key on to its dialog, which hands it to the focus again.
WNDPROC editProcedure = nullptr;
LRESULT CALLBACK handsBackToItsDialog(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) SendMessageW(GetParent(control), message, wParam, lParam);
    return CallWindowProcW(editProcedure, control, message, wParam, lParam);
}

TEST_F(Frame, BackGoesToTheFocusedControlOnceAndNeverBackToTheDialog) {
    struct Case {
        const char* name;
        int templateId;
        UINT bar;
        bool focusOnEdit;   // the text prompt's field has the focus; the About box has no control for it
        bool editHandsBack;  // the field hands the key back to the dialog
    };
    const Case cases[] = {
        {"the About box: the focus is on the dialog itself", IDD_ABOUT, IDR_OK_MENUBAR, false, false},
        {"a field: it takes Back as backspace", IDD_TEXT_PROMPT, IDR_OK_CANCEL_MENUBAR, true, false},
        {"a field that hands Back back to its dialog", IDD_TEXT_PROMPT, IDR_OK_CANCEL_MENUBAR, true, true},
    };
    constexpr UINT BackKey = 0x1B;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.templateId, c.bar);
        ProbeDialog* probe = dialogPtr.load();
        ASSERT_NE(probe, nullptr);
        HWND window = probe->window;
        HWND edit = c.focusOnEdit ? GetDlgItem(window, 1028) : nullptr;
        if (edit) {
            device_.device().typeText(u"138");
            device_.device().waitIdle();
        }
        if (c.editHandsBack)
            editProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLongW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(handsBackToItsDialog)));
        testing_support::MessageRecorder dialogHears(window, {WM_HOTKEY});
        std::unique_ptr<testing_support::MessageRecorder> editHears;
        if (edit) editHears = std::make_unique<testing_support::MessageRecorder>(edit, std::initializer_list<UINT>{WM_HOTKEY});
        device_.device().keyEvent(BackKey, true);
        device_.device().waitIdle();
        device_.device().keyEvent(BackKey, false);
        device_.device().waitIdle();
        const std::vector<testing_support::ExpectedMessage> pressAndRelease{
            {WM_HOTKEY, WPARAM(BackKey), MAKELPARAM(0, BackKey)},
            {WM_HOTKEY, WPARAM(BackKey), MAKELPARAM(MOD_KEYUP, BackKey)}};
        if (!c.editHandsBack) {
            EXPECT_TRUE(dialogHears.matches(pressAndRelease)) << "from its menu bar, once each";
        } else {
            // Each once from the menu bar, and each once more from the field; never round again.
            EXPECT_TRUE(dialogHears.matches({pressAndRelease[0], pressAndRelease[0], pressAndRelease[1],
                                             pressAndRelease[1]}));
        }
        if (editHears) {
            EXPECT_TRUE(editHears->matches(pressAndRelease));
            WCHAR text[16] = {};
            GetWindowTextW(edit, text, 16);
            EXPECT_EQ(std::u16string(text), u"13") << "Back erased one character";
        }
        ASSERT_TRUE(IsWindow(window)) << "Back does not close the dialog";
        editHears.reset();
        send(window, 1);
        EXPECT_EQ(result.load(), 1);
    }
}

}  // namespace

}  // namespace dialog_base_test
