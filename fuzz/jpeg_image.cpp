// JPEG pictures as SHLoadImageFile reads them: by signature, then libjpeg-turbo.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::decodeJpeg(data, size);
    platform::decodeImage(data, size);
    return 0;
}
