// Replacing a host file so that a crash at any moment leaves either the old file or the new one,
// never a mix: the bytes go to a temporary file in the same folder, are flushed to the disk, and
// the temporary is renamed over the old file.
#pragma once

#include <string>
#include <string_view>

namespace platform::registry {

// False with a message when the file could not be replaced; the old file is then untouched and
// no temporary file is left behind.
bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// Reads a whole host file. False with `missing` set when there is no such file, false with a
// message when it cannot be read.
bool readWholeFile(const std::string& path, std::string* bytes, bool* missing, std::string* error);

}  // namespace platform::registry
