#include "sim/KeyNames.h"

#include <charconv>

namespace sim {

namespace {

struct KeyName {
    std::string_view name;
    unsigned code;
};

constexpr KeyName keyNames[] = {
    {"softleft", 0x70}, {"softright", 0x71}, {"back", 0x1B},    {"home", 0x5B},    {"action", 0x0D},
    {"up", 0x26},       {"down", 0x28},      {"left", 0x25},    {"right", 0x27},   {"star", 0x77},
    {"pound", 0x78},    {"volup", 0x75},     {"voldown", 0x76}, {"record", 0x79},  {"talk", 0x72},
    {"end", 0x73},
};

}  // namespace

std::string KeyNames::known() {
    std::string out;
    for (const KeyName& key : keyNames) {
        out += key.name;
        out += ", ";
    }
    return out + "0 to 9, or a virtual-key code from 1 to 255";
}

std::optional<unsigned> KeyNames::find(std::string_view name) {
    for (const KeyName& key : keyNames) {
        if (key.name == name) return key.code;
    }
    // A single digit is the digit key; longer numbers are virtual-key codes.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return 0x30u + unsigned(name[0] - '0');
    unsigned code = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), code);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() || code < 1 || code > 255) {
        return std::nullopt;
    }
    return code;
}

}  // namespace sim
