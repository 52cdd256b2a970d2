// Pictures from a program's resources: icons (from their icon groups) and bitmaps.
#pragma once

#include "platform/base/Types.h"

// The icon of group `name`, at the screen's icon size (SM_CXICON): the group's picture of that
// size, or its nearest one scaled to it. Null when the module holds no such group or its
// picture cannot be read. The phone's own icons (null module) are not kept here.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// Bitmap resource `name` as a bitmap the caller deletes; null when there is none or it is bad.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
