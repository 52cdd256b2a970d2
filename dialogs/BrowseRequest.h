// What a caller asks of the file chooser, and the call that runs it.
#pragma once

#include "platform/windows.h"

struct BrowseRequest {
    // Non-zero: only folders are listed and the answer is an existing folder (with a trailing
    // backslash). Zero: files are listed too and the answer is an existing file.
    BOOL foldersOnly = FALSE;
    // Room for MAX_PATH characters; receives the chosen path when the user confirms.
    WCHAR* result = nullptr;
    // The folder shown first; null or empty for the root.
    const WCHAR* initialDirectory = nullptr;
    // Name patterns ("*.lnk"), each ended by a zero character, the list by an empty pattern.
    const WCHAR* filters = nullptr;
    // The pattern selected at first (matched without regard to case), or null for the first.
    const WCHAR* initialFilter = nullptr;
};

// Runs the chooser over `parent`. True when the user chose an entry, which is then in the
// request's result; on cancel the result is left as it was.
bool runBrowseDialog(BrowseRequest& request, HWND parent);
