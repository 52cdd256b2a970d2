#include "look/SkinFile.h"

#include <string>

#include "base/DisplayScale.h"
#include "base/Texts.h"
#include "resources/resource.h"

namespace {

constexpr BYTE SwissFamily = 0x20;
constexpr int DefaultOffset = 10;  // pixels at 96 dpi

COLORREF systemColour(int index) { return GetSysColor(index | SYS_COLOR_INDEX_FLAG); }

int defaultOffset(double scale) { return int(DefaultOffset * scale); }

// The value of `line` when its key is `key`.
bool valueOf(const WCHAR* line, const WCHAR* key, WCHAR* output) {
    SkinLineParts parts;
    if (!splitSkinLine(line, &parts)) return false;
    if (wcslen(key) != parts.keyLength || wcsncmp(line, key, parts.keyLength) != 0) return false;
    for (size_t i = 0; i < parts.valueLength; ++i) output[i] = parts.value[i];
    output[parts.valueLength] = 0;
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
        if (!readSkinLine(file, line)) return false;
        if (startsSkinSection(line) && namesSkinSection(line, section)) break;
    }
    // The first section of that name only: its end ends the search.
    while (readSkinLine(file, line)) {
        if (startsSkinSection(line)) return false;
        if (isSkinComment(line)) continue;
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

HBITMAP loadSkinPictureFile(const WCHAR* name, int format) {
    return format == 2 ? SHLoadDIBitmap(name) : SHLoadImageFile(name);
}

HBITMAP loadSkinPicture(WCHAR* buffer) {
    size_t length = wcslen(buffer);
    if (length < 3) return nullptr;
    for (int format = 0; format < SkinPictureFormats; ++format) {
        replaceTail(buffer, length, SkinPictureExtensions[format]);
        if (HBITMAP picture = loadSkinPictureFile(buffer, format)) return picture;
    }
    return nullptr;
}

std::u16string skinPictureName(const WCHAR* path, int p) {
    std::u16string name = path ? path : u"";
    size_t length = name.size();
    if (p == 0) return name;
    // blue.cfg becomes blue2.ggg: the dot gives way to the digit, a new dot and placeholders follow.
    if (length < 4) return {};
    name[length - 4] = u'2';
    name[length - 3] = u'.';
    name[length - 2] = name[length - 1] = u'g';
    name += u'g';
    return name;
}

void releaseSkinObjects(SkinStyle& skin) {
    for (HDC* dc : {&skin.pictureDc, &skin.measureDc}) {
        if (*dc) DeleteDC(*dc);
        *dc = nullptr;
    }
    for (HBRUSH& brush : skin.fillBrush) {
        if (brush) DeleteObject(brush);
        brush = nullptr;
    }
    HGDIOBJ* objects[] = {reinterpret_cast<HGDIOBJ*>(&skin.backgroundPicture[0]),
                          reinterpret_cast<HGDIOBJ*>(&skin.backgroundPicture[1]),
                          reinterpret_cast<HGDIOBJ*>(&skin.textFont), reinterpret_cast<HGDIOBJ*>(&skin.selectFont),
                          reinterpret_cast<HGDIOBJ*>(&skin.plainFont)};
    for (HGDIOBJ* object : objects) {
        if (*object) {
            DeleteObject(*object);
            *object = nullptr;
        }
    }
}

void resetSkin(SkinStyle& skin, double scale) {
    releaseSkinObjects(skin);
    skin.stamp = SkinStamp{};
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
    // Taken before the file is read: a change made while it is read shows at the next look.
    SkinStamp stamp = stampSkin(path);
    releaseSkinObjects(skin);
    FILE* file = _wfopen(path, u"r");
    if (!file) {
        resetSkin(skin, scale);
        skin.stamp = std::move(stamp);  // a skin file that comes later is loaded then
        return;
    }
    skin.stamp = std::move(stamp);

    // The picture names come from the skin's path.
    std::u16string name = skinPictureName(path, 0);
    skin.backgroundPicture[0] = loadSkinPicture(name.data());

    // The keys by their place in SkinKeys, which the skin check reads too.
    WCHAR value[SkinValueSize];
    struct ColourKey {
        const WCHAR* key;
        COLORREF SkinStyle::*field;
        int systemIndex;
    };
    const ColourKey colours[] = {
        {SkinKeys[0].name, &SkinStyle::TextColor, COLOR_MENUTEXT},
        {SkinKeys[1].name, &SkinStyle::LineColor, COLOR_MENUTEXT},
        {SkinKeys[2].name, &SkinStyle::TextSelectedColor, COLOR_HIGHLIGHTTEXT},
        {SkinKeys[3].name, &SkinStyle::BackGroundColor, COLOR_MENU},
        {SkinKeys[4].name, &SkinStyle::BackGroundSelectedColor, COLOR_HIGHLIGHT},
    };
    for (const ColourKey& colour : colours) {
        skin.*colour.field = readSkinValue(file, SkinSection, colour.key, value) ? parseSkinColour(value).colour
                                                                                 : systemColour(colour.systemIndex);
    }
    skin.Offset[0] = readSkinValue(file, SkinSection, SkinKeys[5].name, value) ? int32_t(_wtol(value)) : defaultOffset(scale);
    skin.Offset[1] = readSkinValue(file, SkinSection, SkinKeys[6].name, value) ? int32_t(_wtol(value)) : defaultOffset(scale);
    skin.Option = readSkinValue(file, SkinSection, SkinKeys[7].name, value) ? uint32_t(_wtol(value)) : 0;

    if (skin.Option & SkinSubMenuPicture) {
        name = skinPictureName(path, 1);
        if (!name.empty()) skin.backgroundPicture[1] = loadSkinPicture(name.data());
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

    if (readSkinValue(file, SkinSection, SkinKeys[8].name, value))
        skin.textFont = makeSkinFont(SkinFontPoints, int(_wtol(value)), scale);
    if (readSkinValue(file, SkinSection, SkinKeys[9].name, value))
        skin.selectFont = makeSkinFont(SkinFontPoints, int(_wtol(value)), scale);
    fclose(file);
}
