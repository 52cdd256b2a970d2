// One registry value: its type and its bytes, kept exactly as the caller stored them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

struct RegistryValue {
    DWORD type = 0;
    std::vector<uint8_t> data;

    // A REG_SZ value as the phone's programs write it: the UTF-16 text and its terminator.
    static RegistryValue text(std::u16string_view text, DWORD type = 1);
    static RegistryValue dword(DWORD number);
    static RegistryValue binary(std::vector<uint8_t> bytes, DWORD type = 3);

    // The text up to the first terminator, for values whose bytes are UTF-16 (an odd last
    // byte is ignored).
    std::u16string asText() const;
    // The number, when the value has exactly four bytes (of any type).
    std::optional<DWORD> asDword() const;

    bool operator==(const RegistryValue&) const = default;
};

}  // namespace platform
