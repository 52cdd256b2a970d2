// Runs a batch script: each line is carried out right after it is read, on the calling thread,
// and the call returns when the last step is done. Nothing is shown; a step whose call fails
// simply does nothing and the next one follows.
#pragma once

#include "platform/windows.h"

// False when the script cannot be opened (then nothing runs); true otherwise.
bool runBatch(const WCHAR* path);
