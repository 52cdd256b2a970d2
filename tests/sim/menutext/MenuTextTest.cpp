// The text form by itself: small fixtures with their exact bytes, each kind and escape written
// and read back, and the lines the reader refuses with the line and the reason.
#include <gtest/gtest.h>

#include <string>

#include "menu/MenuItemKind.h"
#include "sim/menutext/MenuBinary.h"
#include "sim/menutext/MenuText.h"

namespace menu_text_test {

namespace {

using sim::MenuEntries;
using sim::MenuEntry;

// Checks the text form of a menu in memory, with no device or file involved. A text is read into
// entries, encoded to the menu file's bytes, decoded and written again, and must come back
// unchanged. Most tests are tables whose rows pair an input with the exact line, message or stop
// reason expected, so any change of wording or spelling in the reader or writer shows here. The
// bytes themselves are compared in hex, where a mismatch can be read.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would give an index outside the digits: 0xC3 must split
    // into 12 and 3.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The text through the reader, the menu file and back.
std::string throughTheFile(const std::string& text, std::string* bytes) {
    MenuEntries entries;
    std::string error;
    // A failure comes back as words in place of the text, so the caller's comparison fails and
    // prints the reason. A test that expects success needs no separate check for each stage.
    if (!sim::readMenuText(text, "menu.txt", &entries, &error)) return "refused: " + error;
    size_t unfit = 0;
    if (!sim::encodeMenuFile(entries, bytes, &unfit)) return "does not fit: entry " + std::to_string(unfit);
    sim::MenuFileContent content = sim::decodeMenuFile(*bytes);
    // Also requires that the decoder finds nothing missing or left over in what the encoder has
    // just made.
    if (!content.whole) return "not whole: " + content.stop;
    return sim::writeMenuText(content.entries);
}

TEST(MenuText, TheSmallestMenuHasItsExactBytes) {
    // A root M with the shortcut Go to \a.exe: 54 bytes; with the arguments x the record grows
    // by two bytes and loses its two counted zero bytes.
    std::string bytes;
    std::string text = "pomodan-menu 1\nfolder M\n  shortcut Go \\a.exe\n";
    EXPECT_EQ(throughTheFile(text, &bytes), text);
    // The first record is 16 bytes: length 4, kind 4, caption M with its zero 4, an empty target's
    // zero 2, and two counted zero bytes. The shortcut has 8 + 6 + 14 + 2 = 30, hex 1e, so a
    // length counts its own four bytes. Of the two zero words at the end, the first closes the
    // folder and the second the top level.
    EXPECT_EQ(hex(bytes),
              "10 00 00 00 01 00 00 00 4d 00 00 00 00 00 00 00 "
              "1e 00 00 00 00 00 00 00 47 00 6f 00 00 00 5c 00 61 00 2e 00 65 00 78 00 65 00 00 00 00 00 "
              "00 00 00 00 00 00 00 00");
    text = "pomodan-menu 1\nfolder M\n  shortcut Go \\a.exe x\n";
    EXPECT_EQ(throughTheFile(text, &bytes), text);
    // The shortcut begins at 16, right after the root's record. Its arguments are joined to the
    // target by a percent sign (25 00), giving 8 + 6 + 12 + 2 + 2 + 2 = 32 bytes, hex 20.
    EXPECT_EQ(hex(bytes.substr(16, 32)),
              "20 00 00 00 00 00 00 00 47 00 6f 00 00 00 5c 00 61 00 2e 00 65 00 78 00 65 00 25 00 78 00 00 00");
}

TEST(MenuText, EveryKindAndEscapeReadsAsWritten) {
    // The entry lists depth, kind, caption, target and arguments. The root comes first because the
    // rows together form one menu and the others stand at depth 1. Several rows are near misses: a
    // shortcut to | and character 1 is a tool, but character 8 names no tool and a folder with the
    // same target stays a folder. A separator goes without its caption only when that is [--] and
    // its other texts are empty.
    struct Case {
        MenuEntry entry;
        const char* line;
    } cases[] = {
        {{0, Folder, u"Pomodan", u"", u""}, "folder Pomodan"},
        {{1, Folder, u"a folder", u"\\t", u"x"}, "  folder \"a folder\" \\t x"},
        {{1, Shortcut, u"计算器", u"\\Windows\\calc.exe", u""}, "  shortcut 计算器 \\Windows\\calc.exe"},
        {{1, Shortcut, u"短信", u"tmail", u"-service \"SMS\" -to \"%s\""},
         "  shortcut 短信 tmail -service \"SMS\" -to \"%s\""},
        {{1, Shortcut, u"Pomodan编辑界面", u"\\Program Files\\Pomodan\\pomo.exe", u""},
         "  shortcut Pomodan编辑界面 \"\\Program Files\\Pomodan\\pomo.exe\""},
        {{1, Shortcut, u"", u"", u""}, "  shortcut \"\""},
        {{1, Shortcut, u"x", u"", u"-a"}, "  shortcut x \"\" -a"},
        {{1, Shortcut, u"x", u"t", u" both ends "}, "  shortcut x t ^sboth ends^s"},
        {{1, Shortcut, u"x", u"t", u" "}, "  shortcut x t ^s"},
        {{1, Shortcut, u"say \"hi\"", u"t", u""}, "  shortcut \"say ^\"hi^\"\" t"},
        {{1, Shortcut, u"50%", u"t", u"100%"}, "  shortcut 50% t 100%"},
        {{1, Shortcut, u"a\tb\r\nc^", u"t", u"\t"}, "  shortcut a^tb^r^nc^^ t ^t"},
        {{1, Shortcut, u"\x01\x7F\x85\u2028\uFEFF", u"t", u""}, "  shortcut ^u0001^u007F^u0085^u2028^uFEFF t"},
        {{1, Shortcut, std::u16string(u"a") + char16_t(0xDC00), u"t", u""}, "  shortcut a^uDC00 t"},
        {{1, Shortcut, u"\xD83D\xDE00", u"t", u""}, "  shortcut \U0001F600 t"},
        {{1, Shortcut, u"宽\u3000空", u"t", u""}, "  shortcut \"宽\u3000空\" t"},
        {{1, Shortcut, u"|a", u"|", u""}, "  shortcut |a |"},
        {{1, Shortcut, u"关机", u"|\x01", u""}, "  tool poweroff 关机"},
        {{1, Shortcut, u"Shift", u"|\x07", u"-x y"}, "  tool shift Shift -x y"},
        {{1, Shortcut, u"x", u"|\x08", u""}, "  shortcut x |^u0008"},
        {{1, Folder, u"x", u"|\x01", u""}, "  folder x |^u0001"},
        {{1, Separator, u"[--]", u"", u""}, "  separator"},
        {{1, Separator, u"[--]", u"", u"a"}, "  separator [--] \"\" a"},
        {{1, Separator, u"", u"", u""}, "  separator \"\""},
        {{1, Separator, u"line", u"", u""}, "  separator line"},
        {{1, 3, u"x", u"", u""}, "  kind 3 x"},
        {{1, 4294967295u, u"x y", u"t", u"a"}, "  kind 4294967295 \"x y\" t a"},
    };
    std::string text = "pomodan-menu 1\n";
    MenuEntries expected;
    for (const Case& c : cases) {
        // Checks the writer alone; the same lines are then joined under one header to check the
        // reader.
        EXPECT_EQ(sim::menuTextLine(c.entry), c.line);
        text += std::string(c.line) + "\n";
        expected.push_back(c.entry);
    }
    MenuEntries read;
    std::string error;
    ASSERT_TRUE(sim::readMenuText(text, "menu.txt", &read, &error)) << error;
    // Stops here on a different count, because the loop below uses the same index in both lists.
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(read[i] == expected[i]) << "line " << i + 2;
    std::string bytes;
    // Takes the same entries through the binary file too, so control characters, a lone surrogate
    // and the largest kind number must survive the encoding as well.
    EXPECT_EQ(throughTheFile(text, &bytes), text);
}

TEST(MenuText, BadLinesAreRefusedWithTheirLineAndReason) {
    const std::string head = "pomodan-menu 1\nfolder Pomodan\n";
    // One character more than the longest path the phone opens, 259.
    const std::string long260(260, 'p');
    // Followed by x it makes a caption of 59, and with a target of 259 the texts have 318
    // characters. A record takes 14 bytes besides its texts, so that is 14 + 2 * 318 = 650; with
    // 317 it would be 648, which still fits.
    const std::string caption58(58, 'c');
    // Columns count bytes from 1, indent included: after two blanks, shortcut and another blank,
    // the next byte is at column 12. The last rows hold lines whose meaning is clear but whose
    // spelling differs from the writer's. They are refused with the right spelling, since
    // accepting them would let a text change on its way through the menu file.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "menu.txt:1: the text is empty; its first line must be: pomodan-menu 1"},
        {"folder Pomodan\n", "menu.txt:1: the first line must be: pomodan-menu 1"},
        {"pomodan-menu 2\n", "menu.txt:1: this is version 2 of the form; this reader knows pomodan-menu 1"},
        {"\xEF\xBB\xBFpomodan-menu 1\n", "menu.txt:1: the text begins with a byte-order mark; save it as UTF-8 without one"},
        {head + "  separator", "menu.txt:3: the last line has no line feed at its end"},
        {"pomodan-menu 1\r\nfolder Pomodan\r\n", "menu.txt:1: the line ends with a carriage return; lines end with a line feed alone"},
        {head + "\n", "menu.txt:3: an empty line (the form has one entry a line and nothing else)"},
        {head + "  shortcut a b \n", "menu.txt:3: the line ends with a blank (one that ends the arguments is written ^s)"},
        {head + "\tseparator\n", "menu.txt:3: indent with blanks, two a level, not tabs"},
        {head + "   separator\n", "menu.txt:3: an indent of 3 blanks; it is two blanks a level"},
        {head + "    separator\n", "menu.txt:3: indented 2 levels; it can be 1 at most here"},
        {"pomodan-menu 1\n  folder x\n", "menu.txt:2: indented 1 levels; it can be 0 at most here"},
        {head + "  shortcut a b\n    shortcut c d\n", "menu.txt:4: only a folder holds entries, and the line before is not a folder"},
        {head + "  link a b\n", "menu.txt:3: unknown entry \"link\" (there are folder shortcut tool separator kind)"},
        {head + "  tool reboot 重启\n", "menu.txt:3: unknown tool \"reboot\" (there are poweroff restart newsms backlight copy paste shift)"},
        {head + "  tool\n", "menu.txt:3: a blank must come before the tool's name"},
        {head + "  tool copy\n", "menu.txt:3: the entry needs its caption (\"\" for none)"},
        {head + "  kind seven x\n", "menu.txt:3: kind takes a number from 0 to 4294967295"},
        {head + "  kind 4294967296 x\n", "menu.txt:3: kind takes a number from 0 to 4294967295"},
        {head + "  folder\n", "menu.txt:3: the entry needs its caption (\"\" for none)"},
        {head + "  shortcut \"a b\n", "menu.txt:3: the quote at column 12 is not closed"},
        {head + "  shortcut a\"b c\n", "menu.txt:3: a text with a quote is written in quotes, the quote as ^\""},
        {head + "  shortcut \"a\"b c\n", "menu.txt:3: a blank must follow the closing quote"},
        {head + "  shortcut a  b\n", "menu.txt:3: two blanks in a row (an empty text is written \"\")"},
        {head + "  shortcut a^x b\n", "menu.txt:3: unknown escape ^x (there are ^^ ^t ^n ^r ^\" ^s ^uXXXX)"},
        {head + "  shortcut a^u12 b\n", "menu.txt:3: ^u takes four hex digits, as in ^u0001"},
        {head + "  shortcut a b c^\n", "menu.txt:3: a caret ends the line (a caret is written ^^)"},
        {head + "  shortcut a\tb c\n", "menu.txt:3: the character U+0009 is written ^t"},
        {head + "  shortcut a\x01 c\n", "menu.txt:3: the character U+0001 is written ^u0001"},
        {head + "  shortcut a\xC2\x85 c\n", "menu.txt:3: the character U+0085 is written ^u0085"},
        {head + "  shortcut a\xC3 c\n", "menu.txt:3: byte 0xC3 at column 13 is not UTF-8"},
        {head + "  shortcut a\xED\xA0\x80 c\n", "menu.txt:3: byte 0xED at column 13 is not UTF-8"},
        {head + "  shortcut a^s b\n", "menu.txt:3: ^s stands for a blank at either end of the arguments only"},
        {head + "  shortcut a b ^\"x\n", "menu.txt:3: ^\" stands for a quote inside quotes only"},
        {head + "  shortcut a^u0000 b\n", "menu.txt:3: a text cannot hold the character 0 (^u0000)"},
        {head + "  shortcut a b%c\n", "menu.txt:3: a target cannot hold %: the phone reads what follows it as the arguments"},
        {head + "  shortcut a " + long260 + "\n", "menu.txt:3: the target has 260 characters; the phone opens paths of at most 259"},
        {head + "  shortcut " + caption58 + "x " + std::string(259, 'p') + "\n",
         "menu.txt:3: the entry takes 650 bytes in the menu file, more than the 648 the phone keeps (caption, "
         "target and arguments have 318 characters together; at most 317)"},
        // One spelling for each entry: the reader says which.
        {head + "  shortcut \"a\" b\n", "menu.txt:3: write this entry as:   shortcut a b"},
        {head + "  shortcut a \"\"\n", "menu.txt:3: write this entry as:   shortcut a"},
        {head + "  kind 1 x\n", "menu.txt:3: write this entry as:   folder x"},
        {head + "  shortcut x |^u0001\n", "menu.txt:3: write this entry as:   tool poweroff x"},
        {head + "  separator [--]\n", "menu.txt:3: write this entry as:   separator"},
        {head + "  shortcut a b ^u0041\n", "menu.txt:3: write this entry as:   shortcut a b A"},
        {head + "  shortcut a b ^ua0a0\n", "menu.txt:3: write this entry as:   shortcut a b \xEA\x82\xA0"},
        {head + "  shortcut ^uD83D^uDE00 b\n", "menu.txt:3: write this entry as:   shortcut \U0001F600 b"},
        {head + "  shortcut a b x^s^sy\n", "menu.txt:3: write this entry as:   shortcut a b x  y"},
        {head + "  shortcut \"x^ty\" b\n", "menu.txt:3: write this entry as:   shortcut x^ty b"},
        {head + "  shortcut \"宽\xE3\x80\x80\" b\n" + "  shortcut 宽\xE3\x80\x80 b\n",
         "menu.txt:4: write this entry as:   shortcut \"宽\xE3\x80\x80\" b"},
    };
    for (const Case& c : cases) {
        MenuEntries entries;
        std::string error;
        EXPECT_FALSE(sim::readMenuText(c.text, "menu.txt", &entries, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // Even when the root before the bad line was read without trouble, the caller gets no
        // entries at all.
        EXPECT_TRUE(entries.empty());
    }
}

TEST(MenuText, WhatThePhoneTakesButMaySurpriseIsNoted) {
    // The loader keeps every top-level entry, but the menu is the last one.
    MenuEntries entries;
    std::string error;
    std::vector<std::string> notes;
    // Still accepted: a note goes into its own list and does not make the reader return false.
    ASSERT_TRUE(sim::readMenuText("pomodan-menu 1\nfolder A\nshortcut B c\nfolder C\n", "m", &entries, &error, &notes))
        << error;
    EXPECT_EQ(entries.size(), 3u);
    // Three top-level entries give one note, at the second; the third does not repeat it. The size
    // must hold before notes[0] is read.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "m:3: note: a second top-level entry; the phone's menu is the last one");
    // A text with no entries is a file with only its end marker: the phone then has no menu.
    std::string bytes;
    EXPECT_EQ(throughTheFile("pomodan-menu 1\n", &bytes), "pomodan-menu 1\n");
    // One zero length word. The count is given because a string made from a plain literal would
    // end at its first zero.
    EXPECT_EQ(bytes, std::string(4, '\0'));
}

TEST(MenuText, FilesThePhoneReadsOnlyInPartAreReadAsItReadsThem) {
    std::string good;
    // The header is 15 bytes with its line feed. A failure would return words instead, so this
    // shows that good was filled before it is cut up below.
    ASSERT_EQ(throughTheFile("pomodan-menu 1\nfolder M\n  folder F\n    shortcut a b\n  shortcut c d\n", &good).substr(0, 15),
              "pomodan-menu 1\n");
    // good holds four entries and ends with two zero words, for M and for the top level. Cutting 4
    // bytes removes the last one and cutting 2 splits it, but no entry is lost. The first 20 bytes
    // are the root's 16 and the length word of F, so only the root is complete.
    struct Case {
        std::string bytes;
        // How many entries are kept from before the stop: a bad length at the very start leaves
        // none, damage at the end leaves all four.
        size_t entries;
        // False also for a file of no bytes, unlike the single end marker of an empty menu, which
        // is a complete file.
        bool whole;
        // Empty exactly when the file is whole. The length 3 is less than the length word itself
        // takes, and 8d 02 is 653 with the low byte first.
        const char* stop;
    } cases[] = {
        {good, 4, true, ""},
        {good + "x", 4, false, "bytes follow the last end marker"},
        {good.substr(0, good.size() - 4), 4, false, "the file ends before its last end marker"},
        {good.substr(0, good.size() - 2), 4, false, "the file ends inside a length word"},
        {good.substr(0, 20), 1, false, "the file ends inside a record"},
        {std::string("\x03\0\0\0", 4) + good, 0, false, "a record length of 3, which the phone cannot read"},
        {std::string("\x8d\x02\0\0", 4) + good, 0, false, "a record length of 653, which the phone cannot read"},
        {"", 0, false, "the file ends before its last end marker"},
    };
    for (const Case& c : cases) {
        sim::MenuFileContent content = sim::decodeMenuFile(c.bytes);
        EXPECT_EQ(content.entries.size(), c.entries) << c.stop;
        EXPECT_EQ(content.whole, c.whole) << c.stop;
        EXPECT_EQ(content.stop, c.stop);
    }
}

}  // namespace

}  // namespace menu_text_test
