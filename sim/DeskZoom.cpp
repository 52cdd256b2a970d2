#include "sim/DeskZoom.h"

#include <cmath>

namespace sim {

namespace {

bool fits(double zoom, int bodyWidth, int bodyHeight, int displayWidth, int displayHeight) {
    return std::lround(bodyWidth * zoom) + DeskZoom::frameWidth <= displayWidth &&
           std::lround(bodyHeight * zoom) + DeskZoom::frameHeight <= displayHeight;
}

}  // namespace

double DeskZoom::fitting(double wanted, int bodyWidth, int bodyHeight, int displayWidth, int displayHeight) {
    if (wanted <= smallest) return smallest;
    if (fits(wanted, bodyWidth, bodyHeight, displayWidth, displayHeight)) return wanted;
    for (double zoom = std::floor(wanted / step) * step; zoom > smallest; zoom -= step) {
        if (zoom < wanted && fits(zoom, bodyWidth, bodyHeight, displayWidth, displayHeight)) return zoom;
    }
    return smallest;
}

int DeskZoom::drawingScale(double zoom) { return int(std::ceil(zoom - 1e-9)); }

}  // namespace sim
