#include "platform/resources/ResourceImage.h"

#include <algorithm>
#include <cstring>

#include "platform/resources/ByteReader.h"

namespace platform {

namespace {

constexpr WORD kStringType = 6;
constexpr size_t kStringsPerBlock = 16;

// Resource names are ASCII in practice; Latin-1 letters fold as well.
char16_t foldCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    return c;
}

bool equalIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

// The type and name fields of an entry header: 0xFFFF and a number, or a terminated text.
ResourceId readId(ByteReader& reader) {
    ResourceId id;
    if (reader.remaining() >= 2 && reader.here()[0] == 0xFF && reader.here()[1] == 0xFF) {
        reader.word();
        id.ordinal = reader.word();
    } else {
        id.name = reader.text();
    }
    return id;
}

bool decodeStringBlock(const ResourceEntry& entry, std::map<UINT, std::u16string>& strings) {
    // Blocks are named by number: block n holds strings (n - 1) * 16 to (n - 1) * 16 + 15.
    // A block may stop early; the strings after its end are missing.
    if (!entry.name.isNumber() || entry.name.ordinal == 0) return true;
    ByteReader reader(entry.data, entry.size);
    UINT first = (static_cast<UINT>(entry.name.ordinal) - 1) * kStringsPerBlock;
    for (size_t i = 0; i < kStringsPerBlock && reader.remaining() > 0; ++i) {
        WORD length = reader.word();
        std::u16string text;
        text.reserve(length);
        for (WORD k = 0; k < length && reader.ok(); ++k) text.push_back(static_cast<char16_t>(reader.word()));
        if (!reader.ok()) return false;
        if (!text.empty()) strings.emplace(first + static_cast<UINT>(i), std::move(text));
    }
    return true;
}

}  // namespace

ResourceId ResourceId::fromPointer(LPCWSTR id) {
    if (IS_INTRESOURCE(id)) return number(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(id)));
    std::u16string text(id);
    if (text.size() > 1 && text[0] == u'#') {
        unsigned long value = 0;
        bool digits = true;
        for (size_t i = 1; i < text.size() && digits; ++i) {
            if (text[i] < u'0' || text[i] > u'9') digits = false;
            else value = std::min<unsigned long>(value * 10 + (text[i] - u'0'), 0x10000);
        }
        if (digits && value <= 0xFFFF) return number(static_cast<WORD>(value));
    }
    return ResourceId::text(std::move(text));
}

bool ResourceId::matches(const ResourceId& other) const {
    if (isNumber() != other.isNumber()) return false;
    if (isNumber()) return ordinal == other.ordinal;
    return equalIgnoringCase(name, other.name);
}

std::optional<ResourceImage> ResourceImage::parse(const uint8_t* data, size_t size) {
    if (!data && size) return std::nullopt;
    ResourceImage image;
    size_t offset = 0;
    while (offset < size) {
        ByteReader header(data + offset, size - offset);
        DWORD dataSize = header.dword();
        DWORD headerSize = header.dword();
        if (!header.ok() || headerSize < 8 || headerSize > size - offset) return std::nullopt;
        // The fields of the header must lie inside the size it claims for itself.
        ByteReader fields(data + offset, headerSize);
        fields.skip(8);
        ResourceEntry entry;
        entry.type = readId(fields);
        entry.name = readId(fields);
        fields.alignToDword();
        entry.dataVersion = fields.dword();
        entry.memoryFlags = fields.word();
        entry.language = fields.word();
        entry.version = fields.dword();
        entry.characteristics = fields.dword();
        if (!fields.ok()) return std::nullopt;
        size_t dataOffset = offset + headerSize;
        if (dataSize > size - dataOffset) return std::nullopt;
        entry.data = data + dataOffset;
        entry.size = dataSize;
        // The image starts with an empty entry of type 0; it names nothing.
        if (!(entry.type.isNumber() && entry.type.ordinal == 0))
            image.entries_.push_back(std::move(entry));
        size_t next = dataOffset + dataSize;
        offset = next + ((4 - next % 4) % 4);
        if (offset > size) offset = size;
    }
    for (const ResourceEntry& entry : image.entries_)
        if (entry.type.isNumber() && entry.type.ordinal == kStringType && !decodeStringBlock(entry, image.strings_))
            return std::nullopt;
    return image;
}

const ResourceEntry* ResourceImage::find(const ResourceId& type, const ResourceId& name) const {
    for (const ResourceEntry& entry : entries_)
        if (entry.type.matches(type) && entry.name.matches(name)) return &entry;
    return nullptr;
}

bool ResourceImage::owns(const ResourceEntry* entry) const {
    for (const ResourceEntry& own : entries_)
        if (&own == entry) return true;
    return false;
}

const std::u16string* ResourceImage::string(UINT id) const {
    auto found = strings_.find(id);
    return found == strings_.end() ? nullptr : &found->second;
}

int ResourceImage::loadString(UINT id, WCHAR* buffer, int size) const {
    if (!buffer || size < 0) return 0;
    const std::u16string* text = string(id);
    if (size == 0) {
        if (!text) return 0;
        const WCHAR* pointer = text->c_str();
        std::memcpy(buffer, &pointer, sizeof pointer);
        return static_cast<int>(text->size());
    }
    size_t count = text ? std::min(text->size(), static_cast<size_t>(size) - 1) : 0;
    if (count) std::copy_n(text->data(), count, buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
}

}  // namespace platform
