// The cursor calls. The phone has no pointer: of the cursors only the wait cursor shows, as the
// busy picture in the middle of the screen while a program has it set.
#pragma once

#include "platform/base/Types.h"

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Returns the cursor set before (null when none was).
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
