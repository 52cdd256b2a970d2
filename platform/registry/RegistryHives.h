// The registry's top-level keys, as the predefined HKEY values and the file's section names
// call them.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Types.h"
#include "platform/registry/RegistryKey.h"

namespace platform {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine, Users };
inline constexpr size_t kHiveCount = 4;

// In the order of their handle numbers, which is also the file's order.
using RegistryHives = std::array<std::shared_ptr<RegistryKey>, kHiveCount>;

RegistryHives makeEmptyHives();
std::u16string_view hiveName(Hive hive);
std::optional<Hive> hiveNamed(std::u16string_view name);  // without regard to case
// The hive a predefined handle stands for (HKEY_CURRENT_USER ...), or nothing.
std::optional<Hive> hiveOfHandle(HKEY key);

}  // namespace platform
