// The step dialog as the batch editor opens it: the kind spin box, the fields each kind shows,
// how the argument is split into them and built from them again, the missing-content warning,
// the limits of the argument, and Back in a field.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"
#include "tests/dialogs/StepDialog.h"

namespace batch_step_dialog_test {

using namespace step_testing;
// The arrow keys, not the menu keys of the same names (MenuKey).
using phone_keys::Left, phone_keys::Right;

namespace {

const std::string MissingContent = "message-box \"警告\" \"请输入内容!\" 64";

TEST(BatchStepDialog, EachKindShowsItsFieldsLabelsAndInputMode) {
    struct Case {
        WCHAR letter;
        std::u16string firstLabel, secondLabel;  // the template's labels stay where a kind names none
        int inputMode;
        bool firstEnabled;
        bool shown[6];  // 1019, 1002, 1003, 1020, 1012, 1004
    };
    const Case cases[] = {
        {u'r', u"路径", u"参数", EIM_TEXT, true, {true, true, true, true, true, false}},
        {u'k', u"按钮值", u"参数2", EIM_NUMBERS, false, {true, true, true, false, false, false}},
        {u'd', u"按钮值", u"参数2", EIM_NUMBERS, false, {true, true, true, false, false, false}},
        {u'u', u"按钮值", u"参数2", EIM_NUMBERS, false, {true, true, true, false, false, false}},
        {u's', u"等待时间(毫秒)", u"参数2", EIM_NUMBERS, true, {true, true, false, false, false, false}},
        {u'x', u"路径", u"参数2", EIM_TEXT, true, {true, true, true, false, false, false}},
        {u'c', u"路径", u"路径", EIM_TEXT, true, {true, true, true, true, true, true}},
        {u'b', u"参数1", u"参数2", EIM_TEXT, true, {false, false, false, false, false, false}},
    };
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.letter)));
        ASSERT_NE(phone.open(c.letter, nullptr), nullptr);
        EXPECT_EQ(phone.text(FirstLabel), c.firstLabel);
        EXPECT_EQ(phone.text(SecondLabel), c.secondLabel);
        EXPECT_EQ(phone.inputMode(), c.inputMode);
        EXPECT_EQ(phone.enabled(FirstEdit), c.firstEnabled);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(phone.shown(FieldControls[i]), c.shown[i]) << FieldControls[i];
        phone.command(IDM_CANCEL);
        EXPECT_EQ(phone.result.load(), 2);
    }
}

TEST(BatchStepDialog, TheKindListHoldsTheEightKindsAndOpensAtTheStepsLetter) {
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    ASSERT_NE(phone.open(u'r', nullptr), nullptr);
    const std::u16string names[] = {u"运行", u"按键", u"按下按键", u"抬起按键", u"等待", u"删除", u"复制文件", u"鸣音"};
    HWND list = phone.control(KindList);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 8);
    for (int i = 0; i < 8; ++i) {
        WCHAR name[32] = {};
        SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(name));
        EXPECT_EQ(std::u16string(name), names[i]) << i;
    }
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(phone.control(KindSpin), UDM_GETBUDDY, 0, 0)), list)
        << "the up-down steps the list: together they are the spin box";
    phone.command(IDM_CANCEL);

    struct Case {
        WCHAR letter;
        int position;
    };
    // Either case counts; a letter of no kind opens as a run step.
    const Case cases[] = {{u'r', 0}, {u'K', 1}, {u'd', 2}, {u'U', 3}, {u's', 4}, {u'x', 5},
                          {u'C', 6}, {u'b', 7}, {u'q', 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.letter));
        ASSERT_NE(phone.open(c.letter, nullptr), nullptr);
        EXPECT_EQ(phone.selectedKind(), c.position);
        phone.command(IDM_CANCEL);
    }
}

TEST(BatchStepDialog, OpeningSplitsTheArgumentAtTheComma) {
    struct Case {
        WCHAR letter;
        std::optional<std::u16string> text;
        std::u16string first, second;
    };
    const Case cases[] = {
        {u'c', u"\\a.txt,\\b.txt", u"\\a.txt", u"\\b.txt"},
        {u'r', u"\\p.exe,,x", u"\\p.exe", u"x"},
        {u'r', u",\\p.exe", u"\\p.exe", u""},
        {u'r', u"\\p.exe,-x,-y", u"\\p.exe", u"-x"},
        {u's', u"250", u"250", u""},
        {u'x', u"", u"", u""},
        {u'r', std::nullopt, u"", u""},
    };
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.letter)) + " " + std::to_string(c.first.size()));
        ASSERT_NE(phone.open(c.letter, c.text ? c.text->c_str() : nullptr), nullptr);
        EXPECT_EQ(phone.text(FirstEdit), c.first);
        EXPECT_EQ(phone.text(SecondEdit), c.second);
        phone.command(IDM_CANCEL);
        EXPECT_EQ(phone.result.load(), 2);
    }
    // Cancel gives the step back as it came.
    ASSERT_NE(phone.open(u'c', u"\\a.txt,\\b.txt"), nullptr);
    EXPECT_EQ(phone.selectedKind(), 6);
    phone.setText(FirstEdit, u"\\other.txt");
    phone.command(IDM_CANCEL);
    EXPECT_EQ(phone.result.load(), 2);
    EXPECT_EQ(phone.givenText, u"\\a.txt,\\b.txt");
}

TEST(BatchStepDialog, OkBuildsTheArgumentFromTheFieldsTheKindUses) {
    struct Case {
        const char* name;
        WCHAR letter;
        std::u16string first, second;
        std::optional<std::u16string> expected;  // none: the warning, and the dialog stays
    };
    const std::u16string a519(519, u'a'), a300(300, u'a'), b300(300, u'b');
    const Case cases[] = {
        {"run without arguments: no comma", u'r', u"\\p.exe", u"", u"\\p.exe"},
        {"run with arguments", u'r', u"\\p.exe", u"-x", u"\\p.exe,-x"},
        {"copy with both paths", u'c', u"\\a.txt", u"\\b.txt", u"\\a.txt,\\b.txt"},
        {"copy without a destination", u'c', u"\\a.txt", u"", std::nullopt},
        {"copy without a source", u'c', u"", u"\\b.txt", std::nullopt},
        {"run without a path", u'r', u"", u"-x", std::nullopt},
        {"wait without a time", u's', u"", u"", std::nullopt},
        {"a key without a code", u'k', u"", u"", std::nullopt},
        {"wait: the hidden second field is not used", u's', u"250", u"-x", u"250"},
        {"delete: the hidden second field is not used", u'x', u"\\f.txt", u"-x", u"\\f.txt"},
        {"a key code", u'd', u"65", u"", u"65"},
        {"the first field is cut at 519", u'r', std::u16string(600, u'a'), u"", a519},
        {"at 519 the comma still fits, nothing after it", u'r', a519, u"-x", a519 + u","},
        {"copy at 519: the comma, no room for the destination", u'c', a519, u"\\b.txt", a519 + u","},
        {"the second field is cut at 520 in all", u'r', a300, b300, a300 + u"," + b300.substr(0, 219)},
    };
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(phone.open(c.letter, nullptr), nullptr);
        phone.setText(FirstEdit, c.first);
        phone.setText(SecondEdit, c.second);
        size_t from = phone.mark();
        phone.command(IDM_OK);
        if (!c.expected) {
            EXPECT_TRUE(phone.loggedSince(from, MissingContent));
            phone.press(SoftLeft);  // the warning's OK
            EXPECT_TRUE(phone.isOpen()) << "the dialog stays for the missing text";
            EXPECT_EQ(phone.result.load(), -2);
            phone.command(IDM_CANCEL);
            EXPECT_EQ(phone.result.load(), 2);
            continue;
        }
        EXPECT_FALSE(phone.loggedSince(from, "message-box"));
        EXPECT_FALSE(phone.isOpen());
        EXPECT_EQ(phone.result.load(), 1);
        EXPECT_EQ(phone.givenLetter, c.letter);
        EXPECT_TRUE(phone.givenHasText);
        EXPECT_EQ(phone.givenText, *c.expected);
    }
}

TEST(BatchStepDialog, BeepHidesEveryFieldAndOkGivesNoText) {
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    ASSERT_NE(phone.open(u's', u"250"), nullptr);
    phone.selectKind(7);
    for (int id : FieldControls) EXPECT_FALSE(phone.shown(id)) << id;
    size_t from = phone.mark();
    phone.command(IDM_OK);
    EXPECT_FALSE(phone.loggedSince(from, "message-box")) << "a beep needs no content";
    EXPECT_EQ(phone.result.load(), 1);
    EXPECT_EQ(phone.givenLetter, u'b');
    EXPECT_FALSE(phone.givenHasText);
}

TEST(BatchStepDialog, FieldsAKindHidesLeaveTheScreen) {
    struct Case {
        const char* name;
        WCHAR from;
        const char16_t* text;
        int to;
        std::vector<int> gone;  // of FieldControls
    };
    const Case cases[] = {
        {"copy to beep: all six", u'c', u"\\a.txt,\\b.txt", 7, {FirstLabel, FirstEdit, FirstButton, SecondLabel, SecondEdit, SecondButton}},
        {"copy to run: the second browse button", u'c', u"\\a.txt,\\b.txt", 0, {SecondButton}},
        {"run to wait: the arguments and the browse button", u'r', u"\\p.exe,-x", 4, {FirstButton, SecondLabel, SecondEdit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepPhone phone;
        ASSERT_TRUE(phone.booted()) << phone.error();
        ASSERT_NE(phone.open(c.from, c.text), nullptr);
        // Where the controls that go are drawn, and the dialog's background beside them.
        std::vector<RECT> places;
        for (int id : c.gone) {
            RECT place{};
            GetWindowRect(phone.control(id), &place);
            places.push_back(place);
        }
        auto ink = [&] {
            auto screen = phone.device().screen();
            uint32_t background = screen->pixel(screen->width() - 3, 200);
            int n = 0;
            for (const RECT& place : places)
                for (int y = place.top; y < place.bottom; ++y)
                    for (int x = place.left; x < place.right; ++x) n += screen->pixel(x, y) != background;
            return n;
        };
        ASSERT_GT(ink(), 0);
        phone.selectKind(c.to);
        for (int id : c.gone) EXPECT_FALSE(phone.shown(id)) << id;
        EXPECT_EQ(ink(), 0) << "nothing of a hidden field stays drawn";
        phone.command(IDM_CANCEL);
    }
}

TEST(BatchStepDialog, TheSpinBoxChangesTheKindAndKeepsTheTypedTexts) {
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    ASSERT_NE(phone.open(u'r', u"\\p.exe,-x"), nullptr);
    // The kind list has the focus; Right steps it to key, key down, key up, wait.
    for (int i = 0; i < 4; ++i) phone.press(Right);
    ASSERT_EQ(phone.selectedKind(), 4);
    EXPECT_EQ(phone.text(FirstLabel), u"等待时间(毫秒)");
    EXPECT_EQ(phone.inputMode(), EIM_NUMBERS);
    EXPECT_EQ(phone.text(FirstEdit), u"\\p.exe");
    EXPECT_FALSE(phone.shown(SecondEdit));
    EXPECT_EQ(phone.text(SecondEdit), u"-x") << "hidden, not emptied";
    // Past beep the spin box wraps round to run, where the arguments show again.
    for (int i = 0; i < 4; ++i) phone.press(Right);
    ASSERT_EQ(phone.selectedKind(), 0);
    EXPECT_EQ(phone.text(FirstLabel), u"路径");
    EXPECT_EQ(phone.inputMode(), EIM_TEXT);
    EXPECT_TRUE(phone.shown(SecondEdit));
    EXPECT_TRUE(phone.enabled(FirstEdit));
    // Left goes back: beep leaves the labels and the input mode of the kind before it.
    phone.press(Left);
    ASSERT_EQ(phone.selectedKind(), 7);
    EXPECT_EQ(phone.text(FirstLabel), u"路径");
    EXPECT_EQ(phone.text(SecondLabel), u"参数");
    // Straight from a key step to beep: the number mode stays, the field is enabled again.
    phone.selectKind(1);
    EXPECT_FALSE(phone.enabled(FirstEdit));
    phone.selectKind(7);
    EXPECT_EQ(phone.inputMode(), EIM_NUMBERS);
    EXPECT_TRUE(phone.enabled(FirstEdit));
    phone.press(Right);  // run
    phone.command(IDM_OK);
    EXPECT_EQ(phone.result.load(), 1);
    EXPECT_EQ(phone.givenLetter, u'r');
    EXPECT_EQ(phone.givenText, u"\\p.exe,-x");
}

// Down on the kind list leaves it for the first field and keeps the kind, at both densities; Up
// goes back to it.
TEST(BatchStepDialog, DownLeavesTheKindListForTheFirstField) {
    struct Case {
        int dpi, width, height;
        WCHAR letter;
    };
    const Case cases[] = {{96, 240, 320, u'r'}, {96, 240, 320, u's'}, {96, 240, 320, u'c'},
                          {192, 480, 640, u'r'}, {192, 480, 640, u'x'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " " + char(c.letter));
        StepPhone phone(c.dpi, false, c.width, c.height);
        ASSERT_TRUE(phone.booted()) << phone.error();
        ASSERT_NE(phone.open(c.letter, u"7"), nullptr);
        int kind = phone.selectedKind();
        phone.press(Down);
        EXPECT_EQ(phone.selectedKind(), kind) << "Down does not step the kinds";
        phone.press(End);
        phone.type(u"8");
        EXPECT_EQ(phone.text(FirstEdit), u"78") << "the first field has the focus";
        phone.press(Up);
        phone.press(Right);
        EXPECT_EQ(phone.selectedKind(), (kind + 1) % 8) << "back on the kinds, Right steps them";
        phone.command(IDM_CANCEL);
        EXPECT_EQ(phone.result.load(), 2);
    }
}

TEST(BatchStepDialog, BackInAFieldErasesOneCharacterAndKeepsTheDialog) {
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    ASSERT_NE(phone.open(u'x', u"\\f.txt"), nullptr);
    phone.press(Down);  // from the kind list into the path
    phone.press(End);
    phone.press(Back);
    EXPECT_EQ(phone.text(FirstEdit), u"\\f.tx");
    EXPECT_TRUE(phone.isOpen());
    phone.type(u"t2");
    EXPECT_EQ(phone.text(FirstEdit), u"\\f.txt2");
    phone.command(IDOK);  // the dialog's own OK, as the soft key's
    EXPECT_EQ(phone.result.load(), 1);
    EXPECT_EQ(phone.givenText, u"\\f.txt2");
}

}  // namespace

// A wait or key step whose value does not start with a number other than 0 would be dropped when
// the script is read again, and gone from the file at its next save: OK is refused with a warning
// and the dialog stays. A path kept in the field from a run step, switched to a wait, is one.
TEST(BatchStepDialog, AWaitOrKeyStepNeedsANumberOtherThanZero) {
    const std::string NeedsNumber = "message-box \"警告\" \"请输入不为0的数字!\" 64";
    struct Case {
        const char* name;
        WCHAR opened;     // the step the dialog opens for, with `first` in its field
        int kindPosition; // then this kind chosen (-1: as opened)
        std::u16string first;
        bool refused;
    } cases[] = {
        {"wait with text", u's', -1, u"abc", true},
        {"wait of 0", u's', -1, u"0", true},
        {"a key of 0", u'k', -1, u"00", true},
        {"a run's path kept, switched to a wait", u'r', 4, u"\\Windows\\calc.exe", true},
        {"a run's path kept, switched to a key down", u'r', 2, u"\\Windows\\calc.exe", true},
        {"wait of 250", u's', -1, u"250", false},
        {"a key of 65", u'u', -1, u"65", false},
    };
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(phone.open(c.opened, nullptr), nullptr);
        phone.setText(FirstEdit, c.first);
        if (c.kindPosition >= 0) phone.selectKind(c.kindPosition);
        size_t from = phone.mark();
        phone.command(IDM_OK);
        EXPECT_EQ(phone.loggedSince(from, NeedsNumber), c.refused);
        if (c.refused) {
            phone.press(SoftLeft);  // the warning's OK
            EXPECT_TRUE(phone.isOpen()) << "the dialog stays";
            EXPECT_EQ(phone.result.load(), -2);
            phone.command(IDM_CANCEL);
            continue;
        }
        EXPECT_FALSE(phone.isOpen());
        EXPECT_EQ(phone.givenText, c.first);
    }
}

}  // namespace batch_step_dialog_test
