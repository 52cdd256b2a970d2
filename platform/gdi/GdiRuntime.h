// What the rest of the platform uses of the drawing layer: device contexts on a given surface
// (windows paint through them), bitmaps and icons around surfaces (resources, pictures), and the
// hook through which GetDC(window) reaches the window system.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Types.h"
#include "platform/gdi/Surface.h"

namespace platform {

// A context drawing into surface with logical (0, 0) at origin, never outside clip (surface
// coordinates): a child window paints into its top-level window's surface this way.
// ReleaseDC, DeleteDC or releaseSurfaceDC end it.
HDC createSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip);
void releaseSurfaceDC(HDC dc);

// GetDC(window) for a window asks this provider of the current drawing state (the device wires the
// window system's); without one, or when it gives null, the screen's context is returned.
void setWindowDCProvider(std::function<HDC(HWND)> provider);

// The surface a context draws into (and its origin), or null for a stale handle.
std::shared_ptr<Surface> contextSurface(HDC dc, POINT* origin = nullptr);

// A 32-bit bitmap handle around surface (the handle shares it).
HBITMAP createBitmap(std::shared_ptr<Surface> surface);

// An icon from a colour picture and a mask (one byte a pixel, nonzero = transparent).
HICON createIcon(std::shared_ptr<Surface> colour, std::vector<uint8_t> mask);

// The screen surface that GetDC(NULL) draws into; the compositor may install its own.
std::shared_ptr<Surface> screenSurface();
void setScreenSurface(std::shared_ptr<Surface> surface);

}  // namespace platform
