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

// Every call that needs the clipboard open fails the same way when it is not.
constexpr DWORD errorNotOpen = 1418;  // ERROR_CLIPBOARD_NOT_OPEN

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
        SetLastError(errorNotOpen);
        return FALSE;
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard* board = clipboard();
    if (!board || !board->empty(caller())) {
        SetLastError(errorNotOpen);
        return FALSE;
    }
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    Clipboard* board = clipboard();
    if (!board || !board->set(caller(), format, memory)) {
        SetLastError(memory ? errorNotOpen : ERROR_INVALID_PARAMETER);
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
