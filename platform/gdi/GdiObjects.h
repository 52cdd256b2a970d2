// The objects behind HGDIOBJ: brushes, pens, fonts, bitmaps and rectangular regions. They live in
// the device's GDI handle table; a device context keeps the ones selected into it alive.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/base/Types.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Surface.h"

namespace platform {

class GdiObject {
public:
    explicit GdiObject(DWORD type) : type(type) {}
    virtual ~GdiObject() = default;

    const DWORD type;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION
    bool stock = false;  // stock objects and system-colour brushes are never deleted
    // How many device contexts have it selected; DeleteObject refuses while any do.
    std::atomic<int> selections{0};
};

class BrushObject : public GdiObject {
public:
    BrushObject(UINT style, COLORREF colour) : GdiObject(OBJ_BRUSH), style(style), colour(colour) {}
    const UINT style;       // BS_SOLID or BS_NULL
    const COLORREF colour;  // as given; a system-colour value is resolved when painting
};

class PenObject : public GdiObject {
public:
    PenObject(int style, int width, COLORREF colour) : GdiObject(OBJ_PEN), style(style), width(width), colour(colour) {}
    const int style;  // PS_SOLID, PS_DASH (drawn solid) or PS_NULL
    const int width;
    const COLORREF colour;
};

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONTW& font) : GdiObject(OBJ_FONT), logFont(font) {}
    const LOGFONTW logFont;
};

class BitmapObject : public GdiObject {
public:
    BitmapObject(std::shared_ptr<Surface> surface, int bitsPixel, bool dibSection)
        : GdiObject(OBJ_BITMAP), surface(std::move(surface)), bitsPixel(bitsPixel), dibSection(dibSection) {}
    const std::shared_ptr<Surface> surface;
    const int bitsPixel;    // what GetObjectW reports; the storage is always 32-bit
    const bool dibSection;  // GetObjectW hands out the bits
    std::atomic<bool> ownedByDC{false};  // a window's surface wrapped for its DC; not deletable
};

class RegionObject : public GdiObject {
public:
    explicit RegionObject(RECT rect) : GdiObject(OBJ_REGION), rect(rect) {}
    const RECT rect;
};

}  // namespace platform
