// Wide stdio on device files: text and binary modes, byte-order marks, line ends, buffer limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/WideStdio.h"
#include "platform/files/WideStream.h"
#include "platform/text/Utf.h"
#include "tests/platform/files/TempFolder.h"

namespace wide_stdio_test {

namespace {

std::string utf16le(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += char(c & 0xFF), out += char(c >> 8);
    return out;
}

class WideStdioTest : public ::testing::Test {
protected:
    WideStdioTest() : files(folder.path() + "/files") {}

    FILE* open(const char16_t* path, const char16_t* mode) { return platform::openWideStream(files, path, mode); }

    // Every line fgetws gives with this buffer size, until it returns null.
    std::vector<std::u16string> lines(const char16_t* path, const char16_t* mode, int count = 64) {
        std::vector<std::u16string> out;
        FILE* f = open(path, mode);
        EXPECT_NE(f, nullptr) << platform::toUtf8(path);
        if (!f) return out;
        std::vector<char16_t> buffer(size_t(count) + 1, u'#');
        while (fgetws(buffer.data(), count, f)) {
            out.emplace_back(buffer.data());
            if (out.size() > 100) break;
        }
        std::fclose(f);
        return out;
    }

    testfiles::TempFolder folder;
    platform::FileSystem files;
};

TEST_F(WideStdioTest, ReadingTextAndBinaryModes) {
    folder.write("files/utf8.txt", "\xEF\xBB\xBF" "first\r\n\xE5\xAE\x8B\xE4\xBD\x93\nlast");
    folder.write("files/utf16.txt", "\xFF\xFE" + utf16le(u"one\r\n\u5B8Btwo"));
    folder.write("files/plain.txt", "a\nb\n");
    folder.write("files/bad.txt", "x\xC3(y\xE5\xAE");
    struct Case {
        const char16_t* path;
        const char16_t* mode;
        std::vector<std::u16string> lines;
    } cases[] = {
        // The mark comes as a character; the carriage return stays before the line feed.
        {u"\\utf8.txt", u"r", {u"\uFEFFfirst\r\n", u"\u5B8B\u4F53\n", u"last"}},
        {u"\\utf8.txt", u"rt", {u"\uFEFFfirst\r\n", u"\u5B8B\u4F53\n", u"last"}},
        // A file starting FF FE is UTF-16 in text mode too.
        {u"\\utf16.txt", u"r", {u"\uFEFFone\r\n", u"\u5B8Btwo"}},
        {u"\\utf16.txt", u"rb", {u"\uFEFFone\r\n", u"\u5B8Btwo"}},
        {u"\\PLAIN.TXT", u"r", {u"a\n", u"b\n"}},
        // Binary mode reads code units, whatever the bytes meant.
        {u"\\plain.txt", u"rb", {u"\u0A61\u0A62"}},
        // Each malformed byte is one U+FFFD; what follows it is read afresh.
        {u"\\bad.txt", u"r", {u"x\uFFFD(y\uFFFD\uFFFD"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.path, c.mode), c.lines) << platform::toUtf8(c.path) << " " << platform::toUtf8(c.mode);
}

TEST_F(WideStdioTest, FgetwsStopsWhenTheBufferIsFull) {
    folder.write("files/long.txt", "abcdefg\nhi\n");
    EXPECT_EQ(lines(u"\\long.txt", u"r", 4), (std::vector<std::u16string>{u"abc", u"def", u"g\n", u"hi\n"}));
    // A character outside the BMP takes two units and is not split between calls.
    folder.write("files/emoji.txt", "a\xF0\x9F\x98\x80z");
    EXPECT_EQ(lines(u"\\emoji.txt", u"r", 3), (std::vector<std::u16string>{u"a", u"\U0001F600", u"z"}));

    FILE* f = open(u"\\long.txt", u"r");
    ASSERT_NE(f, nullptr);
    char16_t buffer[4];
    EXPECT_EQ(fgetws(buffer, 0, f), nullptr);
    std::fclose(f);
}

TEST_F(WideStdioTest, EmptyFileGivesNullAtOnce) {
    folder.write("files/empty.txt", "");
    FILE* f = open(u"\\empty.txt", u"r");
    ASSERT_NE(f, nullptr);
    char16_t buffer[8] = u"keep";
    EXPECT_EQ(fgetws(buffer, 8, f), nullptr);
    EXPECT_TRUE(std::feof(f));
    std::fclose(f);
}

TEST_F(WideStdioTest, WritingInEachMode) {
    FILE* text = open(u"\\Out.txt", u"w");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(fputws(u"\u5B8B\r\n", text), 0);
    EXPECT_EQ(fwprintf(text, u"%s=%d\n", u"n", 42), 5);
    std::fclose(text);
    EXPECT_EQ(folder.read("files/Out.txt"), "\xE5\xAE\x8B\r\nn=42\n");

    FILE* binary = open(u"\\out.bin", u"wb");
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(fputws(u"A\u5B8B", binary), 0);
    std::fclose(binary);
    EXPECT_EQ(folder.read("files/out.bin"), std::string("A\0\x8B\x5B", 4));

    // Appending in text mode to a UTF-16 file keeps it UTF-16.
    folder.write("files/log.txt", "\xFF\xFE" + utf16le(u"a\n"));
    FILE* append = open(u"\\LOG.txt", u"a");
    ASSERT_NE(append, nullptr);
    EXPECT_EQ(fputws(u"b\n", append), 0);
    std::fclose(append);
    EXPECT_EQ(folder.read("files/log.txt"), "\xFF\xFE" + utf16le(u"a\nb\n"));

    // Written and read back with the host's own calls in between.
    FILE* both = open(u"\\both.txt", u"w+");
    ASSERT_NE(both, nullptr);
    fputws(u"x\ny\n", both);
    std::fseek(both, 0, SEEK_SET);
    char16_t line[8];
    ASSERT_NE(fgetws(line, 8, both), nullptr);
    EXPECT_EQ(std::u16string(line), u"x\n");
    EXPECT_EQ(std::ftell(both), 2);
    std::fclose(both);
}

TEST_F(WideStdioTest, OpeningFollowsThePathRules) {
    folder.write("files/Dir/Name.txt", "x");
    FILE* found = open(u"\\dir\\NAME.TXT", u"r");
    EXPECT_NE(found, nullptr);
    if (found) std::fclose(found);
    EXPECT_EQ(open(u"\\dir\\missing.txt", u"r"), nullptr);
    EXPECT_EQ(open(u"\\nodir\\new.txt", u"w"), nullptr);
    EXPECT_EQ(open(u"\\..\\escape.txt", u"w"), nullptr);
    EXPECT_EQ(open(u"\\dir", u"r"), nullptr);
    EXPECT_EQ(open(u"\\dir\\name.txt", u"x"), nullptr);
    EXPECT_FALSE(folder.exists("escape.txt"));
    FILE* made = open(u"\\DIR\\New File.TXT", u"w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    EXPECT_TRUE(folder.exists("files/Dir/New File.TXT"));
}

}  // namespace

}  // namespace wide_stdio_test
