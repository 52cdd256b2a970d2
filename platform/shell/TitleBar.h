// The phone's title bar at the top of the screen: the foreground program's title and the time.
#pragma once

#include <string>

#include "platform/base/Types.h"

namespace platform {

class Device;

// What the bar shows: the same content draws the same bar, so a picture of it can be kept.
struct TitleBarContent {
    std::u16string title;
    std::u16string clock;  // "HH:MM"
    bool operator==(const TitleBarContent&) const = default;
};

TitleBarContent titleBarContent(Device& device);
void drawTitleBar(HDC screen, const TitleBarContent& content);
void drawTitleBar(HDC screen, Device& device);

}  // namespace platform
