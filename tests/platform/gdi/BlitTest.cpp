// Copies between contexts: BitBlt with raster operations, StretchBlt, TransparentBlt.
#include "tests/platform/gdi/GdiTestSupport.h"

namespace blit_test {

using gdi_test::Canvas;
using gdi_test::GdiTest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class BlitTest : public GdiTest {};

// A 4 × 2 source: red, green, blue, black on top; white, red, green, blue below.
void paintSource(Canvas& source) {
    const COLORREF top[4] = {kRed, kGreen, kBlue, kBlack};
    const COLORREF bottom[4] = {kWhite, kRed, kGreen, kBlue};
    for (int x = 0; x < 4; ++x) {
        SetPixel(source.dc, x, 0, top[x]);
        SetPixel(source.dc, x, 1, bottom[x]);
    }
}

TEST_F(BlitTest, BitBltCopiesTheBlockToItsPlace) {
    Canvas source(4, 2), target(10, 10);
    paintSource(source);
    ASSERT_TRUE(BitBlt(target.dc, 5, 3, 4, 2, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.at(5, 3), kRed);
    EXPECT_EQ(target.at(8, 3), kBlack);
    EXPECT_EQ(target.at(6, 4), kRed);
    EXPECT_EQ(target.at(8, 4), kBlue);
    EXPECT_EQ(gdi_test::rectText(target.inkBox(kWhite)), gdi_test::rectText(RECT{5, 3, 9, 5}));
    // Some of the source, past the target's edge: clipped, no harm.
    target.clear(kWhite);
    ASSERT_TRUE(BitBlt(target.dc, 8, 9, 4, 2, source.dc, 1, 0, SRCCOPY));
    EXPECT_EQ(target.at(8, 9), kGreen);
    EXPECT_EQ(target.at(9, 9), kBlue);
    EXPECT_EQ(target.countOther(RECT{0, 0, 10, 10}, kWhite), 2);
}

TEST_F(BlitTest, SourcePixelsOutsideTheSourceBitmapAreLeftOut) {
    Canvas source(4, 2), target(10, 10);
    paintSource(source);
    ASSERT_TRUE(BitBlt(target.dc, 0, 0, 10, 10, source.dc, -2, -1, SRCCOPY));
    // Source (0, 0) lands at (2, 1); nothing comes from outside the 4 × 2 bitmap.
    EXPECT_EQ(target.at(2, 1), kRed);
    EXPECT_EQ(gdi_test::rectText(target.inkBox(kWhite)), gdi_test::rectText(RECT{2, 1, 6, 3}));
}

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF destination, source, brush, expected;
};

TEST_F(BlitTest, RasterOperationsCombineSourceDestinationAndBrush) {
    const COLORREF d = RGB(0xF0, 0x0F, 0x33), s = RGB(0xCC, 0xAA, 0x55), p = RGB(0x12, 0x34, 0x56);
    const std::vector<RopCase> cases = {
        {"SRCCOPY", SRCCOPY, d, s, p, s},
        {"SRCAND", SRCAND, d, s, p, RGB(0xF0 & 0xCC, 0x0F & 0xAA, 0x33 & 0x55)},
        {"SRCPAINT", SRCPAINT, d, s, p, RGB(0xF0 | 0xCC, 0x0F | 0xAA, 0x33 | 0x55)},
        {"SRCINVERT", SRCINVERT, d, s, p, RGB(0xF0 ^ 0xCC, 0x0F ^ 0xAA, 0x33 ^ 0x55)},
        {"NOTSRCCOPY", NOTSRCCOPY, d, s, p, RGB(0x33, 0x55, 0xAA)},
        {"SRCERASE", SRCERASE, d, s, p, RGB(0xCC & 0x0F, 0xAA & 0xF0, 0x55 & 0xCC)},
        {"MERGECOPY", MERGECOPY, d, s, p, RGB(0xCC & 0x12, 0xAA & 0x34, 0x55 & 0x56)},
        {"PATCOPY", PATCOPY, d, s, p, p},
        {"PATINVERT", PATINVERT, d, s, p, RGB(0xF0 ^ 0x12, 0x0F ^ 0x34, 0x33 ^ 0x56)},
        {"DSTINVERT", DSTINVERT, d, s, p, RGB(0x0F, 0xF0, 0xCC)},
        {"BLACKNESS", BLACKNESS, d, s, p, kBlack},
        {"WHITENESS", WHITENESS, d, s, p, kWhite},
    };
    for (const RopCase& c : cases) {
        Canvas source(2, 2, c.source), target(2, 2, c.destination);
        HBRUSH brush = CreateSolidBrush(c.brush);
        HGDIOBJ old = SelectObject(target.dc, brush);
        ASSERT_TRUE(BitBlt(target.dc, 0, 0, 2, 2, source.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(target.at(1, 1), c.expected) << c.name;
        SelectObject(target.dc, old);
        DeleteObject(brush);
    }
}

TEST_F(BlitTest, OverlappingBlitWithinOneBitmapMovesThePictureIntact) {
    Canvas canvas(8, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(canvas.dc, x, y, RGB(x * 40, y * 40, 7));
    ASSERT_TRUE(BitBlt(canvas.dc, 2, 2, 4, 4, canvas.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.at(x + 2, y + 2), RGB(x * 40, y * 40, 7)) << x << "," << y;
}

TEST_F(BlitTest, StretchBltScalesByNearestPixelAndMirrorsWithNegativeSizes) {
    Canvas source(4, 2), target(8, 4);
    paintSource(source);
    ASSERT_TRUE(StretchBlt(target.dc, 0, 0, 8, 4, source.dc, 0, 0, 4, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(target.at(x, y), source.at(x / 2, y / 2)) << x << "," << y;
    // Half size takes every other pixel.
    Canvas small(2, 1);
    ASSERT_TRUE(StretchBlt(small.dc, 0, 0, 2, 1, source.dc, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(small.at(0, 0), source.at(0, 0));
    EXPECT_EQ(small.at(1, 0), source.at(2, 0));
    // A negative destination width mirrors left to right.
    Canvas mirrored(4, 2);
    ASSERT_TRUE(StretchBlt(mirrored.dc, 3, 0, -4, 2, source.dc, 0, 0, 4, 2, SRCCOPY));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(mirrored.at(x, 0), source.at(3 - x, 0)) << x;
}

TEST_F(BlitTest, TransparentBltLeavesTheMaskColourOut) {
    Canvas source(4, 2), target(8, 4, kBlue);
    paintSource(source);  // white at (0, 1)
    ASSERT_TRUE(TransparentBlt(target.dc, 0, 0, 4, 2, source.dc, 0, 0, 4, 2, kWhite));
    EXPECT_EQ(target.at(0, 0), kRed);
    EXPECT_EQ(target.at(0, 1), kBlue);  // the white pixel let the background through
    EXPECT_EQ(target.at(1, 1), kRed);
    // Stretched, with the bitmap given directly.
    target.clear(kBlue);
    ASSERT_TRUE(TransparentImage(target.dc, 0, 0, 8, 4, source.bitmap, 0, 0, 4, 2, kRed));
    EXPECT_EQ(target.at(0, 0), kBlue);
    EXPECT_EQ(target.at(1, 1), kBlue);
    EXPECT_EQ(target.at(2, 0), kGreen);
    EXPECT_EQ(target.at(0, 2), kWhite);
}

TEST_F(BlitTest, PatBltPaintsTheSelectedBrushAndStaleContextsFail) {
    Canvas canvas(4, 4);
    HBRUSH brush = CreateSolidBrush(kGreen);
    SelectObject(canvas.dc, brush);
    ASSERT_TRUE(PatBlt(canvas.dc, 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(canvas.at(1, 1), kGreen);
    EXPECT_EQ(canvas.at(3, 3), kWhite);
    EXPECT_EQ(canvas.countOther(RECT{0, 0, 4, 4}, kWhite), 4);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);

    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, 4, 4, gone, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(gone, 0, 0, 4, 4, canvas.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

}  // namespace

}  // namespace blit_test
