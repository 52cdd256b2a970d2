#include "platform/registry/RegistryHives.h"

#include "platform/registry/NoCase.h"

namespace platform {

namespace {
constexpr std::u16string_view kNames[kHiveCount] = {
    u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};
}

RegistryHives makeEmptyHives() {
    RegistryHives hives;
    for (size_t i = 0; i < kHiveCount; ++i)
        hives[i] = std::make_shared<RegistryKey>(std::u16string(kNames[i]), nullptr);
    return hives;
}

std::u16string_view hiveName(Hive hive) { return kNames[size_t(hive)]; }

std::optional<Hive> hiveNamed(std::u16string_view name) {
    for (size_t i = 0; i < kHiveCount; ++i)
        if (registry::equalsNoCase(name, kNames[i])) return Hive(i);
    return std::nullopt;
}

std::optional<Hive> hiveOfHandle(HKEY key) {
    // Accept the number as a 32-bit program keeps it and sign-extended, as a 64-bit one may.
    uint64_t value = uint64_t(uintptr_t(key));
    if ((value >> 32) == 0xFFFFFFFFu) value &= 0xFFFFFFFFu;
    if (value >= 0x80000000u && value < 0x80000000u + kHiveCount) return Hive(value - 0x80000000u);
    return std::nullopt;
}

}  // namespace platform
