// The window classes every program finds on the phone: the dialog class and the controls.
#pragma once

namespace platform {

class WindowManager;

void registerSystemClasses(WindowManager& windows);

}  // namespace platform
