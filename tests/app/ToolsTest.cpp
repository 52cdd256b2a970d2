// The built-in tools, carried out on the resident process's user-interface thread as a popup's
// pick would: power, the text message, the backlight, and copy, paste and the Shift mode on the
// notes program's field.
#include <gtest/gtest.h>

#include <string>

#include "app/Actions.h"
#include "app/AppCore.h"
#include "platform/clipboard/ClipboardApi.h"
#include "platform/controls/EditControl.h"
#include "platform/power/PowerApi.h"
#include "tests/support/DeviceFixture.h"
#include "tests/support/MessageRecorder.h"

namespace tools_test {

namespace {

using testing_support::DeviceFixture;
using testing_support::MessageRecorder;

constexpr UINT RunToolMessage = WM_APP + 71;
constexpr int NotesFieldId = 100;

// Runs a tool inside the editor window's own procedure, on its thread.
WNDPROC editorProc = nullptr;
LRESULT CALLBACK toolRunnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RunToolMessage) {
        runTool(*runningApp(), int(wParam));
        return 0;
    }
    return CallWindowProcW(editorProc, window, message, wParam, lParam);
}

class Tools : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_NE(start(u"-startup"), 0u);  // the editor stays hidden
        editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        editorProc = reinterpret_cast<WNDPROC>(
            SetWindowLongW(editor, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(toolRunnerProc)));
    }
    void TearDown() override {
        if (editor && IsWindow(editor))
            SetWindowLongW(editor, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(editorProc));
        editorProc = nullptr;
        DeviceFixture::TearDown();
    }

    void tool(int code) {
        SendMessageW(editor, RunToolMessage, WPARAM(code), 0);
        idle();
    }

    // Opens notes in front with a text in its field, the caret at `caret`.
    HWND openNotes(const char16_t* text, int caret) {
        EXPECT_TRUE(launch(u"\\Windows\\notes.exe"));
        HWND notes = findWindow(u"Notes");
        EXPECT_NE(notes, nullptr);
        if (!notes) return nullptr;
        HWND field = GetDlgItem(notes, NotesFieldId);
        EXPECT_NE(field, nullptr);
        SetWindowTextW(field, text);
        SendMessageW(field, EM_SETSEL, caret, caret);
        idle();
        EXPECT_EQ(GetForegroundWindow(), notes);
        return field;
    }

    std::u16string clipboardText() {
        std::u16string text;
        if (!OpenClipboard(nullptr)) return u"<no clipboard>";
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) text = static_cast<const char16_t*>(data);
        CloseClipboard();
        return text;
    }
    void putOnClipboard(std::u16string_view text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        LPVOID block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(char16_t));
        ASSERT_NE(block, nullptr);
        auto* chars = static_cast<char16_t*>(block);
        std::copy(text.begin(), text.end(), chars);
        chars[text.size()] = 0;
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }
    std::pair<DWORD, DWORD> selection(HWND field) {
        DWORD start = 0, end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    CEDEVICE_POWER_STATE backlight() {
        CEDEVICE_POWER_STATE state = PwrDeviceUnspecified;
        WCHAR name[] = u"BKL1:";
        EXPECT_EQ(GetDevicePower(name, POWER_NAME, &state), DWORD(ERROR_SUCCESS));
        return state;
    }

    HWND editor = nullptr;
};

TEST_F(Tools, PowerOffAndRestartAskTheShell) {
    tool(2);
    EXPECT_EQ(eventsNamed("power"), (std::vector<std::string>{"power reboot"}));
    reboot();
    ASSERT_NE(start(u"-startup"), 0u);
    HWND again = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(again, nullptr);
    editorProc = reinterpret_cast<WNDPROC>(
        SetWindowLongW(again, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(toolRunnerProc)));
    editor = again;
    tool(1);
    std::vector<std::string> power = eventsNamed("power");
    ASSERT_FALSE(power.empty());
    EXPECT_EQ(power.back(), "power off");
}

TEST_F(Tools, NewSmsStartsMessagingWithAnEmptyRecipient) {
    tool(3);
    EXPECT_TRUE(logHas("launch \"tmail\" \"-service \\\"SMS\\\" -to \\\"\\\"\" \"\\\\\" ok")) << logText();
    EXPECT_NE(findWindow(u"tmail"), nullptr);
}

TEST_F(Tools, BacklightTwiceComesBackToWhereItWas) {
    for (CEDEVICE_POWER_STATE before : {D0, D2, D1}) {
        SCOPED_TRACE("from D" + std::to_string(int(before)));
        WCHAR name[] = u"BKL1:";
        ASSERT_EQ(SetDevicePower(name, POWER_NAME, before), DWORD(ERROR_SUCCESS));
        idle();
        tool(4);
        EXPECT_EQ(backlight(), D3);
        tool(4);
        EXPECT_EQ(backlight(), before);
    }
}

TEST_F(Tools, CopyTakesTheWholeFieldAndLeavesItSelected) {
    HWND field = openNotes(u"Hello world", 3);
    ASSERT_NE(field, nullptr);
    putOnClipboard(u"old");
    tool(5);
    EXPECT_EQ(clipboardText(), u"Hello world");
    EXPECT_EQ(selection(field), std::make_pair(DWORD(0), DWORD(11)));
}

TEST_F(Tools, ShiftThenRightThreeTimesThenCopyTakesThreeCharacters) {
    HWND field = openNotes(u"abcdefgh", 2);
    ASSERT_NE(field, nullptr);
    tool(7);
    EXPECT_TRUE(logHas("hotkey-register \"Dialog\" 1001 4096 37 ok"));
    EXPECT_TRUE(logHas("hotkey-register \"Dialog\" 1002 4096 39 ok"));
    EXPECT_TRUE(shiftModeOn(*runningApp()));
    {
        // Each press reaches the field as Shift+Right, never as a plain Right.
        MessageRecorder fieldSees(field, {WM_KEYDOWN, WM_KEYUP});
        for (int i = 0; i < 3; ++i) press(VK_RIGHT, 80);
        std::vector<testing_support::ExpectedMessage> once{
            {WM_KEYDOWN, 0xA0}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYUP, VK_RIGHT}, {WM_KEYUP, 0xA0}};
        std::vector<testing_support::ExpectedMessage> thrice;
        for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), once.begin(), once.end());
        EXPECT_TRUE(fieldSees.matches(thrice));
    }
    EXPECT_EQ(selection(field), std::make_pair(DWORD(2), DWORD(5)));
    tool(5);
    EXPECT_EQ(clipboardText(), u"cde");
    EXPECT_EQ(selection(field), std::make_pair(DWORD(2), DWORD(5)));  // not widened
    EXPECT_FALSE(shiftModeOn(*runningApp()));
    EXPECT_TRUE(logHas("hotkey-unregister \"Dialog\" 1001"));
    EXPECT_TRUE(logHas("hotkey-unregister \"Dialog\" 1002"));
    // The arrow keys are the field's own again.
    MessageRecorder fieldSees(field, {WM_KEYDOWN});
    press(VK_RIGHT, 80);
    EXPECT_TRUE(fieldSees.matches({{WM_KEYDOWN, VK_RIGHT}}));
}

TEST_F(Tools, ShiftTwiceEndsTheModeWithoutCopying) {
    HWND field = openNotes(u"abc", 0);
    ASSERT_NE(field, nullptr);
    tool(7);
    tool(7);
    EXPECT_FALSE(shiftModeOn(*runningApp()));
    MessageRecorder fieldSees(field, {WM_KEYDOWN});
    press(VK_RIGHT, 80);
    EXPECT_TRUE(fieldSees.matches({{WM_KEYDOWN, VK_RIGHT}}));
}

TEST_F(Tools, PasteInsertsTheClipboardAtTheCaret) {
    HWND field = openNotes(u"ab", 1);
    ASSERT_NE(field, nullptr);
    putOnClipboard(u"XYZ");
    tool(6);
    EXPECT_EQ(windowText(field), u"aXYZb");
}

TEST_F(Tools, UnknownCodesDoNothing) {
    size_t before = logLines().size();
    for (int code : {0, 8, 124, -1}) tool(code);
    EXPECT_EQ(logLines().size(), before) << logText();
}

}  // namespace

}  // namespace tools_test
