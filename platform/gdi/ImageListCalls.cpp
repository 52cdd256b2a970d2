// Image lists, as the phone's common controls offer them.
#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/base/Errors.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/ImageListApi.h"

using namespace platform;

namespace {

constexpr int kMaxCell = 1024;


std::shared_ptr<ImageList> listOf(HIMAGELIST handle) {
    auto list = gdi().imageLists.find(handleKey(handle));
    if (!list) SetLastError(ERROR_INVALID_HANDLE);
    return list;
}

std::shared_ptr<Surface> surfaceOf(HBITMAP bitmap) {
    auto object = gdi().object<BitmapObject>(bitmap, OBJ_BITMAP);
    return object ? object->surface : nullptr;
}

// Icons converted to the list's cell size.
ImageList::Image imageFromIcon(const ImageList& list, const Icon& icon) {
    ImageList::Image image;
    if (icon.width() == list.width() && icon.height() == list.height()) {
        image.colour = icon.colour().copy();
        image.mask = icon.mask();
    } else {
        image.colour = icon.scaledColour(list.width(), list.height());
        image.mask = icon.scaledMask(list.width(), list.height());
    }
    if (!list.masked()) std::fill(image.mask.begin(), image.mask.end(), 0);
    return image;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow) {
    if (width <= 0 || height <= 0 || width > kMaxCell || height > kMaxCell) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageList>(width, height, flags, initial, grow);
    return reinterpret_cast<HIMAGELIST>(gdi().imageLists.add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    if (!gdi().imageLists.remove(handleKey(handle))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
    auto list = listOf(handle);
    auto colour = surfaceOf(image);
    if (!list || !colour) return -1;
    std::shared_ptr<Surface> maskSurface = mask ? surfaceOf(mask) : nullptr;
    platform::LockGuard guard(list->mutex);
    // In the mask bitmap, white (any set pixel) is transparent.
    return list->addStrip(*colour, [&](int x, int y) {
        return maskSurface && maskSurface->contains(x, y) && maskSurface->pixel(x, y) != 0;
    });
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColour) {
    auto list = listOf(handle);
    auto colour = surfaceOf(image);
    if (!list || !colour) return -1;
    uint32_t key;
    if (maskColour == CLR_DEFAULT) key = colour->width() > 0 && colour->height() > 0 ? colour->pixel(0, 0) : 0;
    else key = pixelFromColour(gdi().sysColors.resolve(maskColour));
    platform::LockGuard guard(list->mutex);
    return list->addStrip(*colour, [&](int x, int y) { return colour->pixel(x, y) == key; });
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON iconHandle) {
    auto list = listOf(handle);
    auto icon = gdi().icons.find(handleKey(iconHandle));
    if (!list || !icon) return -1;
    platform::LockGuard guard(list->mutex);
    if (index < -1 || index >= int(list->images.size())) return -1;
    ImageList::Image image = imageFromIcon(*list, *icon);
    if (!image.colour) return -1;
    if (index == -1) {
        list->images.push_back(std::move(image));
        return int(list->images.size()) - 1;
    }
    list->images[size_t(index)] = std::move(image);
    return index;
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask) {
    auto list = listOf(handle);
    auto colour = surfaceOf(image);
    if (!list || !colour) return FALSE;
    std::shared_ptr<Surface> maskSurface = mask ? surfaceOf(mask) : nullptr;
    platform::LockGuard guard(list->mutex);
    if (index < 0 || index >= int(list->images.size())) return FALSE;
    ImageList::Image cell = list->cutCell(*colour, 0, [&](int x, int y) {
        return maskSurface && maskSurface->contains(x, y) && maskSurface->pixel(x, y) != 0;
    });
    if (!cell.colour) return FALSE;
    list->images[size_t(index)] = std::move(cell);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    auto list = listOf(handle);
    if (!list) return 0;
    platform::LockGuard guard(list->mutex);
    return int(list->images.size());
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    auto list = listOf(handle);
    if (!list) return FALSE;
    platform::LockGuard guard(list->mutex);
    if (index == -1) {
        list->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= int(list->images.size())) return FALSE;
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, int width, int height,
                      COLORREF background, COLORREF foreground, UINT style) {
    auto list = listOf(handle);
    auto dc = gdi().context(dcHandle);
    if (!list || !dc) return FALSE;
    platform::LockGuard listGuard(list->mutex);
    if (index < 0 || index >= int(list->images.size())) return FALSE;
    COLORREF back = background == CLR_DEFAULT ? list->background : background;
    if (back != CLR_NONE) back = gdi().sysColors.resolve(back);
    COLORREF blendColour = (foreground == CLR_DEFAULT || foreground == CLR_NONE) ? gdi().sysColors.get(COLOR_HIGHLIGHT)
                                                                                 : gdi().sysColors.resolve(foreground);
    platform::LockGuard dcGuard(dc->mutex);
    Surface* surface = dc->surface();
    if (!surface) return FALSE;
    list->draw(index, *surface, dc->toSurfaceX(x), dc->toSurfaceY(y), width, height, dc->clip(), style, back,
               pixelFromColour(blendColour));
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(handle, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
    auto list = listOf(handle);
    if (!list || !width || !height) return FALSE;
    platform::LockGuard guard(list->mutex);
    *width = list->width();
    *height = list->height();
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST handle, int width, int height) {
    auto list = listOf(handle);
    if (!list || width <= 0 || height <= 0 || width > kMaxCell || height > kMaxCell) return FALSE;
    // A new cell size empties the list, as on the phone; the list is rebuilt in place.
    platform::LockGuard guard(list->mutex);
    list->images.clear();
    list->resize(width, height);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour) {
    auto list = listOf(handle);
    if (!list) return CLR_NONE;
    platform::LockGuard guard(list->mutex);
    return std::exchange(list->background, colour);
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    auto list = listOf(handle);
    if (!list) return CLR_NONE;
    platform::LockGuard guard(list->mutex);
    return list->background;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT flags) {
    auto list = listOf(handle);
    if (!list) return nullptr;
    platform::LockGuard guard(list->mutex);
    if (index < 0 || index >= int(list->images.size())) return nullptr;
    const ImageList::Image& image = list->images[size_t(index)];
    return reinterpret_cast<HICON>(gdi().icons.add(std::make_shared<Icon>(image.colour->copy(), image.mask)));
}
