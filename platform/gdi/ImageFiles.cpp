#include "platform/gdi/ImageFiles.h"

#include <cstring>

#include "platform/gdi/BmpReader.h"

namespace platform {

std::shared_ptr<Surface> decodeImage(const uint8_t* data, size_t size) {
    if (!data || size < 4) return nullptr;
    if (data[0] == 'B' && data[1] == 'M') return decodeBmp(data, size);
    if (std::memcmp(data, "GIF8", 4) == 0) return decodeGif(data, size);
    if (data[0] == 0xFF && data[1] == 0xD8) return decodeJpeg(data, size);
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return decodePng(data, size);
    return nullptr;
}

}  // namespace platform
