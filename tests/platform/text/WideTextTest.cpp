// The wide runtime as the program relies on it: number parsing, tokens, case-insensitive
// comparison, the string helpers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>

#include "platform/text/Utf.h"
#include "platform/text/WideText.h"

namespace {

TEST(WideNumbers, WcstolReadsWhiteSpaceSignAndStopsAtTheFirstOtherCharacter) {
    struct Case {
        const char16_t* text;
        int base;
        long value;
        size_t consumed;
    } cases[] = {
        {u"42", 10, 42, 2},
        {u"  \t\n-17abc", 10, -17, 7},
        {u"+8", 10, 8, 2},
        {u"\u3000" u"5", 10, 5, 2},       // the ideographic space is white space too
        {u"12,34", 10, 12, 2},
        {u"0x1F", 16, 31, 4},
        {u"1f", 16, 31, 2},
        {u"0x1F", 0, 31, 4},
        {u"017", 0, 15, 3},               // octal by its leading zero
        {u"089", 0, 0, 1},                // 8 is no octal digit: reads "0"
        {u"0x", 16, 0, 1},                // no hex digit after the prefix: reads the "0"
        {u"-0xzz", 0, 0, 2},
        {u"abc", 10, 0, 0},               // nothing read: the end is the start
        {u"", 10, 0, 0},
        {u"  -", 10, 0, 0},
        {u"2147483647", 10, 2147483647L, 10},
        {u"2147483648", 10, 2147483647L, 10},  // the phone's long is 32 bits: saturates
        {u"-2147483648", 10, -2147483647L - 1, 11},
        {u"-99999999999", 10, -2147483647L - 1, 12},
        {u"zz", 36, 35 * 36 + 35, 2},
    };
    for (const Case& c : cases) {
        char16_t* end = nullptr;
        long value = wcstol(c.text, &end, c.base);
        EXPECT_EQ(value, c.value) << platform::toUtf8(c.text) << " base " << c.base;
        EXPECT_EQ(size_t(end - c.text), c.consumed) << platform::toUtf8(c.text) << " base " << c.base;
    }
}

TEST(WideNumbers, WtolAndWtoiAcceptWhiteSpaceAndSign) {
    struct Case {
        const char16_t* text;
        long value;
    } cases[] = {
        {u" 12", 12}, {u"-3 4", -3}, {u"+7x", 7}, {u"x7", 0}, {u"", 0}, {u"\t\r\n 100", 100}, {u"1e3", 1},
        {u"99999999999", 2147483647L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_wtol(c.text), c.value) << platform::toUtf8(c.text);
        EXPECT_EQ(_wtoi(c.text), int(c.value)) << platform::toUtf8(c.text);
    }
    EXPECT_EQ(_wtol(nullptr), 0);
}

TEST(WideNumbers, WcstoulWrapsNegativesAndSaturates) {
    char16_t* end = nullptr;
    EXPECT_EQ(wcstoul(u"-1", &end, 10), 0xFFFFFFFFul);
    EXPECT_EQ(wcstoul(u"4294967295", &end, 10), 0xFFFFFFFFul);
    EXPECT_EQ(wcstoul(u"4294967296", &end, 10), 0xFFFFFFFFul);
    EXPECT_EQ(wcstoul(u"0xFF00FF", &end, 16), 0xFF00FFul);
    EXPECT_EQ(*end, 0);
}

TEST(WideNumbers, ItowWritesDigitsInTheRadix) {
    char16_t buffer[40];
    EXPECT_EQ(std::u16string(_itow(-45, buffer, 10)), u"-45");
    EXPECT_EQ(std::u16string(_itow(255, buffer, 16)), u"ff");
    EXPECT_EQ(std::u16string(_itow(-1, buffer, 16)), u"ffffffff");
    EXPECT_EQ(std::u16string(_itow(0, buffer, 2)), u"0");
    EXPECT_EQ(std::u16string(_ultow(4000000000ul, buffer, 10)), u"4000000000");
}

TEST(WideTokens, WcstokSkipsLeadingAndRepeatedDelimiters) {
    char16_t text[] = u",,one, two,,three,";
    std::u16string got;
    for (char16_t* t = wcstok(text, u", "); t; t = wcstok(nullptr, u", ")) got += std::u16string(t) + u"|";
    EXPECT_EQ(got, u"one|two|three|");
    // Once at the end it stays at the end.
    EXPECT_EQ(wcstok(nullptr, u", "), nullptr);

    char16_t onlyDelimiters[] = u";;;";
    EXPECT_EQ(wcstok(onlyDelimiters, u";"), nullptr);
}

TEST(WideTokens, WcstokKeepsItsPositionPerThread) {
    char16_t mine[] = u"a b c";
    ASSERT_NE(wcstok(mine, u" "), nullptr);
    std::u16string other;
    std::thread([&] {
        char16_t theirs[] = u"x;y";
        wcstok(theirs, u";");
        char16_t* second = wcstok(nullptr, u";");
        other = second ? second : u"";
    }).join();
    EXPECT_EQ(other, u"y");
    char16_t* next = wcstok(nullptr, u" ");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(std::u16string(next), u"b");
}

TEST(WideCase, CompareIgnoresCaseOfAsciiLatin1AndOtherScripts) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;
    } cases[] = {
        {u"Start Menu", u"START MENU", 0},
        {u"pomo.EXE", u"Pomo.exe", 0},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 0},        // Été
        {u"\u0100\u0139", u"\u0101\u013A", 0},            // Latin Extended-A, both pairing runs
        {u"\u0394\u0395\u039B", u"\u03B4\u03B5\u03BB", 0},  // Greek
        {u"\u0416\u0401", u"\u0436\u0451", 0},            // Cyrillic
        {u"\uFF21", u"\uFF41", 0},                        // full-width A
        {u"\u5B8B\u4F53", u"\u5B8B\u4F53", 0},            // no case: equal only to itself
        {u"abc", u"abd", -1},
        {u"abc", u"ab", 1},
        {u"", u"a", -1},
        // Both sides are lowered: '_' sorts before letters, as on the phone.
        {u"_x", u"Ax", -1},
        {u"[", u"a", -1},
    };
    for (const Case& c : cases) {
        auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        EXPECT_EQ(sign(_wcsicmp(c.a, c.b)), c.sign) << platform::toUtf8(c.a) << " / " << platform::toUtf8(c.b);
        EXPECT_EQ(sign(_wcsicmp(c.b, c.a)), -c.sign) << platform::toUtf8(c.b) << " / " << platform::toUtf8(c.a);
        EXPECT_EQ(sign(platform::compareNoCase(c.a, c.b)), c.sign) << platform::toUtf8(c.a);
        EXPECT_EQ(platform::equalsNoCase(c.a, c.b), c.sign == 0) << platform::toUtf8(c.a);
    }
    EXPECT_EQ(_wcsnicmp(u"HELLO world", u"hello WORLD!", 11), 0);
    EXPECT_NE(_wcsnicmp(u"HELLO world", u"hello WORLD!", 12), 0);
    EXPECT_EQ(_wcsnicmp(u"ab", u"AB", 5), 0);  // stops at the terminator
}

TEST(WideCase, TowlowerAndTowupperArePartners) {
    struct Case {
        char16_t upper;
        char16_t lower;
    } pairs[] = {{u'A', u'a'}, {u'Z', u'z'}, {0xC0, 0xE0}, {0xDE, 0xFE}, {0x178, 0xFF}, {0x100, 0x101},
                 {0x147, 0x148}, {0x17D, 0x17E}, {0x391, 0x3B1}, {0x3A3, 0x3C3}, {0x386, 0x3AC},
                 {0x410, 0x430}, {0x401, 0x451}, {0xFF3A, 0xFF5A}};
    for (const Case& c : pairs) {
        EXPECT_EQ(towlower(c.upper), c.lower) << int(c.upper);
        EXPECT_EQ(towupper(c.lower), c.upper) << int(c.lower);
    }
    // Not letters, or without a partner: unchanged.
    for (char16_t c : {u'@', u'[', u'`', u'{', u'1', char16_t(0xD7), char16_t(0xF7), char16_t(0xDF), char16_t(0x5B8B)}) {
        EXPECT_EQ(towlower(c), c) << int(c);
        EXPECT_EQ(towupper(c), c) << int(c);
    }
    EXPECT_EQ(towupper(char16_t(0x3C2)), 0x3A3);  // final sigma
}

TEST(WideStrings, CopyConcatenateAndSearch) {
    char16_t buffer[32];
    wcscpy(buffer, u"\\Windows");
    wcscat(buffer, u"\\Start Menu");
    EXPECT_EQ(std::u16string(buffer), u"\\Windows\\Start Menu");
    EXPECT_EQ(wcslen(buffer), 19u);
    EXPECT_EQ(wcsrchr(buffer, u'\\') - buffer, 8);
    EXPECT_EQ(wcschr(buffer, u'\\') - buffer, 0);
    EXPECT_EQ(wcschr(buffer, u'\0') - buffer, 19);  // the terminator is found too
    EXPECT_EQ(wcschr(buffer, u'#'), nullptr);
    EXPECT_EQ(wcsstr(buffer, u"Start") - buffer, 9);
    EXPECT_EQ(wcsstr(buffer, u"start"), nullptr);

    char16_t padded[6];
    for (auto& c : padded) c = u'#';
    wcsncpy(padded, u"ab", 5);
    EXPECT_EQ(std::u16string(padded, 6), std::u16string(u"ab\0\0\0#", 6));
    wcsncpy(padded, u"abcdef", 3);  // no terminator when the source is longer
    EXPECT_EQ(std::u16string(padded, 4), std::u16string(u"abc\0", 4));

    char16_t joined[16] = u"ab";
    wcsncat(joined, u"cdef", 2);
    EXPECT_EQ(std::u16string(joined), u"abcd");

    EXPECT_LT(wcscmp(u"a", u"b"), 0);
    EXPECT_GT(wcscmp(u"b", u"a"), 0);
    EXPECT_GT(wcscmp(u"\u4E00", u"a"), 0);  // compares as unsigned units
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_EQ(wcsspn(u"  x", u" "), 2u);
    EXPECT_EQ(wcscspn(u"ab,c", u",;"), 2u);
}

}  // namespace
