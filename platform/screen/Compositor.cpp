#include "platform/screen/Compositor.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/power/Power.h"
#include "platform/shell/TitleBar.h"
#include "platform/windows/WindowManager.h"

namespace platform {

std::shared_ptr<Surface> composeScreen(Device& device) {
    ScreenMetrics metrics = screenMetrics();
    auto screen = Surface::create(metrics.width, metrics.height, 0);
    if (!screen) return nullptr;
    for (auto& [rect, picture] : device.windows().visibleSurfaces()) {
        int left = std::max<LONG>(0, rect.left), top = std::max<LONG>(0, rect.top);
        int right = std::min<LONG>(screen->width(), rect.left + picture->width());
        int bottom = std::min<LONG>(screen->height(), rect.top + picture->height());
        for (int y = top; y < bottom; ++y) {
            const uint32_t* from = picture->row(y - rect.top) + (left - rect.left);
            std::memcpy(screen->row(y) + left, from, size_t(std::max(0, right - left)) * sizeof(uint32_t));
        }
    }
    HDC dc = createSurfaceDC(screen, POINT{0, 0}, screen->bounds());
    if (dc) {
        drawTitleBar(dc, device);
        releaseSurfaceDC(dc);
    }
    // A dimmed backlight (D3, D4) shows the screen at a quarter of its brightness.
    if (device.power().screenDimmed()) {
        for (int y = 0; y < screen->height(); ++y) {
            uint32_t* row = screen->row(y);
            for (int x = 0; x < screen->width(); ++x) row[x] = (row[x] >> 2) & 0x003F3F3F;
        }
    }
    return screen;
}

}  // namespace platform
