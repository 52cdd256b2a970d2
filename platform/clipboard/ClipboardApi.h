// The device's clipboard, shared by every program. Data are memory blocks from LocalAlloc; once
// given to the clipboard a block is the clipboard's, and EmptyClipboard frees it.
#pragma once

#include "platform/base/Types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_UNICODETEXT 13

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE memory);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
