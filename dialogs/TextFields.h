// Copying texts into the fixed fields of the dialogs.
#pragma once

#include <cstddef>

#include "platform/windows.h"

// Copies `source` into `field` of `capacity` characters, terminator included, cutting what does
// not fit. A null source gives an empty text.
void copyCut(WCHAR* field, size_t capacity, const WCHAR* source);

template <size_t N>
void copyCut(WCHAR (&field)[N], const WCHAR* source) {
    copyCut(field, N, source);
}
