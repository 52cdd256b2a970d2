// Fills, lines, pixels and blits.
#include <algorithm>
#include <mutex>

#include "platform/base/Errors.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Rasterizer.h"

using namespace platform;

namespace {

uint32_t paintPixel(COLORREF colour) { return pixelFromColour(gdi().sysColors.resolve(colour)); }

// The colour a brush paints, or false for the null brush.
bool brushPixel(const BrushObject* brush, uint32_t& pixel) {
    if (!brush || brush->style == BS_NULL) return false;
    pixel = paintPixel(brush->colour);
    return true;
}

// A brush handle, or a system colour index plus one (as window classes give backgrounds).
bool brushPixelOf(HBRUSH handle, uint32_t& pixel, bool& valid) {
    valid = true;
    uintptr_t value = handleKey(handle);
    if (value > 0 && value <= uintptr_t(SysColors::kCount)) {
        pixel = pixelFromColour(gdi().sysColors.get(int(value - 1)));
        return true;
    }
    auto brush = gdi().object<BrushObject>(handle, OBJ_BRUSH);
    if (!brush) {
        valid = false;
        return false;
    }
    return brushPixel(brush.get(), pixel);
}

RECT normalized(int x, int y, int width, int height) {
    int64_t left = x, top = y, right = int64_t(x) + width, bottom = int64_t(y) + height;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    auto c = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return RECT{c(left), c(top), c(right), c(bottom)};
}

void drawLine(DeviceContext& dc, int x0, int y0, int x1, int y1) REQUIRES(dc.mutex) {
    const PenObject* pen = dc.pen.object.get();
    Surface* surface = dc.surface();
    if (!pen || pen->style == PS_NULL || !surface) return;
    raster::line(*surface, dc.toSurfaceX(x0), dc.toSurfaceY(y0), dc.toSurfaceX(x1), dc.toSurfaceY(y1), dc.clip(),
                 paintPixel(pen->colour), pen->width);
}

uint8_t rop3Of(DWORD rop) { return uint8_t((rop >> 16) & 0xFF); }

// The pattern for a raster operation, or false when it needs the brush and there is none.
bool patternFor(const DeviceContext& dc, uint8_t rop3, uint32_t& pattern) REQUIRES(dc.mutex) {
    pattern = 0;
    if (!raster::ropUsesPattern(rop3)) return true;
    return brushPixel(dc.brush.object.get(), pattern);
}

// Runs a two-context operation with both locked (once when they are the same context). The
// analysis does not follow the lock into `draw`, so `draw` begins with to.mutex.assertHeld() (and
// from->mutex.assertHeld() where it uses the source): `draw` is called from here alone.
template <typename Draw>
BOOL withTwo(HDC destination, HDC source, bool needSource, Draw draw) {
    Gdi& g = gdi();
    auto to = g.context(destination);
    if (!to) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::shared_ptr<DeviceContext> from;
    if (needSource) {
        from = g.context(source);
        if (!from) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    if (!from || from == to) {
        platform::LockGuard guard(to->mutex);
        return draw(*to, from ? to.get() : nullptr);
    }
    platform::LockBoth guard(to->mutex, from->mutex);
    return draw(*to, from.get());
}

}  // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    auto dc = gdi().context(handle);
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    uint32_t pixel;
    bool valid;
    bool paints = brushPixelOf(brush, pixel, valid);
    if (!valid) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    platform::LockGuard guard(dc->mutex);
    Surface* surface = dc->surface();
    if (paints && surface) raster::fillRect(*surface, dc->toSurface(*rect), dc->clip(), pixel);
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
    if (!rect) return 0;
    RECT r = *rect;
    if (r.left >= r.right || r.top >= r.bottom) return 1;
    RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                     {r.left, r.bottom - 1, r.right, r.bottom},
                     {r.left, r.top, r.left + 1, r.bottom},
                     {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& side : sides)
        if (!FillRect(handle, &side, brush)) return 0;
    return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
    auto dc = gdi().context(handle);
    if (!dc || !rect) return FALSE;
    platform::LockGuard guard(dc->mutex);
    if (Surface* surface = dc->surface()) raster::patternRect(*surface, dc->toSurface(*rect), dc->clip(), 0x55, 0);
    return TRUE;
}

BOOL DrawEdge(HDC handle, LPRECT rect, UINT edge, UINT flags) {
    auto dc = gdi().context(handle);
    if (!dc || !rect) return FALSE;
    platform::LockGuard guard(dc->mutex);
    Surface* surface = dc->surface();
    if (!surface) return FALSE;
    SysColors& colours = gdi().sysColors;
    RECT clip = dc->clip();
    RECT r = *rect;
    // Each ring: the colour of its top-left sides and of its bottom-right sides.
    struct Ring {
        bool present;
        int topLeft, bottomRight;
    };
    Ring rings[2];
    if (flags & BF_MONO) {
        rings[0] = {(edge & 0x3) != 0, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
        rings[1] = {(edge & 0xC) != 0, COLOR_WINDOW, COLOR_WINDOW};
    } else if (flags & BF_FLAT) {
        rings[0] = {(edge & 0x3) != 0, COLOR_BTNSHADOW, COLOR_BTNSHADOW};
        rings[1] = {(edge & 0xC) != 0, COLOR_BTNFACE, COLOR_BTNFACE};
    } else {
        rings[0] = (edge & BDR_RAISEDOUTER) ? Ring{true, COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                   : (edge & BDR_SUNKENOUTER) ? Ring{true, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}
                                              : Ring{false, 0, 0};
        rings[1] = (edge & BDR_RAISEDINNER) ? Ring{true, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}
                   : (edge & BDR_SUNKENINNER) ? Ring{true, COLOR_3DDKSHADOW, COLOR_3DLIGHT}
                                              : Ring{false, 0, 0};
    }
    for (const Ring& ring : rings) {
        if (!ring.present || r.left >= r.right || r.top >= r.bottom) continue;
        uint32_t light = pixelFromColour(colours.get(ring.topLeft)), dark = pixelFromColour(colours.get(ring.bottomRight));
        RECT s = dc->toSurface(r);
        if (flags & BF_LEFT) raster::fillRect(*surface, RECT{s.left, s.top, s.left + 1, s.bottom}, clip, light);
        if (flags & BF_TOP) raster::fillRect(*surface, RECT{s.left, s.top, s.right, s.top + 1}, clip, light);
        if (flags & BF_RIGHT) raster::fillRect(*surface, RECT{s.right - 1, s.top, s.right, s.bottom}, clip, dark);
        if (flags & BF_BOTTOM) raster::fillRect(*surface, RECT{s.left, s.bottom - 1, s.right, s.bottom}, clip, dark);
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_RIGHT) --r.right;
        if (flags & BF_BOTTOM) --r.bottom;
    }
    if ((flags & BF_MIDDLE) && r.left < r.right && r.top < r.bottom)
        raster::fillRect(*surface, dc->toSurface(r), clip,
                         pixelFromColour(colours.get((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE)));
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    auto dc = gdi().context(handle);
    if (!dc) return FALSE;
    platform::LockGuard guard(dc->mutex);
    Surface* surface = dc->surface();
    if (!surface) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    RECT clip = dc->clip();
    const PenObject* pen = dc->pen.object.get();
    bool outline = pen && pen->style != PS_NULL;
    int inset = outline ? std::min(pen->width, std::max(1, (std::min(right - left, bottom - top) + 1) / 2)) : 0;
    uint32_t fill;
    if (brushPixel(dc->brush.object.get(), fill)) {
        // Without a pen the filled area is one pixel smaller, as on the phone.
        RECT inside = outline ? RECT{left + inset, top + inset, right - inset, bottom - inset}
                              : RECT{left, top, right - 1, bottom - 1};
        raster::fillRect(*surface, dc->toSurface(inside), clip, fill);
    }
    if (outline) {
        uint32_t p = paintPixel(pen->colour);
        for (int k = 0; k < inset; ++k) {
            RECT r = dc->toSurface(RECT{left + k, top + k, right - k, bottom - k});
            raster::fillRect(*surface, RECT{r.left, r.top, r.right, r.top + 1}, clip, p);
            raster::fillRect(*surface, RECT{r.left, r.bottom - 1, r.right, r.bottom}, clip, p);
            raster::fillRect(*surface, RECT{r.left, r.top, r.left + 1, r.bottom}, clip, p);
            raster::fillRect(*surface, RECT{r.right - 1, r.top, r.right, r.bottom}, clip, p);
        }
    }
    return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
    auto dc = gdi().context(handle);
    if (!dc) return FALSE;
    platform::LockGuard guard(dc->mutex);
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    auto dc = gdi().context(handle);
    if (!dc) return FALSE;
    platform::LockGuard guard(dc->mutex);
    drawLine(*dc, dc->position.x, dc->position.y, x, y);
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
    auto dc = gdi().context(handle);
    if (!dc || !points || count < 2) return FALSE;
    platform::LockGuard guard(dc->mutex);
    for (int i = 1; i < count; ++i) drawLine(*dc, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, LPPOINT position) {
    auto dc = gdi().context(handle);
    if (!dc || !position) return FALSE;
    platform::LockGuard guard(dc->mutex);
    *position = dc->position;
    return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
    auto dc = gdi().context(handle);
    if (!dc) return CLR_INVALID;
    platform::LockGuard guard(dc->mutex);
    Surface* surface = dc->surface();
    RECT clip = dc->clip();
    int sx = dc->toSurfaceX(x), sy = dc->toSurfaceY(y);
    if (!surface || sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom) return CLR_INVALID;
    uint32_t p = paintPixel(colour);
    surface->setPixel(sx, sy, p);
    return colourFromPixel(p);
}

COLORREF GetPixel(HDC handle, int x, int y) {
    auto dc = gdi().context(handle);
    if (!dc) return CLR_INVALID;
    platform::LockGuard guard(dc->mutex);
    Surface* surface = dc->surface();
    RECT clip = dc->clip();
    int sx = dc->toSurfaceX(x), sy = dc->toSurfaceY(y);
    if (!surface || sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom) return CLR_INVALID;
    return colourFromPixel(surface->pixel(sx, sy));
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
    auto dc = gdi().context(handle);
    if (!dc || !rect) return FALSE;
    platform::LockGuard guard(dc->mutex);
    Surface* surface = dc->surface();
    if (!surface) return FALSE;
    RECT r = dc->toSurface(*rect), clip = dc->clip();
    if (r.left >= r.right || r.top >= r.bottom) return TRUE;
    // A dotted frame drawn by inverting every other pixel, so drawing it twice removes it.
    auto flip = [&](int x, int y) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom && ((x + y) & 1) == 0)
            surface->setPixel(x, y, surface->pixel(x, y) ^ 0xFFFFFF);
    };
    for (int x = std::max(r.left, clip.left); x < std::min(r.right, clip.right); ++x) {
        flip(x, r.top);
        if (r.bottom - 1 != r.top) flip(x, r.bottom - 1);
    }
    for (int y = std::max(r.top + 1, clip.top); y < std::min(r.bottom - 1, clip.bottom); ++y) {
        flip(r.left, y);
        if (r.right - 1 != r.left) flip(r.right - 1, y);
    }
    return TRUE;
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
    auto dc = gdi().context(handle);
    if (!dc) return FALSE;
    platform::LockGuard guard(dc->mutex);
    Surface* surface = dc->surface();
    uint8_t rop3 = rop3Of(rop);
    uint32_t pattern;
    if (!surface || !patternFor(*dc, rop3, pattern)) return TRUE;
    RECT r = normalized(x, y, width, height);
    raster::patternRect(*surface, dc->toSurface(r), dc->clip(), rop3, pattern);
    return TRUE;
}

namespace {
// What BitBlt and StretchBlt share: a raster operation without a source fills with the pattern;
// otherwise `copy` draws from the source surface.
template <typename Copy>
BOOL blitFrom(HDC destination, HDC source, int x, int y, int width, int height, DWORD rop, Copy copy) {
    uint8_t rop3 = rop3Of(rop);
    bool needSource = raster::ropUsesSource(rop3);
    return withTwo(destination, source, needSource, [&](DeviceContext& to, DeviceContext* from) -> BOOL {
        to.mutex.assertHeld();
        Surface* target = to.surface();
        uint32_t pattern;
        if (!target || !patternFor(to, rop3, pattern)) return TRUE;
        if (!from) {
            raster::patternRect(*target, to.toSurface(normalized(x, y, width, height)), to.clip(), rop3, pattern);
            return TRUE;
        }
        from->mutex.assertHeld();
        Surface* sourceSurface = from->surface();
        if (!sourceSurface) return FALSE;
        copy(*target, to, *sourceSurface, *from, rop3, pattern);
        return TRUE;
    });
}
}  // namespace

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    return blitFrom(destination, source, x, y, width, height, rop,
                    [&](Surface& target, DeviceContext& to, Surface& from, DeviceContext& fromDC, uint8_t rop3,
                        uint32_t pattern) {
                        to.mutex.assertHeld();  // called by blitFrom's work, under both locks
                        fromDC.mutex.assertHeld();
                        raster::blit(target, to.toSurfaceX(x), to.toSurfaceY(y), width, height, from,
                                     fromDC.toSurfaceX(sourceX), fromDC.toSurfaceY(sourceY), to.clip(), rop3, pattern);
                    });
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return blitFrom(destination, source, x, y, width, height, rop,
                    [&](Surface& target, DeviceContext& to, Surface& from, DeviceContext& fromDC, uint8_t rop3,
                        uint32_t pattern) {
                        to.mutex.assertHeld();  // called by blitFrom's work, under both locks
                        fromDC.mutex.assertHeld();
                        raster::stretch(target, to.toSurfaceX(x), to.toSurfaceY(y), width, height, from,
                                        fromDC.toSurfaceX(sourceX), fromDC.toSurfaceY(sourceY), sourceWidth,
                                        sourceHeight, to.clip(), rop3, pattern);
                    });
}

BOOL TransparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparentColour) {
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint32_t keyPixel = paintPixel(transparentColour);
    return withTwo(destination, source, true, [&](DeviceContext& to, DeviceContext* from) -> BOOL {
        to.mutex.assertHeld();
        from->mutex.assertHeld();  // a source is needed, so there is one
        Surface* target = to.surface();
        Surface* sourceSurface = from->surface();
        if (!target || !sourceSurface) return FALSE;
        raster::transparentStretch(*target, to.toSurfaceX(x), to.toSurfaceY(y), width, height, *sourceSurface,
                                   from->toSurfaceX(sourceX), from->toSurfaceY(sourceY), sourceWidth, sourceHeight,
                                   to.clip(), keyPixel);
        return TRUE;
    });
}

BOOL TransparentImage(HDC destination, int x, int y, int width, int height, HANDLE source, int sourceX, int sourceY,
                      int sourceWidth, int sourceHeight, COLORREF transparentColour) {
    // The source is a context or a bitmap.
    if (gdi().context(static_cast<HDC>(source)))
        return TransparentBlt(destination, x, y, width, height, static_cast<HDC>(source), sourceX, sourceY,
                              sourceWidth, sourceHeight, transparentColour);
    auto bitmap = gdi().object<BitmapObject>(source, OBJ_BITMAP);
    auto dc = gdi().context(destination);
    if (!bitmap || !dc || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::LockGuard guard(dc->mutex);
    Surface* target = dc->surface();
    if (!target) return FALSE;
    raster::transparentStretch(*target, dc->toSurfaceX(x), dc->toSurfaceY(y), width, height, *bitmap->surface, sourceX,
                               sourceY, sourceWidth, sourceHeight, dc->clip(), paintPixel(transparentColour));
    return TRUE;
}
