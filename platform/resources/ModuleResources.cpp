#include <memory>

#include "platform/kernel/Kernel.h"
#include "platform/resources/ResourceCache.h"

namespace platform {

// A module instance is the instance of a process of the device; its resources are those linked
// into that process's executable. No module (null) means the calling process's own, as on the phone.
const ResourceBlob* resourceBlobOf(HMODULE module) {
    Device* device = Device::current();
    if (!device) return nullptr;
    std::shared_ptr<Process> process;
    if (module) {
        process = device->kernel().processOfInstance(module);
    } else if (Thread* self = Kernel::currentThread()) {
        process = self->process;
    }
    if (!process || !process->executable) return nullptr;
    return &process->executable->resources;
}

}  // namespace platform
