// The batch editor's step pictures as it loads them: the 8-bit strip from the resources, cut
// into an image list with white as the mask colour and drawn transparent.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/dialogs/StepDialog.h"

namespace step_pictures_test {

using namespace step_testing;

namespace {

constexpr int Count = 8, Side = 16;
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Ground = RGB(255, 0, 255);  // a colour no picture uses

// The strip as the resource script takes it, decoded here from its bytes: the colour of each
// pixel, by row from the top.
std::vector<COLORREF> stripFromFile(int& bitCount) {
    std::ifstream in(std::string(POMODAN_SOURCE_DIR) + "/resources/steps.bmp", std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return uint32_t(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (b.size() < 54) return {};
    uint32_t bits = u32(10), header = u32(14), width = u32(18), height = u32(22), colours = u32(46);
    bitCount = int(u16(28));
    if (bitCount != 8 || width != Count * Side || height != Side) return {};
    size_t palette = 14 + header, stride = (width + 3) & ~3u;
    std::vector<COLORREF> pixels(width * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            size_t index = b[bits + (height - 1 - y) * stride + x];
            if (index >= colours) return {};
            size_t entry = palette + index * 4;
            pixels[y * width + x] = RGB(b[entry + 2], b[entry + 1], b[entry]);
        }
    return pixels;
}

TEST(StepPictures, EightPicturesDrawnWithWhiteTransparent) {
    int bitCount = 0;
    std::vector<COLORREF> expected = stripFromFile(bitCount);
    ASSERT_EQ(bitCount, 8) << "the strip is stored with 8 bits a pixel";
    ASSERT_EQ(expected.size(), size_t(Count * Side * Side));

    StepPhone phone;
    ASSERT_TRUE(phone.booted()) << phone.error();
    BITMAP size{};
    int resourceBits = 0, imageCount = -1, added = -1;
    std::vector<COLORREF> loaded(Count * Side * Side), drawn(Count * Side * Side);
    phone.program().run([&](HINSTANCE instance) {
        HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDB_STEP_PICTURES), RT_BITMAP);
        if (const auto* info = found ? static_cast<const BYTE*>(LockResource(LoadResource(instance, found))) : nullptr)
            resourceBits = info[14] | (info[15] << 8);
        HBITMAP strip = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_STEP_PICTURES));
        if (!strip) return 1;
        GetObjectW(strip, sizeof size, &size);
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ before = SelectObject(source, strip);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Count * Side; ++x) loaded[y * Count * Side + x] = GetPixel(source, x, y);
        SelectObject(source, before);
        DeleteDC(source);

        HIMAGELIST pictures = ImageList_Create(Side, Side, ILC_MASK, 1, 2);
        added = ImageList_AddMasked(pictures, strip, White);
        DeleteObject(strip);
        imageCount = ImageList_GetImageCount(pictures);
        HDC target = CreateCompatibleDC(nullptr);
        HBITMAP canvas = CreateCompatibleBitmap(target, Count * Side, Side);
        HGDIOBJ previous = SelectObject(target, canvas);
        HBRUSH ground = CreateSolidBrush(Ground);
        RECT all{0, 0, Count * Side, Side};
        FillRect(target, &all, ground);
        DeleteObject(ground);
        for (int i = 0; i < Count; ++i) ImageList_Draw(pictures, i, target, i * Side, 0, ILD_TRANSPARENT);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Count * Side; ++x) drawn[y * Count * Side + x] = GetPixel(target, x, y);
        SelectObject(target, previous);
        DeleteObject(canvas);
        DeleteDC(target);
        ImageList_Destroy(pictures);
        return 0;
    });
    EXPECT_EQ(resourceBits, 8);
    EXPECT_EQ(size.bmWidth, Count * Side);
    EXPECT_EQ(size.bmHeight, Side);
    EXPECT_EQ(added, 0);
    ASSERT_EQ(imageCount, Count);

    int wrongLoaded = 0, wrongDrawn = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        wrongLoaded += loaded[i] != expected[i];
        wrongDrawn += drawn[i] != (expected[i] == White ? Ground : expected[i]);
    }
    EXPECT_EQ(wrongLoaded, 0) << "the 8-bit pixels come out in their palette colours";
    EXPECT_EQ(wrongDrawn, 0) << "white shows the ground, every other colour itself";

    // Each picture has a drawing of its own: enough of it opaque, and no two alike.
    std::array<std::vector<COLORREF>, Count> pictures;
    for (int i = 0; i < Count; ++i) {
        int opaque = 0;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                COLORREF c = drawn[y * Count * Side + i * Side + x];
                pictures[i].push_back(c);
                opaque += c != Ground;
            }
        EXPECT_GE(opaque, 40) << "picture " << i;
        for (int j = 0; j < i; ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
    }
}

}  // namespace

}  // namespace step_pictures_test
