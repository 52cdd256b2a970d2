// The hardware side of the device's keys and screen.
#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/WindowManager.h"

namespace platform {

void Device::keyEvent(UINT virtualKey, bool down) {
    if (running_) input_->key(virtualKey, down);
}

bool Device::screenshot(const std::string&, std::string* error) {
    if (error) *error = "this device has no screen yet: drawing is not built";
    return false;
}

}  // namespace platform

