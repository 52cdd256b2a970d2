// The entry record: the menu file's record written and read, texts, flags and the tool table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/MenuItem.h"
#include "menu/MenuKey.h"
#include "menu/OwnedString.h"
#include "menu/ToolCode.h"
#include "tests/menu/MenuBytes.h"

namespace menu_record_test {

using menu_testing::Bytes;
using menu_testing::record;

namespace {

Bytes written(const MenuItem& item, size_t capacity = 648) {
    Bytes buffer(capacity + 8, 0xAB);
    size_t length = item.writeRecord(buffer.data(), capacity);
    return Bytes(buffer.begin(), buffer.begin() + length);
}

// Reads a record back as the loader does: without its length word.
MenuItem* readBack(const Bytes& bytes) {
    return new MenuItem(bytes.data() + 4, bytes.size() - 4);
}

}  // namespace

TEST(MenuRecord, TheExampleRecordsHaveTheirExactBytes) {
    MenuItem root(u"M", nullptr, nullptr, Folder);
    MenuItem go(u"Go", u"\\a.exe", nullptr, Shortcut);
    MenuItem withArguments(u"Go", u"\\a.exe", u"x", Shortcut);
    EXPECT_EQ(written(root), (Bytes{0x10, 0, 0, 0, 1, 0, 0, 0, 0x4d, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(written(go), (Bytes{0x1e, 0, 0, 0, 0, 0, 0, 0, 0x47, 0, 0x6f, 0, 0, 0, 0x5c, 0, 0x61, 0, 0x2e, 0,
                                  0x65, 0, 0x78, 0, 0x65, 0, 0, 0, 0, 0}));
    // With arguments: 32 bytes, "\a.exe%x" and one zero, nothing after it.
    Bytes expected = {0x20, 0, 0, 0, 0, 0, 0, 0, 0x47, 0, 0x6f, 0, 0, 0, 0x5c, 0, 0x61, 0, 0x2e, 0,
                      0x65, 0, 0x78, 0, 0x65, 0, 0x25, 0, 0x78, 0, 0, 0};
    EXPECT_EQ(written(withArguments), expected);
    EXPECT_EQ(withArguments.recordLength(), 32u);
}

TEST(MenuRecord, TheFirstPercentSignPartsTargetFromArguments) {
    struct Case {
        const char16_t* caption;
        const char16_t* target;
        const char16_t* arguments;
        const char16_t* readCaption;
        const char16_t* readTarget;
        const char16_t* readArguments;
    };
    const Case cases[] = {
        {u"plain", u"\\a.exe", u"", u"plain", u"\\a.exe", u""},
        {u"args", u"\\a.exe", u"-x y", u"args", u"\\a.exe", u"-x y"},
        {u"percent in target", u"\\100%.exe", u"", u"percent in target", u"\\100", u".exe"},
        {u"both", u"\\a%b", u"c%d", u"both", u"\\a", u"b%c%d"},
        {u"50% caption", u"\\a.exe", u"", u"50% caption", u"\\a.exe", u""},
        {u"", u"", u"", u"", u"", u""},
        {u"中文", u"\\程序.exe", u"参数", u"中文", u"\\程序.exe", u"参数"},
    };
    for (const Case& c : cases) {
        MenuItem item(c.caption, c.target, c.arguments, Shortcut);
        Bytes bytes = written(item);
        ASSERT_EQ(bytes.size(), item.recordLength());
        std::unique_ptr<MenuItem> back(readBack(bytes));
        EXPECT_EQ(std::u16string(back->caption.c_str()), c.readCaption);
        EXPECT_EQ(std::u16string(back->target.c_str()), c.readTarget);
        EXPECT_EQ(std::u16string(back->arguments.c_str()), c.readArguments);
        EXPECT_EQ(back->kind, Shortcut);
    }
}

TEST(MenuRecord, ARecordLongerThan648BytesIsNotWritten) {
    // 317 characters in all make 648 bytes; 318 make 650.
    for (int total : {317, 318}) {
        std::u16string caption(100, u'c'), target(200, u't'), arguments(size_t(total - 300), u'a');
        MenuItem item(caption.c_str(), target.c_str(), arguments.c_str(), Shortcut);
        EXPECT_EQ(item.recordLength(), size_t(14 + 2 * total));
        Bytes buffer(700, 0xAB);
        size_t length = item.writeRecord(buffer.data(), 648);
        if (total == 317) {
            EXPECT_EQ(length, 648u);
            std::unique_ptr<MenuItem> back(new MenuItem(buffer.data() + 4, length - 4));
            EXPECT_EQ(back->arguments.length(), 17u);
        } else {
            EXPECT_EQ(length, 0u);
            EXPECT_EQ(buffer, Bytes(700, 0xAB)) << "nothing may be written";
        }
    }
    // Any capacity below the length refuses.
    MenuItem small(u"M", nullptr, nullptr, Folder);
    Bytes buffer(16, 0xAB);
    EXPECT_EQ(small.writeRecord(buffer.data(), 15), 0u);
    EXPECT_EQ(buffer, Bytes(16, 0xAB));
}

TEST(MenuRecord, ReadingNeverPassesTheRecord) {
    // Records cut short: texts end with the record, kind from what is there.
    struct Case {
        Bytes body;  // without the length word
        uint32_t kind;
        const char16_t* caption;
        const char16_t* target;
    };
    const Case cases[] = {
        {{1, 0, 0, 0}, Folder, u"", u""},
        {{2, 0, 0, 0, 0x41, 0}, Separator, u"A", u""},
        {{0, 0, 0, 0, 0x41, 0, 0x42}, Shortcut, u"A", u""},  // an odd byte is no character
        {{0, 0, 0, 0, 0x41, 0, 0, 0, 0x54, 0}, Shortcut, u"A", u"T"},
        {{9, 0, 0, 0, 0, 0, 0, 0}, 9, u"", u""},  // a kind the program does not know stays as it is
        {{0, 0}, Shortcut, u"", u""},
    };
    for (const Case& c : cases) {
        // Copied into a buffer of exactly its size, so the sanitizer sees any read past it.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[c.body.size()]);
        std::copy(c.body.begin(), c.body.end(), exact.get());
        MenuItem item(exact.get(), c.body.size());
        EXPECT_EQ(uint32_t(item.kind), c.kind);
        EXPECT_EQ(std::u16string(item.caption.c_str()), c.caption);
        EXPECT_EQ(std::u16string(item.target.c_str()), c.target);
        EXPECT_TRUE(item.arguments.empty());
    }
}

TEST(MenuRecord, TextsAreNeverNullAndFlagsFollowTheKind) {
    MenuItem item(nullptr, nullptr, nullptr, Folder);
    EXPECT_EQ(std::u16string(item.caption.c_str()), u"");
    EXPECT_EQ(item.entryFlags, 0);
    EXPECT_EQ(item.popup, nullptr);
    item.setCaption(u"new");
    item.setTarget(u"\\t.exe");
    item.setArguments(u"-a");
    item.setArguments(nullptr);
    EXPECT_EQ(std::u16string(item.caption.c_str()), u"new");
    EXPECT_EQ(std::u16string(item.target.c_str()), u"\\t.exe");
    EXPECT_TRUE(item.arguments.empty());
    EXPECT_EQ(item.kind, Folder);

    EXPECT_EQ(MenuItem(u"f", nullptr, nullptr, Folder).menuFlags(), 0x10u);
    EXPECT_EQ(MenuItem(u"[--]", nullptr, nullptr, Separator).menuFlags(), 0x800u);
    EXPECT_EQ(MenuItem(u"s", u"\\a", nullptr, Shortcut).menuFlags(), 0u);

    BYTE flags = MenuItem::makeEntryFlags(Left, true, 31);
    item.entryFlags = flags;
    EXPECT_EQ(item.entryKey(), Left);
    EXPECT_TRUE(item.entryTopLevel());
    EXPECT_EQ(item.entryRow(), 31);
    EXPECT_EQ(flags, BYTE(1 | 4 | 31 << 3));
}

TEST(MenuRecord, OwnedStringCopiesAndFrees) {
    OwnedString text(u"abc");
    OwnedString copy = text;
    text.assign(u"xyz");
    EXPECT_EQ(std::u16string(copy.c_str()), u"abc");
    text.assign(text.c_str() + 1, 1);  // a part of itself
    EXPECT_EQ(std::u16string(text.c_str()), u"y");
    EXPECT_EQ(text.length(), 1u);
    text.assign(nullptr);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(std::u16string(text.c_str()), u"");
    OwnedString moved = std::move(copy);
    EXPECT_EQ(std::u16string(moved.c_str()), u"abc");
    EXPECT_EQ(moved.length(), 3u);
    EXPECT_TRUE(copy.empty());
    // A zero inside the characters given ends the text; none at all leaves it empty.
    const char16_t parted[] = {u'a', u'b', 0, u'c', u'd'};
    moved.assign(parted, 5);
    EXPECT_EQ(std::u16string(moved.c_str()), u"ab");
    EXPECT_EQ(moved.length(), 2u);
    moved.assign(parted + 2, 3);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.length(), 0u);
}

TEST(MenuRecord, ToolTargetsAndTheToolTable) {
    struct Case {
        MenuItemKind kind;
        std::u16string target;
        uint32_t code;
    };
    const Case cases[] = {
        {Shortcut, std::u16string(u"|") + char16_t(5), 5},
        {Shortcut, std::u16string(u"|") + char16_t(6) + u"ignored", 6},  // later characters are never read
        {Folder, std::u16string(u"|") + char16_t(5), 0},                 // only a shortcut is a tool
        {Shortcut, u"|", 0},
        {Shortcut, u"\\a|b", 0},
        {Shortcut, std::u16string(u"|") + char16_t(42), 42},
    };
    for (const Case& c : cases) {
        MenuItem item(u"t", c.target.c_str(), nullptr, c.kind);
        EXPECT_EQ(toolCodeOf(item), c.code);
    }
    const std::pair<ToolCode, ToolRow> rows[] = {
        {ToolCode::PowerOff, {40312, 5}}, {ToolCode::Restart, {40313, 6}}, {ToolCode::NewSms, {40315, 0}},
        {ToolCode::ToggleBacklight, {40316, 8}}, {ToolCode::Copy, {40317, 9}}, {ToolCode::Paste, {40318, 10}},
        {ToolCode::Shift, {40323, 10}}, {ToolCode::NoTool, {0, 0}},
    };
    for (const auto& [code, row] : rows) {
        EXPECT_EQ(toolRow(code).captionId, row.captionId) << uint32_t(code);
        EXPECT_EQ(toolRow(code).image, row.image) << uint32_t(code);
    }
    // A code outside the table never reads beyond it.
    EXPECT_EQ(toolRow(42u).captionId, 0u);
    EXPECT_EQ(&toolRow(0xFFFFu), &toolTable[0]);
}

}  // namespace menu_record_test
