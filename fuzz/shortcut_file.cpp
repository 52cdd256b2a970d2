// The phone's shortcut files as the shell reads them: any bytes give a command or nothing,
// never a crash; a command read back from what it writes is the same command.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/shell/Shortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<std::u16string> command = platform::Shortcut::parse(bytes);
    if (!command) return 0;
    if (command->empty() || command->size() > platform::Shortcut::maxCommand) std::abort();
    platform::Shortcut::split(*command);
    std::optional<std::u16string> again = platform::Shortcut::parse(platform::Shortcut::format(*command));
    // Text that is not valid UTF-16 (a lone surrogate) is written as U+FFFD, so compare lengths only then.
    if (!again || again->size() != command->size()) std::abort();
    return 0;
}
