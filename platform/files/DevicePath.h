// A device path taken apart: "\Windows\Start Menu\Contacts.lnk" is the components Windows,
// Start Menu, Contacts.lnk below the root. Backslash and slash both separate. A path without a
// leading separator is taken from the root too, as the phone has no current directory.
//
// Refused, so that no path can reach outside the device's files: "." and ".." components (and
// any other made only of dots), drives and streams (":"), NULs and control characters, the
// characters < > " | and, outside a search pattern's last component, * and ?; network paths
// ("\\server"); paths of MAX_PATH characters or more (the terminator must fit).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

struct DevicePath {
    std::vector<std::u16string> components;  // empty: the root
    bool trailingSeparator = false;          // "\dir\"

    // Parses; on refusal returns nothing and puts the phone's error code in *error.
    static std::optional<DevicePath> parse(std::u16string_view path, bool wildcardLeaf, DWORD* error);

    // "\a\b" (the root is "\").
    std::u16string text() const;
};

inline bool isPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Whether a name is one the device can show: what parse accepts as a component.
bool isValidDeviceName(std::u16string_view name);

// Matches a name against a pattern with * and ? without regard to case. "*.*" matches every name,
// with or without a dot, as on the phone.
bool matchesPattern(std::u16string_view name, std::u16string_view pattern);

}  // namespace platform
