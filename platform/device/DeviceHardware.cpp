// The hardware side of the device's keys and screen.
#include "platform/gdi/PngWriter.h"
#include "platform/gdi/Surface.h"
#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/screen/Compositor.h"

namespace platform {

void Device::keyEvent(UINT virtualKey, bool down) {
    if (running_ && !poweredOff()) input_->key(virtualKey, down);
}

std::shared_ptr<Surface> Device::screen() {
    if (!running_) return nullptr;
    // The screen is composed between paints, as a display takes a frame: with the phone's threads
    // at rest nothing draws into the pictures being read. A phone that stays busy (a program that
    // never waits) is still shown, a frame that may be caught mid-paint.
    std::shared_ptr<Surface> picture;
    if (Kernel::currentThread() ||
        !kernel().atRest([&] { picture = compositor_->compose(*this); }, std::chrono::milliseconds(200)))
        picture = compositor_->compose(*this);
    return picture;
}

bool Device::screenshot(const std::string& hostPath, std::string* error) {
    std::shared_ptr<Surface> picture = screen();
    if (!picture) {
        if (error) *error = "the device is not running";
        return false;
    }
    if (!writePng(*picture, hostPath)) {
        if (error) *error = "cannot write " + hostPath;
        return false;
    }
    return true;
}

}  // namespace platform

