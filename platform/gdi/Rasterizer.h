// The drawing primitives on a Surface. Every call takes a clip rectangle in surface coordinates
// (already cut to the surface) and touches nothing outside it; loops run over the clipped area
// only, so absurd coordinates cost nothing.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/gdi/Surface.h"

namespace platform::raster {

RECT intersect(const RECT& a, const RECT& b);
inline bool isEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// rop3 is the ternary raster operation code (the middle byte of the phone's ROP values), over
// pattern P, source S and destination D.
void applyRop(uint8_t rop3, uint32_t* destination, const uint32_t* source, int count, uint32_t pattern);
bool ropUsesSource(uint8_t rop3);
bool ropUsesPattern(uint8_t rop3);

void fillRect(Surface& target, const RECT& rect, const RECT& clip, uint32_t pixel);
void patternRect(Surface& target, const RECT& rect, const RECT& clip, uint8_t rop3, uint32_t pattern);

// From (x0, y0) towards (x1, y1); the end point itself is not painted. Widths above 1 stamp a
// square of that size on every point.
void line(Surface& target, int x0, int y0, int x1, int y1, const RECT& clip, uint32_t pixel, int width);

// Copies a width × height block; source pixels outside the source surface are left out.
void blit(Surface& target, int x, int y, int width, int height, const Surface& source, int sourceX, int sourceY,
          const RECT& clip, uint8_t rop3, uint32_t pattern);
// Nearest-neighbour scaling; a negative width or height on one side mirrors.
void stretch(Surface& target, int x, int y, int width, int height, const Surface& source, int sourceX, int sourceY,
             int sourceWidth, int sourceHeight, const RECT& clip, uint8_t rop3, uint32_t pattern);
// Like stretch with SRCCOPY, leaving out source pixels equal to key.
void transparentStretch(Surface& target, int x, int y, int width, int height, const Surface& source, int sourceX,
                        int sourceY, int sourceWidth, int sourceHeight, const RECT& clip, uint32_t key);

// A picture with a mask (one byte per source pixel, nonzero = transparent), scaled to width ×
// height: the mask ANDs the destination, then the colour XORs it, as icons draw. useMask/useImage
// select the halves.
void maskedStretch(Surface& target, int x, int y, int width, int height, const Surface& colour,
                   const uint8_t* mask, const RECT& clip, bool useMask, bool useImage);

// Blends colour into the target through 8-bit coverage (255 = full), as glyphs draw.
void coverage(Surface& target, int x, int y, const uint8_t* alpha, int width, int height, int pitch,
              const RECT& clip, uint32_t pixel);

// a / 255 of `over` on top of `base`.
uint32_t blend(uint32_t base, uint32_t over, unsigned a);

}  // namespace platform::raster
