// The text of a notes document as its bytes hold it: UTF-16 little-endian after its byte-order
// mark, otherwise UTF-8 (with or without a mark). Bytes that are no valid UTF-8 become U+FFFD;
// line ends become "\r\n", as the notes field shows lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace shell {

class NoteText {
public:
    static std::u16string decode(const uint8_t* bytes, size_t size);
    // The largest document notes opens; the rest of a longer file is left out.
    static constexpr size_t maximumBytes = 256 * 1024;
};

}  // namespace shell
