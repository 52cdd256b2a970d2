// Icons: made from bitmaps or surfaces, drawn through their masks.
#include <array>
#include <mutex>

#include "platform/base/Errors.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/gdi/Rasterizer.h"

using namespace platform;

HICON platform::createIcon(std::shared_ptr<Surface> colour, std::vector<uint8_t> mask) {
    if (!colour) return nullptr;
    auto copy = colour->copy();  // the icon blacks out its transparent pixels; the caller's surface stays
    return reinterpret_cast<HICON>(gdi().icons.add(std::make_shared<Icon>(copy, std::move(mask))));
}

HICON CreateIconIndirect(PICONINFO info) {
    if (!info || !info->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Gdi& g = gdi();
    auto maskBitmap = g.object<BitmapObject>(info->hbmMask, OBJ_BITMAP);
    auto colourBitmap = info->hbmColor ? g.object<BitmapObject>(info->hbmColor, OBJ_BITMAP) : nullptr;
    if (!maskBitmap || (info->hbmColor && !colourBitmap)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const Surface& maskSurface = *maskBitmap->surface;
    std::shared_ptr<Surface> colour;
    int maskTop = 0;
    if (colourBitmap) {
        colour = colourBitmap->surface->copy();
    } else {
        // A monochrome icon: the mask bitmap holds the AND mask above the XOR picture.
        int h = maskSurface.height() / 2;
        colour = Surface::create(maskSurface.width(), h);
        if (!colour) return nullptr;
        raster::blit(*colour, 0, 0, colour->width(), h, maskSurface, 0, h, colour->bounds(), 0xCC, 0);
    }
    std::vector<uint8_t> mask(size_t(colour->width()) * size_t(colour->height()), 0);
    for (int y = 0; y < colour->height(); ++y)
        for (int x = 0; x < colour->width(); ++x)
            if (maskSurface.contains(x, y + maskTop))
                mask[size_t(y) * size_t(colour->width()) + size_t(x)] = maskSurface.pixel(x, y + maskTop) ? 1 : 0;
    POINT hotspot{LONG(info->xHotspot), LONG(info->yHotspot)};
    return reinterpret_cast<HICON>(g.icons.add(std::make_shared<Icon>(colour, std::move(mask), info->fIcon != 0, hotspot)));
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
    auto icon = gdi().icons.find(handleKey(handle));
    if (!icon || !info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto maskSurface = Surface::create(icon->width(), icon->height());
    if (!maskSurface) return FALSE;
    for (int y = 0; y < icon->height(); ++y)
        for (int x = 0; x < icon->width(); ++x)
            maskSurface->setPixel(x, y, icon->mask()[size_t(y) * size_t(icon->width()) + size_t(x)] ? 0xFFFFFF : 0);
    info->fIcon = icon->isIcon() ? TRUE : FALSE;
    info->xHotspot = DWORD(icon->hotspot().x);
    info->yHotspot = DWORD(icon->hotspot().y);
    info->hbmMask = static_cast<HBITMAP>(gdi().add(std::make_shared<BitmapObject>(maskSurface, 1, false)));
    info->hbmColor = createBitmap(icon->colour().copy());
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    if (!gdi().icons.remove(handleKey(icon))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT step, HBRUSH background,
                UINT flags) {
    Gdi& g = gdi();
    auto icon = g.icons.find(handleKey(iconHandle));
    auto dc = g.context(handle);
    if (!icon || !dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (width <= 0) width = icon->width();
    if (height <= 0) height = icon->height();
    if (background) FillRect(handle, std::array<RECT, 1>{RECT{x, y, x + width, y + height}}.data(), background);
    platform::LockGuard guard(dc->mutex);
    Surface* surface = dc->surface();
    if (!surface) return FALSE;
    bool useMask = flags & DI_MASK, useImage = flags & DI_IMAGE;
    if (!useMask && !useImage) return TRUE;
    raster::maskedStretch(*surface, dc->toSurfaceX(x), dc->toSurfaceY(y), width, height, icon->colour(),
                          icon->mask().data(), dc->clip(), useMask, useImage);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
