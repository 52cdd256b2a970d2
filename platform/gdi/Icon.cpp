#include "platform/gdi/Icon.h"

#include <algorithm>

#include "platform/gdi/Rasterizer.h"

namespace platform {

Icon::Icon(std::shared_ptr<Surface> colour, std::vector<uint8_t> mask, bool isIcon, POINT hotspot)
    : colour_(std::move(colour)), mask_(std::move(mask)), isIcon_(isIcon), hotspot_(hotspot) {
    mask_.resize(size_t(colour_->width()) * size_t(colour_->height()), 0);
    for (int y = 0; y < colour_->height(); ++y)
        for (int x = 0; x < colour_->width(); ++x)
            if (mask_[size_t(y) * size_t(colour_->width()) + size_t(x)]) colour_->setPixel(x, y, 0);
}

std::shared_ptr<Surface> Icon::scaledColour(int width, int height) const {
    auto out = Surface::create(width, height);
    if (!out) return nullptr;
    raster::stretch(*out, 0, 0, width, height, *colour_, 0, 0, colour_->width(), colour_->height(), out->bounds(),
                    0xCC, 0);
    return out;
}

std::vector<uint8_t> Icon::scaledMask(int width, int height) const {
    std::vector<uint8_t> out(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
    if (colour_->width() == 0 || colour_->height() == 0) return out;
    for (int y = 0; y < height; ++y) {
        int sy = int((int64_t(y) * colour_->height()) / height);
        for (int x = 0; x < width; ++x) {
            int sx = int((int64_t(x) * colour_->width()) / width);
            out[size_t(y) * size_t(width) + size_t(x)] = mask_[size_t(sy) * size_t(colour_->width()) + size_t(sx)];
        }
    }
    return out;
}

}  // namespace platform
