// The files a new device gets beside the program: the picture strip and the demo skins. Their
// bytes are built into the host side from the assets folder.
#pragma once

#include <cstddef>
#include <string_view>

namespace assets {

struct ShippedFile {
    const char* name;  // relative to the program folder, with backslashes ("skins\ocean.cfg")
    const unsigned char* bytes;
    size_t size;
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes), size}; }
};

// Every shipped file; `count` receives how many.
const ShippedFile* shippedFiles(size_t* count);

}  // namespace assets
