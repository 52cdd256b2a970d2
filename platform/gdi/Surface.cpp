#include "platform/gdi/Surface.h"

#include <algorithm>
#include <new>

namespace platform {

bool Surface::sizeAllowed(int64_t width, int64_t height) {
    return width >= 0 && height >= 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
           width * height <= kMaxSurfacePixels;
}

std::shared_ptr<Surface> Surface::create(int width, int height, uint32_t fill, bool bottomUp) {
    if (!sizeAllowed(width, height)) return nullptr;
    try {
        return std::make_shared<Surface>(width, height, fill, bottomUp);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<Surface> Surface::createUncleared(int width, int height) {
    if (!sizeAllowed(width, height)) return nullptr;
    try {
        return std::make_shared<Surface>(width, height, Uncleared{});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Surface::Surface(int width, int height, uint32_t fill, bool bottomUp)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bottomUp_(bottomUp),
      pixels_(size_t(width_) * size_t(height_), fill) {}

Surface::Surface(int width, int height, Uncleared)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), bottomUp_(false),
      pixels_(size_t(width_) * size_t(height_)) {}

void Surface::fill(uint32_t p) { std::fill(pixels_.begin(), pixels_.end(), p); }

std::shared_ptr<Surface> Surface::copy() const { return std::make_shared<Surface>(*this); }

}  // namespace platform
