// Where a named script lives: the program folder, "toolkit\", the name and ".btr".
#pragma once

#include "platform/windows.h"

// Writes the path into `result` (MAX_PATH characters). A name whose path would not fit, or no
// name, is refused: `result` is then empty and the answer false.
bool batchFilePath(WCHAR* result, const WCHAR* name);
