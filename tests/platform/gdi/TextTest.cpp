// Text: colours and background modes, DrawTextW placement and measuring, fonts from the font
// file (strikes at 12 px, outlines above), bold, italic, underline and the '&' prefix.
#include "platform/text/Utf.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace text_test {

using gdi_test::Canvas;
using gdi_test::GdiTest;
using gdi_test::rectText;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

HFONT makeFont(LONG height, LONG weight = FW_NORMAL, bool italic = false, bool underline = false,
               const char16_t* face = u"宋体") {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&font);
}

// A canvas with a font selected; the font goes with it.
struct TextCanvas : Canvas {
    TextCanvas(int width, int height, HFONT font, COLORREF background = kWhite) : Canvas(width, height, background), font(font) {
        oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    ~TextCanvas() {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    int draw(const char16_t* text, RECT r, UINT format) { return DrawTextW(dc, text, -1, &r, format); }
    RECT calc(const char16_t* text, RECT r, UINT format) {
        DrawTextW(dc, text, -1, &r, format | DT_CALCRECT);
        return r;
    }
    HFONT font;
    HGDIOBJ oldFont;
};

class TextTest : public GdiTest {};

TEST_F(TextTest, TwelvePixelFontHasTheStrikeMetrics) {
    TextCanvas canvas(10, 10, makeFont(-12));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmInternalLeading, 1);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmMaxCharWidth, 12);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, u"abc", 3, &size));
    EXPECT_EQ(size.cx, 18);
    EXPECT_EQ(size.cy, 13);
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, u"中文", 2, &size));
    EXPECT_EQ(size.cx, 24);
}

TEST_F(TextTest, FontHeightsMapAsThePhoneDoes) {
    struct Case {
        LONG lfHeight;
        int cellHeight;  // tmHeight
    };
    // Negative: the character height; positive: the cell height; any face maps to the one font.
    const std::vector<std::pair<Case, const char16_t*>> cases = {
        {{-12, 13}, u"宋体"},
        {{13, 13}, u"System"},
        {{-12, 13}, u"Nonexistent Face"},
        {{-16, 18}, u"宋体"},
        {{-24, 26}, u"宋体"},
        {{26, 26}, u"宋体"},
    };
    for (const auto& [c, face] : cases) {
        TextCanvas canvas(4, 4, makeFont(c.lfHeight, FW_NORMAL, false, false, face));
        TEXTMETRICW tm{};
        GetTextMetricsW(canvas.dc, &tm);
        EXPECT_EQ(tm.tmHeight, c.cellHeight) << c.lfHeight;
    }
}

TEST_F(TextTest, TextColourAndBackgroundModes) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        TextCanvas canvas(40, 20, makeFont(-12), kBlue);
        SetTextColor(canvas.dc, kRed);
        SetBkColor(canvas.dc, kGreen);
        SetBkMode(canvas.dc, mode);
        canvas.draw(u"Hi", RECT{0, 0, 40, 20}, DT_SINGLELINE);
        int red = 0, green = 0, other = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                COLORREF c = canvas.at(x, y);
                if (c == kRed) ++red;
                else if (c == kGreen) ++green;
                else if (c != kBlue) ++other;
            }
        EXPECT_GT(red, 10) << mode;
        EXPECT_EQ(other, 0) << "12 px text is a monochrome strike";
        if (mode == TRANSPARENT) {
            EXPECT_EQ(green, 0);
        } else {
            // The background fills the text's cell: 2 characters × 6 by 13 rows, less the ink.
            EXPECT_EQ(red + green, 12 * 13);
            EXPECT_EQ(canvas.at(12, 0), kBlue);
            EXPECT_EQ(canvas.at(0, 13), kBlue);
        }
    }
}

TEST_F(TextTest, TextColourWithTheSystemColourFlagPaintsThatColour) {
    TextCanvas canvas(40, 20, makeFont(-12));
    SetTextColor(canvas.dc, SYS_COLOR_INDEX_FLAG | COLOR_HIGHLIGHT);
    canvas.draw(u"MM", RECT{0, 0, 40, 20}, 0);
    RECT ink = canvas.inkBox(kWhite);
    ASSERT_FALSE(ink.left >= ink.right);
    bool allHighlight = true;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (canvas.at(x, y) != kWhite && canvas.at(x, y) != GetSysColor(COLOR_HIGHLIGHT)) allHighlight = false;
    EXPECT_TRUE(allHighlight);
}

TEST_F(TextTest, VerticalCentringNeedsSingleLine) {
    const RECT box{0, 0, 60, 41};
    struct Case {
        UINT format;
        int inkTopAtLeast, inkTopBelow;
        int result;
    };
    // Cell 13 high in a 41-row box: centred, it starts at row 14; at the bottom, row 28.
    const std::vector<Case> cases = {
        {DT_VCENTER, 0, 3, 13},
        {DT_VCENTER | DT_SINGLELINE, 14, 17, 27},
        {DT_BOTTOM, 0, 3, 13},
        {DT_BOTTOM | DT_SINGLELINE, 28, 31, 41},
        {DT_TOP | DT_SINGLELINE, 0, 3, 13},
    };
    for (const Case& c : cases) {
        TextCanvas canvas(60, 41, makeFont(-12));
        int result = canvas.draw(u"Text", box, c.format);
        RECT ink = canvas.inkBox(kWhite);
        EXPECT_GE(ink.top, c.inkTopAtLeast) << c.format << "\n" << canvas.dump(kWhite);
        EXPECT_LT(ink.top, c.inkTopBelow) << c.format << "\n" << canvas.dump(kWhite);
        EXPECT_EQ(result, c.result) << c.format;
    }
}

TEST_F(TextTest, HorizontalPlacement) {
    struct Case {
        UINT format;
        int cellLeft;  // "ab" is 12 wide in a 40-wide box
    };
    for (Case c : {Case{DT_LEFT, 0}, Case{DT_CENTER, 14}, Case{DT_RIGHT, 28}}) {
        TextCanvas canvas(40, 14, makeFont(-12));
        SetBkMode(canvas.dc, OPAQUE);
        SetBkColor(canvas.dc, kGreen);
        canvas.draw(u"ab", RECT{0, 0, 40, 14}, c.format | DT_SINGLELINE);
        RECT cell = canvas.inkBox(kWhite);
        EXPECT_EQ(cell.left, c.cellLeft) << c.format;
        EXPECT_EQ(cell.right, c.cellLeft + 12) << c.format;
    }
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing) {
    struct Case {
        const char16_t* text;
        UINT format;
        RECT given, expected;
        int height;
    };
    const std::vector<Case> cases = {
        {u"abc", DT_SINGLELINE, {5, 5, 100, 100}, {5, 5, 23, 18}, 13},
        {u"中文字", DT_SINGLELINE, {0, 0, 10, 10}, {0, 0, 36, 13}, 13},
        {u"ab\ncd\r\nef", 0, {0, 0, 100, 10}, {0, 0, 12, 39}, 39},
        {u"ab\ncd", DT_SINGLELINE, {0, 0, 100, 10}, {0, 0, 24, 13}, 13},
        {u"aaa bbb cc", DT_WORDBREAK, {0, 0, 45, 0}, {0, 0, 42, 26}, 26},
        {u"aaa bbb cc", DT_WORDBREAK, {0, 0, 30, 0}, {0, 0, 18, 39}, 39},
        {u"中文字中文字", DT_WORDBREAK, {0, 0, 40, 0}, {0, 0, 36, 26}, 26},
        {u"&File", 0, {0, 0, 100, 0}, {0, 0, 24, 13}, 13},
        {u"&File", DT_NOPREFIX, {0, 0, 100, 0}, {0, 0, 30, 13}, 13},
        {u"a&&b", 0, {0, 0, 100, 0}, {0, 0, 18, 13}, 13},
        {u"a\tb", DT_EXPANDTABS, {0, 0, 100, 0}, {0, 0, 54, 13}, 13},
    };
    for (const Case& c : cases) {
        TextCanvas canvas(20, 20, makeFont(-12));
        RECT r = c.given;
        int height = DrawTextW(canvas.dc, c.text, -1, &r, c.format | DT_CALCRECT);
        std::string name = platform::toUtf8(c.text) + " format " + std::to_string(c.format);
        EXPECT_EQ(rectText(r), rectText(c.expected)) << name;
        EXPECT_EQ(height, c.height) << name;
        EXPECT_EQ(canvas.countOther(RECT{0, 0, 20, 20}, kWhite), 0) << name;
    }
}

TEST_F(TextTest, EndEllipsisShortensTheLineToFit) {
    TextCanvas canvas(60, 14, makeFont(-12));
    RECT r = canvas.calc(u"abcdefghij", RECT{0, 0, 40, 14}, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(r.right, 40);
    EXPECT_GT(r.right, 20);
    r = canvas.calc(u"abc", RECT{0, 0, 40, 14}, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(r.right, 18);  // fits: unchanged
}

TEST_F(TextTest, ChineseAndLatinTextRenderInsideTheirCells) {
    struct Case {
        const char16_t* text;
        int cellWidth;
    };
    for (Case c : {Case{u"中", 12}, Case{u"宋", 12}, Case{u"A", 6}, Case{u"g", 6}, Case{u"简体中文", 48}}) {
        TextCanvas canvas(60, 20, makeFont(-12));
        canvas.draw(c.text, RECT{2, 3, 60, 20}, DT_NOCLIP);
        RECT ink = canvas.inkBox(kWhite);
        std::string name = platform::toUtf8(c.text);
        ASSERT_LT(ink.left, ink.right) << name << ": nothing drawn";
        EXPECT_GE(ink.left, 2) << name;
        EXPECT_LE(ink.right, 2 + c.cellWidth) << name << "\n" << canvas.dump(kWhite);
        EXPECT_GE(ink.top, 3) << name;
        EXPECT_LE(ink.bottom, 3 + 13) << name;
        EXPECT_GT(canvas.countOther(RECT{0, 0, 60, 20}, kWhite), c.cellWidth / 2) << name;
    }
}

TEST_F(TextTest, DrawingStaysInsideTheRectangleUnlessNoClip) {
    for (UINT noClip : {0u, UINT(DT_NOCLIP)}) {
        TextCanvas canvas(40, 20, makeFont(-12));
        canvas.draw(u"中文字", RECT{0, 0, 15, 8}, noClip);
        RECT ink = canvas.inkBox(kWhite);
        if (noClip) {
            EXPECT_GT(ink.right, 15);
            EXPECT_GT(ink.bottom, 8);
        } else {
            EXPECT_LE(ink.right, 15);
            EXPECT_LE(ink.bottom, 8);
        }
    }
}

TEST_F(TextTest, BoldIsWiderAndInkier) {
    for (LONG height : {-12L, -24L}) {
        TextCanvas normal(120, 30, makeFont(height, FW_NORMAL)), bold(120, 30, makeFont(height, FW_BOLD));
        SIZE a, b;
        GetTextExtentPoint32W(normal.dc, u"中ab", 3, &a);
        GetTextExtentPoint32W(bold.dc, u"中ab", 3, &b);
        EXPECT_GT(b.cx, a.cx) << height;
        if (height == -12) EXPECT_EQ(b.cx, a.cx + 3);  // a strike widens by one pixel a character
        normal.draw(u"中ab", RECT{0, 0, 120, 30}, 0);
        bold.draw(u"中ab", RECT{0, 0, 120, 30}, 0);
        EXPECT_GT(bold.countOther(RECT{0, 0, 120, 30}, kWhite), normal.countOther(RECT{0, 0, 120, 30}, kWhite)) << height;
    }
}

TEST_F(TextTest, ItalicSlantsWithoutChangingTheAdvance) {
    TextCanvas upright(40, 16, makeFont(-12)), italic(40, 16, makeFont(-12, FW_NORMAL, true));
    SIZE a, b;
    GetTextExtentPoint32W(upright.dc, u"l", 1, &a);
    GetTextExtentPoint32W(italic.dc, u"l", 1, &b);
    EXPECT_EQ(a.cx, b.cx);
    upright.draw(u"l", RECT{10, 0, 40, 16}, 0);
    italic.draw(u"l", RECT{10, 0, 40, 16}, 0);
    // The top of the stroke leans right compared with its foot.
    auto leftmostInk = [](const Canvas& c, int row) {
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, row) != kWhite) return x;
        return -1;
    };
    RECT ink = italic.inkBox(kWhite);
    ASSERT_LT(ink.top, ink.bottom);
    int topUpright = leftmostInk(upright, ink.top), topItalic = leftmostInk(italic, ink.top);
    int footUpright = leftmostInk(upright, 10), footItalic = leftmostInk(italic, 10);
    EXPECT_GT(topItalic - footItalic, topUpright - footUpright) << italic.dump(kWhite);
}

TEST_F(TextTest, UnderlineFontsAndPrefixesUnderline) {
    // Row 12 is below every 12 px glyph; only an underline reaches it.
    TextCanvas underlined(40, 16, makeFont(-12, FW_NORMAL, false, true));
    underlined.draw(u"ab", RECT{0, 0, 40, 16}, 0);
    for (int x = 0; x < 12; ++x) EXPECT_NE(underlined.at(x, 12), kWhite) << x;
    EXPECT_EQ(underlined.at(12, 12), kWhite);

    TextCanvas prefixed(40, 16, makeFont(-12));
    prefixed.draw(u"a&bc", RECT{0, 0, 40, 16}, 0);
    for (int x = 0; x < 18; ++x) EXPECT_EQ(prefixed.at(x, 12) != kWhite, x >= 6 && x < 12) << x;

    TextCanvas plain(40, 16, makeFont(-12));
    plain.draw(u"a&bc", RECT{0, 0, 40, 16}, DT_NOPREFIX);
    for (int x = 0; x < 24; ++x) EXPECT_EQ(plain.at(x, 12), kWhite) << x;
}

TEST_F(TextTest, LargerSizesComeFromOutlinesAntiAliased) {
    TextCanvas canvas(60, 40, makeFont(-24));
    canvas.draw(u"中a", RECT{0, 0, 60, 40}, 0);
    int grey = 0, black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF c = canvas.at(x, y);
            if (c == RGB(0, 0, 0)) ++black;
            else if (c != kWhite) ++grey;
        }
    EXPECT_GT(black, 20);
    EXPECT_GT(grey, 5);
    RECT ink = canvas.inkBox(kWhite);
    EXPECT_LE(ink.bottom, 26);
    EXPECT_GT(ink.right, 24);  // the Latin letter follows the 24-wide Chinese one
}

TEST_F(TextTest, ExtentExPointCountsWhatFits) {
    TextCanvas canvas(4, 4, makeFont(-12));
    int fit = -1;
    int dx[6] = {};
    SIZE size;
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, u"abcdef", 6, 20, &fit, dx, &size));
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(dx[0], 6);
    EXPECT_EQ(dx[2], 18);
    EXPECT_EQ(dx[5], 36);
    EXPECT_EQ(size.cx, 36);
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, u"中文ab", 4, 30, &fit, nullptr, &size));
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(size.cx, 36);
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, u"", 0, 30, &fit, nullptr, &size));
    EXPECT_EQ(fit, 0);
    EXPECT_EQ(size.cx, 0);
}

TEST_F(TextTest, ExtTextOutOpaqueRectangleAndAlignment) {
    TextCanvas canvas(60, 30, makeFont(-12));
    SetBkColor(canvas.dc, kGreen);
    RECT r{0, 0, 50, 20};
    ASSERT_TRUE(ExtTextOutW(canvas.dc, 5, 3, ETO_OPAQUE, &r, u"ab", 2, nullptr));
    EXPECT_EQ(canvas.at(49, 19), kGreen);
    EXPECT_EQ(canvas.at(50, 19), kWhite);
    EXPECT_EQ(canvas.at(0, 0), kGreen);
    // With the baseline alignment y names the baseline: the cell starts ascent rows higher.
    TextCanvas aligned(60, 30, makeFont(-12));
    SetTextAlign(aligned.dc, TA_BASELINE);
    ExtTextOutW(aligned.dc, 0, 20, 0, nullptr, u"H", 1, nullptr);
    RECT ink = aligned.inkBox(kWhite);
    EXPECT_GE(ink.top, 20 - 11);
    EXPECT_LE(ink.bottom, 21);
    // Explicit spacing.
    TextCanvas spaced(60, 30, makeFont(-12));
    const int dx[2] = {20, 6};
    ExtTextOutW(spaced.dc, 0, 0, 0, nullptr, u"ll", 2, dx);
    EXPECT_GT(spaced.countOther(RECT{20, 0, 26, 13}, kWhite), 0);
    EXPECT_EQ(spaced.countOther(RECT{8, 0, 20, 13}, kWhite), 0);
}

// The run's cell is the same whichever way it is anchored: its width places right- and
// centre-aligned text, and bounds the background of opaque text drawn without a rectangle.
TEST_F(TextTest, ExtTextOutPlacesTheRunByItsWidth) {
    struct Case {
        const char* what;
        UINT align;
        int x;
        int mode;
    };
    const Case cases[] = {
        {"left, opaque", TA_LEFT, 30, OPAQUE},
        {"right, opaque", TA_RIGHT, 48, OPAQUE},
        {"centre, opaque", TA_CENTER, 39, OPAQUE},
        {"right, transparent", TA_RIGHT, 48, TRANSPARENT},
        {"centre, transparent", TA_CENTER, 39, TRANSPARENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextCanvas canvas(80, 20, makeFont(-12), kBlue);
        SetTextColor(canvas.dc, kRed);
        SetBkColor(canvas.dc, kGreen);
        SetBkMode(canvas.dc, c.mode);
        SetTextAlign(canvas.dc, c.align);
        ASSERT_TRUE(ExtTextOutW(canvas.dc, c.x, 0, 0, nullptr, u"中a", 2, nullptr));  // 12 + 6 wide, 13 high
        RECT box = canvas.inkBox(kBlue);
        if (c.mode == OPAQUE) {
            EXPECT_EQ(rectText(box), rectText(RECT{30, 0, 48, 13}));
            EXPECT_EQ(canvas.countOther(RECT{30, 0, 48, 13}, kBlue), 18 * 13);
        } else {
            EXPECT_GE(box.left, 30);
            EXPECT_LE(box.right, 48);
            EXPECT_GT(box.right, 42) << "the second character is drawn where it belongs";
        }
    }
}

}  // namespace

}  // namespace text_test
