// The program's linked resource image and the reader of the binary resource format.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/resources/ResourceApi.h"
#include "platform/resources/ResourceCache.h"
#include "platform/resources/ResourceImage.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"

using platform::ResourceEntry;
using platform::ResourceId;
using platform::ResourceImage;

namespace {

const ResourceImage& pomoImage() {
    const ResourceImage* image = platform::ResourceCache::imageOf(pomoResources());
    if (!image) throw std::runtime_error("the linked resource image does not parse");
    return *image;
}

// Builds images entry by entry in the layout windres writes.
class ImageBuilder {
public:
    ImageBuilder() { add(ResourceId::number(0), ResourceId::number(0), {}); }

    ImageBuilder& add(const ResourceId& type, const ResourceId& name, const std::vector<uint8_t>& data,
                      WORD language = 0x0804) {
        std::vector<uint8_t> header;
        putDword(header, static_cast<DWORD>(data.size()));
        putDword(header, 0);  // header size, filled in below
        putId(header, type);
        putId(header, name);
        while (header.size() % 4) header.push_back(0);
        putDword(header, 0);
        putWord(header, 0x1030);
        putWord(header, language);
        putDword(header, 0);
        putDword(header, 0);
        DWORD headerSize = static_cast<DWORD>(header.size());
        std::memcpy(&header[4], &headerSize, 4);
        bytes_.insert(bytes_.end(), header.begin(), header.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        while (bytes_.size() % 4) bytes_.push_back(0);
        return *this;
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }

    static void putWord(std::vector<uint8_t>& out, WORD value) {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }
    static void putDword(std::vector<uint8_t>& out, DWORD value) {
        putWord(out, static_cast<WORD>(value));
        putWord(out, static_cast<WORD>(value >> 16));
    }
    static void putId(std::vector<uint8_t>& out, const ResourceId& id) {
        if (id.isNumber()) {
            putWord(out, 0xFFFF);
            putWord(out, id.ordinal);
        } else {
            for (char16_t c : id.name) putWord(out, c);
            putWord(out, 0);
        }
    }

private:
    std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> stringBlock(const std::vector<std::u16string>& texts) {
    std::vector<uint8_t> out;
    for (const std::u16string& text : texts) {
        ImageBuilder::putWord(out, static_cast<WORD>(text.size()));
        for (char16_t c : text) ImageBuilder::putWord(out, c);
    }
    return out;
}

std::u16string loaded(const ResourceImage& image, UINT id, int size) {
    std::vector<WCHAR> buffer(static_cast<size_t>(size) + 1, u'x');
    int count = image.loadString(id, buffer.data(), size);
    std::u16string text(buffer.data());
    EXPECT_EQ(static_cast<size_t>(count), text.size()) << "string " << id << " size " << size;
    return text;
}

}  // namespace

TEST(ProgramResources, StringTableHoldsTheProgramTexts) {
    const ResourceImage& image = pomoImage();
    struct Case {
        UINT id;
        std::u16string text;
    };
    const Case cases[] = {
        {IDS_TITLE, u"Pomodan"},
        {IDS_LEFT_TITLE, u"Lomodan"},
        {IDS_WARNING, u"警告"},
        {IDS_FILE, u"文件"},
        {IDS_EDIT, u"编辑"},
        {IDS_OK, u"确定"},
        {IDS_OK_BATCH, u"确定"},
        {IDS_CANCEL, u"取消"},
        {IDS_SAVE, u"保存"},
        {IDS_CONFIRM, u"确定吗？"},
        {IDS_DELETE_ENTRY, u"是否要删除此菜单?"},
        {IDS_FILE_MISSING, u"文件%s不存在，请重新选择。"},
        {IDS_EDITOR_ENTRY, u"Pomodan编辑界面"},
        {IDS_TOOL_SHIFT, u"Shift"},
        {IDS_WAIT_TIME, u"等待时间(毫秒)"},
        {IDS_MORE, u"更多"},
        {IDS_FONT_FACE, u"宋体"},
        {IDS_BATCH_NAME_PROMPT, u"请输入批处理名称"},
    };
    for (const Case& c : cases) {
        const std::u16string* text = image.string(c.id);
        ASSERT_NE(text, nullptr) << "string " << c.id;
        EXPECT_EQ(*text, c.text) << "string " << c.id;
    }
    // Gaps inside a block and numbers outside every block are missing.
    for (UINT id : {40009u, 40016u, 40039u, 1u, 0u, 65535u}) EXPECT_EQ(image.string(id), nullptr) << id;
}

TEST(ProgramResources, LoadStringFollowsTheBufferSizeRule) {
    const ResourceImage& image = pomoImage();
    struct Case {
        int size;
        std::u16string text;
    };
    const Case cases[] = {{512, u"Pomodan"}, {8, u"Pomodan"}, {7, u"Pomoda"}, {4, u"Pom"}, {2, u"P"}, {1, u""}};
    for (const Case& c : cases) EXPECT_EQ(loaded(image, IDS_TITLE, c.size), c.text) << "size " << c.size;
    EXPECT_EQ(loaded(image, IDS_WARNING, 2), u"警");

    // A missing string, in a block that exists and in none, empties the buffer.
    EXPECT_EQ(loaded(image, 40009, 16), u"");
    EXPECT_EQ(loaded(image, 77, 16), u"");
}

TEST(ProgramResources, LoadStringWithSizeZeroGivesAPointerToTheText) {
    const ResourceImage& image = pomoImage();
    const WCHAR* text = nullptr;
    int length = image.loadString(IDS_EDITOR_ENTRY, reinterpret_cast<WCHAR*>(&text), 0);
    ASSERT_EQ(length, 11);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, static_cast<size_t>(length)), u"Pomodan编辑界面");

    const WCHAR* untouched = u"unchanged";
    const WCHAR* pointer = untouched;
    EXPECT_EQ(image.loadString(40009, reinterpret_cast<WCHAR*>(&pointer), 0), 0);
    EXPECT_EQ(pointer, untouched);
}

TEST(ProgramResources, DialogsAreFoundByNumberAndTypeName) {
    const ResourceImage& image = pomoImage();
    // Templates are handed around as structure pointers, so the image keeps its four-byte alignment.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pomoResources().data) % 4, 0u);
    for (WORD dialog : {IDD_EDITOR, IDD_POPUP_HOST}) {
        const ResourceEntry* entry = image.find(ResourceId::fromPointer(RT_DIALOG), ResourceId::number(dialog));
        ASSERT_NE(entry, nullptr) << dialog;
        EXPECT_TRUE(image.owns(entry));
        EXPECT_GT(entry->size, 18u);
        EXPECT_EQ(entry->language, 0x0804);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(entry->data) % 4, 0u);
        // The image is the linked blob itself: the data lies inside it.
        platform::ResourceBlob blob = pomoResources();
        EXPECT_GE(entry->data, blob.data);
        EXPECT_LE(entry->data + entry->size, blob.data + blob.size);
        // A pointer into the data leads back to the rest of that resource.
        platform::ResourceBlob rest = platform::ResourceCache::resourceAt(entry->data + 2);
        EXPECT_EQ(rest.data, entry->data + 2);
        EXPECT_EQ(rest.size, entry->size - 2);
    }
    EXPECT_EQ(image.find(ResourceId::fromPointer(RT_DIALOG), ResourceId::fromPointer(u"#102")),
              image.find(ResourceId::fromPointer(RT_DIALOG), ResourceId::number(102)));
    EXPECT_EQ(image.find(ResourceId::fromPointer(RT_MENU), ResourceId::number(102)), nullptr);
    EXPECT_EQ(image.find(ResourceId::fromPointer(RT_DIALOG), ResourceId::number(101)), nullptr);
    ResourceEntry stranger;
    EXPECT_FALSE(image.owns(&stranger));
    EXPECT_FALSE(image.owns(nullptr));
}

TEST(ResourceImageFormat, NamesMatchWithoutRegardToCaseAndNumbersOnlyNumbers) {
    ImageBuilder builder;
    builder.add(ResourceId::text(u"SKINDATA"), ResourceId::text(u"Blue"), {1, 2, 3}, 0x0409)
        .add(ResourceId::number(10), ResourceId::number(7), {9})
        .add(ResourceId::number(10), ResourceId::text(u"7"), {8});
    std::optional<ResourceImage> image = ResourceImage::parse(builder.bytes().data(), builder.bytes().size());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->entries().size(), 3u);  // the leading empty entry names nothing

    struct Case {
        ResourceId type, name;
        int firstByte;  // -1: not found
    };
    const Case cases[] = {
        {ResourceId::text(u"skindata"), ResourceId::text(u"BLUE"), 1},
        {ResourceId::fromPointer(u"SkinData"), ResourceId::fromPointer(u"blue"), 1},
        {ResourceId::text(u"skindat"), ResourceId::text(u"blue"), -1},
        {ResourceId::fromPointer(RT_RCDATA), ResourceId::number(7), 9},
        {ResourceId::fromPointer(RT_RCDATA), ResourceId::fromPointer(u"#7"), 9},
        {ResourceId::fromPointer(RT_RCDATA), ResourceId::text(u"7"), 8},
        {ResourceId::fromPointer(RT_RCDATA), ResourceId::number(8), -1},
        {ResourceId::fromPointer(RT_BITMAP), ResourceId::number(7), -1},
    };
    for (const Case& c : cases) {
        const ResourceEntry* entry = image->find(c.type, c.name);
        if (c.firstByte < 0) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_NE(entry, nullptr) << c.firstByte;
            ASSERT_GE(entry->size, 1u);
            EXPECT_EQ(entry->data[0], c.firstByte);
        }
    }
    EXPECT_EQ(image->find(ResourceId::text(u"skindata"), ResourceId::text(u"blue"))->language, 0x0409);
}

TEST(ResourceImageFormat, StringBlocksNumberTheirTexts) {
    // Block 3 holds strings 32 to 47; this one stops after the fifth (36).
    ImageBuilder builder;
    builder.add(ResourceId::number(6), ResourceId::number(3), stringBlock({u"zero", u"", u"two", u"", u"four"}));
    std::optional<ResourceImage> image = ResourceImage::parse(builder.bytes().data(), builder.bytes().size());
    ASSERT_TRUE(image);
    EXPECT_EQ(loaded(*image, 32, 64), u"zero");
    EXPECT_EQ(loaded(*image, 34, 64), u"two");
    EXPECT_EQ(loaded(*image, 36, 64), u"four");
    EXPECT_EQ(image->string(33), nullptr);
    EXPECT_EQ(image->string(37), nullptr);
    EXPECT_EQ(image->string(16), nullptr);

    // A length running past the block's end spoils the image.
    std::vector<uint8_t> bad = stringBlock({u"ab"});
    bad[0] = 3;
    ImageBuilder broken;
    broken.add(ResourceId::number(6), ResourceId::number(1), bad);
    EXPECT_FALSE(ResourceImage::parse(broken.bytes().data(), broken.bytes().size()));
}

TEST(ResourceImageFormat, EveryCutOfTheProgramImageParsesOnlyAtAnEntryEnd) {
    platform::ResourceBlob blob = pomoResources();
    std::optional<ResourceImage> whole = ResourceImage::parse(blob.data, blob.size);
    ASSERT_TRUE(whole);
    // Where an entry (the leading empty one included) ends, with or without its padding.
    std::set<size_t> ends = {0, 32};
    for (const ResourceEntry& entry : whole->entries()) {
        size_t end = static_cast<size_t>(entry.data + entry.size - blob.data);
        for (size_t n = end; n <= ((end + 3) & ~size_t{3}); ++n) ends.insert(n);
    }
    for (size_t n = 0; n <= blob.size; ++n) {
        // An exact-size copy, so that a read past the end is caught by the sanitizer.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[n ? n : 1]);
        std::memcpy(copy.get(), blob.data, n);
        std::optional<ResourceImage> part = ResourceImage::parse(copy.get(), n);
        EXPECT_EQ(part.has_value(), ends.count(n) == 1) << "cut at " << n;
    }
}

TEST(ResourceImageFormat, DamagedHeadersAreRefused) {
    ImageBuilder builder;
    builder.add(ResourceId::number(10), ResourceId::text(u"NAME"), {1, 2, 3, 4});
    const std::vector<uint8_t>& good = builder.bytes();
    ASSERT_TRUE(ResourceImage::parse(good.data(), good.size()));
    const size_t second = 32;  // the entry after the empty one
    struct Case {
        const char* what;
        size_t offset;
        DWORD value;
    };
    const Case cases[] = {
        {"data size past the end", second, 0x100},
        {"data size near the top of the range", second, 0xFFFFFFF0},
        {"header size past the end", second + 4, 0x1000},
        {"header size below the fields", second + 4, 12},
        {"header size smaller than its own two sizes", second + 4, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[c.offset], &c.value, 4);
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        EXPECT_FALSE(ResourceImage::parse(copy.get(), bytes.size())) << c.what;
    }
    // A name without its terminator inside the header.
    std::vector<uint8_t> unterminated = good;
    for (size_t i = second + 12; i < second + 40; ++i) unterminated[i] = 'A';
    EXPECT_FALSE(ResourceImage::parse(unterminated.data(), unterminated.size()));
}

TEST(ResourceApi, AModuleThatIsNoneFailsCleanly) {
    HMODULE bogus = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x5A5A0000));
    WCHAR buffer[8] = u"xxxxxxx";
    SetLastError(0);
    EXPECT_EQ(LoadStringW(bogus, IDS_TITLE, buffer, 8), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(FindResourceW(bogus, MAKEINTRESOURCE(IDD_EDITOR), RT_DIALOG), nullptr);
    // A handle that no image gave out is refused, not followed.
    ResourceEntry stranger;
    EXPECT_EQ(LoadResource(bogus, reinterpret_cast<HRSRC>(&stranger)), nullptr);
    EXPECT_EQ(SizeofResource(bogus, reinterpret_cast<HRSRC>(&stranger)), 0u);
}
