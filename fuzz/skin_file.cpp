// Feeds arbitrary bytes to the skin loader as a skin file, on a device. Whatever the file holds,
// the skin's colours are valid colours, the unreadable marker or the system's; a value read is
// shorter than its buffer and never ends in a line feed or a space; a reload releases what the
// load made.
#include <cstdint>
#include <cstdio>

#include "fuzz/FuzzDevice.h"
#include "look/SkinFile.h"
#include "resources/ResourceImage.h"

namespace {

const char16_t* const InputPath = u"\\Program Files\\Pomodan\\skins\\fuzz.cfg";

using fuzz::fail;

bool plausible(COLORREF colour) { return colour < 0x1000000u || colour == UnsetColour; }

void runInput() {
    CreateDirectoryW(u"\\Program Files\\Pomodan\\skins", nullptr);
    fuzz::putInput(InputPath);

    SkinStyle skin;
    loadSkin(skin, InputPath);
    HGDIOBJ first[] = {skin.textFont, skin.selectFont};
    const COLORREF colours[] = {skin.TextColor, skin.LineColor, skin.TextSelectedColor, skin.BackGroundColor,
                                skin.BackGroundSelectedColor};
    for (COLORREF colour : colours)
        if (!plausible(colour)) fail("a colour is neither valid nor the unreadable marker");
    if (skin.backgroundPicture[0] || skin.backgroundPicture[1]) fail("a picture came from nowhere");
    loadSkin(skin, InputPath);
    for (HGDIOBJ object : first) {
        LOGFONTW font{};
        if (object && GetObjectW(object, sizeof font, &font)) fail("a reload kept an old font");
    }

    FILE* stream = _wfopen(InputPath, u"r");
    if (!stream) fail("the input cannot be opened");
    const WCHAR* keys[] = {u"TextColor", u"Offset", u"Option", u"TextFontStyle", u""};
    for (const WCHAR* key : keys) {
        WCHAR value[SkinValueSize + 1];
        value[SkinValueSize] = u'#';
        bool found = readSkinValue(stream, u"Right Menu", key, value);
        size_t length = wcslen(value);
        if (value[SkinValueSize] != u'#' || length >= size_t(SkinValueSize)) fail("a value overran its buffer");
        if (!found && length) fail("a missing key left a value");
        if (length && (value[length - 1] == u'\n' || value[length - 1] == u' ')) fail("a value kept its line end");
        if (found) parseSkinColour(value);
    }
    fclose(stream);
}

int WINAPI entry(HINSTANCE, HINSTANCE, LPWSTR, int) {
    runInput();
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::runOnDevice("skin_file", entry, pomoResources(), data, size);
}
