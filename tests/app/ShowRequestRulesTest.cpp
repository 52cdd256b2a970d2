// The choices the request handler makes: which window an editor request brings forward, and
// when the shell's Start menu is closed first.
#include <gtest/gtest.h>

#include "app/ShowRequest.h"

namespace {

HWND fakeWindow(uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

TEST(ShowRequestRules, EditorRequestBringsForwardTheInnermostDialog) {
    const HWND editor = fakeWindow(0x100);
    const HWND options = fakeWindow(0x200);
    struct Case {
        HWND currentDialog;
        HWND expected;
    } cases[] = {
        {nullptr, editor},  // no dialog open
        {editor, editor},   // the chain of dialogs has returned to the editor window
        {options, options}, // a dialog is open over the editor
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowToBringForward(editor, c.currentDialog), c.expected);
}

TEST(ShowRequestRules, StartMenuIsClosedOnlyBeforeVersionFiveWithTheLeftKeyBound) {
    struct Case {
        DWORD major;
        bool usingLeftKey;
        bool expected;
    } cases[] = {
        {4, true, true},   {3, true, true},    {4, false, false},
        {5, true, false},  {6, true, false},   {5, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mustCloseStartMenu(c.major, c.usingLeftKey), c.expected)
            << "major " << c.major << " left key " << c.usingLeftKey;
}

TEST(ShowRequestRules, RequestNumberIsUserPlus404) {
    EXPECT_EQ(ShowRequest, 1428u);
}

}  // namespace
