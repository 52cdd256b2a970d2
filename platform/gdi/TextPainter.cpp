#include "platform/gdi/TextPainter.h"

#include "platform/gdi/Rasterizer.h"

namespace platform {

int paintTextRun(Surface& target, const RECT& clip, int x, int top, const TextRun& run, const FontMetrics& metrics,
                 const TextMeasure& measure, uint32_t pixel) {
    int baseline = top + metrics.ascent;
    int pen = 0;
    int underlineTop = baseline + metrics.underlineOffset;
    for (size_t i = 0; i < run.text.size(); ++i) {
        char32_t c = run.text[i];
        // One look-up per character gives both its advance and its picture; a tab's advance
        // depends on the pen and it draws nothing.
        std::shared_ptr<const Glyph> g = c == U'\t' ? nullptr : measure.glyph(c);
        int advance = run.advances ? run.advances[i] : g ? g->advance : measure.advance(c, pen);
        if (g && c != U' ') {
            if (!g->alpha.empty())
                raster::coverage(target, x + pen + g->left, baseline - g->top, g->alpha.data(), g->width, g->height,
                                 g->width, clip, pixel);
        }
        bool underline = run.underlineAll || (run.underlined && i < run.underlined->size() && (*run.underlined)[i]);
        if (underline)
            raster::fillRect(target, RECT{x + pen, underlineTop, x + pen + advance, underlineTop + metrics.underlineThickness},
                             clip, pixel);
        pen += advance;
    }
    return x + pen;
}

}  // namespace platform
