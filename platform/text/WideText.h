// The wide runtime subset on UTF-16 text: _wcsicmp, wcstol, wcstok, swprintf, swscanf ...
//
// These behave as the phone's C runtime does, on WCHAR (char16_t) strings. They are overloads
// beside the host's wchar_t functions of the same names, never replacements of them.
//
// Formatting (swprintf, _snwprintf, wsprintfW, fwprintf): %s and %ls are wide strings (a null
// pointer prints "(null)"), %S and %hs narrow char strings (taken as UTF-8), %c a wide and %C a
// narrow character; %d %i %u %o %x %X %p, %e %f %g; flags - + 0 space #, width and precision
// (also *); length h, hh, l, ll, I64. A long is 32 bits on the phone: %ld and %lu keep the low
// 32 bits of the argument, so LONG, DWORD and long arguments all print as the phone prints them.
//
// Scanning (swscanf): %d %i %u %o %x %s %S %c %C %[...] %n %f, * to skip, widths; h, l, ll. White
// space in the format matches any amount of white space; every conversion but %c, %[ and %n skips
// white space before it; any other format character must match the next input character at once.
// With l the integer conversions store into a host long (long*), as the C types say.
//
// Wide text files (fgetws, fputws, fwprintf) are declared in platform/files/WideStdio.h: text mode
// reads UTF-8, or UTF-16LE when the file starts with FF FE; binary mode is UTF-16LE.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Types.h"

// --- Length, copy, concatenation ---
size_t wcslen(const WCHAR* text);
WCHAR* wcscpy(WCHAR* target, const WCHAR* source);
WCHAR* wcsncpy(WCHAR* target, const WCHAR* source, size_t count);  // pads with NULs up to count
WCHAR* wcscat(WCHAR* target, const WCHAR* source);
WCHAR* wcsncat(WCHAR* target, const WCHAR* source, size_t count);  // always terminates
WCHAR* _wcsdup(const WCHAR* text);                                 // release with free()

// --- Comparison ---
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
// Both sides lowered with towlower, as the phone compares.
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);

// --- Search ---
const WCHAR* wcschr(const WCHAR* text, WCHAR c);
WCHAR* wcschr(WCHAR* text, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* text, WCHAR c);
WCHAR* wcsrchr(WCHAR* text, WCHAR c);
const WCHAR* wcsstr(const WCHAR* text, const WCHAR* part);
WCHAR* wcsstr(WCHAR* text, const WCHAR* part);
const WCHAR* wcspbrk(const WCHAR* text, const WCHAR* set);
WCHAR* wcspbrk(WCHAR* text, const WCHAR* set);
size_t wcsspn(const WCHAR* text, const WCHAR* set);
size_t wcscspn(const WCHAR* text, const WCHAR* set);
// The phone's two-argument form: the position is kept per thread; leading delimiters are skipped.
WCHAR* wcstok(WCHAR* text, const WCHAR* delimiters);
// Forgets the calling thread's wcstok position: a device thread that reuses a host thread starts
// with none, as a new thread would.
void resetTokenPosition();

// --- Characters ---
// ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and full-width Latin letters.
WCHAR towlower(WCHAR c);
WCHAR towupper(WCHAR c);
int iswspace(WCHAR c);
int iswdigit(WCHAR c);
int iswxdigit(WCHAR c);
int iswalpha(WCHAR c);
int iswalnum(WCHAR c);
int iswupper(WCHAR c);
int iswlower(WCHAR c);
WCHAR* _wcslwr(WCHAR* text);
WCHAR* _wcsupr(WCHAR* text);

// --- Numbers ---
// White space and a sign first; base 0 (0x.. hex, 0.. octal, else decimal), 2..36; stops at the
// first other character and sets *end there (at text when nothing was read). The result is the
// phone's 32-bit long: out of range gives LONG_MAX or LONG_MIN, as the phone does.
long wcstol(const WCHAR* text, WCHAR** end, int base);
unsigned long wcstoul(const WCHAR* text, WCHAR** end, int base);
double wcstod(const WCHAR* text, WCHAR** end);
long _wtol(const WCHAR* text);
int _wtoi(const WCHAR* text);
double _wtof(const WCHAR* text);
WCHAR* _itow(int value, WCHAR* buffer, int radix);
WCHAR* _ltow(long value, WCHAR* buffer, int radix);
WCHAR* _ultow(unsigned long value, WCHAR* buffer, int radix);

// --- Formatting ---
// The phone's swprintf takes no size: the buffer must be large enough. Returns the characters
// written, not counting the terminator.
int swprintf(WCHAR* buffer, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args);
// At most count characters. When the text fits with its terminator, returns its length; when it
// fills count exactly, no terminator is written and the length is returned; when it is longer, the
// first count characters are written without a terminator and the result is -1.
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
// The window system's formatter: at most 1024 characters with the terminator.
int wsprintfW(WCHAR* buffer, const WCHAR* format, ...);
int wvsprintfW(WCHAR* buffer, const WCHAR* format, va_list args);

// --- Scanning ---
// Returns the number of fields stored, or -1 when the input ends before the first conversion.
int swscanf(const WCHAR* input, const WCHAR* format, ...);
int vswscanf(const WCHAR* input, const WCHAR* format, va_list args);

namespace platform {

// Case-insensitive comparison for names (files, registry, window classes), with towlower.
int compareNoCase(std::u16string_view a, std::u16string_view b);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);
std::u16string lowerCase(std::u16string_view text);

// The formatter behind swprintf and fwprintf.
std::u16string formatWideList(const WCHAR* format, va_list args);

// A digit's value in bases up to 36 (0-9, then a-z or A-Z), 99 for any other character: what
// wcstol and swscanf read numbers with.
int digitValue(WCHAR c);

}  // namespace platform
