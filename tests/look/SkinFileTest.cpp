// The skin files: keys of the first "Right Menu" section, colours, integers, fonts, the two
// pictures in gif → jpg → bmp order, defaults from the system colours, and reloads.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "base/DisplayScale.h"
#include "look/SkinFile.h"
#include "tests/support/TreeViewHost.h"

namespace skin_file_test {

namespace {

const std::u16string SkinFolder = u"\\Program Files\\Pomodan\\skins\\";

void writeHost(const std::string& path, const std::string& bytes) {
    std::string folder = path.substr(0, path.rfind('/'));
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string bmp(int width, int height) {
    std::string out;
    auto u16 = [&](uint32_t v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v), u16(v >> 16); };
    int stride = (width * 3 + 3) & ~3;
    out += "BM";
    u32(54 + stride * height), u32(0), u32(54);
    u32(40), u32(width), u32(height), u16(1), u16(24), u32(0), u32(stride * height), u32(0), u32(0), u32(0), u32(0);
    out += std::string(size_t(stride * height), '\x40');
    return out;
}

std::string jpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3, 0x80);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// A GIF of two colours whose codes never grow past three bits (a clear code every two pixels).
std::string gif(int width, int height) {
    std::string out = "GIF89a";
    auto u16 = [&](uint32_t v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
    u16(width), u16(height);
    out += char(0x80), out += char(0), out += char(0);
    out += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    out += ',';
    u16(0), u16(0), u16(width), u16(height);
    out += char(0);
    std::vector<int> codes;
    for (int i = 0; i < width * height; ++i) {
        if (i % 2 == 0) codes.push_back(4);
        codes.push_back(i & 1);
    }
    codes.push_back(5);
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= uint32_t(code) << count;
        count += 3;
        while (count >= 8) data += char(bits & 0xFF), bits >>= 8, count -= 8;
    }
    if (count) data += char(bits & 0xFF);
    out += char(2);
    for (size_t i = 0; i < data.size(); i += 255) {
        std::string chunk = data.substr(i, 255);
        out += char(chunk.size());
        out += chunk;
    }
    out += char(0);
    out += ';';
    return out;
}

COLORREF sys(int index) { return GetSysColor(index); }

struct Fields {
    COLORREF text, line, textSelected, background, backgroundSelected;
    int offset, offset2;
    uint32_t option;
};

// The defaults, to be changed per case; read on the device.
Fields defaults() {
    return {sys(COLOR_MENUTEXT), sys(COLOR_MENUTEXT), sys(COLOR_HIGHLIGHTTEXT), sys(COLOR_MENU),
            sys(COLOR_HIGHLIGHT), 10, 10, 0};
}

Fields fieldsOf(const SkinStyle& skin) {
    return {skin.TextColor, skin.LineColor, skin.TextSelectedColor, skin.BackGroundColor,
            skin.BackGroundSelectedColor, skin.Offset[0], skin.Offset[1], skin.Option};
}

void expectFields(const Fields& got, const Fields& want, const std::string& name) {
    EXPECT_EQ(got.text, want.text) << name;
    EXPECT_EQ(got.line, want.line) << name;
    EXPECT_EQ(got.textSelected, want.textSelected) << name;
    EXPECT_EQ(got.background, want.background) << name;
    EXPECT_EQ(got.backgroundSelected, want.backgroundSelected) << name;
    EXPECT_EQ(got.offset, want.offset) << name;
    EXPECT_EQ(got.offset2, want.offset2) << name;
    EXPECT_EQ(got.option, want.option) << name;
}

class SkinFileTest : public ::testing::Test {
protected:
    tree_testing::TestDevice phone;
    std::u16string put(const std::string& name, const std::string& bytes) {
        std::u16string device = SkinFolder + std::u16string(name.begin(), name.end());
        writeHost(phone.hostPath(device), bytes);
        return device;
    }
};

TEST_F(SkinFileTest, KeysOfTheFirstRightMenuSection) {
    struct Case {
        const char* name;
        std::string text;
        void (*change)(Fields&);
    };
    const std::string longKey(259, 'X');
    const Case cases[] = {
        {"red", "[Right Menu]\nTextColor=255,0,0\n", [](Fields& f) { f.text = 255; }},
        {"blue", "[Right Menu]\nTextColor=0,0,255\n", [](Fields& f) { f.text = 255 * 65536; }},
        {"every colour",
         "[Right Menu]\r\nTextColor=1,2,3\r\nLineColor=4,5,6\r\nTextSelectedColor=7,8,9\r\n"
         "BackGroundColor=10,11,12\r\nBackGroundSelectedColor=13,14,15 and more\r\n",
         [](Fields& f) {
             f.text = 0x030201, f.line = 0x060504, f.textSelected = 0x090807, f.background = 0x0C0B0A;
             f.backgroundSelected = 0x0F0E0D;
         }},
        {"out of range", "[Right Menu]\nTextColor=256,0,0\n", [](Fields& f) { f.text = UnsetColour; }},
        {"two numbers", "[Right Menu]\nTextColor=255,0\n", [](Fields& f) { f.text = UnsetColour; }},
        {"negative", "[Right Menu]\nLineColor=-1,0,0\n", [](Fields& f) { f.line = UnsetColour; }},
        {"blank before numbers", "[Right Menu]\nTextColor= 1, 2, 3\n", [](Fields& f) { f.text = 0x030201; }},
        {"blank before a comma", "[Right Menu]\nTextColor=1 ,2,3\n", [](Fields& f) { f.text = UnsetColour; }},
        {"blank before the equals sign", "[Right Menu]\nTextColor = 255,0,0\n", [](Fields&) {}},
        {"key in another case", "[Right Menu]\ntextcolor=255,0,0\n", [](Fields&) {}},
        {"offsets", "[Right Menu]\nOffset=15   \nOffset2=abc\n", [](Fields& f) { f.offset = 15, f.offset2 = 0; }},
        {"offset with carriage return", "[Right Menu]\r\nOffset= -7\r\nOffset2=+3px\r\n",
         [](Fields& f) { f.offset = -7, f.offset2 = 3; }},
        {"empty value", "[Right Menu]\nOffset=\nTextColor=\n", [](Fields& f) { f.offset = 0, f.text = UnsetColour; }},
        {"option", "[Right Menu]\nOption=3076\n", [](Fields& f) { f.option = 3076; }},
        {"first value counts", "[Right Menu]\nTextColor=1,0,0\nTextColor=2,0,0\n", [](Fields& f) { f.text = 1; }},
        {"second section ignored",
         "[Right Menu]\nTextColor=1,1,1\n[Left Menu]\nLineColor=2,2,2\n[Right Menu]\nOffset=99\n",
         [](Fields& f) { f.text = 0x010101; }},
        {"lines before the section", "TextColor=9,9,9\n[Right Menu]\nLineColor=2,2,2\n",
         [](Fields& f) { f.line = 0x020202; }},
        {"comment", "[Right Menu]\n;TextColor=1,2,3\nTextColor=4,5,6\n", [](Fields& f) { f.text = 0x060504; }},
        {"no section", "TextColor=1,2,3\n", [](Fields&) {}},
        {"section name in another case", "[right menu]\nTextColor=1,2,3\n", [](Fields&) {}},
        {"header without bracket", "[Right Menu\nTextColor=1,2,3\n", [](Fields&) {}},
        {"header with text after the bracket", "[Right Menu] skin\nTextColor=1,2,3\n",
         [](Fields& f) { f.text = 0x030201; }},
        {"byte-order mark", "\xEF\xBB\xBF[Right Menu]\nTextColor=1,2,3\n", [](Fields&) {}},
        // A line of 259 characters is one piece; what follows is read as a line of its own.
        {"long line split", "[Right Menu]\n" + longKey + "Offset=42\n", [](Fields& f) { f.offset = 42; }},
        {"long line cut inside the key", "[Right Menu]\n" + longKey.substr(1) + "Offset=42\n", [](Fields&) {}},
        {"piece starting a section", "[Right Menu]\n" + longKey + "[Other]\nOffset=42\n", [](Fields&) {}},
    };
    std::vector<std::u16string> paths;
    for (size_t i = 0; i < std::size(cases); ++i) paths.push_back(put("case" + std::to_string(i) + ".cfg", cases[i].text));
    phone.run([&] {
        for (size_t i = 0; i < std::size(cases); ++i) {
            SkinStyle skin;
            loadSkin(skin, paths[i].c_str());
            Fields want = defaults();
            cases[i].change(want);
            expectFields(fieldsOf(skin), want, cases[i].name);
            EXPECT_EQ(skin.textFont, nullptr) << cases[i].name;
            EXPECT_EQ(skin.backgroundPicture[0], nullptr) << cases[i].name;
            EXPECT_EQ(skin.backgroundPicture[1], nullptr) << cases[i].name;
        }
    });
}

TEST_F(SkinFileTest, FontsByStyleNumber) {
    std::u16string regular = put("regular.cfg", "[Right Menu]\nTextFontStyle=0\nSelectFontStyle=7\n");
    std::u16string some = put("some.cfg", "[Right Menu]\nTextFontStyle=10\nSelectFontStyle=abc\n");
    std::u16string none = put("none.cfg", "[Right Menu]\nTextColor=1,2,3\n");
    phone.run([&] {
        auto font = [](HFONT handle) {
            LOGFONTW f{};
            EXPECT_NE(GetObjectW(handle, sizeof f, &f), 0);
            return f;
        };
        SkinStyle skin;
        loadSkin(skin, regular.c_str());
        ASSERT_NE(skin.textFont, nullptr);
        ASSERT_NE(skin.selectFont, nullptr);
        LOGFONTW text = font(skin.textFont), select = font(skin.selectFont);
        EXPECT_EQ(text.lfHeight, -12);
        EXPECT_EQ(text.lfWeight, FW_NORMAL);
        EXPECT_EQ(text.lfItalic, 0);
        EXPECT_EQ(text.lfUnderline, 0);
        EXPECT_EQ(text.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(text.lfPitchAndFamily, 0x20);
        EXPECT_EQ(std::u16string(text.lfFaceName), u"宋体");
        EXPECT_EQ(select.lfHeight, -12);
        EXPECT_EQ(select.lfWeight, FW_BOLD);
        EXPECT_NE(select.lfItalic, 0);
        EXPECT_NE(select.lfUnderline, 0);
        EXPECT_EQ(select.lfStrikeOut, 0);

        loadSkin(skin, some.c_str());  // 10: italic only (bit 3 ignored); "abc": regular
        text = font(skin.textFont), select = font(skin.selectFont);
        EXPECT_EQ(text.lfWeight, FW_NORMAL);
        EXPECT_NE(text.lfItalic, 0);
        EXPECT_EQ(text.lfUnderline, 0);
        EXPECT_EQ(select.lfWeight, FW_NORMAL);
        EXPECT_EQ(select.lfItalic, 0);

        loadSkin(skin, none.c_str());
        EXPECT_EQ(skin.textFont, nullptr);
        EXPECT_EQ(skin.selectFont, nullptr);
    });
}

TEST_F(SkinFileTest, PicturesInGifJpgBmpOrder) {
    std::u16string blue = put("blue.cfg", "[Right Menu]\nOption=1\n");
    put("blue.bmp", bmp(7, 5));
    put("blue2.jpg", jpeg(9, 4));
    put("blue2.bmp", bmp(3, 3));
    std::u16string plain = put("plain.cfg", "[Right Menu]\nOption=0\n");
    put("plain.bmp", bmp(6, 2));
    put("plain2.jpg", jpeg(9, 4));
    std::u16string nosection = put("nosection.cfg", "Option=1\n");
    put("nosection.gif", gif(5, 3));
    put("nosection.bmp", bmp(8, 8));
    put("nosection2.bmp", bmp(4, 4));
    phone.run([&] {
        struct Case {
            const std::u16string* path;
            int width0, height0, width1, height1;
        };
        const Case cases[] = {
            {&blue, 7, 5, 9, 4},       // bmp for the main picture, jpg before bmp for the second
            {&plain, 6, 2, 0, 0},      // without bit 0 no second picture
            {&nosection, 5, 3, 0, 0},  // gif before bmp; no Option without the section
        };
        for (const Case& c : cases) {
            SkinStyle skin;
            loadSkin(skin, c.path->c_str());
            EXPECT_EQ(skin.pictureWidth[0], c.width0);
            EXPECT_EQ(skin.pictureHeight[0], c.height0);
            EXPECT_EQ(skin.pictureWidth[1], c.width1);
            EXPECT_EQ(skin.pictureHeight[1], c.height1);
            EXPECT_EQ(skin.backgroundPicture[0] != nullptr, c.width0 > 0);
            EXPECT_EQ(skin.backgroundPicture[1] != nullptr, c.width1 > 0);
            BITMAP size{};
            if (skin.backgroundPicture[1]) {
                ASSERT_NE(GetObjectW(skin.backgroundPicture[1], sizeof size, &size), 0);
                EXPECT_EQ(size.bmWidth, c.width1);
            }
        }
    });
}

TEST_F(SkinFileTest, ReloadReleasesTheOldObjects) {
    std::u16string blue = put("blue.cfg", "[Right Menu]\nOption=1\nTextFontStyle=1\nSelectFontStyle=2\nOffset=5\n");
    put("blue.bmp", bmp(7, 5));
    put("blue2.bmp", bmp(3, 3));
    phone.run([&] {
        SkinStyle skin;
        skin.menuSizes[reinterpret_cast<HMENU>(8)] = {1, 2};
        loadSkin(skin, blue.c_str());
        HGDIOBJ first[] = {skin.backgroundPicture[0], skin.backgroundPicture[1], skin.textFont, skin.selectFont};
        for (HGDIOBJ object : first) ASSERT_NE(object, nullptr);

        loadSkin(skin, blue.c_str());
        HGDIOBJ second[] = {skin.backgroundPicture[0], skin.backgroundPicture[1], skin.textFont, skin.selectFont};
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(second[i], nullptr);
            BITMAP any{};
            EXPECT_EQ(GetObjectW(first[i], sizeof any, &any), 0) << "object " << i << " was not released";
        }
        EXPECT_EQ(skin.menuSizes.size(), 1u) << "the size cache survives reloads";

        // No name, an empty one, or a missing file: the default look, everything released.
        const WCHAR* gone[] = {nullptr, u"", u"\\Program Files\\Pomodan\\skins\\missing.cfg"};
        for (const WCHAR* path : gone) {
            loadSkin(skin, blue.c_str());
            HGDIOBJ held[] = {skin.backgroundPicture[0], skin.backgroundPicture[1], skin.textFont, skin.selectFont};
            loadSkin(skin, path);
            expectFields(fieldsOf(skin), defaults(), "default look");
            EXPECT_EQ(skin.backgroundPicture[0], nullptr);
            EXPECT_EQ(skin.backgroundPicture[1], nullptr);
            EXPECT_EQ(skin.textFont, nullptr);
            EXPECT_EQ(skin.selectFont, nullptr);
            EXPECT_EQ(skin.pictureWidth[0], 0);
            for (HGDIOBJ object : held) EXPECT_FALSE(DeleteObject(object)) << "still alive after the reset";
        }
        loadSkin(skin, blue.c_str());  // the destructor releases these
    });
}

TEST_F(SkinFileTest, ShortPathsAreTouchedOnlyWithinThemselves) {
    writeHost(phone.hostPath(u"\\ab"), "[Right Menu]\nOption=1\nTextColor=1,2,3\n");
    writeHost(phone.hostPath(u"\\gif"), gif(2, 2));
    writeHost(phone.hostPath(u"\\q"), "[Right Menu]\nOption=1\n");
    phone.run([] {
        struct Case {
            std::u16string text;
            std::u16string after;
            bool picture;
        };
        const Case cases[] = {
            {u"", u"", false}, {u"a", u"a", false}, {u"ab", u"ab", false}, {u"\\ab", u"gif", true},
            {u"xyz", u"gif", true}, {u"blue.cfg", u"blue.bmp", false},
        };
        for (const Case& c : cases) {
            // Guards on both sides of the text show any write outside it.
            std::vector<WCHAR> buffer(c.text.size() + 3, u'#');
            std::copy(c.text.begin(), c.text.end(), buffer.begin() + 1);
            buffer[c.text.size() + 1] = 0;
            HBITMAP picture = loadSkinPicture(buffer.data() + 1);
            EXPECT_EQ(picture != nullptr, c.picture);
            if (picture) DeleteObject(picture);
            EXPECT_EQ(std::u16string(buffer.data() + 1), c.after);
            EXPECT_EQ(buffer.front(), u'#');
            EXPECT_EQ(buffer.back(), u'#');
        }
        // Whole skins at such paths: a 3-character one finds "\gif" as its picture; none has a
        // sub-menu picture, and the keys still count.
        SkinStyle skin;
        loadSkin(skin, u"\\ab");
        EXPECT_NE(skin.backgroundPicture[0], nullptr);
        EXPECT_EQ(skin.backgroundPicture[1], nullptr);
        EXPECT_EQ(skin.TextColor, 0x030201u);
        loadSkin(skin, u"\\q");
        EXPECT_EQ(skin.backgroundPicture[0], nullptr);
        EXPECT_EQ(skin.Option, 1u);
    });
}

TEST(SkinDensityTest, IndentsAndFontsFollowTheDensity) {
    struct Case {
        int dpi;
        int offset;
        LONG fontHeight;
    };
    const Case cases[] = {{96, 10, -12}, {131, 13, -16}, {192, 20, -24}};
    for (const Case& c : cases) {
        tree_testing::TestDevice phone(c.dpi);
        phone.run([&] {
            double scale = measureDisplayScale();
            SkinStyle skin;
            resetSkin(skin, scale);
            EXPECT_EQ(skin.Offset[0], c.offset) << c.dpi;
            EXPECT_EQ(skin.Offset[1], c.offset) << c.dpi;
            HFONT font = makeSkinFont(9, 0, scale);
            LOGFONTW f{};
            GetObjectW(font, sizeof f, &f);
            EXPECT_EQ(f.lfHeight, c.fontHeight) << c.dpi;
            DeleteObject(font);
        });
    }
}

TEST(SkinColourTest, ParseAndLookUp) {
    tree_testing::TestDevice phone;
    phone.run([] {
        struct Case {
            const WCHAR* text;
            COLORREF colour;
            bool valid;
        };
        const Case cases[] = {
            {u"255,0,0", 255, true},       {u"0,0,255", 0xFF0000, true}, {u"0,255,0\r", 0xFF00, true},
            {u"255,255,255", 0xFFFFFF, true}, {u"1,2,3,4", 0x030201, true}, {u"256,0,0", UnsetColour, false},
            {u"255,0", UnsetColour, false}, {u"", UnsetColour, false},    {u"a,b,c", UnsetColour, false},
            {u"1;2;3", UnsetColour, false},
        };
        for (const Case& c : cases) {
            SkinColour got = parseSkinColour(c.text);
            EXPECT_EQ(got.colour, c.colour) << std::string(c.text, c.text + wcslen(c.text));
            EXPECT_EQ(got.valid, c.valid);
        }
        // readSkinValue strips one line feed and the spaces before it, nothing else.
        FILE* file = _wfopen(u"\\v.cfg", u"w");
        ASSERT_NE(file, nullptr);
        fputws(u"[Right Menu]\nA= x y  \nB=\t \nC==\n", file);
        fclose(file);
        file = _wfopen(u"\\v.cfg", u"r");
        WCHAR value[SkinValueSize];
        EXPECT_TRUE(readSkinValue(file, u"Right Menu", u"A", value));
        EXPECT_EQ(std::u16string(value), u" x y");
        EXPECT_TRUE(readSkinValue(file, u"Right Menu", u"B", value));
        EXPECT_EQ(std::u16string(value), u"\t");
        EXPECT_TRUE(readSkinValue(file, u"Right Menu", u"C", value));
        EXPECT_EQ(std::u16string(value), u"=");
        EXPECT_FALSE(readSkinValue(file, u"Right Menu", u"D", value));
        EXPECT_EQ(value[0], 0);
        EXPECT_FALSE(readSkinValue(file, u"Left Menu", u"A", value));
        fclose(file);
    });
}

}  // namespace

namespace {

TEST_F(SkinFileTest, DemoSkinsLoad) {
    for (const char* name : {"ocean.cfg", "ocean.gif", "ocean2.bmp", "paper.cfg"}) {
        std::ifstream in(std::string(POMODAN_SOURCE_DIR) + "/assets/skins/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        put(name, bytes);
    }
    phone.run([] {
        SkinStyle ocean, paper;
        loadSkin(ocean, (SkinFolder + u"ocean.cfg").c_str());
        loadSkin(paper, (SkinFolder + u"paper.cfg").c_str());
        EXPECT_EQ(ocean.pictureWidth[0], 120);
        EXPECT_EQ(ocean.pictureHeight[0], 160);
        EXPECT_EQ(ocean.pictureWidth[1], 120);
        EXPECT_EQ(ocean.Option, 1u);
        EXPECT_EQ(ocean.BackGroundColor, 25u + 80u * 256 + 140u * 65536);
        EXPECT_NE(ocean.textFont, nullptr);
        EXPECT_EQ(paper.backgroundPicture[0], nullptr);
        EXPECT_EQ(paper.backgroundPicture[1], nullptr);
        EXPECT_EQ(paper.Option, 4u);
        EXPECT_EQ(paper.TextColor, 70u + 45u * 256 + 20u * 65536);
        EXPECT_NE(paper.selectFont, nullptr);
        const COLORREF colours[] = {ocean.TextColor, ocean.LineColor, ocean.TextSelectedColor, ocean.BackGroundColor,
                                    ocean.BackGroundSelectedColor, paper.TextColor, paper.LineColor,
                                    paper.TextSelectedColor, paper.BackGroundColor, paper.BackGroundSelectedColor};
        for (COLORREF colour : colours) EXPECT_LT(colour, 0x1000000u) << "every colour of a demo skin is valid";
    });
}

}  // namespace

}  // namespace skin_file_test
