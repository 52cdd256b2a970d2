// Resources linked into a program: FindResourceW, LoadResource, LoadStringW ...
#pragma once

#include "platform/base/Types.h"

// Resource types, as MAKEINTRESOURCE values.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// Finds a resource of the module by name and type (numbers or names, names without regard to
// case, any language). Null with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's data; resources are read-only linked data, so this is their address.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
BOOL FreeResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string `id` of the module's string table into buffer: at most size - 1 characters and a
// terminator; returns the number of characters copied (0, with buffer[0] = 0, when there is no
// such string). With size 0, buffer receives a read-only pointer to the text instead, and the
// text's length is returned.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
