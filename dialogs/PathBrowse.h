// The "..." button of a path field: the file chooser opened where a typed path lives, with the
// typed path's extension as the pattern shown first.
#pragma once

#include "platform/windows.h"

// Runs the chooser over `dialog` for files, starting from what edit `fieldId` holds: the folder
// of that path (the root when it has no backslash) with the pattern of its extension first, or,
// when the field is empty, the Start menu folder with the first of `filters`. `filters` is a list
// of patterns, each ended by a zero character, the list by an empty one. True when the user chose
// a file, whose path is then in `picked` (MAX_PATH characters); otherwise `picked` is unchanged.
bool browseFromField(HWND dialog, int fieldId, const WCHAR* filters, WCHAR* picked);
