/*
 * Converts between a shortcut file's bytes and the command it holds. Reading collects the bytes up
 * to a size limit, and parse decodes them and checks the counted line; writing checks the
 * command's length and stores what format builds. Splitting a command is a separate step for the
 * caller, so a file can read well and still yield no usable path.
 */
#include "platform/shell/Shortcut.h"

#include <vector>

#include "platform/base/Errors.h"
#include "platform/files/FileApi.h"
#include "platform/kernel/KernelApi.h"
#include "platform/text/Utf.h"

namespace platform {

namespace {

// A shortcut is one short line; a bigger file is not one.
constexpr DWORD maxFileBytes = 16 * 1024;

// A byte-order mark selects UTF-16LE, where 0x32 0x00 is "2" and an odd last byte is dropped.
// Anything else is read as UTF-8, less its own mark if it has one.
std::u16string decode(std::string_view bytes) {
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
        }
        return text;
    }
    if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB && uint8_t(bytes[2]) == 0xBF) {
        bytes.remove_prefix(3);
    }
    return fromUtf8(bytes);
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::optional<std::u16string> Shortcut::parse(std::string_view bytes) {
    std::u16string text = decode(bytes);
    size_t at = 0;
    size_t count = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        count = count * 10 + size_t(text[at] - u'0');
        // Tested after each digit, so a long run of digits is refused before the number can
        // overflow.
        if (count > maxCommand) return std::nullopt;
        ++at;
    }
    if (at == 0 || at >= text.size() || text[at] != u'#') return std::nullopt;
    ++at;
    // Text after the counted part is ignored: "6#\a.exe" followed by a line break still gives
    // "\a.exe".
    if (count == 0 || text.size() - at < count) return std::nullopt;
    std::u16string command = text.substr(at, count);
    // One line: a line break or a zero inside the counted command means the count is wrong.
    for (char16_t c : command) {
        if (c == u'\0' || c == u'\r' || c == u'\n') return std::nullopt;
    }
    return command;
}

std::string Shortcut::format(std::u16string_view command) {
    // The count is in UTF-16 units, not bytes, because parse counts after decoding: "\é.exe" is
    // written with 6 although it takes 7 bytes.
    return std::to_string(command.size()) + "#" + toUtf8(command);
}

std::optional<Shortcut::Command> Shortcut::split(std::u16string_view command) {
    size_t at = 0;
    while (at < command.size() && isBlank(command[at])) ++at;
    Command out;
    if (at < command.size() && command[at] == u'"') {
        size_t close = command.find(u'"', at + 1);
        if (close == std::u16string_view::npos) return std::nullopt;
        // The quotes are left out: "\My Documents\a.exe" in quotes followed by -x gives that bare
        // path and the arguments "-x".
        out.path = std::u16string(command.substr(at + 1, close - at - 1));
        at = close + 1;
    } else {
        size_t end = at;
        while (end < command.size() && !isBlank(command[end])) ++end;
        out.path = std::u16string(command.substr(at, end - at));
        at = end;
    }
    // Catches a command of blanks only as well as an empty pair of quotes.
    if (out.path.empty()) return std::nullopt;
    while (at < command.size() && isBlank(command[at])) ++at;
    out.arguments = std::u16string(command.substr(at));
    return out;
}

std::optional<std::u16string> Shortcut::read(std::u16string_view devicePath) {
    std::u16string path(devicePath);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;  // the file call set the error
    std::string bytes;
    char buffer[1024];
    bool damaged = false;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            damaged = true;
            break;
        }
        // A successful read of zero bytes is the end of the file; a failed read counts as damage,
        // so a partial command is not used.
        if (got == 0) break;
        bytes.append(buffer, got);
        if (bytes.size() > maxFileBytes) {
            damaged = true;
            break;
        }
    }
    CloseHandle(file);
    std::optional<std::u16string> command;
    if (!damaged) command = parse(bytes);
    // Set after CloseHandle, so that the close cannot replace it.
    if (!command) SetLastError(ERROR_BAD_FORMAT);
    return command;
}

bool Shortcut::write(std::u16string_view devicePath, std::u16string_view command) {
    if (command.empty() || command.size() > maxCommand) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::u16string path(devicePath);
    // Written whole or not at all: a cut save leaves the shortcut that was there.
    std::string bytes = format(command);
    return ReplaceFileContentsW(path.c_str(), bytes.data(), DWORD(bytes.size())) != FALSE;
}

}  // namespace platform
