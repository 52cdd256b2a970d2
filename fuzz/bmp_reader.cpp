// The .bmp reader on arbitrary bytes: as a file, as a resource's DIB, as an icon's picture.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto surface = platform::decodeBmp(data, size)) {
        volatile uint32_t corner = surface->pixel(surface->width() - 1, surface->height() - 1);
        (void)corner;
    }
    platform::decodeDib(data, size);
    // The same bytes read as a DIB too, past a file header's worth, so seeds serve both entries.
    if (size > 14) {
        platform::decodeDib(data + 14, size - 14);
        platform::decodeIconDib(data + 14, size - 14);
    }
    platform::decodeIconDib(data, size);
    return 0;
}
