// Latin words in the phone's 12 px font, regular and bold: letters evenly spaced in their cells
// (no hole after a narrow letter) and bold that keeps every gap of the regular letter.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace latin_text_test {

using gdi_test::Canvas;
using gdi_test::GdiTest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A word drawn black on white at 12 px, from the top-left corner.
struct Word {
    Word(const std::u16string& text, bool bold) : canvas(int(text.size()) * 8 + 4, 16) {
        LOGFONTW font{};
        font.lfHeight = -12;
        font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        const char16_t face[] = u"宋体";
        for (int i = 0; face[i]; ++i) font.lfFaceName[i] = face[i];
        HFONT handle = CreateFontIndirectW(&font);
        HGDIOBJ old = SelectObject(canvas.dc, handle);
        SetBkMode(canvas.dc, TRANSPARENT);
        SetTextColor(canvas.dc, RGB(0, 0, 0));
        SIZE size{};
        GetTextExtentPoint32W(canvas.dc, text.c_str(), int(text.size()), &size);
        advance = text.empty() ? 0 : int(size.cx) / int(text.size());
        ExtTextOutW(canvas.dc, 0, 0, 0, nullptr, text.c_str(), UINT(text.size()), nullptr);
        SelectObject(canvas.dc, old);
        DeleteObject(handle);
        letters = int(text.size());
    }
    bool ink(int x, int y) const { return canvas.at(x, y) != kWhite; }
    bool inkInColumn(int x) const {
        for (int y = 0; y < canvas.height(); ++y)
            if (ink(x, y)) return true;
        return false;
    }
    // The first and last inked column of letter i (its cell is advance wide).
    std::pair<int, int> inkSpan(int i) const {
        int first = -1, last = -1;
        for (int x = i * advance; x < (i + 1) * advance; ++x)
            if (inkInColumn(x)) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    // Separate strokes on row y inside letter i's cell.
    int strokes(int i, int y) const {
        int n = 0;
        for (int x = i * advance; x < (i + 1) * advance; ++x)
            if (ink(x, y) && (x == i * advance || !ink(x - 1, y))) ++n;
        return n;
    }
    int inkCount() const { return canvas.countOther(RECT{0, 0, canvas.width(), canvas.height()}, kWhite); }

    Canvas canvas;
    int advance = 0;
    int letters = 0;
};

class LatinTextTest : public GdiTest {};

}  // namespace

TEST_F(LatinTextTest, EveryLetterSitsInTheMiddleOfItsCell) {
    // The cells are all one width: a narrow letter (the strike draws "l" against the left of its
    // cell) stands in the middle, so no hole opens after it.
    const std::u16string letters = u"IJLTijlrtfs1.,;:!|'()[]{}aemoxMW#";
    for (bool bold : {false, true}) {
        Word word(letters, bold);
        SCOPED_TRACE(std::string(bold ? "bold\n" : "regular\n") + word.canvas.dump(kWhite));
        ASSERT_EQ(word.advance, bold ? 7 : 6);
        for (int i = 0; i < word.letters; ++i) {
            auto [first, last] = word.inkSpan(i);
            ASSERT_GE(first, 0) << "letter " << i << " has ink";
            int before = first - i * word.advance, after = (i + 1) * word.advance - 1 - last;
            EXPECT_LE(std::abs(before - after), 1) << char(letters[size_t(i)]) << ": " << before << " free before, "
                                                   << after << " after";
        }
    }
}

TEST_F(LatinTextTest, WordsAreEvenlySpacedRegularAndBold) {
    // Words with one narrow letter at a time among wide ones: "Cal cul ator" no more.
    for (const char16_t* text : {u"Calculator", u"Pomodan", u"Shift", u"Camera", u"Browser"}) {
        for (bool bold : {false, true}) {
            Word word(text, bold);
            SCOPED_TRACE(std::string(bold ? "bold\n" : "regular\n") + word.canvas.dump(kWhite));
            int narrowest = 99, widest = -1;
            for (int i = 0; i + 1 < word.letters; ++i) {
                int gap = word.inkSpan(i + 1).first - word.inkSpan(i).second - 1;
                narrowest = std::min(narrowest, gap);
                widest = std::max(widest, gap);
            }
            EXPECT_GE(narrowest, 1) << "two letters touch";
            EXPECT_LE(widest - narrowest, 1) << "a hole between letters";
        }
    }
}

TEST_F(LatinTextTest, BoldKeepsTheGapsOfEveryLetter) {
    // Bold is inkier, but a row of a letter keeps as many separate strokes as in regular: the
    // three legs of "m" stay three.
    for (const char16_t* text : {u"Pomodan", u"mwMW", u"Calculator", u"#%&@"}) {
        Word regular(text, false), bold(text, true);
        SCOPED_TRACE("regular\n" + regular.canvas.dump(kWhite) + "bold\n" + bold.canvas.dump(kWhite));
        EXPECT_GT(bold.inkCount(), regular.inkCount() * 5 / 4);
        for (int i = 0; i < regular.letters; ++i)
            for (int y = 0; y < regular.canvas.height(); ++y)
                EXPECT_EQ(bold.strokes(i, y), regular.strokes(i, y)) << "letter " << i << " row " << y;
    }
}

}  // namespace latin_text_test
