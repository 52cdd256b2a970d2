// Painting: every top-level window has a surface of its own, which its children paint into
// through contexts clipped to their part of it; BeginPaint takes the update area.
#include <algorithm>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/WindowManager.h"

namespace platform {

namespace {
HDC provideWindowDC(HWND window) {
    Device* device = Device::current();
    return device ? device->windows().windowContext(window, false) : nullptr;
}
}  // namespace

void installWindowPainting() { setWindowDCProvider(&provideWindowDC); }

}  // namespace platform

using namespace platform;

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    Device* device = Device::current();
    if (!device || !paint) return nullptr;
    RECT update{};
    bool erase = false;
    HDC dc = device->windows().windowContext(window, true, &update, &erase);
    paint->hdc = dc;
    paint->rcPaint = update;
    paint->fRestore = FALSE;
    paint->fIncUpdate = FALSE;
    paint->fErase = FALSE;
    if (!dc) return nullptr;
    if (erase) paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return FALSE;
    releaseSurfaceDC(paint->hdc);
    if (Device* device = Device::current()) device->windows().screenChanged();
    return TRUE;
}
