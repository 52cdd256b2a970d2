// AllKeys: kept per thread by the key stream, which asks it for the foreground window's thread.
#include "platform/base/Errors.h"
#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/ShellApi.h"

using namespace platform;

BOOL AllKeys(BOOL allKeys) {
    Device* device = Device::current();
    Thread* self = Kernel::currentThread();
    if (!device || !self) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    device->input().setAllKeys(self->id, allKeys != FALSE);
    return TRUE;
}
