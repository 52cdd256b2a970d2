// Menu templates in both binary forms, laid out as windres writes them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/MenuTemplate.h"

namespace menu_template_test {

using platform::MenuItemTemplate;
using platform::MenuTemplate;
using platform::parseMenuTemplate;

namespace {

class Bytes {
public:
    Bytes& word(WORD value) {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    Bytes& dword(DWORD value) { return word(static_cast<WORD>(value)).word(static_cast<WORD>(value >> 16)); }
    Bytes& text(const std::u16string& value) {
        for (char16_t c : value) word(c);
        return word(0);
    }
    Bytes& align() {
        while (out.size() % 4) out.push_back(0);
        return *this;
    }
    std::vector<uint8_t> out;
};

// POPUP "文件" { "预览" 40015, SEPARATOR, "退出" 40012 GRAYED }  POPUP "编辑" { POPUP "插入" { "插入关机" 40311 } }
std::vector<uint8_t> standardMenu() {
    Bytes b;
    b.word(0).word(0);
    b.word(0x0010).text(u"文件");
    b.word(0).word(40015).text(u"预览");
    b.word(0).word(0).text(u"");
    b.word(0x0081).word(40012).text(u"退出");
    b.word(0x0090).text(u"编辑");
    b.word(0x0090).text(u"插入");
    b.word(0x0080).word(40311).text(u"插入关机");
    return b.out;
}

// POPUP "P" (id 5, help 77) { "X" 6, separator }  "Y" 7 with state 3
std::vector<uint8_t> extendedMenu() {
    Bytes b;
    b.word(1).word(4).dword(0);
    b.dword(0).dword(0).dword(5).word(0x0001).text(u"P").align().dword(77);
    b.dword(0).dword(0).dword(6).word(0).text(u"X").align();
    b.dword(0x800).dword(0).dword(0).word(0x0080).text(u"").align();
    b.dword(0).dword(3).dword(7).word(0x0080).text(u"Y");
    return b.out;
}

std::optional<MenuTemplate> parseCopy(const std::vector<uint8_t>& bytes, size_t length) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
    if (length) std::memcpy(copy.get(), bytes.data(), length);
    return parseMenuTemplate(copy.get(), length);
}

}  // namespace

TEST(MenuTemplates, TheStandardFormNestsPopups) {
    std::vector<uint8_t> bytes = standardMenu();
    std::optional<MenuTemplate> menu = parseCopy(bytes, bytes.size());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->extended);
    ASSERT_EQ(menu->items.size(), 2u);

    const MenuItemTemplate& file = menu->items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.text, u"文件");
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].id, 40015u);
    EXPECT_EQ(file.items[0].text, u"预览");
    EXPECT_EQ(file.items[1].id, 0u);  // the separator
    EXPECT_EQ(file.items[1].text, u"");
    EXPECT_EQ(file.items[2].id, 40012u);
    EXPECT_EQ(file.items[2].flags, 0x0001);  // grayed; the end mark is not an item flag
    EXPECT_FALSE(file.items[2].popup);

    const MenuItemTemplate& edit = menu->items[1];
    EXPECT_TRUE(edit.popup);
    EXPECT_EQ(edit.flags, 0x0010);
    ASSERT_EQ(edit.items.size(), 1u);
    ASSERT_EQ(edit.items[0].items.size(), 1u);
    EXPECT_EQ(edit.items[0].text, u"插入");
    EXPECT_EQ(edit.items[0].items[0].id, 40311u);
    EXPECT_EQ(edit.items[0].items[0].text, u"插入关机");
}

TEST(MenuTemplates, TheExtendedFormKeepsTypeStateAndIds) {
    std::vector<uint8_t> bytes = extendedMenu();
    std::optional<MenuTemplate> menu = parseCopy(bytes, bytes.size());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->extended);
    ASSERT_EQ(menu->items.size(), 2u);
    const MenuItemTemplate& popup = menu->items[0];
    EXPECT_TRUE(popup.popup);
    EXPECT_EQ(popup.id, 5u);
    EXPECT_EQ(popup.text, u"P");
    ASSERT_EQ(popup.items.size(), 2u);
    EXPECT_EQ(popup.items[0].id, 6u);
    EXPECT_EQ(popup.items[0].text, u"X");
    EXPECT_EQ(popup.items[1].type, 0x800u);
    EXPECT_EQ(menu->items[1].id, 7u);
    EXPECT_EQ(menu->items[1].state, 3u);
    EXPECT_EQ(menu->items[1].text, u"Y");
}

TEST(MenuTemplates, AnEmptyMenuIsItsHeaderAndEveryOtherCutIsRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t header;
    };
    const Case cases[] = {{"standard", standardMenu(), 4}, {"extended", extendedMenu(), 8}};
    for (const Case& c : cases) {
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            std::optional<MenuTemplate> menu = parseCopy(c.bytes, n);
            if (n == c.header) {
                ASSERT_TRUE(menu) << c.what;
                EXPECT_TRUE(menu->items.empty()) << c.what;
            } else {
                EXPECT_FALSE(menu) << c.what << " cut at " << n;
            }
        }
    }
}

TEST(MenuTemplates, DamagedTemplatesAreRefused) {
    std::vector<uint8_t> version = standardMenu();
    version[0] = 2;
    EXPECT_FALSE(parseCopy(version, version.size()));

    std::vector<uint8_t> offset = standardMenu();
    offset[2] = 0xFF;  // first item beyond the data
    EXPECT_FALSE(parseCopy(offset, offset.size()));

    // Nesting is bounded, so damaged data cannot run the reader out of stack.
    auto nested = [](int depth) {
        Bytes b;
        b.word(0).word(0);
        for (int i = 0; i < depth; ++i) b.word(0x0090).text(u"p");
        b.word(0x0080).word(1).text(u"x");
        return b.out;
    };
    std::vector<uint8_t> ten = nested(10);
    std::optional<MenuTemplate> fine = parseCopy(ten, ten.size());
    ASSERT_TRUE(fine);
    const MenuItemTemplate* item = &fine->items[0];
    for (int i = 1; i < 10; ++i) item = &item->items.at(0);
    EXPECT_EQ(item->items.at(0).id, 1u);
    std::vector<uint8_t> hundred = nested(100);
    EXPECT_FALSE(parseCopy(hundred, hundred.size()));
}

}  // namespace menu_template_test
