// Window painting hooks into the drawing layer.
#pragma once

namespace platform {

// Makes GetDC(window) give a context on the window's part of its top-level surface.
void installWindowPainting();

}  // namespace platform
