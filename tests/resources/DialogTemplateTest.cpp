// Dialog templates: the program's own from the linked image, and both binary forms built by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/DialogTemplate.h"
#include "platform/resources/ResourceApi.h"
#include "platform/resources/ResourceCache.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"

namespace dialog_template_test {

using platform::DialogTemplate;
using platform::parseDialogTemplate;
using platform::ResourceId;

namespace {

std::vector<uint8_t> programDialog(WORD number) {
    const platform::ResourceImage* image = platform::ResourceCache::imageOf(pomoResources());
    if (!image) return {};
    const platform::ResourceEntry* entry = image->find(ResourceId::fromPointer(RT_DIALOG), ResourceId::number(number));
    if (!entry) return {};
    return std::vector<uint8_t>(entry->data, entry->data + entry->size);
}

// Parses from an exact-size heap copy, so that any read past the end trips the sanitizer.
std::optional<DialogTemplate> parseCopy(const std::vector<uint8_t>& bytes, size_t length) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
    if (length) std::memcpy(copy.get(), bytes.data(), length);
    return parseDialogTemplate(copy.get(), length);
}

std::u16string lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
    return text;
}

class Bytes {
public:
    Bytes& word(WORD value) {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    Bytes& dword(DWORD value) { return word(static_cast<WORD>(value)).word(static_cast<WORD>(value >> 16)); }
    Bytes& byte(uint8_t value) {
        out.push_back(value);
        return *this;
    }
    Bytes& text(const std::u16string& value) {
        for (char16_t c : value) word(c);
        return word(0);
    }
    Bytes& ordinal(WORD value) { return word(0xFFFF).word(value); }
    Bytes& align() {
        while (out.size() % 4) out.push_back(0);
        return *this;
    }
    std::vector<uint8_t> out;
};

// An extended template with the shell font, a menu by number, a named class and two items.
std::vector<uint8_t> extendedTemplate() {
    Bytes b;
    b.word(1).word(0xFFFF).dword(77).dword(0x00000008).dword(0x80C800C8);
    b.word(2).word(10).word(static_cast<WORD>(-5)).word(165).word(157);
    b.ordinal(124).text(u"MyDialog").text(u"选项");
    b.word(9).word(700).byte(1).byte(134).text(u"宋体");
    b.align().dword(5).dword(0x200).dword(0x50010000).word(7).word(9).word(102).word(14).dword(0x00012345);
    b.ordinal(0x80).text(u"按钮").word(4).byte(1).byte(2).byte(3).byte(4);
    b.align().dword(0).dword(0).dword(0x50000003).word(static_cast<WORD>(-1)).word(2).word(3).word(4).dword(1017);
    b.text(u"msctls_updown32").ordinal(107).word(0);
    return b.out;
}

// A standard template without a font: a menu by name, a class by number, an item with data.
std::vector<uint8_t> standardTemplate() {
    Bytes b;
    b.dword(0x80C80080).dword(0x00000001).word(1).word(0).word(0).word(120).word(60);
    b.text(u"MENU1").ordinal(0x8002).text(u"打开");
    b.align().dword(0x50A00001).dword(0).word(1).word(2).word(100).word(50).word(1026);
    b.ordinal(0x83).word(0).word(2).byte(0xAB).byte(0xCD);
    return b.out;
}

}  // namespace

TEST(DialogTemplates, TheEditorWindowTemplate) {
    std::vector<uint8_t> bytes = programDialog(IDD_EDITOR);
    std::optional<DialogTemplate> dialog = parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style & 0x10000000u, 0u) << "not visible at creation";
    EXPECT_EQ(dialog->style & 0x00C00000u, 0u) << "no caption";
    EXPECT_EQ(dialog->title, u"");
    EXPECT_TRUE(dialog->hasFont);
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->faceName, u"宋体");
    EXPECT_EQ(dialog->menuOrdinal, 0);
    EXPECT_EQ(dialog->menuName, u"");
    EXPECT_EQ(dialog->classAtom, 0);
    EXPECT_EQ(dialog->className, u"");
    ASSERT_EQ(dialog->items.size(), 1u);
    const platform::DialogItemTemplate& tree = dialog->items[0];
    EXPECT_EQ(tree.id, 1007u);
    EXPECT_EQ(tree.classAtom, 0);
    EXPECT_EQ(lower(tree.className), u"systreeview32");
    EXPECT_EQ(tree.title, u"Tree1");
    // child, visible, border, tab stop, has buttons, has lines, lines at root
    EXPECT_EQ(tree.style, 0x40000000u | 0x10000000u | 0x00800000u | 0x00010000u | 0x1u | 0x2u | 0x4u);
    EXPECT_EQ(tree.exStyle, 0u);
    EXPECT_GT(tree.cx, 0);
    EXPECT_GT(tree.cy, 0);
    EXPECT_TRUE(tree.creationData.empty());
}

TEST(DialogTemplates, ThePopupHostTemplate) {
    std::vector<uint8_t> bytes = programDialog(IDD_POPUP_HOST);
    std::optional<DialogTemplate> dialog = parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->cx, 7);
    EXPECT_EQ(dialog->cy, 7);
    EXPECT_EQ(dialog->title, u"");
    EXPECT_EQ(dialog->style & 0x00C00000u, 0u) << "no caption";
    EXPECT_TRUE(dialog->hasFont);
    EXPECT_EQ(dialog->pointSize, 10);
    EXPECT_EQ(dialog->faceName, u"System");
    EXPECT_TRUE(dialog->items.empty());
}

TEST(DialogTemplates, TheEditorDialogsHaveTheirLayouts) {
    struct Case {
        WORD number;
        short cx, cy;
        std::u16string title;
        WORD pointSize;
        std::u16string face;
        size_t items;
    };
    const Case cases[] = {
        {IDD_ITEM_EDIT, 176, 225, u"编辑菜单", 9, u"宋体", 7},
        {IDD_ABOUT, 122, 127, u"关于", 9, u"宋体", 2},
        {IDD_HOTKEY, 125, 40, u"", 8, u"System", 1},
        {IDD_OPTIONS, 165, 157, u"选项", 9, u"宋体", 23},
        {IDD_BATCH_EDIT, 187, 100, u"批命令", 9, u"宋体", 3},
        {IDD_BATCH_STEP, 176, 225, u"编辑批处理", 9, u"宋体", 9},
        {IDD_TEXT_PROMPT, 180, 101, u"请输入短信号码", 9, u"宋体", 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = programDialog(c.number);
        std::optional<DialogTemplate> dialog = parseDialogTemplate(bytes.data(), bytes.size());
        ASSERT_TRUE(dialog) << c.number;
        EXPECT_EQ(dialog->cx, c.cx) << c.number;
        EXPECT_EQ(dialog->cy, c.cy) << c.number;
        EXPECT_EQ(dialog->title, c.title) << c.number;
        EXPECT_EQ(dialog->pointSize, c.pointSize) << c.number;
        EXPECT_EQ(dialog->faceName, c.face) << c.number;
        EXPECT_EQ(dialog->items.size(), c.items) << c.number;
        EXPECT_EQ(dialog->style & 0x10000000u, 0u) << c.number << " is shown by the dialog manager, not the template";
    }

    // Details the dialogs' code relies on.
    std::vector<uint8_t> hotkeyBytes = programDialog(IDD_HOTKEY);
    std::optional<DialogTemplate> hotkey = parseDialogTemplate(hotkeyBytes.data(), hotkeyBytes.size());
    ASSERT_TRUE(hotkey);
    EXPECT_EQ(hotkey->style, 0x80800840u);  // pop-up, border, centred, font
    EXPECT_EQ(hotkey->items[0].id, 1017u);
    EXPECT_EQ(hotkey->items[0].classAtom, 0x82);
    EXPECT_EQ(hotkey->items[0].style & 0x3u, 0x1u);  // centred text
    EXPECT_EQ(hotkey->items[0].title, u"按下你想要选择的热键");

    std::vector<uint8_t> optionsBytes = programDialog(IDD_OPTIONS);
    std::optional<DialogTemplate> options = parseDialogTemplate(optionsBytes.data(), optionsBytes.size());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->style, 0x80E800C0u);
    const platform::DialogItemTemplate* spin = nullptr;
    for (const auto& item : options->items)
        if (item.id == 40259) spin = &item;
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(lower(spin->className), u"msctls_updown32");
    EXPECT_EQ(spin->style & 0xFFFFu, 0x77u);
    EXPECT_EQ(options->items[2].id, 1111u);
    EXPECT_EQ(options->items[2].classAtom, 0x83);
    EXPECT_EQ(options->items[2].style & 0x101u, 0x101u);

    std::vector<uint8_t> aboutBytes = programDialog(IDD_ABOUT);
    std::optional<DialogTemplate> about = parseDialogTemplate(aboutBytes.data(), aboutBytes.size());
    ASSERT_TRUE(about);
    EXPECT_EQ(lower(about->items[0].className), u"static");
    EXPECT_EQ(about->items[0].titleOrdinal, IDI_PROGRAM);
    EXPECT_EQ(about->items[0].cx, 20);
    EXPECT_EQ(about->items[0].id, 0xFFFFu);
    EXPECT_EQ(about->items[1].title, u"Pomodan 1.96");
}

TEST(DialogTemplates, TheExtendedForm) {
    std::vector<uint8_t> bytes = extendedTemplate();
    std::optional<DialogTemplate> dialog = parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, 0x80C800C8u);
    EXPECT_EQ(dialog->exStyle, 0x00000008u);
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->y, -5);
    EXPECT_EQ(dialog->cx, 165);
    EXPECT_EQ(dialog->cy, 157);
    EXPECT_EQ(dialog->menuOrdinal, 124);
    EXPECT_EQ(dialog->className, u"MyDialog");
    EXPECT_EQ(dialog->classAtom, 0);
    EXPECT_EQ(dialog->title, u"选项");
    EXPECT_TRUE(dialog->hasFont);
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->weight, 700);
    EXPECT_TRUE(dialog->italic);
    EXPECT_EQ(dialog->faceName, u"宋体");
    ASSERT_EQ(dialog->items.size(), 2u);

    const platform::DialogItemTemplate& button = dialog->items[0];
    EXPECT_EQ(button.style, 0x50010000u);
    EXPECT_EQ(button.exStyle, 0x200u);
    EXPECT_EQ(button.x, 7);
    EXPECT_EQ(button.y, 9);
    EXPECT_EQ(button.cx, 102);
    EXPECT_EQ(button.cy, 14);
    EXPECT_EQ(button.id, 0x00012345u);
    EXPECT_EQ(button.classAtom, 0x80);
    EXPECT_EQ(button.className, u"Button");
    EXPECT_EQ(button.title, u"按钮");
    EXPECT_EQ(button.titleOrdinal, 0);
    EXPECT_EQ(button.creationData, (std::vector<uint8_t>{1, 2, 3, 4}));

    const platform::DialogItemTemplate& spin = dialog->items[1];
    EXPECT_EQ(spin.x, -1);
    EXPECT_EQ(spin.id, 1017u);
    EXPECT_EQ(spin.classAtom, 0);
    EXPECT_EQ(spin.className, u"msctls_updown32");
    EXPECT_EQ(spin.title, u"");
    EXPECT_EQ(spin.titleOrdinal, 107);
    EXPECT_TRUE(spin.creationData.empty());
}

TEST(DialogTemplates, TheStandardFormWithoutAFont) {
    std::vector<uint8_t> bytes = standardTemplate();
    std::optional<DialogTemplate> dialog = parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, 0x80C80080u);
    EXPECT_EQ(dialog->exStyle, 1u);
    EXPECT_FALSE(dialog->hasFont);
    EXPECT_EQ(dialog->menuName, u"MENU1");
    EXPECT_EQ(dialog->menuOrdinal, 0);
    EXPECT_EQ(dialog->classAtom, 0x8002);
    EXPECT_EQ(dialog->title, u"打开");
    ASSERT_EQ(dialog->items.size(), 1u);
    const platform::DialogItemTemplate& list = dialog->items[0];
    EXPECT_EQ(list.style, 0x50A00001u);
    EXPECT_EQ(list.id, 1026u);
    EXPECT_EQ(list.classAtom, 0x83);
    EXPECT_EQ(list.className, u"ListBox");
    EXPECT_EQ(list.title, u"");
    EXPECT_EQ(list.creationData, (std::vector<uint8_t>{0xAB, 0xCD}));
}

TEST(DialogTemplates, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"extended form", extendedTemplate()},
        {"standard form", standardTemplate()},
    };
    for (WORD number : {IDD_EDITOR, IDD_ITEM_EDIT, IDD_ABOUT, IDD_HOTKEY, IDD_POPUP_HOST, IDD_OPTIONS, IDD_BATCH_EDIT,
                        IDD_BATCH_STEP, IDD_TEXT_PROMPT})
        cases.push_back({"dialog", programDialog(static_cast<WORD>(number))});
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        ASSERT_TRUE(parseCopy(c.bytes, c.bytes.size())) << c.what;
        for (size_t n = 0; n < c.bytes.size(); ++n)
            ASSERT_FALSE(parseCopy(c.bytes, n)) << c.what << " of " << c.bytes.size() << " bytes cut at " << n;
    }
}

TEST(DialogTemplates, DamagedFieldsAreRefused) {
    std::vector<uint8_t> version = extendedTemplate();
    version[0] = 2;  // only version 1 of the extended form exists
    EXPECT_FALSE(parseCopy(version, version.size()));

    // An item needs a class: clear the standard item's class word (0xFFFF before its atom).
    std::vector<uint8_t> classless = standardTemplate();
    size_t classWord = classless.size() - 10;
    ASSERT_EQ(classless[classWord], 0xFF);
    classless[classWord] = 0;
    classless[classWord + 1] = 0;
    EXPECT_FALSE(parseCopy(classless, classless.size()));

    // Creation data longer than what is left.
    std::vector<uint8_t> longData = standardTemplate();
    longData[longData.size() - 4] = 3;
    EXPECT_FALSE(parseCopy(longData, longData.size()));

    // More items than the bytes hold.
    std::vector<uint8_t> tooMany = extendedTemplate();
    tooMany[16] = 3;
    EXPECT_FALSE(parseCopy(tooMany, tooMany.size()));
}

}  // namespace dialog_template_test
