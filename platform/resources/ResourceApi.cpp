#include "platform/resources/ResourceApi.h"

#include "platform/base/Errors.h"
#include "platform/resources/ResourceCache.h"

using platform::ResourceCache;
using platform::ResourceEntry;
using platform::ResourceId;
using platform::ResourceImage;

namespace {

const ResourceImage* imageOf(HMODULE module) {
    const platform::ResourceBlob* blob = platform::resourceBlobOf(module);
    return blob ? ResourceCache::imageOf(*blob) : nullptr;
}

// A resource handle is the address of its entry in the module's image; one that is not an entry
// of that image is refused rather than followed.
const ResourceEntry* entryOf(HMODULE module, HRSRC resource) {
    const ResourceImage* image = imageOf(module);
    const ResourceEntry* entry = reinterpret_cast<const ResourceEntry*>(resource);
    return image && image->owns(entry) ? entry : nullptr;
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    const ResourceImage* image = imageOf(module);
    if (!image) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ResourceId wantedType = ResourceId::fromPointer(type);
    ResourceId wantedName = ResourceId::fromPointer(name);
    if (const ResourceEntry* entry = image->find(wantedType, wantedName))
        return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
    bool typeKnown = false;
    for (const ResourceEntry& entry : image->entries())
        if (entry.type.matches(wantedType)) typeKnown = true;
    SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const ResourceEntry* entry = entryOf(module, resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<uint8_t*>(entry->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

BOOL FreeResource(HGLOBAL data) { return FALSE; }  // nothing to free: the data is linked in

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const ResourceEntry* entry = entryOf(module, resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(entry->size);
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
    if (!buffer || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const ResourceImage* image = imageOf(instance);
    if (!image) {
        if (size > 0) buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    int copied = image->loadString(id, buffer, size);
    if (!image->string(id)) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return copied;
}
