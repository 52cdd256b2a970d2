// Image lists and icons: strips cut into cells, the mask colour left transparent, drawing styles,
// replacing, removing, and stale handles.
#include "platform/gdi/GdiRuntime.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace image_list_test {

using gdi_test::Canvas;
using gdi_test::GdiTest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(100, 100, 100);

// A strip of `count` 4 × 4 cells; cell k is filled with colour (k * 60, 10, 20) except a white
// border column on its left.
HBITMAP makeStrip(int count) {
    Canvas strip(4 * count, 4);
    for (int k = 0; k < count; ++k) {
        HBRUSH brush = CreateSolidBrush(RGB(k * 60, 10, 20));
        RECT r{4 * k + 1, 0, 4 * k + 4, 4};
        FillRect(strip.dc, &r, brush);
        DeleteObject(brush);
    }
    // Take the bitmap out of the canvas so it survives it.
    HBITMAP copy = CreateCompatibleBitmap(strip.dc, 4 * count, 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, copy);
    BitBlt(dc, 0, 0, 4 * count, 4, strip.dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    return copy;
}

class ImageListTest : public GdiTest {};

TEST_F(ImageListTest, AddMaskedCutsCellsAndLeavesTheMaskColourTransparent) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 4, 4);
    ASSERT_NE(list, nullptr);
    HBITMAP strip = makeStrip(3);
    EXPECT_EQ(ImageList_AddMasked(list, strip, kWhite), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_EQ(ImageList_AddMasked(list, strip, kWhite), 3);  // the index of the first new picture
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);

    for (UINT style : {UINT(ILD_TRANSPARENT), UINT(ILD_NORMAL)}) {
        Canvas canvas(10, 6, kGrey);
        ASSERT_TRUE(ImageList_Draw(list, 2, canvas.dc, 3, 1, style));
        EXPECT_EQ(canvas.at(3, 1), kGrey) << style;  // the white column let the background through
        EXPECT_EQ(canvas.at(4, 1), RGB(120, 10, 20)) << style;
        EXPECT_EQ(canvas.at(6, 4), RGB(120, 10, 20)) << style;
        EXPECT_EQ(canvas.at(7, 4), kGrey) << style;
        EXPECT_EQ(canvas.countOther(RECT{0, 0, 10, 6}, kGrey), 12) << style;
    }
    // Cut by the canvas's edges, each pixel still lands where it belongs: picture 2 is a
    // transparent column then three coloured ones, four rows high.
    struct Clipped {
        int x;
        int coloured;     // pixels of the picture on the canvas
        int firstColumn;  // the canvas's first coloured column
    };
    for (const Clipped& c : {Clipped{-1, 12, 0}, Clipped{-2, 8, 0}, Clipped{8, 4, 9}, Clipped{9, 0, -1}}) {
        Canvas canvas(10, 6, kGrey);
        ImageList_Draw(list, 2, canvas.dc, c.x, 1, ILD_TRANSPARENT);
        EXPECT_EQ(canvas.countOther(RECT{0, 0, 10, 6}, kGrey), c.coloured) << c.x;
        if (c.firstColumn < 0) continue;
        EXPECT_EQ(canvas.inkBox(kGrey).left, c.firstColumn) << c.x;
        EXPECT_EQ(canvas.at(c.firstColumn, 4), RGB(120, 10, 20)) << c.x;
    }
    // With a background colour set, ILD_NORMAL fills the transparent pixels with it.
    ImageList_SetBkColor(list, kBlue);
    Canvas canvas(10, 6, kGrey);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.at(0, 0), kBlue);
    ImageList_Draw(list, 1, canvas.dc, 5, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(5, 0), kGrey);
    EXPECT_FALSE(ImageList_Draw(list, 6, canvas.dc, 0, 0, ILD_NORMAL));
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, ListsWithoutAMaskDrawEveryPixel) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32, 1, 1);
    HBITMAP strip = makeStrip(2);
    EXPECT_EQ(ImageList_AddMasked(list, strip, kWhite), 0);
    Canvas canvas(4, 4, kGrey);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(0, 0), kWhite);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, AddWithAMaskBitmapAndStripsNarrowerThanACell) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 0, 1);
    HBITMAP strip = makeStrip(1);
    Canvas mask(4, 4, RGB(0, 0, 0));
    SetPixel(mask.dc, 2, 2, kWhite);  // white in the mask: transparent
    EXPECT_EQ(ImageList_Add(list, strip, mask.bitmap), 0);
    Canvas canvas(4, 4, kGrey);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(2, 2), kGrey);
    EXPECT_EQ(canvas.at(0, 0), kWhite);  // white in the picture is just white here
    HBITMAP narrow = CreateCompatibleBitmap(nullptr, 3, 4);
    EXPECT_EQ(ImageList_AddMasked(list, narrow, kWhite), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    DeleteObject(narrow);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, ReplaceIconAppendsAtMinusOneAndReplacesByIndex) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK | ILC_COLOR32, 2, 2);
    auto colour = platform::Surface::create(8, 8, 0x00FF00);  // twice the cell: scaled down
    std::vector<uint8_t> mask(64, 0);
    mask[0] = mask[1] = mask[8] = mask[9] = 1;  // the top-left 2 × 2: the top-left cell pixel
    HICON icon = platform::createIcon(colour, mask);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), 0);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 1);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    HBITMAP strip = makeStrip(1);
    ImageList_AddMasked(list, strip, kWhite);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 2, icon), 2);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 7, icon), -1);
    Canvas canvas(4, 4, kGrey);
    ImageList_Draw(list, 2, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(0, 0), kGrey);
    EXPECT_EQ(canvas.at(1, 1), RGB(0, 255, 0));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), -1);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, RemoveOneOrAllAndStaleListsFail) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 0, 4);
    HBITMAP strip = makeStrip(3);
    ImageList_AddMasked(list, strip, kWhite);
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    Canvas canvas(4, 4, kGrey);
    ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(1, 1), RGB(60, 10, 20));  // the former second picture moved up
    EXPECT_FALSE(ImageList_Remove(list, 5));
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip, kWhite), -1);
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
    DeleteObject(strip);
}

TEST_F(ImageListTest, DrawIconUsesTheMaskAndGetIconInfoGivesItBack) {
    auto colour = platform::Surface::create(3, 3, 0xFF0000);
    std::vector<uint8_t> mask(9, 0);
    mask[4] = 1;  // the centre is transparent
    HICON icon = platform::createIcon(colour, mask);
    Canvas canvas(5, 5, kBlue);
    ASSERT_TRUE(DrawIcon(canvas.dc, 1, 1, icon));
    EXPECT_EQ(canvas.at(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(2, 2), kBlue);
    EXPECT_EQ(canvas.at(4, 4), kBlue);
    ASSERT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 5, 5, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.at(0, 0), RGB(255, 0, 0));

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    HICON copy = CreateIconIndirect(&info);
    ASSERT_NE(copy, nullptr);
    canvas.clear(kBlue);
    DrawIcon(canvas.dc, 0, 0, copy);
    EXPECT_EQ(canvas.at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(1, 1), kBlue);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(copy);
    DestroyIcon(icon);
    EXPECT_FALSE(DrawIcon(canvas.dc, 0, 0, icon));
}

}  // namespace

}  // namespace image_list_test
