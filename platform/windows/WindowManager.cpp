// The window manager's own state: its handle table and the look-up every other part goes through.
#include "platform/windows/WindowManager.h"

#include "platform/kernel/Device.h"

namespace platform {

WindowManager* currentWindowManager() {
    Device* device = Device::current();
    return device ? &device->windows() : nullptr;
}

KernelLock& currentKernelLock() { return Device::current()->kernel().mutex; }

WindowManager::WindowManager(Device& device) : device_(device), kernel_(device.kernel()) {}

WindowManager::~WindowManager() { windowsGone_.fetch_add(1, std::memory_order_release); }

std::shared_ptr<Window> WindowManager::lookup(HWND handle) const {
    return table_.find(reinterpret_cast<uintptr_t>(handle));
}

std::shared_ptr<Window> WindowManager::find(HWND handle) {
    if (!handle) return nullptr;
    auto window = lookup(handle);
    if (!window || window->destroyed) return nullptr;
    return window;
}

}  // namespace platform
