// Feeds arbitrary bytes to the skin loader as a skin file, on a device. Whatever the file holds,
// the skin's colours are valid colours, the unreadable marker or the system's; a value read is
// shorter than its buffer and never ends in a line feed or a space; a reload releases what the
// load made.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "look/SkinFile.h"
#include "platform/kernel/Device.h"
#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "sim/DeviceFolder.h"
#include "sim/Phone.h"

namespace {

const char16_t* const InputPath = u"\\Program Files\\Pomodan\\skins\\fuzz.cfg";

struct Input {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
Input input;

void fail(const char* what) {
    std::fprintf(stderr, "skin_file: %s\n", what);
    std::abort();
}

bool plausible(COLORREF colour) { return colour < 0x1000000u || colour == UnsetColour; }

void runInput() {
    CreateDirectoryW(u"\\Program Files\\Pomodan\\skins", nullptr);
    HANDLE file = CreateFileW(InputPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE || (input.size && !WriteFile(file, input.data, DWORD(input.size), &written, nullptr)))
        fail("the input cannot be put on the device");
    CloseHandle(file);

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

struct FuzzDevice {
    FuzzDevice() {
        char pattern[] = "/tmp/pomodan-fuzz-XXXXXX";
        folder = mkdtemp(pattern);
        std::string error;
        if (!sim::DeviceFolder::prepare(folder, false, &error)) fail(error.c_str());
        platform::DeviceConfig config;
        config.folder = folder;
        device = std::make_unique<platform::Device>(config);
        device->install({sim::Phone::programPath, entry, pomoResources()});
        if (!device->boot(&error)) fail(error.c_str());
    }
    ~FuzzDevice() {
        device.reset();
        std::string command = "rm -rf '" + folder + "'";
        (void)std::system(command.c_str());
    }
    std::string folder;
    std::unique_ptr<platform::Device> device;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<FuzzDevice> phone;
    static int runs = 0;
    if (!phone || ++runs % 1000 == 0) {
        phone.reset();
        phone = std::make_unique<FuzzDevice>();
    }
    input = {data, size};
    phone->device->startProcess(sim::Phone::programPath, u"");
    phone->device->waitIdle();
    return 0;
}
