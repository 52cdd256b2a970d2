// Device contexts and GDI objects: creation, selection, deletion, queries.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/base/Errors.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/kernel/Device.h"

namespace platform {

namespace {

template <typename T>
HGDIOBJ swapSelection(Selection<T>& slot, HGDIOBJ handle, std::shared_ptr<T> object) {
    HGDIOBJ previous = slot.handle;
    if (slot.object) slot.object->selections.fetch_sub(1);
    object->selections.fetch_add(1);
    slot.handle = handle;
    slot.object = std::move(object);
    return previous;
}

template <typename T>
void dropSelection(Selection<T>& slot) {
    if (slot.object) slot.object->selections.fetch_sub(1);
    slot = {};
}

void selectDefaults(Gdi& g, DeviceContext& dc) REQUIRES(dc.mutex) {
    HGDIOBJ pen = g.stockObject(BLACK_PEN), brush = g.stockObject(WHITE_BRUSH), font = g.stockObject(SYSTEM_FONT);
    swapSelection(dc.pen, pen, g.object<PenObject>(pen, OBJ_PEN));
    swapSelection(dc.brush, brush, g.object<BrushObject>(brush, OBJ_BRUSH));
    swapSelection(dc.font, font, g.object<FontObject>(font, OBJ_FONT));
}

void releaseAll(DeviceContext& dc) REQUIRES(dc.mutex) {
    dropSelection(dc.pen);
    dropSelection(dc.brush);
    dropSelection(dc.font);
    dropSelection(dc.bitmap);
}

HDC addContext(Gdi& g, std::shared_ptr<DeviceContext> dc) {
    return reinterpret_cast<HDC>(g.contexts.add(std::move(dc)));
}

// Ends a context made by createSurfaceDC; the wrapped bitmap handle goes with it.
bool endSurfaceContext(HDC handle) {
    Gdi& g = gdi();
    auto dc = g.context(handle);
    if (!dc || dc->kind != DeviceContext::Kind::Surface) return false;
    g.removeContext(handle);
    platform::LockGuard guard(dc->mutex);
    if (dc->bitmap.handle) g.objects.remove(handleKey(dc->bitmap.handle));
    releaseAll(*dc);
    return true;
}

int regionType(const RECT& r) { return (r.left >= r.right || r.top >= r.bottom) ? NULLREGION : SIMPLEREGION; }

int bytesPerRow(int width, int bitsPixel, bool dib) {
    int64_t bits = int64_t(width) * bitsPixel;
    return dib ? int(((bits + 31) / 32) * 4) : int(((bits + 15) / 16) * 2);
}

// A new bitmap's pixels. A zero width or height makes it 1 by 1, as on the phone (and `width` and
// `height` say so after); null, with ERROR_INVALID_PARAMETER, when it cannot be made.
std::shared_ptr<Surface> newBitmapSurface(int& width, int& height) {
    if (width == 0 || height == 0) width = height = 1;
    auto surface = Surface::create(width, height);
    if (!surface) SetLastError(ERROR_INVALID_PARAMETER);
    return surface;
}

}  // namespace

HDC createSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
    if (!surface) return nullptr;
    Gdi& g = gdi();
    auto target = std::make_shared<BitmapObject>(surface, 32, false);
    target->ownedByDC = true;
    HGDIOBJ targetHandle = g.add(target);
    auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Surface);
    {
        // No other thread can see the new context yet; the lock is for the analysis.
        platform::LockGuard guard(dc->mutex);
        swapSelection(dc->bitmap, targetHandle, target);
        dc->origin = origin;
        dc->baseClip = clip;
        selectDefaults(g, *dc);
    }
    return addContext(g, std::move(dc));
}

void releaseSurfaceDC(HDC dc) { endSurfaceContext(dc); }

void setWindowDCProvider(std::function<HDC(HWND)> provider) { gdi().setWindowDCProvider(std::move(provider)); }

std::shared_ptr<Surface> contextSurface(HDC handle, POINT* origin) {
    auto dc = gdi().context(handle);
    if (!dc) return nullptr;
    platform::LockGuard guard(dc->mutex);
    if (origin) *origin = dc->origin;
    return dc->bitmap.object ? dc->bitmap.object->surface : nullptr;
}

HBITMAP createBitmap(std::shared_ptr<Surface> surface) {
    if (!surface) return nullptr;
    return static_cast<HBITMAP>(gdi().add(std::make_shared<BitmapObject>(std::move(surface), 32, false)));
}

std::shared_ptr<Surface> screenSurface() { return gdi().screen(); }
void setScreenSurface(std::shared_ptr<Surface> surface) { gdi().setScreen(std::move(surface)); }

}  // namespace platform

using namespace platform;

HDC GetDC(HWND window) {
    if (window) {
        if (HDC dc = gdi().windowDC(window)) return dc;
    }
    auto screen = gdi().screen();
    if (!screen) return nullptr;
    return createSurfaceDC(screen, POINT{0, 0}, screen->bounds());
}

int ReleaseDC(HWND, HDC dc) { return endSurfaceContext(dc) ? 1 : 0; }

HDC CreateCompatibleDC(HDC dc) {
    Gdi& g = gdi();
    if (dc && !g.context(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto memory = std::make_shared<DeviceContext>(DeviceContext::Kind::Memory);
    HGDIOBJ bitmap = g.defaultBitmap();
    {
        // No other thread can see the new context yet; the lock is for the analysis.
        platform::LockGuard guard(memory->mutex);
        swapSelection(memory->bitmap, bitmap, g.object<BitmapObject>(bitmap, OBJ_BITMAP));
        memory->baseClip = RECT{0, 0, 1, 1};
        selectDefaults(g, *memory);
    }
    return addContext(g, std::move(memory));
}

BOOL DeleteDC(HDC handle) {
    Gdi& g = gdi();
    auto dc = g.context(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (dc->kind == DeviceContext::Kind::Surface) return endSurfaceContext(handle) ? TRUE : FALSE;
    g.removeContext(handle);
    platform::LockGuard guard(dc->mutex);
    releaseAll(*dc);
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    Gdi& g = gdi();
    if (dc && !g.context(dc)) return 0;
    ScreenMetrics screen = screenMetrics();
    int dpi = screen.dpi;
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case HORZSIZE: return int(screen.width * 254 / (dpi * 10));
    case VERTSIZE: return int(screen.height * 254 / (dpi * 10));
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    default: return 0;
    }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (dc && !gdi().context(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto surface = newBitmapSurface(width, height);
    if (!surface) return nullptr;
    return static_cast<HBITMAP>(gdi().add(std::make_shared<BitmapObject>(surface, 32, false)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    UINT depth = planes * bitsPerPixel;
    if (planes != 1 || !(depth == 1 || depth == 16 || depth == 24 || depth == 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto surface = newBitmapSurface(width, height);
    if (!surface) return nullptr;
    if (bits) {
        // Rows of the phone's device-dependent format: word-aligned, top row first.
        const uint8_t* data = static_cast<const uint8_t*>(bits);
        size_t stride = size_t(bytesPerRow(width, int(depth), false));
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = data + size_t(y) * stride;
            uint32_t* out = surface->row(y);
            for (int x = 0; x < width; ++x) {
                switch (depth) {
                case 1: out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0; break;
                case 16: {
                    unsigned v = row[2 * x] | (row[2 * x + 1] << 8);  // 5-6-5
                    unsigned r = (v >> 11) & 31, gr = (v >> 5) & 63, b = v & 31;
                    out[x] = (((r << 3) | (r >> 2)) << 16) | (((gr << 2) | (gr >> 4)) << 8) | ((b << 3) | (b >> 2));
                    break;
                }
                case 24: out[x] = row[3 * x] | (row[3 * x + 1] << 8) | (uint32_t(row[3 * x + 2]) << 16); break;
                default: {
                    uint32_t v;
                    std::memcpy(&v, row + 4 * x, 4);
                    out[x] = v & 0xFFFFFF;
                }
                }
            }
        }
    }
    return static_cast<HBITMAP>(gdi().add(std::make_shared<BitmapObject>(surface, int(depth), false)));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
    if (bits) *bits = nullptr;
    if (!info || section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    bool standardMasks = true;
    if (h.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        std::memcpy(masks, reinterpret_cast<const uint8_t*>(&h) + sizeof(BITMAPINFOHEADER), sizeof(masks));
        standardMasks = masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
    }
    int64_t height = h.biHeight;
    if (h.biBitCount != 32 || !(h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && standardMasks)) ||
        h.biWidth <= 0 || height == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool bottomUp = height > 0;
    height = bottomUp ? height : -height;
    if (!Surface::sizeAllowed(h.biWidth, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto surface = Surface::create(h.biWidth, int(height), 0, bottomUp);
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bits) *bits = surface->data();
    return static_cast<HBITMAP>(gdi().add(std::make_shared<BitmapObject>(surface, 32, true)));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return static_cast<HBRUSH>(gdi().add(std::make_shared<BrushObject>(BS_SOLID, colour)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    UINT style = brush->lbStyle == BS_NULL ? BS_NULL : BS_SOLID;  // other styles paint solid
    return static_cast<HBRUSH>(gdi().add(std::make_shared<BrushObject>(style, brush->lbColor)));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    style &= 0x0F;
    if (style != PS_NULL && style != PS_DASH) style = PS_SOLID;
    width = std::clamp(width, 1, 64);
    return static_cast<HPEN>(gdi().add(std::make_shared<PenObject>(style, width, colour)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTW copy = *font;
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(gdi().add(std::make_shared<FontObject>(copy)));
}

HGDIOBJ GetStockObject(int index) { return gdi().stockObject(index); }

HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
    Gdi& g = gdi();
    auto dc = g.context(handle);
    auto object = g.objects.find(handleKey(objectHandle));
    if (!dc || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    platform::LockGuard guard(dc->mutex);
    switch (object->type) {
    case OBJ_PEN: return swapSelection(dc->pen, objectHandle, std::static_pointer_cast<PenObject>(object));
    case OBJ_BRUSH: return swapSelection(dc->brush, objectHandle, std::static_pointer_cast<BrushObject>(object));
    case OBJ_FONT: return swapSelection(dc->font, objectHandle, std::static_pointer_cast<FontObject>(object));
    case OBJ_BITMAP: {
        auto bitmap = std::static_pointer_cast<BitmapObject>(object);
        if (dc->kind != DeviceContext::Kind::Memory || bitmap->ownedByDC) return nullptr;
        if (dc->bitmap.object == bitmap) return objectHandle;
        // A bitmap is selected into one memory context at a time.
        if (!bitmap->stock && bitmap->selections.load() > 0) return nullptr;
        dc->baseClip = bitmap->surface->bounds();
        return swapSelection(dc->bitmap, objectHandle, bitmap);
    }
    case OBJ_REGION: {
        auto region = std::static_pointer_cast<RegionObject>(object);
        dc->hasUserClip = true;
        dc->userClip = region->rect;
        return reinterpret_cast<HGDIOBJ>(intptr_t(regionType(dc->clip())));
    }
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    auto dc = gdi().context(handle);
    if (!dc) return nullptr;
    platform::LockGuard guard(dc->mutex);
    switch (type) {
    case OBJ_PEN: return dc->pen.handle;
    case OBJ_BRUSH: return dc->brush.handle;
    case OBJ_FONT: return dc->font.handle;
    case OBJ_BITMAP: return dc->bitmap.handle;
    default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ handle) {
    Gdi& g = gdi();
    auto object = g.objects.find(handleKey(handle));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->stock) return TRUE;
    if (object->type == OBJ_BITMAP && static_cast<BitmapObject&>(*object).ownedByDC) return FALSE;
    // As on the phone, an object selected into a context is not deleted.
    if (object->selections.load() > 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    g.objects.remove(handleKey(handle));
    return TRUE;
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    auto object = gdi().objects.find(handleKey(handle));
    if (!object || size < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    auto fill = [&](const void* data, int bytes) {
        if (!buffer) return bytes;
        int n = std::min(size, bytes);
        std::memcpy(buffer, data, size_t(n));
        return n;
    };
    switch (object->type) {
    case OBJ_BITMAP: {
        auto& b = static_cast<BitmapObject&>(*object);
        BITMAP info{};
        info.bmType = 0;
        info.bmWidth = b.surface->width();
        info.bmHeight = b.surface->height();
        info.bmWidthBytes = bytesPerRow(info.bmWidth, b.bitsPixel, b.dibSection);
        info.bmPlanes = 1;
        info.bmBitsPixel = WORD(b.bitsPixel);
        info.bmBits = b.dibSection ? b.surface->data() : nullptr;
        if (buffer && size < int(sizeof(BITMAP))) return 0;
        return fill(&info, sizeof(info));
    }
    case OBJ_FONT: return fill(&static_cast<FontObject&>(*object).logFont, sizeof(LOGFONTW));
    case OBJ_PEN: {
        auto& p = static_cast<PenObject&>(*object);
        LOGPEN info{UINT(p.style), POINT{p.width, 0}, p.colour};
        return fill(&info, sizeof(info));
    }
    case OBJ_BRUSH: {
        auto& b = static_cast<BrushObject&>(*object);
        LOGBRUSH info{b.style, b.colour, 0};
        return fill(&info, sizeof(info));
    }
    default: return 0;
    }
}

DWORD GetObjectType(HGDIOBJ handle) {
    Gdi& g = gdi();
    if (auto object = g.objects.find(handleKey(handle))) return object->type;
    if (auto dc = g.context(static_cast<HDC>(handle))) return dc->kind == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return static_cast<HRGN>(gdi().add(std::make_shared<RegionObject>(r)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int SelectClipRgn(HDC handle, HRGN regionHandle) {
    Gdi& g = gdi();
    auto dc = g.context(handle);
    if (!dc) return ERROR;
    std::shared_ptr<RegionObject> region;
    if (regionHandle) {
        region = g.object<RegionObject>(regionHandle, OBJ_REGION);
        if (!region) return ERROR;
    }
    platform::LockGuard guard(dc->mutex);
    dc->hasUserClip = region != nullptr;
    if (region) dc->userClip = region->rect;
    return regionType(dc->clip());
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    auto dc = gdi().context(handle);
    if (!dc) return ERROR;
    platform::LockGuard guard(dc->mutex);
    RECT r{left, top, right, bottom};
    if (dc->hasUserClip) {
        RECT c{std::max(r.left, dc->userClip.left), std::max(r.top, dc->userClip.top),
               std::min(r.right, dc->userClip.right), std::min(r.bottom, dc->userClip.bottom)};
        r = c;
    }
    dc->hasUserClip = true;
    dc->userClip = r;
    return regionType(dc->clip());
}

int GetClipBox(HDC handle, LPRECT rect) {
    auto dc = gdi().context(handle);
    if (!dc || !rect) return ERROR;
    platform::LockGuard guard(dc->mutex);
    RECT c = dc->clip();
    if (c.left >= c.right || c.top >= c.bottom) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    *rect = RECT{c.left - dc->origin.x, c.top - dc->origin.y, c.right - dc->origin.x, c.bottom - dc->origin.y};
    return SIMPLEREGION;
}

DWORD GetSysColor(int index) { return gdi().sysColors.get(index); }

HBRUSH GetSysColorBrush(int index) { return gdi().sysColorBrush(index); }

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colours) {
    if (count < 0 || (count > 0 && (!indexes || !colours))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Gdi& g = gdi();
    for (int i = 0; i < count; ++i) g.sysColors.set(indexes[i], colours[i]);
    return TRUE;
}
