#include "resources/ResourceImage.h"

// Placed by the build: the bytes of pomo.res, aligned to four.
extern "C" const uint8_t pomo_resource_image_start[];
extern "C" const uint8_t pomo_resource_image_end[];

platform::ResourceBlob pomoResources() {
    return {pomo_resource_image_start, static_cast<size_t>(pomo_resource_image_end - pomo_resource_image_start)};
}
