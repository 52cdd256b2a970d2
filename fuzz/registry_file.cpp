// Feeds arbitrary bytes to the registry file reader. Whatever it accepts must write back and
// read again to the very same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/RegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::RegistryHives hives = platform::makeEmptyHives();
    std::string error;
    if (!platform::RegistryFile::parse(bytes, "fuzz.reg", &hives, &error)) {
        if (error.rfind("fuzz.reg:", 0) != 0) {
            std::fprintf(stderr, "error without file and line: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    std::string text = platform::RegistryFile::format(hives);
    platform::RegistryHives again = platform::makeEmptyHives();
    if (!platform::RegistryFile::parse(text, "again.reg", &again, &error)) {
        std::fprintf(stderr, "written file does not read: %s\n", error.c_str());
        std::abort();
    }
    if (platform::RegistryFile::format(again) != text) {
        std::fprintf(stderr, "written file reads back different\n");
        std::abort();
    }
    return 0;
}
