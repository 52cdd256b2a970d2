// How a command line picks the start mode: the whole text, any letter case, nothing else.
#include <gtest/gtest.h>

#include <string>

#include "app/StartMode.h"

namespace start_mode_test {

namespace {

struct Case {
    const char16_t* commandLine;
    StartMode expected;
};

const Case cases[] = {
    {u"", Editor},
    {u"-showmenu", RightMenu},
    {u"-SHOWMENU", RightMenu},
    {u"-ShowMenu", RightMenu},
    {u"-showmenul", LeftMenu},
    {u"-SHOWMENUL", LeftMenu},
    {u"-startup", Startup},
    {u"-StartUp", Startup},
    // Only the exact switch counts: no trimming, no prefix, no other switch character.
    {u" -showmenu", Editor},
    {u"-showmenu ", Editor},
    {u"-showmenu x", Editor},
    {u"/showmenu", Editor},
    {u"-showmen", Editor},
    {u"-showmenull", Editor},
    {u"-startup -showmenu", Editor},
    {u"showmenu", Editor},
    {u"-editor", Editor},
};

TEST(StartMode, CommandLineSelectsModeByWholeTextIgnoringCase) {
    for (const Case& c : cases) {
        std::u16string text(c.commandLine);
        EXPECT_EQ(startModeFromCommandLine(text.data()), c.expected)
            << "command line \"" << std::string(text.begin(), text.end()) << "\"";
    }
}

TEST(StartMode, MissingCommandLineStartsTheEditor) {
    EXPECT_EQ(startModeFromCommandLine(nullptr), Editor);
}

TEST(StartMode, NumbersAreThoseTheRequestCarries) {
    // The request message carries these numbers between processes.
    EXPECT_EQ(static_cast<int>(Editor), 0);
    EXPECT_EQ(static_cast<int>(RightMenu), 1);
    EXPECT_EQ(static_cast<int>(Startup), 2);
    EXPECT_EQ(static_cast<int>(LeftMenu), 3);
}

}  // namespace

}  // namespace start_mode_test
