// Our reader of the phone's bitmap format: 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and
// top-down, uncompressed or with bit-field masks (16 and 32 bits). Everything in the input is
// checked against the buffer and the size limits; bad input gives null, never a partial read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/Surface.h"

namespace platform {

// A .bmp file: the 14-byte file header, the info header, the colour table, the pixels.
std::shared_ptr<Surface> decodeBmp(const uint8_t* data, size_t size);
// The same without the file header, as a bitmap resource stores it.
std::shared_ptr<Surface> decodeDib(const uint8_t* data, size_t size);

// An icon resource's picture: a DIB of twice the icon's height, the colour rows followed by the
// 1-bit AND mask. mask: one byte a pixel, nonzero = transparent.
struct IconImage {
    std::shared_ptr<Surface> colour;
    std::vector<uint8_t> mask;
};
std::optional<IconImage> decodeIconDib(const uint8_t* data, size_t size);

}  // namespace platform
