// The key calls of the phone's programs, and the core library that can be loaded by name.
#include "platform/input/InputApi.h"

#include <cstring>

#include "platform/base/Errors.h"
#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/text/WideText.h"
#include "platform/windows/WindowManager.h"

using namespace platform;

namespace {
// The one library programs load by name: the core library, with the export that frees a key
// another window holds.
HMODULE const kCoreLibrary = reinterpret_cast<HMODULE>(uintptr_t(0x7FFF0000));

BOOL WINAPI unregisterFunc1(UINT modifiers, UINT virtualKey) {
    Device* device = Device::current();
    return device && device->input().freeHotKey(modifiers, virtualKey);
}
}  // namespace

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
    Device* device = Device::current();
    if (!device || !device->windows().find(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return device->input().registerHotKey(window, id, modifiers, virtualKey);
}

BOOL UnregisterHotKey(HWND window, int id) {
    Device* device = Device::current();
    return device && device->input().unregisterHotKey(window, id);
}

void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR) {
    Device* device = Device::current();
    if (!device) return;
    device->log().event("inject").number(virtualKey).number(scanCode).number(flags);
    device->input().key(virtualKey, (flags & KEYEVENTF_KEYUP) == 0);
}

SHORT GetAsyncKeyState(int virtualKey) {
    Device* device = Device::current();
    return device && device->input().isDown(UINT(virtualKey)) ? SHORT(0x8000) : 0;
}

SHORT GetKeyState(int virtualKey) { return GetAsyncKeyState(virtualKey); }

HMODULE LoadLibraryW(LPCWSTR name) {
    if (name && (equalsNoCase(name, u"coredll.dll") || equalsNoCase(name, u"coredll"))) return kCoreLibrary;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) { return module == kCoreLibrary; }

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
    if (module == kCoreLibrary && name && !IS_INTRESOURCE(name) && std::u16string_view(name) == u"UnregisterFunc1")
        return reinterpret_cast<FARPROC>(&unregisterFunc1);
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}
