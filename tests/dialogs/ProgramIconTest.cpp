// The program's icon from its resources, as the About box's picture static loads it: the size of
// the screen's icons, its transparent corners kept, and nothing for a number the program lacks.
#include <gtest/gtest.h>

#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"
#include "sim/Phone.h"
#include "tests/support/ProgramDevice.h"

namespace {

TEST(ProgramIcon, LoadsAtTheScreensIconSize) {
    struct Case {
        int dpi;
        int side;  // 32 px at 96 dpi: the group's 32 × 32 picture; at 192 dpi scaled to 64
    };
    for (const Case& c : {Case{96, 32}, Case{192, 64}}) {
        SCOPED_TRACE(c.dpi);
        testing_support::ProgramDevice::Options options;
        options.program = sim::Phone::programPath;
        options.resources = pomoResources();
        options.dpi = c.dpi;
        testing_support::ProgramDevice device(options);
        ASSERT_TRUE(device.booted()) << device.error();
        int width = 0, height = 0;
        bool missingIsNull = false;
        COLORREF corner = 0, middle = 0;
        device.run([&](HINSTANCE instance) {
            HICON icon = LoadIconW(instance, MAKEINTRESOURCE(IDI_PROGRAM));
            missingIsNull = LoadIconW(instance, MAKEINTRESOURCE(4711)) == nullptr;
            ICONINFO info{};
            if (!icon || !GetIconInfo(icon, &info)) return 0;
            BITMAP bitmap{};
            if (GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
                width = bitmap.bmWidth;
                height = bitmap.bmHeight;
            }
            // Drawn on red: the corner shows the red through, the middle the picture.
            HDC screen = GetDC(nullptr);
            HDC dc = CreateCompatibleDC(screen);
            HBITMAP canvas = CreateCompatibleBitmap(screen, c.side, c.side);
            HGDIOBJ old = SelectObject(dc, canvas);
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            RECT all{0, 0, c.side, c.side};
            FillRect(dc, &all, red);
            DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
            corner = GetPixel(dc, 0, 0);
            middle = GetPixel(dc, c.side / 2, c.side / 2);
            SelectObject(dc, old);
            DeleteObject(red);
            DeleteObject(canvas);
            DeleteDC(dc);
            ReleaseDC(nullptr, screen);
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
            DestroyIcon(icon);
            return 0;
        });
        EXPECT_EQ(width, c.side);
        EXPECT_EQ(height, c.side);
        EXPECT_TRUE(missingIsNull);
        EXPECT_EQ(corner, RGB(255, 0, 0)) << "the icon's corner is transparent";
        EXPECT_NE(middle, RGB(255, 0, 0));
    }
}

}  // namespace
