// What a new device gets beyond the bare phone, to show the launcher off the first time the phone
// opens on the desk: the two menu files beside the program and the launcher's settings, with the
// home screen's right soft key already bound to the launcher as its first start would bind it.
#pragma once

#include <string>

namespace sim {

class DemoContent {
public:
    // Writes the demo into DIR, a device folder that has just received the default content and
    // has not booted yet. False with a message when a file cannot be written.
    static bool install(const std::string& dir, std::string* error);

    // The settings, as the tests and the README speak of them.
    static constexpr const char16_t* settingsKey = u"software\\pomo";
    static constexpr const char16_t* rightSkin = u"\\Program Files\\Pomodan\\skins\\ocean.cfg";
    static constexpr const char16_t* leftSkin = u"\\Program Files\\Pomodan\\skins\\paper.cfg";
    static constexpr unsigned leftCaptureKey = 0x72;  // the Talk key: the shell leaves it alone
    static constexpr unsigned rowsPerPage = 9;
    static constexpr unsigned pressDelay = 500;  // milliseconds that make a long press
};

}  // namespace sim
