// The phone's shortcut files (".lnk"): one line, the length of the command in characters, "#",
// then the command: a path (in double quotes when it holds blanks) and its arguments, for
// example `22#\Windows\contacts.exe`. Written as UTF-8; UTF-16LE with a byte-order mark is
// read too. A damaged file gives no command, never a guess.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Shortcut {
public:
    // The longest command a shortcut may hold; anything claiming more is damaged.
    static constexpr size_t maxCommand = 1024;

    // The command of a shortcut file's bytes, or nothing when the bytes are not a shortcut.
    static std::optional<std::u16string> parse(std::string_view bytes);
    // The file's bytes for a command.
    static std::string format(std::u16string_view command);

    // A command split into the program's path and its arguments: a quoted path runs to the
    // closing quote, an unquoted one to the first blank; the blanks after it are skipped.
    // Nothing when there is no path or a quote is left open.
    struct Command {
        std::u16string path;
        std::u16string arguments;
    };
    static std::optional<Command> split(std::u16string_view command);

    // Device files, through the phone's file calls (so device paths and their rules apply).
    // Reading fails (nothing) for a missing or damaged file; writing replaces the file.
    static std::optional<std::u16string> read(std::u16string_view devicePath);
    static bool write(std::u16string_view devicePath, std::u16string_view command);
};

}  // namespace platform
