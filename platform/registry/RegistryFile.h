// The registry file: the registry export format ("Windows Registry Editor Version 5.00"), one
// section per key, one line per value. Written as UTF-8; read as UTF-8 (with or without a
// byte-order mark) or UTF-16LE with one, with CRLF or LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry/RegistryHives.h"

namespace platform {

class RegistryFile {
public:
    static constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

    // Reads the file's bytes into fresh hives. On failure `error` names the file and the line
    // ("NAME:LINE: what went wrong") and `hives` is left as it was.
    static bool parse(std::string_view bytes, const std::string& fileName, RegistryHives* hives,
                      std::string* error);

    // The text of the file: keys sorted without regard to case, parents before children, every
    // key written even when it has no values (so empty keys come back), a hive only when it has
    // values of its own. Each value comes back from parse with its type and bytes unchanged.
    static std::string format(const RegistryHives& hives);
};

}  // namespace platform
