// A child that is hidden or destroyed leaves the screen: what it covered is its parent's to paint
// again, and the siblings beside it paint again over the parent.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/windows.h"
#include "tests/support/ProgramDevice.h"

namespace hidden_child_test {

namespace {

constexpr COLORREF Red = RGB(0xD0, 0x20, 0x20), Blue = RGB(0x20, 0x50, 0xC0);
constexpr UINT HideChild = WM_APP, DestroyChild = WM_APP + 1;

// A child that fills itself with the colour in its window data.
LRESULT CALLBACK colouredProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(COLORREF(GetWindowLongW(window, GWL_USERDATA)));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The parent, white, hides or destroys its first child when told.
LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND child = reinterpret_cast<HWND>(GetWindowLongW(window, GWL_USERDATA));
    switch (message) {
        case HideChild: ShowWindow(child, SW_HIDE); return 0;
        case DestroyChild: DestroyWindow(child); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

TEST(HiddenChild, LeavesWhatItCoveredToItsParentAndItsSiblings) {
    struct Case {
        const char* name;
        UINT action;
    };
    const Case cases[] = {{"hidden", HideChild}, {"destroyed", DestroyChild}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ProgramDevice device{testing_support::ProgramDevice::Options{}};
        ASSERT_TRUE(device.booted()) << device.error();
        std::atomic<HWND> parent{nullptr};
        device.run([&parent](HINSTANCE instance) {
            WNDCLASSW description{};
            description.lpfnWndProc = parentProc;
            description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            description.lpszClassName = u"Parent";
            RegisterClassW(&description);
            description.lpfnWndProc = colouredProc;
            description.hbrBackground = nullptr;
            description.lpszClassName = u"Coloured";
            RegisterClassW(&description);
            HWND window = CreateWindowExW(0, u"Parent", u"parent", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                                          nullptr, instance, nullptr);
            // The red child, and a blue sibling that overlaps it.
            HWND red = CreateWindowExW(0, u"Coloured", u"", WS_CHILD | WS_VISIBLE, 20, 20, 100, 60, window, nullptr,
                                       instance, nullptr);
            SetWindowLongW(red, GWL_USERDATA, LONG_PTR(Red));
            HWND blue = CreateWindowExW(0, u"Coloured", u"", WS_CHILD | WS_VISIBLE, 100, 40, 100, 60, window,
                                        nullptr, instance, nullptr);
            SetWindowLongW(blue, GWL_USERDATA, LONG_PTR(Blue));
            SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(red));
            parent = window;
            MSG message;
            while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            return 0;
        });
        ASSERT_NE(parent.load(), nullptr);
        auto count = [&](COLORREF colour) {
            auto screen = device.device().screen();
            int n = 0;
            for (int y = 26; y < 320; ++y)
                for (int x = 0; x < 240; ++x) n += platform::colourFromPixel(screen->pixel(x, y)) == colour;
            return n;
        };
        int blueBefore = count(Blue);
        ASSERT_GT(count(Red), 0);
        ASSERT_GT(blueBefore, 0);
        PostMessageW(parent.load(), c.action, 0, 0);
        device.device().waitIdle();
        EXPECT_EQ(count(Red), 0) << "no picture of the child stays behind";
        EXPECT_EQ(count(Blue), blueBefore) << "the sibling is painted whole";
        PostMessageW(parent.load(), WM_CLOSE, 0, 0);
        device.device().waitIdle();
    }
}

}  // namespace

}  // namespace hidden_child_test
