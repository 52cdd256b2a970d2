#include "look/SkinFile.h"

#include <vector>

#include "base/DisplayScale.h"
#include "base/Texts.h"
#include "resources/resource.h"

namespace {

const WCHAR* const SkinSection = u"Right Menu";
constexpr int SkinFontPoints = 9;
constexpr BYTE SwissFamily = 0x20;
constexpr int DefaultOffset = 10;  // pixels at 96 dpi

COLORREF systemColour(int index) { return GetSysColor(index | SYS_COLOR_INDEX_FLAG); }

int defaultOffset(double scale) { return int(DefaultOffset * scale); }

bool startsSection(const WCHAR* line) { return line[0] == u'['; }

// Whether a header line names `section`: the name runs to the first "]", or without one to the
// end of the line, line end included.
bool namesSection(const WCHAR* line, const WCHAR* section) {
    const WCHAR* name = line + 1;
    size_t length = 0;
    while (name[length] && name[length] != u']') ++length;
    return wcslen(section) == length && wcsncmp(name, section, length) == 0;
}

// The value of `line` when its key is `key`: everything after the first "=", without one line
// feed and then without trailing spaces.
bool valueOf(const WCHAR* line, const WCHAR* key, WCHAR* output) {
    const WCHAR* equals = wcschr(line, u'=');
    if (!equals) return false;
    size_t keyLength = size_t(equals - line);
    if (wcslen(key) != keyLength || wcsncmp(line, key, keyLength) != 0) return false;
    const WCHAR* value = equals + 1;
    size_t length = wcslen(value);
    if (length > 0 && value[length - 1] == u'\n') --length;
    while (length > 0 && value[length - 1] == u' ') --length;
    if (length >= size_t(SkinValueSize)) length = SkinValueSize - 1;
    for (size_t i = 0; i < length; ++i) output[i] = value[i];
    output[length] = 0;
    return true;
}

void replaceTail(WCHAR* buffer, size_t length, const WCHAR* extension) {
    for (size_t i = 0; i < 3; ++i) buffer[length - 3 + i] = extension[i];
}

}  // namespace

bool readSkinValue(FILE* file, const WCHAR* section, const WCHAR* key, WCHAR* output) {
    output[0] = 0;
    if (!file || fseek(file, 0, SEEK_SET) != 0) return false;
    WCHAR line[SkinLinePiece + 1];
    for (;;) {
        if (!fgetws(line, SkinLinePiece + 1, file)) return false;
        if (startsSection(line) && namesSection(line, section)) break;
    }
    // The first section of that name only: its end ends the search.
    while (fgetws(line, SkinLinePiece + 1, file)) {
        if (startsSection(line)) return false;
        if (line[0] == u';') continue;
        if (valueOf(line, key, output)) return true;
    }
    return false;
}

SkinColour parseSkinColour(const WCHAR* text) {
    int red = -1, green = -1, blue = -1;
    if (!text || swscanf(text, u"%d,%d,%d", &red, &green, &blue) != 3) return {};
    auto inRange = [](int value) { return value >= 0 && value <= 255; };
    if (!inRange(red) || !inRange(green) || !inRange(blue)) return {};
    return {COLORREF(red + green * 256 + blue * 65536), true};
}

HFONT makeSkinFont(int size, int style, double scale) {
    LOGFONTW font{};
    font.lfHeight = LONG((double(size) * scale) * (-4.0 / 3.0));
    font.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style & 2) ? 1 : 0;
    font.lfUnderline = (style & 4) ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = SwissFamily;
    WCHAR face[TextBufferSize];
    int length = loadText(face, IDS_FONT_FACE);
    if (length >= LF_FACESIZE) length = LF_FACESIZE - 1;
    for (int i = 0; i < length; ++i) font.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&font);
}

HBITMAP loadSkinPicture(WCHAR* buffer) {
    size_t length = wcslen(buffer);
    if (length < 3) return nullptr;
    replaceTail(buffer, length, u"gif");
    if (HBITMAP picture = SHLoadImageFile(buffer)) return picture;
    replaceTail(buffer, length, u"jpg");
    if (HBITMAP picture = SHLoadImageFile(buffer)) return picture;
    replaceTail(buffer, length, u"bmp");
    return SHLoadDIBitmap(buffer);
}

void releaseSkinObjects(SkinStyle& skin) {
    if (skin.pictureDc) {
        DeleteDC(skin.pictureDc);
        skin.pictureDc = nullptr;
    }
    for (HBRUSH& brush : skin.fillBrush) {
        if (brush) DeleteObject(brush);
        brush = nullptr;
    }
    HGDIOBJ* objects[] = {reinterpret_cast<HGDIOBJ*>(&skin.backgroundPicture[0]),
                          reinterpret_cast<HGDIOBJ*>(&skin.backgroundPicture[1]),
                          reinterpret_cast<HGDIOBJ*>(&skin.textFont), reinterpret_cast<HGDIOBJ*>(&skin.selectFont)};
    for (HGDIOBJ* object : objects) {
        if (*object) {
            DeleteObject(*object);
            *object = nullptr;
        }
    }
}

void resetSkin(SkinStyle& skin, double scale) {
    releaseSkinObjects(skin);
    skin.BackGroundColor = systemColour(COLOR_MENU);
    skin.BackGroundSelectedColor = systemColour(COLOR_HIGHLIGHT);
    skin.TextColor = systemColour(COLOR_MENUTEXT);
    skin.TextSelectedColor = systemColour(COLOR_HIGHLIGHTTEXT);
    skin.LineColor = systemColour(COLOR_MENUTEXT);
    skin.Offset[0] = skin.Offset[1] = defaultOffset(scale);
    skin.Option = 0;
    skin.pictureWidth[0] = skin.pictureWidth[1] = 0;
    skin.pictureHeight[0] = skin.pictureHeight[1] = 0;
}

void loadSkin(SkinStyle& skin, const WCHAR* path, double scale) {
    if (!path || !*path) {
        resetSkin(skin, scale);
        return;
    }
    releaseSkinObjects(skin);
    FILE* file = _wfopen(path, u"r");
    if (!file) {
        resetSkin(skin, scale);
        return;
    }

    // The picture names come from the skin's path; one character more for the "2".
    size_t length = wcslen(path);
    std::vector<WCHAR> name(length + 2, 0);
    for (size_t i = 0; i < length; ++i) name[i] = path[i];
    skin.backgroundPicture[0] = loadSkinPicture(name.data());

    WCHAR value[SkinValueSize];
    struct ColourKey {
        const WCHAR* key;
        COLORREF SkinStyle::*field;
        int systemIndex;
    };
    const ColourKey colours[] = {
        {u"TextColor", &SkinStyle::TextColor, COLOR_MENUTEXT},
        {u"LineColor", &SkinStyle::LineColor, COLOR_MENUTEXT},
        {u"TextSelectedColor", &SkinStyle::TextSelectedColor, COLOR_HIGHLIGHTTEXT},
        {u"BackGroundColor", &SkinStyle::BackGroundColor, COLOR_MENU},
        {u"BackGroundSelectedColor", &SkinStyle::BackGroundSelectedColor, COLOR_HIGHLIGHT},
    };
    for (const ColourKey& colour : colours) {
        skin.*colour.field = readSkinValue(file, SkinSection, colour.key, value) ? parseSkinColour(value).colour
                                                                                 : systemColour(colour.systemIndex);
    }
    skin.Offset[0] = readSkinValue(file, SkinSection, u"Offset", value) ? int32_t(_wtol(value)) : defaultOffset(scale);
    skin.Offset[1] = readSkinValue(file, SkinSection, u"Offset2", value) ? int32_t(_wtol(value)) : defaultOffset(scale);
    skin.Option = readSkinValue(file, SkinSection, u"Option", value) ? uint32_t(_wtol(value)) : 0;

    // blue.gif becomes blue2.ggg: the dot gives way to the digit, a new dot and placeholders follow.
    if ((skin.Option & SkinSubMenuPicture) && length >= 4) {
        name[length - 4] = u'2';
        name[length - 3] = u'.';
        name[length - 2] = name[length - 1] = name[length] = u'g';
        name[length + 1] = 0;
        skin.backgroundPicture[1] = loadSkinPicture(name.data());
    }

    for (int i = 0; i < 2; ++i) {
        BITMAP size{};
        if (skin.backgroundPicture[i] && GetObjectW(skin.backgroundPicture[i], sizeof size, &size)) {
            skin.pictureWidth[i] = size.bmWidth;
            skin.pictureHeight[i] = size.bmHeight;
        } else {
            skin.pictureWidth[i] = skin.pictureHeight[i] = 0;
        }
    }

    if (readSkinValue(file, SkinSection, u"TextFontStyle", value))
        skin.textFont = makeSkinFont(SkinFontPoints, int(_wtol(value)), scale);
    if (readSkinValue(file, SkinSection, u"SelectFontStyle", value))
        skin.selectFont = makeSkinFont(SkinFontPoints, int(_wtol(value)), scale);
    fclose(file);
}
