#include "platform/screen/Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/power/Power.h"
#include "platform/shell/TitleBar.h"
#include "platform/windows/WindowManager.h"

namespace platform {

namespace {
// The phone's busy picture: a ring of eight dots, from dark to light blue, on a white disc with a
// grey rim, in the middle of the screen.
void drawBusyPicture(Surface& screen, int size) {
    int cx = screen.width() / 2, cy = screen.height() / 2;
    double outer = size / 2.0, ring = size * 0.32, dot = size * 0.09;
    auto put = [&](int x, int y, uint32_t colour) {
        if (x >= 0 && y >= 0 && x < screen.width() && y < screen.height()) screen.row(y)[x] = colour;
    };
    for (int y = -size / 2; y <= size / 2; ++y) {
        for (int x = -size / 2; x <= size / 2; ++x) {
            double d2 = double(x) * x + double(y) * y;
            if (d2 > outer * outer) continue;
            put(cx + x, cy + y, d2 > (outer - 1.5) * (outer - 1.5) ? 0x808080u : 0xFFFFFFu);
        }
    }
    static constexpr uint32_t shades[8] = {0x0A2A6E, 0x1A3F8C, 0x2E57A8, 0x4670C0,
                                           0x6489D0, 0x86A3DC, 0xA9BFE8, 0xCCDAF2};
    for (int i = 0; i < 8; ++i) {
        double angle = i * 3.14159265358979 / 4.0;
        double dx = ring * std::sin(angle), dy = -ring * std::cos(angle);
        int r = int(dot + 1);
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                double ex = x - (dx - int(dx)), ey = y - (dy - int(dy));
                if (ex * ex + ey * ey <= dot * dot) put(cx + int(dx) + x, cy + int(dy) + y, shades[i]);
            }
        }
    }
}
}  // namespace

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
    if (device.windows().busy()) drawBusyPicture(*screen, metrics.scaled(36));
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
