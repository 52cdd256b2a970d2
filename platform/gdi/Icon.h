// An icon: a colour picture and a mask of the same size (nonzero = transparent). Where the mask
// is set the colour is black, so drawing (AND the mask, XOR the colour) leaves the background.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Surface.h"

namespace platform {

class Icon {
public:
    Icon(std::shared_ptr<Surface> colour, std::vector<uint8_t> mask, bool isIcon = true, POINT hotspot = {0, 0});

    int width() const { return colour_->width(); }
    int height() const { return colour_->height(); }
    const Surface& colour() const { return *colour_; }
    const std::vector<uint8_t>& mask() const { return mask_; }
    bool isIcon() const { return isIcon_; }
    POINT hotspot() const { return hotspot_; }

    // width × height copies (nearest pixel), for image lists whose cells have another size.
    std::shared_ptr<Surface> scaledColour(int width, int height) const;
    std::vector<uint8_t> scaledMask(int width, int height) const;

private:
    std::shared_ptr<Surface> colour_;
    std::vector<uint8_t> mask_;
    bool isIcon_;
    POINT hotspot_;
};

}  // namespace platform
