// The screen: the top-level windows' pictures stacked in z-order, with the shell's title bar.
#pragma once

#include <memory>

namespace platform {

class Device;
class Surface;

std::shared_ptr<Surface> composeScreen(Device& device);

}  // namespace platform
