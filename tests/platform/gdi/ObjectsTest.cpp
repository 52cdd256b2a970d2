// GDI objects: selection, deletion, stale handles, queries, stock objects and system colours.
#include <atomic>
#include <thread>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace objects_test {

using gdi_test::Canvas;
using gdi_test::GdiTest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class ObjectsTest : public GdiTest {};

TEST_F(ObjectsTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ firstPen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ firstBrush = GetCurrentObject(dc, OBJ_BRUSH);
    EXPECT_EQ(firstPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(firstBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    HGDIOBJ firstBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    ASSERT_NE(firstBitmap, nullptr);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
    EXPECT_EQ(SelectObject(dc, pen), firstPen);
    EXPECT_EQ(SelectObject(dc, brush), firstBrush);
    EXPECT_EQ(SelectObject(dc, bitmap), firstBitmap);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    EXPECT_EQ(SelectObject(dc, firstPen), pen);
    EXPECT_EQ(SelectObject(dc, firstBitmap), bitmap);
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    DeleteObject(pen);
    DeleteObject(brush);  // still selected: refused, the context keeps it
    SelectObject(dc, firstBrush);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(ObjectsTest, DeleteObjectRefusesWhileSelectedAndStaleHandlesFailCleanly) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    BITMAP info{};
    EXPECT_EQ(GetObjectW(bitmap, sizeof(info), &info), int(sizeof(BITMAP)));  // still alive
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    // Every use of the dead handle fails without harm.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectW(bitmap, sizeof(info), &info), 0);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    DeleteDC(dc);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(DrawTextW(dc, u"x", 1, &r, 0), 0);
    // A handle of another kind is no context.
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(GetStockObject(BLACK_PEN)), 0, 0), CLR_INVALID);
}

TEST_F(ObjectsTest, ABitmapIsSelectedIntoOneContextAtATime) {
    HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
    HGDIOBJ old = SelectObject(first, bitmap);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    SelectObject(first, old);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    DeleteDC(second);  // deleting the context lets go of the bitmap
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(first);
}

struct BitmapCase {
    const char* name;
    int width, height, bitsPixel, widthBytes;
};

TEST_F(ObjectsTest, GetObjectDescribesBitmaps) {
    HDC dc = CreateCompatibleDC(nullptr);
    const std::vector<std::pair<BitmapCase, HBITMAP>> cases = {
        {{"compatible", 5, 3, 32, 20}, CreateCompatibleBitmap(dc, 5, 3)},
        {{"monochrome", 17, 2, 1, 4}, CreateBitmap(17, 2, 1, 1, nullptr)},
        {{"24-bit", 3, 1, 24, 10}, CreateBitmap(3, 1, 1, 24, nullptr)},
    };
    for (const auto& [c, bitmap] : cases) {
        ASSERT_NE(bitmap, nullptr) << c.name;
        BITMAP info{};
        ASSERT_EQ(GetObjectW(bitmap, sizeof(info), &info), int(sizeof(BITMAP))) << c.name;
        EXPECT_EQ(info.bmWidth, c.width) << c.name;
        EXPECT_EQ(info.bmHeight, c.height) << c.name;
        EXPECT_EQ(info.bmBitsPixel, c.bitsPixel) << c.name;
        EXPECT_EQ(info.bmWidthBytes, c.widthBytes) << c.name;
        EXPECT_EQ(info.bmPlanes, 1) << c.name;
        EXPECT_EQ(info.bmBits, nullptr) << c.name;
        DeleteObject(bitmap);
    }
    EXPECT_EQ(CreateCompatibleBitmap(dc, 100000, 100000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, -5, 4), nullptr);
    DeleteDC(dc);
}

TEST_F(ObjectsTest, CreateBitmapReadsItsInitialBits) {
    // 1 bit a pixel, rows padded to 16 bits: set bits are white.
    const uint8_t mono[] = {0xA0, 0x00, 0x40, 0x00};
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 1, mono);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0));
    DeleteDC(dc);
    DeleteObject(bitmap);
    const uint32_t colour[] = {0x00112233, 0x00445566};
    bitmap = CreateBitmap(2, 1, 1, 32, colour);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x44, 0x55, 0x66));
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST_F(ObjectsTest, DibSectionBitsAreThePixelsInTheirRowOrder) {
    for (int sign : {-1, 1}) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 3;
        info.bmiHeader.biHeight = 2 * sign;  // negative: top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(bits, nullptr);
        auto* pixels = static_cast<uint32_t*>(bits);
        pixels[0] = 0x00FF0000;  // first row in memory, blue-green-red-zero bytes: red
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        int firstRowInMemory = sign < 0 ? 0 : 1;
        EXPECT_EQ(GetPixel(dc, 0, firstRowInMemory), RGB(255, 0, 0)) << sign;
        SetPixel(dc, 2, firstRowInMemory, RGB(0, 0, 255));
        EXPECT_EQ(pixels[2], 0x000000FFu) << sign;
        BITMAP described{};
        GetObjectW(bitmap, sizeof(described), &described);
        EXPECT_EQ(described.bmBits, bits);
        EXPECT_EQ(described.bmWidthBytes, 12);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    BITMAPINFO bad{};
    bad.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bad.bmiHeader.biWidth = 1 << 20;
    bad.bmiHeader.biHeight = -(1 << 20);
    bad.bmiHeader.biBitCount = 32;
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

TEST_F(ObjectsTest, GetObjectOnAFontGivesItsLogFont) {
    LOGFONTW font{};
    font.lfHeight = -16;
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    std::u16string face = u"宋体";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    HFONT handle = CreateFontIndirectW(&font);
    LOGFONTW back{};
    ASSERT_EQ(GetObjectW(handle, sizeof(back), &back), int(sizeof(LOGFONTW)));
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(std::u16string(back.lfFaceName), face);
    EXPECT_EQ(GetObjectType(handle), DWORD(OBJ_FONT));
    DeleteObject(handle);
}

TEST_F(ObjectsTest, StockObjectsPaintTheirColoursAndSurviveDeleteObject) {
    Canvas canvas(3, 3, RGB(9, 9, 9));
    RECT r{0, 0, 3, 3};
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.at(1, 1), RGB(0, 0, 0));
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(canvas.at(1, 1), kWhite);
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(canvas.at(1, 1), kWhite);
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST_F(ObjectsTest, SystemColourIndexFlagNamesTheSameColourWherePaintGoes) {
    // The flag on an index gives the same colour.
    for (int index : {COLOR_SCROLLBAR, COLOR_MENU, COLOR_WINDOW, COLOR_MENUTEXT, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT,
                      COLOR_HIGHLIGHTTEXT, COLOR_BTNFACE, COLOR_GRAYTEXT})
        EXPECT_EQ(GetSysColor(index | SYS_COLOR_INDEX_FLAG), GetSysColor(index)) << index;
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW));

    struct Case {
        const char* name;
        COLORREF value;
        COLORREF painted;
    };
    const std::vector<Case> cases = {
        {"plain colour", RGB(10, 20, 30), RGB(10, 20, 30)},
        {"flagged highlight", SYS_COLOR_INDEX_FLAG | COLOR_HIGHLIGHT, GetSysColor(COLOR_HIGHLIGHT)},
        {"flagged window", SYS_COLOR_INDEX_FLAG | COLOR_WINDOW, GetSysColor(COLOR_WINDOW)},
        {"flagged gray text", SYS_COLOR_INDEX_FLAG | COLOR_GRAYTEXT, GetSysColor(COLOR_GRAYTEXT)},
        {"flag with no such index", SYS_COLOR_INDEX_FLAG | 0x7F, RGB(0, 0, 0)},
        {"flag, low byte only", SYS_COLOR_INDEX_FLAG | 0x1200 | COLOR_MENU, GetSysColor(COLOR_MENU)},
    };
    for (const Case& c : cases) {
        Canvas canvas(4, 4, RGB(1, 1, 1));
        HBRUSH brush = CreateSolidBrush(c.value);
        RECT r{0, 0, 4, 4};
        FillRect(canvas.dc, &r, brush);
        EXPECT_EQ(canvas.at(0, 0), c.painted) << c.name << " (brush)";
        HPEN pen = CreatePen(PS_SOLID, 1, c.value);
        canvas.clear(RGB(1, 1, 1));
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        MoveToEx(canvas.dc, 0, 1, nullptr);
        LineTo(canvas.dc, 4, 1);
        EXPECT_EQ(canvas.at(2, 1), c.painted) << c.name << " (pen)";
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    EXPECT_EQ(GetSysColor(200), 0u);
}

TEST_F(ObjectsTest, SystemColourBrushesFollowSetSysColors) {
    HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), brush);
    EXPECT_TRUE(DeleteObject(brush));  // a system brush ignores deletion and stays usable
    Canvas canvas(2, 2);
    RECT r{0, 0, 2, 2};
    FillRect(canvas.dc, &r, brush);
    EXPECT_EQ(canvas.at(0, 0), GetSysColor(COLOR_BTNFACE));
    int index = COLOR_BTNFACE;
    COLORREF pink = RGB(250, 100, 200);
    ASSERT_TRUE(SetSysColors(1, &index, &pink));
    FillRect(canvas.dc, &r, brush);
    EXPECT_EQ(canvas.at(0, 0), pink);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), pink);
}

TEST_F(ObjectsTest, DeviceCapsDescribeTheScreen) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 320);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    BITMAP info{};
    GetObjectW(GetCurrentObject(screen, OBJ_BITMAP), sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 240);
    EXPECT_EQ(info.bmHeight, 320);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
}

TEST_F(ObjectsTest, SeveralThreadsDrawAtOnce) {
    std::atomic<int> failures{0};
    auto work = [&failures](int seed) {
        for (int i = 0; i < 40; ++i) {
            Canvas canvas(24, 16);
            LOGFONTW font{};
            font.lfHeight = -12 - (seed + i) % 6;
            font.lfWeight = (i & 1) ? FW_BOLD : FW_NORMAL;
            HFONT handle = CreateFontIndirectW(&font);
            HGDIOBJ old = SelectObject(canvas.dc, handle);
            RECT r{0, 0, 24, 16};
            DrawTextW(canvas.dc, u"中a文b", -1, &r, DT_SINGLELINE);
            if (canvas.countOther(r, RGB(255, 255, 255)) == 0) ++failures;
            HBRUSH brush = CreateSolidBrush(RGB(seed, i, 0));
            FillRect(canvas.dc, &r, brush);
            if (canvas.at(23, 15) != RGB(seed, i, 0)) ++failures;
            DeleteObject(brush);
            SelectObject(canvas.dc, old);
            DeleteObject(handle);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work, t);
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// A thread drawing call after call into the same contexts finds them quickly; whoever takes a
// context away, and however the handles interleave, each call reaches the context its handle
// names or fails.
TEST_F(ObjectsTest, AContextUsedLastStillFailsOnceDeletedAnywhere) {
    // Three contexts in turn, each keeping its own state.
    HDC dcs[3] = {CreateCompatibleDC(nullptr), CreateCompatibleDC(nullptr), CreateCompatibleDC(nullptr)};
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 3; ++i) SetTextColor(dcs[i], RGB(i, round, 0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetTextColor(dcs[i]), RGB(i, 2, 0)) << i;

    // Deleted by another thread while this one used it last, and while a call still holds the
    // context (here: a reference kept, as a call running on a third thread would).
    EXPECT_NE(GetTextColor(dcs[0]), CLR_INVALID);
    std::shared_ptr<platform::DeviceContext> inUse = platform::gdi().context(dcs[0]);
    ASSERT_TRUE(inUse);
    std::thread([&] { EXPECT_TRUE(DeleteDC(dcs[0])); }).join();
    EXPECT_EQ(GetTextColor(dcs[0]), CLR_INVALID);
    EXPECT_EQ(GetObjectType(dcs[0]), 0u);
    EXPECT_EQ(GetTextColor(dcs[1]), RGB(1, 2, 0));

    // Deleted here, between two uses of the other one.
    EXPECT_TRUE(DeleteDC(dcs[1]));
    EXPECT_EQ(GetTextColor(dcs[2]), RGB(2, 2, 0));
    EXPECT_EQ(GetTextColor(dcs[1]), CLR_INVALID);

    // A window's or the screen's context, let go of.
    HDC screen = GetDC(nullptr);
    EXPECT_NE(GetPixel(screen, 0, 0), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);

    // The whole drawing state dropped and made afresh: the old handle names nothing in the new one.
    EXPECT_EQ(GetTextColor(dcs[2]), RGB(2, 2, 0));
    inUse = platform::gdi().context(dcs[2]);
    platform::resetGdi();
    EXPECT_EQ(GetTextColor(dcs[2]), CLR_INVALID);
}

}  // namespace

}  // namespace objects_test
