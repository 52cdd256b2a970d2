// swprintf, _snwprintf, wsprintfW and swscanf as the phone's runtime formats and scans.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/text/Utf.h"
#include "platform/text/WideText.h"

namespace {

template <typename... Args>
std::u16string format(const char16_t* f, Args... args) {
    char16_t buffer[512];
    int n = swprintf(buffer, f, args...);
    EXPECT_EQ(n, int(std::u16string(buffer).size())) << platform::toUtf8(f);
    return buffer;
}

TEST(WideFormat, ConversionsFlagsWidthsAndPrecisions) {
    struct Case {
        std::u16string got;
        const char16_t* want;
    } cases[] = {
        {format(u"%d|%i|%u", -5, 7, 3000000000u), u"-5|7|3000000000"},
        {format(u"%5d|%-5d|%05d", 42, 42, -42), u"   42|42   |-0042"},
        {format(u"%+d|% d|%+d", 5, 5, -5), u"+5| 5|-5"},
        {format(u"%.3d|%8.3d|%.0d|", 7, -7, 0), u"007|    -007||"},
        {format(u"%x|%X|%#x|%#X|%#x|%08x", 255u, 255u, 255u, 255u, 0u, 0xBEEFu), u"ff|FF|0xff|0XFF|0|0000beef"},
        {format(u"%o|%#o", 8u, 8u), u"10|010"},
        {format(u"%ld|%lu|%lx", long(-1), (unsigned long)4000000000ul, 0xABCDul), u"-1|4000000000|abcd"},
        {format(u"%ld", LONG(-123)), u"-123"},  // a 32-bit LONG reads the same
        {format(u"%lu", DWORD(0xFFFFFFFF)), u"4294967295"},
        {format(u"%I64d|%lld", (long long)-9000000000LL, 9000000000LL), u"-9000000000|9000000000"},
        {format(u"%hd|%hu", 70000, 70000), u"4464|4464"},
        {format(u"%s|%10s|%-6s|%.2s|", u"wide", u"right", u"left", u"trunc"), u"wide|     right|left  |tr|"},
        {format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {format(u"%S|%hs|%ls|%ws", "narrow", "h", u"l", u"w"), u"narrow|h|l|w"},
        {format(u"%S", "\xE5\xAE\x8B"), u"\u5B8B"},  // narrow text is UTF-8
        {format(u"%c%c%C|%3c|%-3c|", u'a', u'\u5B8B', 'z', u'x', u'y'), u"a\u5B8Bz|  x|y  |"},
        {format(u"%*d|%-*d|%.*s|%*d", 4, 1, 3, 2, 2, u"abc", -3, 9), u"   1|2  |ab|9  "},
        {format(u"%.*d", -1, 5), u"5"},  // a negative precision counts as none
        {format(u"100%%|%5%|"), u"100%|%|"},
        {format(u"%.2f|%6.1f|%e|%g", 3.14159, -2.75, 1000.0, 0.5), u"3.14|  -2.8|1.000000e+03|0.5"},
        {format(u"\u5B8B\u4F53 %d", 9), u"\u5B8B\u4F53 9"},
        {format(u"tail %"), u"tail %"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::toUtf8(c.got), platform::toUtf8(c.want));
}

TEST(WideFormat, PointerIsUppercaseHexOfFullWidth) {
    std::u16string got = format(u"%p", reinterpret_cast<void*>(uintptr_t(0xAB12)));
    EXPECT_EQ(got.size(), 2 * sizeof(void*));
    EXPECT_EQ(got.substr(got.size() - 4), u"AB12");
    EXPECT_EQ(got.find_first_not_of(u'0'), got.size() - 4);
}

TEST(WideFormat, SnwprintfTerminatesOnlyWhenThereIsRoom) {
    struct Case {
        size_t count;
        int result;
        std::u16string written;  // the buffer's first count + 1 units
    } cases[] = {
        {10, 5, std::u16string(u"hello\0######", 11)},
        {6, 5, std::u16string(u"hello\0#", 7)},
        {5, 5, u"hello#"},  // fills exactly: no terminator
        {3, -1, u"hel#"},   // too long: cut, no terminator
        {0, -1, u"#"},
    };
    for (const Case& c : cases) {
        char16_t buffer[16];
        for (auto& u : buffer) u = u'#';
        int n = _snwprintf(buffer, c.count, u"%s", u"hello");
        EXPECT_EQ(n, c.result) << c.count;
        EXPECT_EQ(std::u16string(buffer, c.written.size()), c.written) << c.count;
    }
}

TEST(WideFormat, WsprintfStopsAt1024Characters) {
    std::u16string longText(2000, u'x');
    std::u16string buffer(1100, u'#');
    int n = wsprintfW(buffer.data(), u"%s", longText.c_str());
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(buffer[1023], 0);
    EXPECT_EQ(buffer[1024], u'#');
}

int scan(const char16_t* input, const char16_t* f, int* a, int* b) { return swscanf(input, f, a, b); }

TEST(WideScan, IntegersSkipWhiteSpaceButLiteralsMatchAtOnce) {
    struct Case {
        const char16_t* input;
        const char16_t* format;
        int result;
        int a, b;
    } cases[] = {
        {u"3,4", u"%d,%d", 2, 3, 4},
        {u"  3,  4", u"%d,%d", 2, 3, 4},   // white space before each number is skipped
        {u"3 ,4", u"%d,%d", 1, 3, -1},     // the comma must follow the number at once
        {u"3 ,4", u"%d ,%d", 2, 3, 4},     // a blank in the format takes any white space
        {u"3\t\n,4", u"%d ,%d", 2, 3, 4},
        {u"3,", u"%d,%d", 1, 3, -1},
        {u"x", u"%d", 0, -1, -1},
        {u"", u"%d", -1, -1, -1},          // nothing to read at all
        {u"   ", u"%d", -1, -1, -1},
        {u"-12+5", u"%d%d", 2, -12, 5},
        {u"12345", u"%2d%d", 2, 12, 345},
        {u"0x1A 017", u"%i %i", 2, 26, 15},
        {u"ff 0x10", u"%x %x", 2, 255, 16},
        {u"7;8", u"%d;%d", 2, 7, 8},
        {u"1 2", u"%*d %d", 1, 2, -1},
        {u"100%", u"%d%%", 1, 100, -1},
    };
    for (const Case& c : cases) {
        int a = -1, b = -1;
        EXPECT_EQ(scan(c.input, c.format, &a, &b), c.result) << platform::toUtf8(c.input) << " / " << platform::toUtf8(c.format);
        EXPECT_EQ(a, c.a) << platform::toUtf8(c.input) << " / " << platform::toUtf8(c.format);
        EXPECT_EQ(b, c.b) << platform::toUtf8(c.input) << " / " << platform::toUtf8(c.format);
    }
}

TEST(WideScan, StringsCharactersLongsAndSets) {
    char16_t word[32] = {}, rest[32] = {};
    char16_t ch[3] = {};
    long number = 0;
    unsigned value = 0;
    EXPECT_EQ(swscanf(u"  key=\u5B8B\u4F53 tail", u" %[^=]=%s %2c", word, rest, ch), 3);
    EXPECT_EQ(std::u16string(word), u"key");  // the blank before %[ took the white space
    EXPECT_EQ(std::u16string(rest), u"\u5B8B\u4F53");
    EXPECT_EQ(std::u16string(ch, 2), u"ta");

    EXPECT_EQ(swscanf(u"-70000 4000000000", u"%ld %u", &number, &value), 2);
    EXPECT_EQ(number, -70000);
    EXPECT_EQ(value, 4000000000u);

    // %c takes the next character even when it is white space.
    char16_t c = 0;
    EXPECT_EQ(swscanf(u"a b", u"a%c", &c, nullptr), 1);
    EXPECT_EQ(c, u' ');

    // %s stops at the width and at white space; %S stores narrow UTF-8.
    char16_t small[4] = {};
    char narrowText[16] = {};
    EXPECT_EQ(swscanf(u"abcdef \u00E9t\u00E9", u"%3s%*s %S", small, narrowText), 2);
    EXPECT_EQ(std::u16string(small), u"abc");
    EXPECT_EQ(std::string(narrowText), "\xC3\xA9t\xC3\xA9");

    int consumed = 0, n = 0;
    EXPECT_EQ(swscanf(u"  42xyz", u"%d%n", &n, &consumed), 1);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(consumed, 4);
}

}  // namespace
