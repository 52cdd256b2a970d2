// The dialog manager against the phone's documented behaviour: what Enter does (the focused push
// button, else the default id, else IDOK, as WM_COMMAND with BN_CLICKED on the key's press),
// DM_GETDEFID and DM_SETDEFID, WM_NEXTDLGCTL, the first focus after WM_INITDIALOG and
// GetNextDlgGroupItem. Each case names the fact it checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/windows/DialogTemplateBuilder.h"
#include "tests/support/ListBoxHost.h"
#include "tests/support/MessageRecorder.h"

namespace dialog_keys_conformance_test {

using conformance::DialogTemplateBuilder;
using list_testing::TestDevice;
using testing_support::MessageRecorder;

namespace {

constexpr WORD EditId = 10, PushId = 11, DefaultId = 12, CheckId = 13, OtherId = 14;

// The dialog procedure hands what it hears to the recorder and answers WM_INITDIALOG as told.
struct DialogScript {
    MessageRecorder* recorder = nullptr;
    BOOL initResult = TRUE;
    int focusInInit = 0;  // a control the procedure focuses itself in WM_INITDIALOG
};
DialogScript* script = nullptr;

INT_PTR CALLBACK recordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (script && script->recorder) script->recorder->record(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        if (script && script->focusInInit) SetFocus(GetDlgItem(dialog, script->focusInInit));
        return script ? script->initResult : TRUE;
    }
    return message == WM_COMMAND;
}

// A dialog with an edit, a push button, a default push button and a check box, in that order.
DialogTemplateBuilder fourControls(bool withDefault = true) {
    DialogTemplateBuilder builder;
    builder.edit(EditId, WS_TABSTOP, 0)
        .button(PushId, WS_TABSTOP | BS_PUSHBUTTON, 14)
        .button(DefaultId, WS_TABSTOP | (withDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 28)
        .button(CheckId, WS_TABSTOP | BS_AUTOCHECKBOX, 42);
    return builder;
}

WNDPROC editProcedure = nullptr;

LRESULT CALLBACK wantsTabEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT code = CallWindowProcW(editProcedure, edit, message, wParam, lParam);
    return message == WM_GETDLGCODE ? (code | DLGC_WANTTAB) : code;
}

MSG keyMessage(HWND window, UINT message, WPARAM key) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = key;
    msg.lParam = message == WM_KEYUP ? LPARAM(0xC0000001) : 1;
    return msg;
}

TEST(DialogKeysConformance, EnterIsACommandOnThePressForTheFocusedPushButtonElseTheDefaultIdElseIdok) {
    struct Case {
        const char* fact;
        int focus;            // the control with the focus
        bool withDefault;     // the template has a BS_DEFPUSHBUTTON
        int setDefault;       // DM_SETDEFID sent first (0: not)
        int disable;          // a control disabled first (0: none)
        int expectedId;       // the WM_COMMAND's id; 0: no command at all
        int expectedControl;  // its lParam's control id; 0: NULL
    };
    const Case cases[] = {
        {"a focused push button is the one pressed", PushId, true, 0, 0, PushId, PushId},
        {"from an edit, the default push button", EditId, true, 0, 0, DefaultId, DefaultId},
        {"DM_SETDEFID's id wins over the template's", EditId, true, OtherId, 0, OtherId, 0},
        {"without a default push button, IDOK with no control", EditId, false, 0, 0, IDOK, 0},
        {"a disabled default push button takes the key and does nothing", EditId, true, 0, DefaultId, 0, 0},
        {"a disabled focused push button does not fall back on the default", PushId, true, 0, PushId, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        TestDevice phone;
        MessageRecorder recorder(nullptr, {WM_COMMAND});
        DialogScript steps{&recorder};
        script = &steps;
        bool pressHandled = false, releaseHandled = false;
        std::vector<testing_support::RecordedMessage> afterPress;
        HWND dialog = nullptr, control = nullptr;
        phone.run([&] {
            DialogTemplateBuilder builder = fourControls(c.withDefault);
            dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
            ASSERT_NE(dialog, nullptr);
            if (c.setDefault) EXPECT_EQ(SendMessageW(dialog, DM_SETDEFID, c.setDefault, 0), TRUE);
            if (c.disable) EnableWindow(GetDlgItem(dialog, c.disable), FALSE);
            HWND focus = GetDlgItem(dialog, c.focus);
            if (c.expectedControl) control = GetDlgItem(dialog, c.expectedControl);
            SetFocus(focus);
            recorder.clear();
            MSG press = keyMessage(focus, WM_KEYDOWN, VK_RETURN);
            pressHandled = IsDialogMessageW(dialog, &press);
            afterPress = recorder.messages();
            MSG release = keyMessage(focus, WM_KEYUP, VK_RETURN);
            releaseHandled = IsDialogMessageW(dialog, &release);
        });
        EXPECT_TRUE(pressHandled);
        EXPECT_TRUE(releaseHandled);  // every message for the dialog is its to handle
        if (c.expectedId) {
            EXPECT_TRUE(testing_support::compareMessages(
                afterPress, {{WM_COMMAND, MAKEWPARAM(c.expectedId, BN_CLICKED), reinterpret_cast<LPARAM>(control)}},
                true));
        } else {
            EXPECT_TRUE(afterPress.empty()) << MessageRecorder::nameOf(afterPress.front().message);
        }
        // The release adds nothing: the command came with the press.
        EXPECT_EQ(recorder.messages().size(), afterPress.size());
        script = nullptr;
    }
}

TEST(DialogKeysConformance, ActionOnACheckBoxTicksItAndIsNoCommand) {
    // The phone's own: a check box keeps the Action key (it has no other way to be ticked).
    TestDevice phone;
    MessageRecorder recorder(nullptr, {WM_COMMAND});
    DialogScript steps{&recorder};
    script = &steps;
    LRESULT state = -1;
    phone.run([&] {
        DialogTemplateBuilder builder = fourControls();
        HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
        HWND check = GetDlgItem(dialog, CheckId);
        SetFocus(check);
        recorder.clear();
        for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            MSG msg = keyMessage(check, message, VK_RETURN);
            IsDialogMessageW(dialog, &msg);
        }
        state = SendMessageW(check, BM_GETCHECK, 0, 0);
    });
    EXPECT_EQ(state, BST_CHECKED);
    // The only command is the check box's own click, not IDOK nor the default id.
    for (const auto& message : recorder.messages()) EXPECT_EQ(LOWORD(message.wParam), CheckId);
    script = nullptr;
}

TEST(DialogKeysConformance, DmGetDefIdReportsTheDefaultPushButtonAndDmSetDefIdMovesItsBorder) {
    TestDevice phone;
    LRESULT withTemplate = -1, without = -1, setResult = -1, afterSet = -1;
    LONG_PTR oldStyle = 0, newStyle = 0;
    phone.run([&] {
        DialogTemplateBuilder builder = fourControls();
        HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
        // DM_GETDEFID: DC_HASDEFID in the high word, the id in the low word.
        withTemplate = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        // DM_SETDEFID always returns TRUE; the dialog manager restyles both buttons.
        setResult = SendMessageW(dialog, DM_SETDEFID, PushId, 0);
        afterSet = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        oldStyle = GetWindowLongW(GetDlgItem(dialog, DefaultId), GWL_STYLE) & BS_TYPEMASK;
        newStyle = GetWindowLongW(GetDlgItem(dialog, PushId), GWL_STYLE) & BS_TYPEMASK;
        DestroyWindow(dialog);
        // Without a default push button the result is zero.
        DialogTemplateBuilder plain = fourControls(false);
        HWND second = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), plain.get(), nullptr, recordingDialog, 0);
        without = SendMessageW(second, DM_GETDEFID, 0, 0);
        DestroyWindow(second);
    });
    EXPECT_EQ(withTemplate, MAKELONG(DefaultId, DC_HASDEFID));
    EXPECT_EQ(setResult, TRUE);
    EXPECT_EQ(afterSet, MAKELONG(PushId, DC_HASDEFID));
    EXPECT_EQ(oldStyle, BS_PUSHBUTTON);
    EXPECT_EQ(newStyle, BS_DEFPUSHBUTTON);
    EXPECT_EQ(without, 0);
}

TEST(DialogKeysConformance, WmNextDlgCtlMovesTheFocusByTabStopOrToTheNamedControl) {
    struct Case {
        const char* fact;
        int from;
        WPARAM wParam;  // 0 next, 1 previous, or a control id to name (with lParam TRUE)
        bool byHandle;
        int expected;
    };
    const Case cases[] = {
        {"wParam 0 is the next tab stop", EditId, 0, false, PushId},
        {"wParam nonzero is the previous tab stop", PushId, 1, false, EditId},
        {"the previous of the first wraps to the last", EditId, 1, false, CheckId},
        {"lParam TRUE names the control in wParam", EditId, DefaultId, true, DefaultId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        TestDevice phone;
        int focused = -1;
        phone.run([&] {
            DialogTemplateBuilder builder = fourControls();
            HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
            SetFocus(GetDlgItem(dialog, c.from));
            WPARAM wParam = c.byHandle ? reinterpret_cast<WPARAM>(GetDlgItem(dialog, int(c.wParam))) : c.wParam;
            SendMessageW(dialog, WM_NEXTDLGCTL, wParam, c.byHandle ? TRUE : FALSE);
            focused = GetDlgCtrlID(GetFocus());
            DestroyWindow(dialog);
        });
        EXPECT_EQ(focused, c.expected);
    }
}

TEST(DialogKeysConformance, WmNextDlgCtlSelectsTheWholeTextOfAnEditItMovesTo) {
    TestDevice phone;
    DWORD selection = 0;
    phone.run([&] {
        DialogTemplateBuilder builder = fourControls();
        HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
        SetDlgItemTextW(dialog, EditId, u"abc");
        SetFocus(GetDlgItem(dialog, PushId));
        SendMessageW(GetDlgItem(dialog, EditId), EM_SETSEL, 1, 1);
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, EditId)), TRUE);
        selection = DWORD(SendMessageW(GetDlgItem(dialog, EditId), EM_GETSEL, 0, 0));
        DestroyWindow(dialog);
    });
    EXPECT_EQ(selection, DWORD(MAKELONG(0, 3)));
}

TEST(DialogKeysConformance, WmInitDialogFalseGetsNoFocusItDidNotAskFor) {
    struct Case {
        const char* fact;
        BOOL initResult;
        int focusInInit;
        int expected;  // the focused control's id once shown and active; 0: the dialog itself
    };
    const Case cases[] = {
        {"TRUE: the first tab stop (wParam) gets the focus", TRUE, 0, EditId},
        {"FALSE, nothing focused: the dialog keeps the keyboard", FALSE, 0, 0},
        {"FALSE after focusing a control: that control keeps it", FALSE, DefaultId, DefaultId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        TestDevice phone;
        DialogScript steps{nullptr, c.initResult, c.focusInInit};
        script = &steps;
        HWND dialog = nullptr, focus = nullptr;
        int focusedId = -1;
        phone.run([&] {
            DialogTemplateBuilder builder = fourControls();
            dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
            SetForegroundWindow(dialog);
            focus = GetFocus();
            focusedId = GetDlgCtrlID(focus);
        });
        if (c.expected) EXPECT_EQ(focusedId, c.expected);
        else EXPECT_EQ(focus, dialog);
        script = nullptr;
    }
}

TEST(DialogKeysConformance, GetNextDlgGroupItemStaysInsideTheGroupAndSkipsHiddenAndDisabled) {
    // Two groups: [A B C] and [D E]; WS_GROUP starts each. B is disabled.
    constexpr WORD A = 21, B = 22, C = 23, D = 24, E = 25;
    struct Case {
        const char* fact;
        int from;  // 0: NULL
        BOOL previous;
        int expected;
    };
    const Case cases[] = {
        {"next skips a disabled control", A, FALSE, C},
        {"next from the group's last wraps to its first", C, FALSE, A},
        {"previous from the group's first wraps to its last", A, TRUE, C},
        {"the second group is searched alone", D, FALSE, E},
        {"next from E wraps inside its group", E, FALSE, D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        TestDevice phone;
        int found = -1;
        phone.run([&] {
            DialogTemplateBuilder builder;
            builder.button(A, WS_GROUP | BS_AUTORADIOBUTTON, 0)
                .button(B, BS_AUTORADIOBUTTON | WS_DISABLED, 12)
                .button(C, BS_AUTORADIOBUTTON, 24)
                .button(D, WS_GROUP | BS_AUTORADIOBUTTON, 36)
                .button(E, BS_AUTORADIOBUTTON, 48);
            HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
            HWND from = c.from ? GetDlgItem(dialog, c.from) : nullptr;
            found = GetDlgCtrlID(GetNextDlgGroupItem(dialog, from, c.previous));
            DestroyWindow(dialog);
        });
        EXPECT_EQ(found, c.expected);
    }
}

TEST(DialogKeysConformance, TabMovesToTheNextTabStopUnlessTheControlWantsTab) {
    struct Case {
        const char* fact;
        bool wantsTab;
        int expected;
    };
    const Case cases[] = {
        {"Tab moves the focus to the next tab stop", false, PushId},
        {"a control that answers DLGC_WANTTAB keeps Tab", true, EditId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        TestDevice phone;
        int focused = -1;
        phone.run([&] {
            DialogTemplateBuilder builder = fourControls();
            HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
            HWND edit = GetDlgItem(dialog, EditId);
            if (c.wantsTab) {
                editProcedure = reinterpret_cast<WNDPROC>(
                    SetWindowLongW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(wantsTabEdit)));
            }
            SetFocus(edit);
            MSG tab = keyMessage(edit, WM_KEYDOWN, VK_TAB);
            IsDialogMessageW(dialog, &tab);
            focused = GetDlgCtrlID(GetFocus());
            DestroyWindow(dialog);
        });
        EXPECT_EQ(focused, c.expected);
    }
}

TEST(DialogKeysConformance, CloseIsTheCancelCommandUnlessTheCancelButtonIsDisabled) {
    struct Case {
        const char* fact;
        bool disabled;
        size_t commands;
    };
    const Case cases[] = {
        {"WM_CLOSE sends IDCANCEL's BN_CLICKED with the button", false, 1},
        {"with IDCANCEL disabled it beeps and sends nothing", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        TestDevice phone;
        MessageRecorder recorder(nullptr, {WM_COMMAND});
        DialogScript steps{&recorder};
        script = &steps;
        std::vector<testing_support::RecordedMessage> heard;
        HWND cancel = nullptr;
        phone.run([&] {
            DialogTemplateBuilder builder;
            builder.edit(EditId).button(IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 14);
            HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.get(), nullptr, recordingDialog, 0);
            cancel = GetDlgItem(dialog, IDCANCEL);
            if (c.disabled) EnableWindow(cancel, FALSE);
            recorder.clear();
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            heard = recorder.messages();
            DestroyWindow(dialog);
        });
        bool beeped = false;
        for (const std::string& line : phone.device().log().lines())
            if (line.find(" beep ") != std::string::npos) beeped = true;
        EXPECT_EQ(beeped, c.disabled);
        ASSERT_EQ(heard.size(), c.commands);
        if (c.commands) {
            EXPECT_EQ(heard[0].wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
            EXPECT_EQ(heard[0].lParam, reinterpret_cast<LPARAM>(cancel));
        }
        script = nullptr;
    }
}

}  // namespace

}  // namespace dialog_keys_conformance_test
