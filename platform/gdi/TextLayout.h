// Breaking text into the lines DrawTextW shows: hard line breaks, word breaks (between words
// and between Chinese characters), the '&' prefix, tab stops and the end ellipsis. Pure
// measurement: nothing here draws.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"
#include "platform/gdi/FontEngine.h"

namespace platform {

std::u32string decodeUtf16(std::u16string_view text);

// Advances of one font, with the tab stops DT_EXPANDTABS uses (every eight average widths).
class TextMeasure {
public:
    TextMeasure(FontEngine& engine, const FontStyle& style, const FontMetrics& metrics, bool expandTabs)
        : engine_(engine), style_(style), metrics_(metrics), expandTabs_(expandTabs) {}
    // The advance of c when the pen is penX pixels from the start of the line.
    int advance(char32_t c, int penX) const;
    int width(std::u32string_view text) const;
    // The glyph of c in the measured font and style.
    std::shared_ptr<const Glyph> glyph(char32_t c) const { return engine_.glyph(style_, c); }

private:
    FontEngine& engine_;
    FontStyle style_;
    FontMetrics metrics_;
    bool expandTabs_;
};

struct TextLine {
    std::u32string text;
    std::vector<bool> underlined;  // per character: the one after a '&' prefix
    int width = 0;
};

// format: the DrawTextW flags (DT_SINGLELINE, DT_WORDBREAK, DT_NOPREFIX, DT_END_ELLIPSIS ...).
std::vector<TextLine> layoutText(std::u16string_view text, UINT format, int maxWidth, const TextMeasure& measure);

}  // namespace platform
