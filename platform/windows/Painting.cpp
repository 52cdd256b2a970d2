// BeginPaint and EndPaint: the update area is taken from the window system, and the screen is told
// once the picture is done.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiRuntime.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/WindowApi.h"
#include "platform/windows/WindowManager.h"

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
