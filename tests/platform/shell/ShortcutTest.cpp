// The phone's shortcut format: reading, splitting the command, writing.
#include <gtest/gtest.h>

#include "platform/shell/Shortcut.h"

namespace shortcut_test {

namespace {

using platform::Shortcut;

std::string utf16le(std::u16string_view text, bool bom = true) {
    std::string bytes = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t c : text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

TEST(Shortcut, ReadsTheCommand) {
    struct Case {
        std::string bytes;
        std::u16string command;
    } cases[] = {
        {"21#\\Windows\\contacts.exe", u"\\Windows\\contacts.exe"},
        {"21#\\Windows\\contacts.exe\r\n", u"\\Windows\\contacts.exe"},
        {"21#\\Windows\\contacts.exe\n", u"\\Windows\\contacts.exe"},
        {"42#\"\\Program Files\\Pomodan\\pomo.exe\" -startup",
         u"\"\\Program Files\\Pomodan\\pomo.exe\" -startup"},
        {"37#\\Windows\\tmail.exe -service \"SMS\" -to", u"\\Windows\\tmail.exe -service \"SMS\" -to"},
        // The count is in characters, not bytes.
        {"12#\\我的文档\\笔记.txt", u"\\我的文档\\笔记.txt"},
        // What follows the counted command is not part of it.
        {"6#\\a.exe -ignored", u"\\a.exe"},
        {"006#\\a.exe", u"\\a.exe"},
        {"\xEF\xBB\xBF" "6#\\a.exe", u"\\a.exe"},
        {utf16le(u"21#\\Windows\\contacts.exe\r\n"), u"\\Windows\\contacts.exe"},
        {utf16le(u"4#\\我.x"), u"\\我.x"},
    };
    for (const Case& c : cases) {
        std::optional<std::u16string> command = Shortcut::parse(c.bytes);
        ASSERT_TRUE(command.has_value()) << c.bytes;
        EXPECT_EQ(*command, c.command) << c.bytes;
    }
}

TEST(Shortcut, ADamagedFileHasNoCommand) {
    const std::string damaged[] = {
        "",
        "\\Windows\\contacts.exe",          // no count, no '#'
        "21\\Windows\\contacts.exe",        // no '#'
        "#\\Windows\\contacts.exe",         // no count
        "22#\\Windows\\contacts.exe",       // one more than there is
        "99#\\a.exe\r\n",                   // the line break is not part of the command
        "2x#\\a.exe",                       // not digits
        " 6#\\a.exe",                       // not digits
        "-6#\\a.exe",
        "0#",
        "0#\\a.exe",
        "10#\\a.exe\r\nb",                  // a line break inside the counted command
        std::string("6#\\a\0exe", 8),       // a zero inside it
        "99999999999999999999999#\\a.exe",  // a count that would overflow
        "1025#" + std::string(1100, 'a'),   // longer than any command
        utf16le(u"6#\\a.exe", false),       // UTF-16 without its byte-order mark
        "\xFF\xFE",
        "\xFF\xFE" "6",
    };
    for (const std::string& bytes : damaged) {
        EXPECT_FALSE(Shortcut::parse(bytes).has_value()) << "[" << bytes << "]";
    }
}

TEST(Shortcut, SplitsThePathFromItsArguments) {
    struct Case {
        std::u16string command;
        std::u16string path;
        std::u16string arguments;
    } cases[] = {
        {u"\\Windows\\contacts.exe", u"\\Windows\\contacts.exe", u""},
        {u"\\Windows\\tmail.exe -service \"SMS\" -to \"\"", u"\\Windows\\tmail.exe", u"-service \"SMS\" -to \"\""},
        {u"\"\\Program Files\\Pomodan\\pomo.exe\" -startup", u"\\Program Files\\Pomodan\\pomo.exe", u"-startup"},
        {u"\"\\Program Files\\Pomodan\\pomo.exe\"", u"\\Program Files\\Pomodan\\pomo.exe", u""},
        {u"\"\\Program Files\\Pomodan\\pomo.exe\"-startup", u"\\Program Files\\Pomodan\\pomo.exe", u"-startup"},
        {u"  \\a.exe   x  y ", u"\\a.exe", u"x  y "},
        {u"\\a.exe\tx", u"\\a.exe", u"x"},
    };
    for (const Case& c : cases) {
        std::optional<Shortcut::Command> split = Shortcut::split(c.command);
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(split->path, c.path);
        EXPECT_EQ(split->arguments, c.arguments);
    }
    for (std::u16string bad : {u"", u"   ", u"\"\" -x", u"\"\\Program Files\\pomo.exe -x"}) {
        EXPECT_FALSE(Shortcut::split(bad).has_value());
    }
}

TEST(Shortcut, WritesWhatItReads) {
    for (std::u16string command : {std::u16string(u"\\Windows\\contacts.exe"),
                                   std::u16string(u"\"\\Program Files\\Pomodan\\pomo.exe\" -startup"),
                                   std::u16string(u"\\我的文档\\笔记.txt"), std::u16string(u"\\😀.exe")}) {
        std::string bytes = Shortcut::format(command);
        std::optional<std::u16string> back = Shortcut::parse(bytes);
        ASSERT_TRUE(back.has_value()) << bytes;
        EXPECT_EQ(*back, command);
    }
    EXPECT_EQ(Shortcut::format(u"\"\\Program Files\\Pomodan\\pomo.exe\" -startup"),
              "42#\"\\Program Files\\Pomodan\\pomo.exe\" -startup");
    EXPECT_EQ(Shortcut::format(u"\\我.x"), "4#\\\xE6\x88\x91.x");
}

}  // namespace

}  // namespace shortcut_test
