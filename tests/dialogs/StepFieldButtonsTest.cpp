// The buttons beside the step dialog's fields: a key step's value captured with the hot-key
// prompt, and paths picked with the file chooser, which always starts from the first field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/dialogs/StepDialog.h"
#include "tests/dialogs/Chooser.h"

namespace step_field_buttons_test {

using namespace step_testing;
namespace fs = std::filesystem;

namespace {

TEST(StepFieldButtons, AKeyStepsValueCannotBeTypedAndIsTheCapturedKeysCode) {
    struct Case {
        WCHAR letter;
        const char16_t* text;
        UINT key;
        std::u16string expected;
    };
    const Case cases[] = {
        {u'k', nullptr, '5', u"53"},
        {u'd', u"65", 0x26, u"38"},  // Up: an arrow is a key like any other here
        {u'u', u"13", 0x1B, u"27"},  // Back too: the prompt holds every key
    };
    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.letter)));
        ASSERT_NE(phone.open(c.letter, c.text), nullptr);
        std::u16string before = c.text ? c.text : u"";
        EXPECT_FALSE(phone.enabled(FirstEdit));
        // Down leaves the kind list for the next control that can take the focus: the button.
        phone.press(Down);
        phone.type(u"12");
        EXPECT_EQ(phone.text(FirstEdit), before) << "nothing typed reaches the value";
        phone.press(Action);  // the button: the prompt opens and waits for a key
        EXPECT_TRUE(phone.isOpen());
        EXPECT_EQ(phone.text(FirstEdit), before);
        phone.press(c.key);
        EXPECT_EQ(phone.text(FirstEdit), c.expected);
        EXPECT_TRUE(phone.isOpen()) << "the key ends the prompt, not the step dialog";
        phone.command(IDM_OK);
        EXPECT_EQ(phone.result.load(), 1);
        EXPECT_EQ(phone.givenLetter, c.letter);
        EXPECT_EQ(phone.givenText, c.expected);
    }
}

class StepBrowse : public ::testing::Test {
protected:
    StepBrowse() : phone(96, true) {}
    void SetUp() override {
        ASSERT_TRUE(phone.booted()) << phone.error();
        for (const char* name : {"s.exe", "z.exe", "a.lnk", "n.txt"}) {
            fs::path file = fs::path(phone.program().hostPath(u"\\B\\")) / name;
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "x";
        }
    }
    void send(HWND dialog, UINT command) {
        PostMessageW(dialog, WM_COMMAND, command, 0);
        phone.device().waitIdle();
    }

    StepPhone phone;
};

TEST_F(StepBrowse, StartsFromTheFirstFieldAndFillsTheFieldOfItsButton) {
    using namespace chooser_testing;
    struct Case {
        const char* name;
        WCHAR letter;
        std::u16string first, second;
        int button;
        std::u16string folder, pattern;
        std::u16string pick;  // the row chosen, or empty to cancel
        std::u16string newFirst, newSecond;
    };
    const std::u16string startMenu = u"\\Windows\\Start Menu\\";
    const Case cases[] = {
        {"a copy's destination starts beside its source", u'c', u"\\B\\s.exe", u"", SecondButton, u"\\B\\", u"*.exe",
         u"z.exe", u"\\B\\s.exe", u"\\B\\z.exe"},
        {"a shortcut source: the destination looks for shortcuts", u'c', u"\\B\\a.lnk", u"", SecondButton, u"\\B\\",
         u"*.lnk", u"a.lnk", u"\\B\\a.lnk", u"\\B\\a.lnk"},
        {"a run step's path; its arguments stay", u'r', u"\\B\\s.exe", u"-x", FirstButton, u"\\B\\", u"*.exe",
         u"z.exe", u"\\B\\z.exe", u"-x"},
        {"an empty path: the Start menu", u'x', u"", u"", FirstButton, startMenu, u"*.lnk", u"", u"", u""},
        {"the destination's own path does not count", u'c', u"", u"\\B\\s.exe", SecondButton, startMenu, u"*.lnk",
         u"", u"", u"\\B\\s.exe"},
        {"a pattern the list lacks: the first one", u'x', u"\\B\\n.txt", u"", FirstButton, u"\\B\\", u"*.lnk", u"",
         u"\\B\\n.txt", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(phone.open(c.letter, nullptr), nullptr);
        phone.setText(FirstEdit, c.first);
        phone.setText(SecondEdit, c.second);
        phone.command(MAKEWPARAM(c.button, BN_CLICKED));
        HWND dialog = chooser();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(text(dialog, DirectoryLabel), c.folder);
        EXPECT_EQ(filter(dialog), c.pattern);
        HWND patterns = GetDlgItem(dialog, FilterList);
        ASSERT_EQ(SendMessageW(patterns, LB_GETCOUNT, 0, 0), 3);
        const std::u16string expectedPatterns[] = {u"*.lnk", u"*.exe", u"*.*"};
        for (int i = 0; i < 3; ++i) {
            WCHAR pattern[16] = {};
            SendMessageW(patterns, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(pattern));
            EXPECT_EQ(std::u16string(pattern), expectedPatterns[i]);
        }
        if (c.pick.empty()) {
            send(dialog, IDM_CANCEL);
        } else {
            int row = rowNamed(dialog, c.pick);
            ASSERT_GE(row, 0);
            selectChooserRow(dialog, row);
            send(dialog, IDM_OK);
        }
        EXPECT_EQ(chooser(), nullptr);
        EXPECT_EQ(phone.text(FirstEdit), c.newFirst);
        EXPECT_EQ(phone.text(SecondEdit), c.newSecond);
        phone.command(IDM_CANCEL);
    }
}

}  // namespace

}  // namespace step_field_buttons_test
