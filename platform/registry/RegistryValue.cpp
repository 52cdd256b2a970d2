#include "platform/registry/RegistryValue.h"

namespace platform {

RegistryValue RegistryValue::text(std::u16string_view text, DWORD type) {
    RegistryValue value;
    value.type = type;
    value.data.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        value.data.push_back(uint8_t(c & 0xFF));
        value.data.push_back(uint8_t(c >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

RegistryValue RegistryValue::dword(DWORD number) {
    RegistryValue value;
    value.type = 4;
    for (int i = 0; i < 4; ++i) value.data.push_back(uint8_t(number >> (8 * i)));
    return value;
}

RegistryValue RegistryValue::binary(std::vector<uint8_t> bytes, DWORD type) {
    RegistryValue value;
    value.type = type;
    value.data = std::move(bytes);
    return value;
}

std::u16string RegistryValue::asText() const {
    std::u16string out;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        char16_t c = char16_t(data[i] | (data[i + 1] << 8));
        if (c == 0) break;
        out += c;
    }
    return out;
}

std::optional<DWORD> RegistryValue::asDword() const {
    if (data.size() != 4) return std::nullopt;
    return DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
}

}  // namespace platform
