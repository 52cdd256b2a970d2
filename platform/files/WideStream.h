// The workings of _wfopen on a given file system, for the host side and tests.
#pragma once

#include <cstdio>

#include "platform/base/Types.h"

namespace platform {

class FileSystem;

FILE* openWideStream(FileSystem& files, const WCHAR* path, const WCHAR* mode);

}  // namespace platform
