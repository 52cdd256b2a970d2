// Fills, rectangles, lines and single pixels, checked pixel by pixel.
#include "tests/platform/gdi/GdiTestSupport.h"

namespace fill_and_line_test {

using gdi_test::Canvas;
using gdi_test::GdiTest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class FillAndLineTest : public GdiTest {};

TEST_F(FillAndLineTest, FillRectPaintsUpToButNotIncludingRightAndBottom) {
    Canvas canvas(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{3, 4, 10, 12};
    ASSERT_TRUE(FillRect(canvas.dc, &r, red));
    EXPECT_EQ(canvas.inkBox(kWhite).left, 3);
    EXPECT_EQ(canvas.inkBox(kWhite).top, 4);
    EXPECT_EQ(canvas.inkBox(kWhite).right, 10) << canvas.dump(kWhite);
    EXPECT_EQ(canvas.inkBox(kWhite).bottom, 12) << canvas.dump(kWhite);
    EXPECT_EQ(canvas.countOther(RECT{0, 0, 20, 20}, kWhite), 7 * 8);
    EXPECT_EQ(canvas.at(9, 11), kRed);
    EXPECT_EQ(canvas.at(10, 11), kWhite);
    EXPECT_EQ(canvas.at(9, 12), kWhite);
    DeleteObject(red);
}

TEST_F(FillAndLineTest, FillRectClipsToTheBitmapAndAcceptsAbsurdRectangles) {
    Canvas canvas(8, 8);
    HBRUSH blue = CreateSolidBrush(kBlue);
    RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_TRUE(FillRect(canvas.dc, &huge, blue));
    EXPECT_EQ(canvas.countOther(RECT{0, 0, 8, 8}, kBlue), 0);
    RECT inverted{6, 6, 2, 2};  // empty: nothing painted
    canvas.clear(kWhite);
    EXPECT_TRUE(FillRect(canvas.dc, &inverted, blue));
    EXPECT_EQ(canvas.countOther(RECT{0, 0, 8, 8}, kWhite), 0);
    DeleteObject(blue);
}

TEST_F(FillAndLineTest, FillRectTakesASystemColourIndexPlusOneAsBrush) {
    Canvas canvas(4, 4, RGB(1, 2, 3));
    RECT all{0, 0, 4, 4};
    FillRect(canvas.dc, &all, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    EXPECT_EQ(canvas.at(2, 2), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(FillAndLineTest, RectangleDrawsPenOutlineAndBrushInside) {
    Canvas canvas(12, 12);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    ASSERT_TRUE(Rectangle(canvas.dc, 2, 2, 8, 7));
    // Outline on x = 2..7, y = 2..6; the right and bottom coordinates are outside.
    EXPECT_EQ(canvas.at(2, 2), kRed);
    EXPECT_EQ(canvas.at(7, 6), kRed);
    EXPECT_EQ(canvas.at(8, 6), kWhite);
    EXPECT_EQ(canvas.at(7, 7), kWhite);
    EXPECT_EQ(canvas.at(3, 3), kBlue);
    EXPECT_EQ(canvas.at(6, 5), kBlue);
    EXPECT_EQ(canvas.inkBox(kWhite).right, 8);
    EXPECT_EQ(canvas.inkBox(kWhite).bottom, 7);
    // With the null pen the fill is one pixel smaller each way.
    canvas.clear(kWhite);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 2, 2, 8, 7);
    RECT box = canvas.inkBox(kWhite);
    EXPECT_EQ(gdi_test::rectText(box), gdi_test::rectText(RECT{2, 2, 7, 6}));
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

struct LineCase {
    POINT from, to;
    std::vector<POINT> painted;
    POINT notPainted;  // the end point
};

TEST_F(FillAndLineTest, LineToStopsOnePixelShortOfItsEndPoint) {
    const std::vector<LineCase> cases = {
        {{1, 1}, {6, 1}, {{1, 1}, {5, 1}}, {6, 1}},   // right
        {{6, 2}, {1, 2}, {{6, 2}, {2, 2}}, {1, 2}},   // left
        {{3, 0}, {3, 7}, {{3, 0}, {3, 6}}, {3, 7}},   // down
        {{4, 7}, {4, 1}, {{4, 7}, {4, 2}}, {4, 1}},   // up
        {{0, 0}, {5, 5}, {{0, 0}, {4, 4}}, {5, 5}},   // diagonal
        {{7, 7}, {2, 2}, {{7, 7}, {3, 3}}, {2, 2}},   // diagonal back
        {{0, 0}, {6, 2}, {{0, 0}, {3, 1}}, {6, 2}},   // shallow
    };
    for (const LineCase& c : cases) {
        Canvas canvas(10, 10);
        HPEN pen = CreatePen(PS_SOLID, 1, kRed);
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y));
        std::string where = "line to " + std::to_string(c.to.x) + "," + std::to_string(c.to.y) + "\n" + canvas.dump(kWhite);
        for (POINT p : c.painted) EXPECT_EQ(canvas.at(p.x, p.y), kRed) << where;
        EXPECT_EQ(canvas.at(c.notPainted.x, c.notPainted.y), kWhite) << where;
        int64_t length = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
        EXPECT_EQ(canvas.countOther(RECT{0, 0, 10, 10}, kWhite), length) << where;
        // The pen position moves to the end point.
        POINT position;
        GetCurrentPositionEx(canvas.dc, &position);
        EXPECT_EQ(position.x, c.to.x);
        EXPECT_EQ(position.y, c.to.y);
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
    }
}

TEST_F(FillAndLineTest, LinesFarOutsideTheBitmapFinishAndPaintOnlyWhatIsVisible) {
    Canvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, -2000000000, 5, nullptr);
    LineTo(canvas.dc, 2000000000, 5);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.at(x, 5), kRed);
    EXPECT_EQ(canvas.countOther(RECT{0, 0, 10, 10}, kWhite), 10);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(FillAndLineTest, NullPenDrawsNoLineButMoves) {
    Canvas canvas(6, 6);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 5, 0);
    EXPECT_EQ(canvas.countOther(RECT{0, 0, 6, 6}, kWhite), 0);
    POINT previous;
    MoveToEx(canvas.dc, 1, 1, &previous);
    EXPECT_EQ(previous.x, 5);
}

TEST_F(FillAndLineTest, SetPixelAndGetPixelOutsideGiveClrInvalid) {
    Canvas canvas(4, 3);
    EXPECT_EQ(SetPixel(canvas.dc, 1, 2, kBlue), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 2), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 4, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 3), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc, 9, 9, kBlue), CLR_INVALID);
    // Inside the bitmap but outside a clip rectangle is outside too.
    IntersectClipRect(canvas.dc, 0, 0, 2, 2);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kWhite);
}

TEST_F(FillAndLineTest, ClipRectanglesLimitDrawingAndResetWithNullRegion) {
    Canvas canvas(10, 10);
    EXPECT_EQ(IntersectClipRect(canvas.dc, 2, 2, 8, 8), SIMPLEREGION);
    EXPECT_EQ(IntersectClipRect(canvas.dc, 5, 0, 10, 10), SIMPLEREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(gdi_test::rectText(box), gdi_test::rectText(RECT{5, 2, 8, 8}));
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 10, 10};
    FillRect(canvas.dc, &all, red);
    EXPECT_EQ(IntersectClipRect(canvas.dc, 0, 0, 1, 1), NULLREGION);
    // GetPixel sees only the clip; lift it to look at the whole bitmap.
    EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(gdi_test::rectText(canvas.inkBox(kWhite)), gdi_test::rectText(RECT{5, 2, 8, 8}));
    FillRect(canvas.dc, &all, red);
    EXPECT_EQ(canvas.countOther(all, kRed), 0);
    HRGN region = CreateRectRgn(1, 1, 3, 3);
    canvas.clear(kWhite);
    SelectClipRgn(canvas.dc, region);
    FillRect(canvas.dc, &all, red);
    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(gdi_test::rectText(canvas.inkBox(kWhite)), gdi_test::rectText(RECT{1, 1, 3, 3}));
    DeleteObject(region);
    DeleteObject(red);
}

TEST_F(FillAndLineTest, DrawFocusRectInvertsADottedFrameThatASecondCallRemoves) {
    Canvas canvas(10, 10);
    RECT r{1, 1, 9, 7};
    DrawFocusRect(canvas.dc, &r);
    int dots = canvas.countOther(RECT{0, 0, 10, 10}, kWhite);
    EXPECT_GT(dots, 8);
    EXPECT_EQ(canvas.countOther(RECT{2, 2, 8, 6}, kWhite), 0);  // the inside stays
    DrawFocusRect(canvas.dc, &r);
    EXPECT_EQ(canvas.countOther(RECT{0, 0, 10, 10}, kWhite), 0);
}

TEST_F(FillAndLineTest, FrameInvertAndEdges) {
    Canvas canvas(10, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{1, 2, 7, 9};
    ASSERT_TRUE(FrameRect(canvas.dc, &r, red));
    EXPECT_EQ(canvas.at(1, 2), kRed);
    EXPECT_EQ(canvas.at(6, 8), kRed);
    EXPECT_EQ(canvas.at(2, 3), kWhite);
    EXPECT_EQ(canvas.countOther(RECT{0, 0, 10, 10}, kWhite), 2 * 6 + 2 * 5);
    DeleteObject(red);

    canvas.clear(RGB(0x12, 0x34, 0x56));
    RECT all{0, 0, 10, 10};
    InvertRect(canvas.dc, &all);
    EXPECT_EQ(canvas.at(5, 5), RGB(0xED, 0xCB, 0xA9));
    InvertRect(canvas.dc, &all);
    EXPECT_EQ(canvas.at(5, 5), RGB(0x12, 0x34, 0x56));

    canvas.clear(kWhite);
    RECT edge{0, 0, 10, 10};
    ASSERT_TRUE(DrawEdge(canvas.dc, &edge, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST));
    EXPECT_EQ(canvas.at(0, 5), GetSysColor(COLOR_BTNSHADOW));      // outer ring, top-left
    EXPECT_EQ(canvas.at(9, 5), GetSysColor(COLOR_BTNHIGHLIGHT));   // outer ring, bottom-right
    EXPECT_EQ(canvas.at(1, 5), GetSysColor(COLOR_3DDKSHADOW));     // inner ring
    EXPECT_EQ(canvas.at(5, 8), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.at(5, 5), GetSysColor(COLOR_BTNFACE));        // the middle
    EXPECT_EQ(gdi_test::rectText(edge), gdi_test::rectText(RECT{2, 2, 8, 8}));
}

}  // namespace

}  // namespace fill_and_line_test
