// A block of 32-bit pixels: the storage of every bitmap and every window's picture.
//
// Pixel format: 0x00RRGGBB in a uint32_t, which is the byte order B, G, R, 0 in memory, the same as
// a 32-bit DIB on the phone, so a DIB section's bits can be the surface itself. The top byte is
// always 0. COLORREF (0x00BBGGRR) is converted at the edge with pixelFromColour/colourFromPixel.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

// Limits for anything sized from outside (pictures, bitmap calls): larger asks fail cleanly.
constexpr int kMaxSurfaceSide = 8192;
constexpr int64_t kMaxSurfacePixels = int64_t(4096) * 4096;

inline uint32_t pixelFromColour(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF colourFromPixel(uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

class Surface {
public:
    // Null when the size is negative or beyond the limits. A bottom-up surface stores its last
    // row first, as a bottom-up DIB section does; drawing does not see the difference.
    static std::shared_ptr<Surface> create(int width, int height, uint32_t fill = 0, bool bottomUp = false);
    // A picture whose pixels are whatever the memory held, for a maker that paints (or clears)
    // every part before it is read: a popup's picture of all its rows, of which only the rows
    // that come into view are ever painted.
    static std::shared_ptr<Surface> createUncleared(int width, int height);
    static bool sizeAllowed(int64_t width, int64_t height);

    Surface(int width, int height, uint32_t fill = 0, bool bottomUp = false);
    struct Uncleared {};
    Surface(int width, int height, Uncleared);

    int width() const { return width_; }
    int height() const { return height_; }
    bool bottomUp() const { return bottomUp_; }
    RECT bounds() const { return RECT{0, 0, width_, height_}; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    uint32_t* row(int y) { return pixels_.data() + size_t(bottomUp_ ? height_ - 1 - y : y) * size_t(width_); }
    const uint32_t* row(int y) const {
        return pixels_.data() + size_t(bottomUp_ ? height_ - 1 - y : y) * size_t(width_);
    }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, uint32_t p) { row(y)[x] = p; }
    // The storage in memory order (the DIB section's bits).
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }

    void fill(uint32_t p);
    std::shared_ptr<Surface> copy() const;

private:
    // Pixels made without a value: a surface's constructor fills them (or, uncleared, leaves them).
    template <typename T>
    struct LeftUnset : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = LeftUnset<U>;
        };
        template <typename U>
        void construct(U* at) noexcept {
            ::new (static_cast<void*>(at)) U;
        }
        template <typename U, typename... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };

    int width_;
    int height_;
    bool bottomUp_;
    std::vector<uint32_t, LeftUnset<uint32_t>> pixels_;
};

}  // namespace platform
