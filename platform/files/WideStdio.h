// Wide stdio on device files: _wfopen, fgetws, fputws, fwprintf, on the host's FILE.
//
// A stream opened in binary mode ("rb", "wb", "r+b" ...) carries UTF-16LE code units. In text mode
// ("r", "w", "a", with or without "t"): a file that starts with the bytes FF FE is read and
// written as UTF-16LE; every other file is UTF-8 (each malformed byte reads as U+FFFD). A
// byte-order mark is delivered as the character U+FEFF, not skipped. Line ends are not translated
// either way: a carriage return before a line feed is read and written as it is.
//
// fread, fwrite, fseek, ftell, feof and fclose are the host's and work on these streams.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "platform/base/Types.h"

// Modes: "r", "w", "a", each with "+" and "b" or "t". The path is a device path.
FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
// Reads up to a line feed (kept) or count - 1 characters, whichever comes first, and terminates.
// Null at the end of the file when nothing was read.
WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream);
// 0 on success, -1 when the stream would not take the text.
int fputws(const WCHAR* text, FILE* stream);
// Formats as swprintf; returns the characters written or -1.
int fwprintf(FILE* stream, const WCHAR* format, ...);
int vfwprintf(FILE* stream, const WCHAR* format, va_list args);
