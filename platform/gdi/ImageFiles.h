// Decoders of picture files held in memory: GIF (the first frame), JPEG and PNG through the host
// libraries, BMP through our own reader. A damaged, truncated or oversized file gives null.
//
// Transparency: a GIF's transparent index shows its palette colour; PNG alpha is composed over
// black (the look of a premultiplied picture copied with SRCCOPY). Surfaces carry no alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/Surface.h"

namespace platform {

std::shared_ptr<Surface> decodeGif(const uint8_t* data, size_t size);
std::shared_ptr<Surface> decodeJpeg(const uint8_t* data, size_t size);
std::shared_ptr<Surface> decodePng(const uint8_t* data, size_t size);
// By the file's signature, not its name.
std::shared_ptr<Surface> decodeImage(const uint8_t* data, size_t size);

}  // namespace platform
