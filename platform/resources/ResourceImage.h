// The binary resource image linked into a program: a sequence of entries, each a header (sizes,
// type, name, language ...) followed by its data, as windres writes it. Parsed once, then looked
// up by type and name; string-table blocks are decoded into texts by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

// A resource's type or name: a number, or a text compared without regard to case.
struct ResourceId {
    WORD ordinal = 0;     // meaningful when `name` is empty
    std::u16string name;

    static ResourceId number(WORD ordinal) { return {ordinal, {}}; }
    static ResourceId text(std::u16string name) { return {0, std::move(name)}; }
    // What a caller passes as an LPCWSTR: a MAKEINTRESOURCE value, "#123" for the number 123,
    // or a name. Null gives the number 0, which names nothing.
    static ResourceId fromPointer(LPCWSTR id);

    bool isNumber() const { return name.empty(); }
    bool matches(const ResourceId& other) const;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    WORD memoryFlags = 0;
    DWORD dataVersion = 0;
    DWORD version = 0;
    DWORD characteristics = 0;
    const uint8_t* data = nullptr;  // inside the parsed blob
    size_t size = 0;
};

class ResourceImage {
public:
    // Reads every entry; nothing when any entry (or a string-table block) is malformed.
    static std::optional<ResourceImage> parse(const uint8_t* data, size_t size);

    const std::vector<ResourceEntry>& entries() const { return entries_; }

    // The first entry of that type and name, in any language.
    const ResourceEntry* find(const ResourceId& type, const ResourceId& name) const;
    // Whether `entry` is one of this image's entries (a handle given back by a caller).
    bool owns(const ResourceEntry* entry) const;

    // String `id` of the string table; null when the table has none. An empty text counts as
    // none, as on the phone, where a block stores missing strings as empty ones.
    const std::u16string* string(UINT id) const;

    // LoadStringW's rules. With size > 0: copies at most size - 1 characters, terminates, and
    // returns the number copied; a missing string leaves buffer[0] = 0 and returns 0. With size 0:
    // buffer receives a read-only pointer to the (terminated) text and its length is returned.
    int loadString(UINT id, WCHAR* buffer, int size) const;

private:
    std::vector<ResourceEntry> entries_;
    std::map<UINT, std::u16string> strings_;
};

}  // namespace platform
