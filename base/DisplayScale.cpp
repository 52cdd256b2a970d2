#include "base/DisplayScale.h"

#include "platform/windows.h"

double measureDisplayScale() {
    constexpr double perLogicalInch = 1.0 / 96.0;  // rounded once, at compile time
    HDC screen = GetDC(nullptr);
    int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dotsPerInch * perLogicalInch;
}

int scaled(double scale, int pixels) {
    return static_cast<int>(pixels * scale);
}
