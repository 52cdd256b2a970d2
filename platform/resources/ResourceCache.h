// Parsed resource images, one per linked blob, shared by every call that reads resources.
// The blobs are the programs' linked resource data: they never change and live as long as the
// host process, so an image parsed once stays valid, and so do pointers into it.
#pragma once

#include "platform/kernel/Device.h"
#include "platform/resources/ResourceImage.h"

namespace platform {

class ResourceCache {
public:
    // The parsed image of `blob`; null when the blob is empty or malformed.
    static const ResourceImage* imageOf(const ResourceBlob& blob);

    // The bytes from `address` to the end of the resource data that contains it, among the
    // images parsed so far; empty when no resource contains it. Lets a reader that is handed only
    // a pointer (a dialog template passed to the dialog manager) stay inside its resource.
    static ResourceBlob resourceAt(const void* address);
};

// The resource image linked into the executable of a module instance, or null when it has none.
const ResourceBlob* resourceBlobOf(HMODULE module);

}  // namespace platform
