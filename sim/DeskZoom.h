// The desk window's scale: the largest that fits the display, in quarter steps, never above what
// was asked for.
#pragma once

namespace sim {

struct DeskZoom {
    static constexpr double step = 0.25;
    static constexpr double smallest = 1;
    // What a window needs beyond its content: a title bar and a frame from the window manager.
    static constexpr int frameWidth = 16;
    static constexpr int frameHeight = 48;

    // The largest scale up to `wanted` at which a body of bodyWidth x bodyHeight fits a usable
    // display area of displayWidth x displayHeight; `smallest` when not even that fits. A wanted
    // scale between steps is kept when it fits as it is.
    static double fitting(double wanted, int bodyWidth, int bodyHeight, int displayWidth, int displayHeight);

    // The whole number of pixels a body unit is drawn with before the window scales it: the
    // zoom itself when it is whole, the next whole number above otherwise (scaled down, text
    // stays sharper than scaled up).
    static int drawingScale(double zoom);
};

}  // namespace sim
