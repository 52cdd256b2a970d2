// The clipboard calls. Host threads (tests, the runner) share one id that no device thread has.
#include "platform/base/Errors.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/ClipboardApi.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"

using namespace platform;

namespace {

constexpr DWORD hostThread = 0xFFFFFFFFu;

DWORD caller() {
    Thread* self = Kernel::currentThread();
    return self ? self->id : hostThread;
}

Clipboard* clipboard() {
    Device* device = Device::current();
    return device && device->running() ? &device->clipboard() : nullptr;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    Clipboard* board = clipboard();
    if (!board || !board->open(caller(), owner)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard* board = clipboard();
    if (!board || !board->close(caller())) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard* board = clipboard();
    if (!board || !board->empty(caller())) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    Clipboard* board = clipboard();
    if (!board || !board->set(caller(), format, memory)) {
        SetLastError(memory ? ERROR_CLIPBOARD_NOT_OPEN : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return memory;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard* board = clipboard();
    HANDLE memory = board ? board->get(caller(), format) : nullptr;
    if (!memory) SetLastError(ERROR_INVALID_HANDLE);  // not open, or no data of that format
    return memory;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard* board = clipboard();
    return board && board->has(format);
}
