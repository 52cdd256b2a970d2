// String-table texts and the message boxes made of them.
#pragma once

#include "platform/windows.h"

// String-table texts are read into buffers of this many characters.
constexpr int TextBufferSize = 512;

// Loads string `id` of the running program's module into a buffer of TextBufferSize characters
// (longer texts are cut) and turns every bar character into a terminator, so one entry can hold
// a list of texts. Returns the number of characters loaded.
int loadText(WCHAR* buffer, UINT id);
// The same, from the resources of a given module.
int loadTextFrom(HINSTANCE instance, WCHAR* buffer, UINT id);

// A message box owned by `owner` with the texts `textId` and `captionId`, the OK button and the
// information icon. Returns the box's answer.
int showMessage(HWND owner, UINT textId, UINT captionId);
