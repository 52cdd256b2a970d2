// The icon list: the strip from pomo.bmp, the fixed pictures of tools and batch files, the shell's
// file icons appended in the order fetched, and the scaling of strip cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "menu/IconList.h"
#include "tests/menu/IconTestSupport.h"

namespace icon_list_test {

using namespace icon_testing;

namespace {

const std::u16string StripPath = u"\\Program Files\\Pomodan\\pomo.bmp";
constexpr COLORREF Red = 0x0000FF;

// Twelve cells of `cell` pixels, cell i a solid colour with a white top-left quarter.
std::vector<uint8_t> strip(int cell) {
    return bmp24(12 * cell, cell, [cell](int x, int y) -> uint32_t {
        int i = x / cell;
        if (x % cell < cell / 2 && y < cell / 2) return 0xFFFFFF;
        return uint32_t(0x100000 * (i + 1) + 0x000811 * i);
    });
}

COLORREF cellColour(int i) {
    uint32_t p = uint32_t(0x100000 * (i + 1) + 0x000811 * i);
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

class IconListTest : public ::testing::Test {
protected:
    tree_testing::TestDevice phone;
    void putStrip(const std::vector<uint8_t>& bytes) { writeHostFile(phone.hostPath(StripPath), bytes); }
};

TEST_F(IconListTest, FixedPicturesNeedNoShell) {
    // A folder at each batch path: asking the shell would give the folder icon and append it.
    ASSERT_EQ(system(("mkdir -p '" + phone.hostPath(u"\\TOOLKIT\\RUN.BTR") + "' '" + phone.hostPath(u"\\.btr") + "'")
                         .c_str()),
              0);
    putStrip(strip(16));
    phone.run([] {
        IconList icons(nullptr);
        ASSERT_EQ(ImageList_GetImageCount(icons.handle()), 12);
        struct Case {
            std::u16string path;
            int picture;
        };
        const Case cases[] = {
            {u"|\x05", 9},  {u"|\x01", 5}, {u"|\x03", 0},  {u"|\x04", 8}, {u"|\x06", 10}, {u"|\x07", 10},
            {u"|\x02", 6},  {u"|\x08", 0}, {u"|\xFFFF", 0}, {u"|", 0},     {u"", 0},
            {u"TOOLKIT\\RUN.BTR", 10},     {u"\\toolkit\\run.btr", 10},  {u"a.Btr", 10},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(icons.iconFor(c.path.c_str()), c.picture) << "path of " << c.path.size() << " characters";
            EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 12) << "the shell was asked";
        }
        EXPECT_EQ(icons.iconFor(nullptr), 0);
        // Four characters alone are not a batch file: the shell is asked, and "\.btr" is a folder.
        EXPECT_EQ(icons.iconFor(u".btr"), 12);
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 13);
    });
}

TEST_F(IconListTest, IconsThatLookTheSameShareAPicture) {
    putStrip(strip(16));
    phone.run([] {
        IconList icons(nullptr);
        struct Case {
            const char16_t* path;
            int picture;
        };
        const Case cases[] = {
            {u"\\Windows\\tmail.exe", 12},
            {u"\\Windows\\tmail.exe", 12},                   // the same program again
            {u"\\Windows\\Start Menu\\Contacts.lnk", 13},    // a shortcut shows its target's icon...
            {u"\\Windows\\contacts.exe", 13},                // ...so its target shares it
            {u"\\Windows\\notes.exe", 14},
            {u"\\Windows\\browser.exe", 15},                 // the shell's icon for any program...
            {u"\\Windows\\shell32.exe", 15},                 // ...so two programs share it
            {u"\\Windows\\missing.exe", 0},                  // no icon: nothing appended
            {u"\\Windows", 16},                                // the folder icon
            {u"\\", 17},  // the root's icon: picture 1 holds it, yet the strip's numbers are not shared
        };
        for (const Case& c : cases) {
            std::u16string path = c.path;
            EXPECT_EQ(icons.iconFor(c.path), c.picture) << std::string(path.begin(), path.end());
        }
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 18);
        for (int a = 12; a < 18; ++a)
            for (int b = a + 1; b < 18; ++b)
                EXPECT_NE(drawnPicture(icons.handle(), a, Red), drawnPicture(icons.handle(), b, Red)) << a << " " << b;
        EXPECT_EQ(drawnPicture(icons.handle(), 1, Red), drawnPicture(icons.handle(), 17, Red));
        // A copy of the icon a picture was made from finds that picture.
        HICON copy = ImageList_GetIcon(icons.handle(), 14, ILD_NORMAL);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(icons.appendIcon(copy), 14);
        DestroyIcon(copy);
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 18);

        // The browse dialog's reset: the strip again, file icons gone.
        icons.reset();
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 12);
        EXPECT_EQ(icons.iconFor(u"\\Windows\\contacts.exe"), 12);
        EXPECT_EQ(icons.iconFor(u"\\Windows\\tmail.exe"), 13);  // the pictures shared before are gone
        icons.removeAll();
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 0);
        EXPECT_EQ(icons.iconFor(u"\\Windows\\tmail.exe"), 0);
    });
}

TEST_F(IconListTest, LargeCellsAreScaledToSmallIcons) {
    putStrip(strip(32));
    phone.run([] {
        IconList icons(nullptr);
        int width = 0, height = 0;
        ImageList_GetIconSize(icons.handle(), &width, &height);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
        ASSERT_EQ(ImageList_GetImageCount(icons.handle()), 12);
        for (int i = 0; i < 12; ++i) {
            if (i == 1) continue;  // replaced by the root folder's icon
            std::vector<COLORREF> pixels = drawnPicture(icons.handle(), i, Red);
            EXPECT_EQ(pixels[0], Red) << "white is transparent, picture " << i;
            EXPECT_EQ(pixels[7 * 16 + 7], Red) << "the white quarter is 8 × 8, picture " << i;
            EXPECT_EQ(pixels[8 * 16 + 8], cellColour(i)) << "picture " << i;
            EXPECT_EQ(pixels[15 * 16 + 15], cellColour(i)) << "picture " << i;
        }
        // Picture 1 is the shell's icon of "\".
        SHFILEINFO root{};
        ASSERT_NE(SHGetFileInfo(u"\\", 0, &root, sizeof root, SHGFI_ICON | SHGFI_SMALLICON), 0u);
        EXPECT_EQ(drawnPicture(icons.handle(), 1, Red), drawnIcon(root.hIcon, 16, Red));
        DestroyIcon(root.hIcon);
    });
}

TEST_F(IconListTest, MissingStripAddsNothing) {
    std::remove(phone.hostPath(StripPath).c_str());  // a new device ships one
    phone.run([] {
        IconList icons(nullptr);
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 0);
        // File icons then take the fixed numbers' places.
        EXPECT_EQ(icons.iconFor(u"\\Windows\\tmail.exe"), 0);
        EXPECT_EQ(icons.iconFor(u"\\Windows\\notes.exe"), 1);
        EXPECT_EQ(icons.iconFor(u"\\Windows\\tmail.exe"), 0);
    });
}

TEST_F(IconListTest, ShippedStripHasTwelveTransparentPictures) {
    std::ifstream in(std::string(POMODAN_SOURCE_DIR) + "/assets/pomo.bmp", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    putStrip(bytes);
    phone.run([] {
        IconList icons(nullptr);
        ASSERT_EQ(ImageList_GetImageCount(icons.handle()), 12);
        for (int i = 0; i < 12; ++i) {
            std::vector<COLORREF> pixels = drawnPicture(icons.handle(), i, Red);
            size_t shown = 0;
            for (COLORREF p : pixels) shown += p != Red;
            EXPECT_GT(shown, 10u) << "picture " << i << " is nearly empty";
            EXPECT_LT(shown, 256u) << "picture " << i << " has no transparent background";
        }
    });
}

TEST_F(IconListTest, ScaleBitmapCells) {
    phone.run([] {
        HDC screen = GetDC(nullptr);
        auto make = [&](int w, int h) { return CreateCompatibleBitmap(screen, w, h); };
        auto sizeOf = [](HBITMAP b) {
            BITMAP size{};
            GetObjectW(b, sizeof size, &size);
            return std::pair<LONG, LONG>(size.bmWidth, size.bmHeight);
        };
        struct Case {
            int width, height, cellWidth, cellHeight, columns, rows;
            bool ok, replaced;
            int newWidth, newHeight;
        };
        const Case cases[] = {
            {384, 32, 16, 16, 12, 1, true, true, 192, 16},  // 32-pixel cells
            {192, 16, 16, 16, 12, 1, true, false, 192, 16},  // already the size
            {100, 10, 16, 16, 12, 1, true, true, 192, 16},   // cells of 8 × 10 (whole-number division)
            {64, 64, 16, 16, 2, 2, true, true, 32, 32},
            {192, 16, 0, 0, 12, 1, false, false, 192, 16},
            {192, 16, 16, 16, 0, 1, false, false, 192, 16},
            {192, 16, 16, 16, 12, 0, false, false, 192, 16},
        };
        for (const Case& c : cases) {
            HBITMAP bitmap = make(c.width, c.height);
            HBITMAP before = bitmap;
            EXPECT_EQ(scaleBitmapCells(bitmap, c.cellWidth, c.cellHeight, c.columns, c.rows), c.ok) << c.width;
            EXPECT_EQ(bitmap != before, c.replaced) << c.width;
            EXPECT_EQ(sizeOf(bitmap), (std::pair<LONG, LONG>(c.newWidth, c.newHeight))) << c.width;
            if (c.replaced) EXPECT_FALSE(DeleteObject(before)) << "the old bitmap was deleted";
            DeleteObject(bitmap);
        }
        HBITMAP none = nullptr;
        EXPECT_FALSE(scaleBitmapCells(none, 16, 16, 12, 1));
        HBITMAP stale = make(10, 10);
        DeleteObject(stale);
        HBITMAP copy = stale;
        EXPECT_FALSE(scaleBitmapCells(copy, 16, 16, 12, 1));
        EXPECT_EQ(copy, stale);
        ReleaseDC(nullptr, screen);
    });
}

}  // namespace

namespace {

// A new device has the strip and the demo skins beside the program, and the list reads the strip.
TEST(ShippedFilesTest, ANewDeviceHasTheStripAndTheSkins) {
    tree_testing::TestDevice phone;
    for (const char16_t* name : {u"pomo.bmp", u"skins\\ocean.cfg", u"skins\\ocean.gif", u"skins\\ocean2.bmp",
                                 u"skins\\paper.cfg"}) {
        std::ifstream in(phone.hostPath(std::u16string(u"\\Program Files\\Pomodan\\") + name), std::ios::binary);
        EXPECT_TRUE(in.good()) << std::string(name, name + std::char_traits<char16_t>::length(name));
    }
    phone.run([] {
        IconList icons(nullptr);
        EXPECT_EQ(ImageList_GetImageCount(icons.handle()), 12);
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(u"\\Program Files\\Pomodan\\skins\\*.cfg", &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        int skins = 1;
        while (FindNextFileW(search, &found)) ++skins;
        FindClose(search);
        EXPECT_GE(skins, 2);
    });
}

}  // namespace

}  // namespace icon_list_test
