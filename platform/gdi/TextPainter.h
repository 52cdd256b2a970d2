// Puts a line of glyphs on a surface: coverage blended in the text colour, underlines for the
// prefixed characters or the whole line, and the pen advance.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/TextLayout.h"

namespace platform {

struct TextRun {
    std::u32string_view text;
    const std::vector<bool>* underlined = nullptr;  // per character, or null
    bool underlineAll = false;
    const int* advances = nullptr;  // ExtTextOutW's spacing, one per character, or null
};

// x, top: the cell's top-left in surface coordinates; the glyphs are measure's. Returns the pen
// position after the run.
int paintTextRun(Surface& target, const RECT& clip, int x, int top, const TextRun& run, const FontMetrics& metrics,
                 const TextMeasure& measure, uint32_t pixel);

}  // namespace platform
