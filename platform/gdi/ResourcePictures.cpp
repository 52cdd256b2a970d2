#include "platform/gdi/ResourcePictures.h"

#include <cstdint>
#include <cstdlib>

#include "platform/base/Errors.h"
#include "platform/gdi/BmpReader.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/kernel/KernelApi.h"
#include "platform/resources/ResourceApi.h"

using namespace platform;

namespace {

struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

ResourceBytes findBytes(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
    HRSRC resource = FindResourceW(instance, name, type);
    if (!resource) return {};
    HGLOBAL loaded = LoadResource(instance, resource);
    if (!loaded) return {};
    return {static_cast<const uint8_t*>(LockResource(loaded)), size_t(SizeofResource(instance, resource))};
}

unsigned word(const uint8_t* at) { return unsigned(at[0]) | unsigned(at[1]) << 8; }

// The id of the group's picture whose width is nearest to `side`, preferring the larger of two
// equally near ones; 0 when the group holds none. A group is a 6-byte header (reserved, type,
// count) followed by 14-byte entries (width, height, colours, reserved, planes, bits, bytes, id).
unsigned nearestPicture(const ResourceBytes& group, int side) {
    if (!group.data || group.size < 6) return 0;
    size_t count = word(group.data + 4);
    unsigned best = 0;
    int bestWidth = 0;
    for (size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size; ++i) {
        const uint8_t* entry = group.data + 6 + 14 * i;
        int width = entry[0] ? entry[0] : 256;
        int distance = std::abs(width - side), bestDistance = std::abs(bestWidth - side);
        if (!best || distance < bestDistance || (distance == bestDistance && width > bestWidth)) {
            best = word(entry + 12);
            bestWidth = width;
        }
    }
    return best;
}

// Nearest-neighbour scaling of the picture and its mask to side × side.
IconImage scaledTo(const IconImage& image, int side) {
    int width = image.colour->width(), height = image.colour->height();
    if (width == side && height == side) return image;
    IconImage out;
    out.colour = Surface::create(side, side);
    out.mask.assign(size_t(side) * size_t(side), 1);
    if (!out.colour) return image;
    for (int y = 0; y < side; ++y) {
        int fromY = y * height / side;
        for (int x = 0; x < side; ++x) {
            int fromX = x * width / side;
            out.colour->row(y)[x] = image.colour->pixel(fromX, fromY);
            size_t from = size_t(fromY) * size_t(width) + size_t(fromX);
            out.mask[size_t(y) * size_t(side) + size_t(x)] = from < image.mask.size() ? image.mask[from] : 1;
        }
    }
    return out;
}

}  // namespace

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (!instance) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    int side = GetSystemMetrics(SM_CXICON);
    if (side <= 0) side = 32;
    unsigned id = nearestPicture(findBytes(instance, name, RT_GROUP_ICON), side);
    if (!id) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    ResourceBytes picture = findBytes(instance, MAKEINTRESOURCE(id), RT_ICON);
    std::optional<IconImage> image = decodeIconDib(picture.data, picture.size);
    if (!image || !image->colour) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    IconImage sized = scaledTo(*image, side);
    return createIcon(std::move(sized.colour), std::move(sized.mask));
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    ResourceBytes bytes = findBytes(instance, name, RT_BITMAP);
    if (!bytes.data) return nullptr;  // FindResourceW said why
    std::shared_ptr<Surface> surface = decodeDib(bytes.data, bytes.size);
    if (!surface) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return createBitmap(std::move(surface));
}
