// The edit control as a phone program uses it: keys and characters from the key stream, the
// selection messages and the device clipboard. Each case starts from a text and a selection,
// acts, and compares the text, the selection and the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard/ClipboardApi.h"
#include "platform/controls/EditControl.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/shell/TitleBar.h"
#include "platform/text/Utf.h"
#include "tests/support/DeviceFixture.h"
#include "tests/support/MessageRecorder.h"

namespace edit_control_test {

namespace {

using testing_support::DeviceFixture;
using testing_support::MessageRecorder;

constexpr const char16_t* hostPathOnDevice = u"\\Windows\\edithost.exe";
std::atomic<HWND> hostedEdit{nullptr};
std::atomic<HWND> hostWindow{nullptr};

constexpr UINT TakeFocusBack = WM_USER + 1;  // the host window takes the focus from its edit

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TakeFocusBack) {
        SetFocus(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A program with one edit control of the style its command line gives (hexadecimal), focused.
int WINAPI editHostMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    DWORD style = 0;
    for (const WCHAR* at = commandLine; at && *at; ++at) {
        WCHAR c = *at;
        int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        if (digit < 0) break;
        style = style * 16 + DWORD(digit);
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = u"EditHost";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, u"EditHost", u"Edit host", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, instance,
                                  nullptr);
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 4, 40, 200, 22, window,
                                reinterpret_cast<HMENU>(uintptr_t(7)), instance, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(edit);
    hostWindow = window;
    hostedEdit = edit;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// One step of a case.
struct Action {
    enum Kind { Type, Key, ShiftKey, Message, Select, Replace, Clip } kind;
    std::u16string text;
    UINT value = 0;
    int a = 0, b = 0;
};
Action typed(std::u16string text) { return {Action::Type, std::move(text)}; }
Action key(UINT vk) { return {Action::Key, u"", vk}; }
Action shifted(UINT vk) { return {Action::ShiftKey, u"", vk}; }
Action message(UINT m, int wParam = 0) { return {Action::Message, u"", m, wParam}; }
Action select(int start, int end) { return {Action::Select, u"", 0, start, end}; }
Action replace(std::u16string text) { return {Action::Replace, std::move(text)}; }
Action clip(std::u16string text) { return {Action::Clip, std::move(text)}; }

class EditControl : public DeviceFixture {
protected:
    HWND open(DWORD style) {
        hostedEdit = nullptr;
        device().install({hostPathOnDevice, editHostMain, {}});
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", unsigned(style));
        device().startProcess(hostPathOnDevice, platform::fromUtf8(hex));
        idle();
        return hostedEdit.load();
    }
    std::u16string text(HWND edit) { return windowText(edit); }
    std::pair<DWORD, DWORD> selection(HWND edit) {
        DWORD start = 99, end = 99;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    std::optional<std::u16string> clipboard() {
        if (!OpenClipboard(nullptr)) return std::nullopt;
        std::optional<std::u16string> out;
        if (auto* data = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT))) out = data;
        CloseClipboard();
        return out;
    }
    void setClipboard(const std::u16string& value) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        auto* memory = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, (value.size() + 1) * sizeof(WCHAR)));
        std::memcpy(memory, value.c_str(), (value.size() + 1) * sizeof(WCHAR));
        EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, memory), memory);
        CloseClipboard();
    }
    void perform(HWND edit, const Action& action) {
        switch (action.kind) {
            case Action::Type: device().typeText(action.text); idle(); break;
            case Action::Key: press(action.value, 10); break;
            case Action::ShiftKey:
                down(VK_SHIFT);
                press(action.value, 10);
                up(VK_SHIFT);
                break;
            case Action::Message: SendMessageW(edit, action.value, WPARAM(action.a), 0); break;
            case Action::Select: SendMessageW(edit, EM_SETSEL, WPARAM(action.a), LPARAM(action.b)); break;
            case Action::Replace: SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(action.text.c_str())); break;
            case Action::Clip: setClipboard(action.text); break;
        }
    }
};

TEST_F(EditControl, EditsTheTextAndTheSelectionAsTheKeysAndMessagesSay) {
    struct Case {
        const char* name;
        DWORD style;
        std::u16string initial;
        std::vector<Action> actions;
        std::u16string text;
        DWORD start, end;
        std::optional<std::u16string> clipboard;  // unset: not looked at
    } cases[] = {
        {"typing", ES_AUTOHSCROLL, u"", {typed(u"hello")}, u"hello", 5, 5},
        {"backspace", 0, u"hello", {select(5, 5), key(VK_BACK), key(VK_BACK)}, u"hel", 3, 3},
        {"backspace at the start", 0, u"hello", {select(0, 0), key(VK_BACK)}, u"hello", 0, 0},
        {"backspace takes the selection", 0, u"hello", {select(1, 4), key(VK_BACK)}, u"ho", 1, 1},
        {"delete takes the next character", 0, u"hello", {select(0, 0), key(VK_DELETE)}, u"ello", 0, 0},
        {"typing replaces the selection", 0, u"hello", {select(1, 4), typed(u"ipp")}, u"hippo", 4, 4},
        {"arrows move the caret", 0, u"hello", {select(0, 0), key(VK_RIGHT), key(VK_RIGHT), key(VK_LEFT)}, u"hello", 1, 1},
        {"home and end", 0, u"hello", {select(2, 2), key(VK_END)}, u"hello", 5, 5},
        {"shift and right select", 0, u"hello", {select(0, 0), shifted(VK_RIGHT), shifted(VK_RIGHT), shifted(VK_RIGHT), message(WM_COPY)},
         u"hello", 0, 3, u"hel"},
        {"shift and left select backwards", 0, u"hello", {select(5, 5), shifted(VK_LEFT), shifted(VK_LEFT)}, u"hello", 3, 5},
        {"an arrow without shift collapses", 0, u"hello", {select(5, 5), shifted(VK_LEFT), shifted(VK_LEFT), key(VK_LEFT)},
         u"hello", 3, 3},
        {"copy then paste", 0, u"abc", {select(0, -1), message(WM_COPY), select(3, 3), message(WM_PASTE)}, u"abcabc", 6, 6, u"abc"},
        {"copy of nothing leaves the clipboard", 0, u"abc", {clip(u"kept"), select(1, 1), message(WM_COPY)}, u"abc", 1, 1, u"kept"},
        {"cut", 0, u"abcdef", {select(1, 3), message(WM_CUT)}, u"adef", 1, 1, u"bc"},
        {"clear", 0, u"abcdef", {select(2, 4), message(WM_CLEAR)}, u"abef", 2, 2},
        {"a single line pastes its first line", 0, u"", {clip(u"one\r\ntwo"), message(WM_PASTE)}, u"one", 3, 3},
        {"several lines paste them all", ES_MULTILINE, u"", {clip(u"one\r\ntwo"), message(WM_PASTE)}, u"one\r\ntwo", 8, 8},
        {"enter in several lines", ES_MULTILINE, u"", {typed(u"a\rb")}, u"a\r\nb", 4, 4},
        {"backspace joins lines", ES_MULTILINE, u"a\r\nb", {select(3, 3), key(VK_BACK)}, u"ab", 1, 1},
        {"enter in one line does nothing", 0, u"", {typed(u"a\rb")}, u"ab", 2, 2},
        {"the limit cuts typing", 0, u"", {message(EM_LIMITTEXT, 4), typed(u"123456")}, u"1234", 4, 4},
        {"the limit cuts pasting", 0, u"ab", {message(EM_LIMITTEXT, 3), clip(u"xyz"), select(2, 2), message(WM_PASTE)}, u"abx", 3, 3},
        {"replace the selection", 0, u"hello", {select(0, 1), replace(u"J")}, u"Jello", 1, 1},
        {"numbers refuse letters", ES_NUMBER, u"", {typed(u"12ab3-")}, u"123", 3, 3},
        {"read-only refuses edits", ES_READONLY, u"abc", {select(3, 3), typed(u"x"), key(VK_BACK), clip(u"z"), message(WM_PASTE), message(WM_CUT)},
         u"abc", 3, 3, u"z"},
        {"read-only still copies", ES_READONLY, u"abc", {select(0, -1), message(WM_COPY)}, u"abc", 0, 3, u"abc"},
        {"a start of -1 drops the selection", 0, u"abc", {select(0, -1), select(-1, 0)}, u"abc", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = open(c.style);
        ASSERT_NE(edit, nullptr);
        SetWindowTextW(edit, c.initial.c_str());
        for (const Action& action : c.actions) perform(edit, action);
        idle();
        EXPECT_EQ(text(edit), c.text);
        EXPECT_EQ(selection(edit), std::make_pair(c.start, c.end));
        if (c.clipboard) EXPECT_EQ(clipboard(), c.clipboard);
        PostMessageW(hostWindow.load(), WM_CLOSE, 0, 0);
        idle();
    }
}

// A field that lost the focus hides its selection, as the phone's do, so that only the focused
// field shows one; with ES_NOHIDESEL it keeps it on show.
TEST_F(EditControl, HidesItsSelectionWithoutTheFocusUnlessToldNotTo) {
    auto highlighted = [&](HWND edit) {
        RECT area = windowRect(edit);
        auto screen = device().screen();
        COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (platform::colourFromPixel(screen->pixel(x, y)) == highlight) ++count;
        return count;
    };
    for (DWORD style : {DWORD(ES_AUTOHSCROLL), DWORD(ES_AUTOHSCROLL | ES_NOHIDESEL)}) {
        SCOPED_TRACE(style);
        HWND edit = open(style);
        ASSERT_NE(edit, nullptr);
        device().typeText(u"hello");
        idle();
        SendMessageW(edit, EM_SETSEL, 0, -1);
        idle();
        EXPECT_GT(highlighted(edit), 30) << "focused: the selection shows";
        PostMessageW(hostWindow.load(), TakeFocusBack, 0, 0);
        idle();
        EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{0, 5})) << "the selection stays";
        if (style & ES_NOHIDESEL)
            EXPECT_GT(highlighted(edit), 30);
        else
            EXPECT_EQ(highlighted(edit), 0);
        PostMessageW(hostWindow.load(), WM_CLOSE, 0, 0);
        idle();
    }
}

TEST_F(EditControl, AnswersTheDialogManagerAndKeepsItsInputMode) {
    HWND edit = open(ES_AUTOHSCROLL);
    ASSERT_NE(edit, nullptr);
    // One line: Up and Down are left to the dialog manager, which moves to the next field.
    EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL);
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, 0), EIM_TEXT);
    EXPECT_TRUE(SendMessageW(edit, EM_SETINPUTMODE, 0, EIM_NUMBERS));
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, 0), EIM_NUMBERS);
    // Number mode is the phone's keypad mode; it does not refuse what is typed.
    device().typeText(u"a1");
    idle();
    EXPECT_EQ(text(edit), u"a1");
    // EM_GETSEL answers in its result as well, start in the low word.
    SendMessageW(edit, EM_SETSEL, 1, 2);
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(1, 2));
}

TEST_F(EditControl, TellsItsParentOfChangesButNotOfRefusedKeys) {
    HWND edit = open(ES_NUMBER);
    ASSERT_NE(edit, nullptr);
    MessageRecorder parent(hostWindow.load(), {WM_COMMAND});
    device().typeText(u"x5");
    idle();
    EXPECT_TRUE(parent.matches({{WM_COMMAND, MAKEWPARAM(7, EN_UPDATE)}, {WM_COMMAND, MAKEWPARAM(7, EN_CHANGE)}}));
}

// A hot key fires with exactly its modifiers: Shift+Right, injected as the phone's Shift mode
// does, passes a hot key taken for Right alone and extends the selection in the field.
TEST_F(EditControl, ShiftedArrowsPassAHotKeyTakenForTheArrowAlone) {
    HWND edit = open(0);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, u"hello");
    SendMessageW(edit, EM_SETSEL, 0, 0);
    HWND window = hostWindow.load();
    ASSERT_TRUE(RegisterHotKey(window, 1002, MOD_KEYUP, VK_RIGHT));
    MessageRecorder hotKeys(window, {WM_HOTKEY});
    for (int i = 0; i < 3; ++i) {
        keybd_event(0xA0, 0, KEYEVENTF_SILENT, 0);
        keybd_event(VK_RIGHT, 0, KEYEVENTF_SILENT, 0);
        keybd_event(VK_RIGHT, 0, KEYEVENTF_KEYUP, 0);
        keybd_event(0xA0, 0, KEYEVENTF_KEYUP, 0);
        idle();
    }
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(3)));
    EXPECT_TRUE(hotKeys.matches({}));
    // Right alone is the hot key's: the window hears it, the field does not move.
    press(VK_RIGHT, 10);
    EXPECT_TRUE(hotKeys.matches({{WM_HOTKEY, 1002, MAKELPARAM(0, VK_RIGHT)}, {WM_HOTKEY, 1002, MAKELPARAM(MOD_KEYUP, VK_RIGHT)}}));
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(3)));
}


// ---- The phone's input modes: multi-tap letters in a text mode, digits in the numbers mode.

// Keys as a user presses them, a word each: a digit is a short press of that keypad key, "pause"
// waits out the multi-tap time, "hold-N" holds a key past the repeat delay, "star" and
// "hold-star" are the star key, "left" and "back" those keys, "type:TEXT" characters typed.
class EditInputModes : public EditControl {
protected:
    void keys(const std::string& words) {
        size_t at = 0;
        while (at < words.size()) {
            size_t end = words.find(' ', at);
            if (end == std::string::npos) end = words.size();
            std::string word = words.substr(at, end - at);
            at = end + 1;
            if (word.empty()) continue;
            if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') press(UINT(word[0]), 10);
            else if (word == "pause") wait(platform::kMultiTapMilliseconds);
            else if (word.rfind("hold-", 0) == 0 && word.size() == 6) press(UINT(word[5]), 700);
            else if (word == "star") press(VK_TSTAR, 10);
            else if (word == "hold-star") press(VK_TSTAR, 700);
            else if (word == "left") press(VK_LEFT, 10);
            else if (word == "back") press(VK_BACK, 10);
            else if (word.rfind("type:", 0) == 0) device().typeText(platform::fromUtf8(word.substr(5))), idle();
            else ADD_FAILURE() << "unknown key word " << word;
        }
    }
    std::u16string indicator() { return platform::titleBarContent(device()).inputMode; }
};

TEST_F(EditInputModes, TypeByMultiTapInATextModeAndDigitsInTheNumbersMode) {
    struct Case {
        const char* name;
        DWORD style;
        LPARAM mode;  // EM_SETINPUTMODE's, -1 for the field's own
        std::string keys;
        std::u16string text;
        DWORD caret;
    } cases[] = {
        {"2 2 2, pause, 2, pause, 2 2 is cab", 0, -1, "2 2 2 pause 2 pause 2 2", u"cab", 3},
        {"the same in the numbers mode is six digits", 0, EIM_NUMBERS, "2 2 2 pause 2 pause 2 2", u"222222", 6},
        {"a number field is in the numbers mode", ES_NUMBER, -1, "2 2 2 pause 2 pause 2 2", u"222222", 6},
        {"a number field keeps to digits, whatever its mode", ES_NUMBER, EIM_TEXT, "2 hold-star 2", u"22", 2},
        {"the spell mode is multi-tap", 0, EIM_SPELL, "3 3", u"e", 1},
        {"the predictive mode falls back to multi-tap", 0, EIM_AMBIG, "3 3", u"e", 1},
        {"another key closes the letter at once", 0, -1, "2 3", u"ad", 2},
        {"and so does the same key after the pause", 0, -1, "2 2 pause 2 2", u"bb", 2},
        {"the letters then the digit, then round again", 0, -1, "7 7 7 7 7 pause 7 7 7 7 7 7", u"7p", 2},
        {"0 is a space", 0, -1, "4 4 0 2", u"h a", 3},
        {"1 is punctuation", 0, -1, "1 pause 1 1", u".,", 2},
        {"a caret move closes the letter", 0, -1, "2 left 2", u"aa", 1},
        {"typed text closes the letter", 0, -1, "2 type:x 2", u"axa", 3},
        {"back erases the open letter", 0, -1, "2 2 back", u"", 0},
        {"a held key types its digit", 0, -1, "hold-5", u"5", 1},
        {"held after a letter of its own, the letter stays", 0, -1, "2 hold-2", u"a2", 2},
        {"a held digit in the numbers mode types once", 0, EIM_NUMBERS, "hold-8", u"8", 1},
        {"star: the first letter in capitals", 0, -1, "star 2 2 pause 2", u"Ba", 2},
        {"star twice: capitals", 0, -1, "star star 2 pause 2", u"AA", 2},
        {"star three times: small letters again", 0, -1, "star star star 2", u"a", 1},
        {"held star: the numbers mode, and back", 0, -1, "hold-star 2 2 hold-star 2", u"22a", 3},
        {"star in the numbers mode types a star", 0, EIM_NUMBERS, "1 star 2", u"1*2", 3},
        {"shift set by the program", 0, EIM_TEXT | EIMMF_SETCLR_SHIFT | EIMMF_SHIFT, "2 pause 2", u"Aa", 2},
        {"caps lock set by the program", 0, EIM_TEXT | EIMMF_SETCLR_CAPSLOCK | EIMMF_CAPSLOCK, "2 pause 2", u"AA", 2},
        {"a read-only field types nothing", ES_READONLY, -1, "2 2 hold-3", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = open(c.style);
        ASSERT_NE(edit, nullptr);
        if (c.mode >= 0) EXPECT_TRUE(SendMessageW(edit, EM_SETINPUTMODE, 0, c.mode));
        keys(c.keys);
        EXPECT_EQ(text(edit), c.text);
        EXPECT_EQ(selection(edit), std::make_pair(c.caret, c.caret));
        PostMessageW(hostWindow.load(), WM_CLOSE, 0, 0);
        idle();
    }
}

// The letter stays open for the multi-tap time from the last press, no longer.
TEST_F(EditInputModes, TheLetterStaysOpenForTheMultiTapTime) {
    HWND edit = open(0);
    ASSERT_NE(edit, nullptr);
    keys("2");
    wait(platform::kMultiTapMilliseconds - 50);
    keys("2");  // still open: b
    wait(platform::kMultiTapMilliseconds - 50);
    keys("2");  // still open, counted from the last press: c
    EXPECT_EQ(text(edit), u"c");
    wait(platform::kMultiTapMilliseconds);
    keys("2");
    EXPECT_EQ(text(edit), u"ca");
}

TEST_F(EditInputModes, TheTitleBarShowsTheModeOfTheFocusedField) {
    HWND edit = open(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(indicator(), u"abc");
    keys("star");
    EXPECT_EQ(indicator(), u"Abc");
    keys("2 pause");  // one capital, then small letters again
    EXPECT_EQ(indicator(), u"abc");
    keys("star star");
    EXPECT_EQ(indicator(), u"ABC");
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, TRUE), EIM_TEXT | EIMMF_CAPSLOCK);
    keys("hold-star");
    EXPECT_EQ(indicator(), u"123");
    // The mode now and the field's own.
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, TRUE), EIM_NUMBERS);
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, FALSE), EIM_TEXT);
    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_EQ(indicator(), u"");
    PostMessageW(hostWindow.load(), WM_CLOSE, 0, 0);
    idle();
    EXPECT_EQ(indicator(), u"");

    edit = open(ES_NUMBER);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(indicator(), u"123");
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, FALSE), EIM_NUMBERS);
    // A mode the phone does not have is refused and changes nothing.
    EXPECT_FALSE(SendMessageW(edit, EM_SETINPUTMODE, 0, 7));
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, FALSE), EIM_NUMBERS);
    // A text mode is kept as the field's own, but a number field still types digits.
    EXPECT_TRUE(SendMessageW(edit, EM_SETINPUTMODE, 0, EIM_TEXT | EIMMF_SETCLR_CAPSLOCK | EIMMF_CAPSLOCK));
    EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, FALSE), EIM_TEXT | EIMMF_CAPSLOCK);
    EXPECT_EQ(indicator(), u"123");
}

// The 1 key's punctuation is the field's to set, and comes back with none.
TEST_F(EditInputModes, TheOneKeyTypesTheSymbolsTheFieldSets) {
    HWND edit = open(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(SendMessageW(edit, EM_SETSYMBOLS, 0, reinterpret_cast<LPARAM>(u"#$")));
    keys("1 pause 1 1 pause 1 1 1 pause");
    EXPECT_EQ(text(edit), u"#$1");
    EXPECT_TRUE(SendMessageW(edit, EM_SETSYMBOLS, 0, 0));
    keys("1");
    EXPECT_EQ(text(edit), u"#$1.");
}

// ---- Answers and notifications as the platform documents them.

TEST_F(EditControl, AnswersAsTheDocumentationSays) {
    HWND edit = open(0);
    ASSERT_NE(edit, nullptr);
    // WM_CHAR: a window that processes it returns zero.
    EXPECT_EQ(SendMessageW(edit, WM_CHAR, u'x', 1), 0);
    // EM_REPLACESEL returns no value: the edit answers 0.
    EXPECT_EQ(SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"y")), 0);
    EXPECT_EQ(text(edit), u"xy");
    // WM_SETTEXT: TRUE when the text is set; a single line tells EN_UPDATE, then EN_CHANGE.
    {
        MessageRecorder parent(hostWindow.load(), {WM_COMMAND});
        EXPECT_EQ(SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"new")), TRUE);
        EXPECT_TRUE(parent.matches({{WM_COMMAND, MAKEWPARAM(7, EN_UPDATE)}, {WM_COMMAND, MAKEWPARAM(7, EN_CHANGE)}}));
    }
    PostMessageW(hostWindow.load(), WM_CLOSE, 0, 0);
    idle();
    // EN_CHANGE is not sent when an ES_MULTILINE edit's text is set with WM_SETTEXT.
    edit = open(ES_MULTILINE);
    ASSERT_NE(edit, nullptr);
    MessageRecorder parent(hostWindow.load(), {WM_COMMAND});
    EXPECT_EQ(SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"a\r\nb")), TRUE);
    EXPECT_TRUE(parent.matches({{WM_COMMAND, MAKEWPARAM(7, EN_UPDATE)}}));
}

TEST_F(EditControl, GetLineAndLineLengthAsDocumented) {
    struct Case {
        const char* name;
        DWORD style;
        std::u16string initial;
        int selectStart, selectEnd;
        UINT message;
        int wParam;
        WORD bufferSize;      // EM_GETLINE: the size in the buffer's first WORD
        LRESULT result;
        std::u16string copied;  // EM_GETLINE: what the buffer holds, a '~' after it untouched
    } cases[] = {
        // EM_GETLINE: the line's characters, as many as the buffer takes, no terminator; 0 past the last line.
        {"a line of several", ES_MULTILINE, u"one\r\ntwo\r\nthree", 0, 0, EM_GETLINE, 1, 20, 3, u"two~"},
        {"the last line", ES_MULTILINE, u"one\r\ntwo\r\nthree", 0, 0, EM_GETLINE, 2, 20, 5, u"three~"},
        {"beyond the last line", ES_MULTILINE, u"one\r\ntwo", 0, 0, EM_GETLINE, 2, 20, 0, u"~"},
        {"a buffer shorter than the line", ES_MULTILINE, u"three", 0, 0, EM_GETLINE, 0, 2, 2, u"th~"},
        {"a single line ignores the line number", 0, u"single", 0, 0, EM_GETLINE, 5, 20, 6, u"single~"},
        // EM_LINELENGTH: the line holding the character, without its break; 0 past the text.
        {"length of the line holding a character", ES_MULTILINE, u"one\r\nthree", 0, 0, EM_LINELENGTH, 6, 0, 5, u""},
        {"length of the first line", ES_MULTILINE, u"one\r\nthree", 0, 0, EM_LINELENGTH, 2, 0, 3, u""},
        {"an index past the text", ES_MULTILINE, u"one\r\nthree", 0, 0, EM_LINELENGTH, 40, 0, 0, u""},
        {"a single line gives its length", 0, u"single", 0, 0, EM_LINELENGTH, 3, 0, 6, u""},
        {"-1: unselected characters of the selected lines", ES_MULTILINE, u"one\r\nthree\r\nx", 1, 7, EM_LINELENGTH, -1, 0, 4, u""},
        {"-1 in a single line", 0, u"single", 1, 3, EM_LINELENGTH, -1, 0, 4, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = open(c.style);
        ASSERT_NE(edit, nullptr);
        SetWindowTextW(edit, c.initial.c_str());
        SendMessageW(edit, EM_SETSEL, WPARAM(c.selectStart), LPARAM(c.selectEnd));
        WCHAR buffer[32];
        std::fill(std::begin(buffer), std::end(buffer), u'~');
        LPARAM lParam = 0;
        if (c.message == EM_GETLINE) {
            *reinterpret_cast<WORD*>(buffer) = c.bufferSize;
            lParam = reinterpret_cast<LPARAM>(buffer);
        }
        EXPECT_EQ(SendMessageW(edit, c.message, WPARAM(c.wParam), lParam), c.result);
        if (c.message == EM_GETLINE) {
            // An empty answer leaves the size word; otherwise it is overwritten by the line.
            std::u16string copied(buffer, size_t(c.result) + 1);
            if (c.result == 0) copied = u"~";
            EXPECT_EQ(copied, c.copied);
        }
        PostMessageW(hostWindow.load(), WM_CLOSE, 0, 0);
        idle();
    }
}

}  // namespace

}  // namespace edit_control_test
