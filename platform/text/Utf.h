// Conversion between the phone's UTF-16 and the host's UTF-8, used only at the host boundary.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD, one per bad byte.
std::u16string fromUtf8(std::string_view text);

}  // namespace platform
