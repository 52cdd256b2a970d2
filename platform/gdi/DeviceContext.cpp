#include "platform/gdi/DeviceContext.h"

#include <algorithm>

#include "platform/gdi/Rasterizer.h"

namespace platform {

namespace {
constexpr int64_t kCoordinateLimit = int64_t(1) << 28;
int clampCoordinate(int64_t v) { return int(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); }
}  // namespace

int DeviceContext::toSurfaceX(int64_t x) const { return clampCoordinate(x + origin.x); }
int DeviceContext::toSurfaceY(int64_t y) const { return clampCoordinate(y + origin.y); }

RECT DeviceContext::toSurface(const RECT& r) const {
    return RECT{toSurfaceX(r.left), toSurfaceY(r.top), toSurfaceX(r.right), toSurfaceY(r.bottom)};
}

RECT DeviceContext::clip() const {
    const Surface* s = surface();
    if (!s) return RECT{0, 0, 0, 0};
    RECT c = raster::intersect(baseClip, s->bounds());
    if (hasUserClip) c = raster::intersect(c, toSurface(userClip));
    return c;
}

}  // namespace platform
