// The drawn phone around the screen: where each key lies, what it is called, and its keyboard key.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace sim {

struct BodyKey {
    UINT virtualKey;
    RECT area;             // in body units (the screen is 240 x 320 of them at zoom 1)
    std::u16string label;
    std::string keyboard;  // the desk keyboard's key, for the legend
    bool round = false;
};

struct PhoneBodyLayout {
    int width;
    int height;
    RECT screen;  // where the device screen lies
    std::vector<BodyKey> keys;
};

// The layout for a screen of the given size.
PhoneBodyLayout phoneBodyLayout(int screenWidth, int screenHeight);

}  // namespace sim
