#include "platform/text/WideText.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text/Utf.h"

// --- Length, copy, concatenation ---

size_t wcslen(const WCHAR* text) {
    const WCHAR* p = text;
    while (*p) ++p;
    return size_t(p - text);
}

WCHAR* wcscpy(WCHAR* target, const WCHAR* source) {
    WCHAR* p = target;
    while ((*p++ = *source++)) {
    }
    return target;
}

WCHAR* wcsncpy(WCHAR* target, const WCHAR* source, size_t count) {
    size_t i = 0;
    for (; i < count && source[i]; ++i) target[i] = source[i];
    for (; i < count; ++i) target[i] = 0;
    return target;
}

WCHAR* wcscat(WCHAR* target, const WCHAR* source) {
    wcscpy(target + wcslen(target), source);
    return target;
}

WCHAR* wcsncat(WCHAR* target, const WCHAR* source, size_t count) {
    WCHAR* p = target + wcslen(target);
    for (size_t i = 0; i < count && source[i]; ++i) *p++ = source[i];
    *p = 0;
    return target;
}

WCHAR* _wcsdup(const WCHAR* text) {
    if (!text) return nullptr;
    size_t n = wcslen(text) + 1;
    auto* copy = static_cast<WCHAR*>(std::malloc(n * sizeof(WCHAR)));
    if (copy) std::memcpy(copy, text, n * sizeof(WCHAR));
    return copy;
}

// --- Comparison ---

int wcscmp(const WCHAR* a, const WCHAR* b) {
    while (*a && *a == *b) ++a, ++b;
    return int(*a) - int(*b);
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i] || !a[i]) return int(a[i]) - int(b[i]);
    }
    return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
    for (;; ++a, ++b) {
        int x = towlower(*a), y = towlower(*b);
        if (x != y || !x) return x - y;
    }
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        int x = towlower(a[i]), y = towlower(b[i]);
        if (x != y || !x) return x - y;
    }
    return 0;
}

// --- Search ---

const WCHAR* wcschr(const WCHAR* text, WCHAR c) {
    for (;; ++text) {
        if (*text == c) return text;
        if (!*text) return nullptr;
    }
}
WCHAR* wcschr(WCHAR* text, WCHAR c) { return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(text), c)); }

const WCHAR* wcsrchr(const WCHAR* text, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++text) {
        if (*text == c) found = text;
        if (!*text) return found;
    }
}
WCHAR* wcsrchr(WCHAR* text, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(text), c)); }

const WCHAR* wcsstr(const WCHAR* text, const WCHAR* part) {
    if (!*part) return text;
    for (; *text; ++text) {
        size_t i = 0;
        while (part[i] && text[i] == part[i]) ++i;
        if (!part[i]) return text;
    }
    return nullptr;
}
WCHAR* wcsstr(WCHAR* text, const WCHAR* part) {
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(text), part));
}

namespace {
bool inSet(WCHAR c, const WCHAR* set) {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}
}  // namespace

const WCHAR* wcspbrk(const WCHAR* text, const WCHAR* set) {
    for (; *text; ++text)
        if (inSet(*text, set)) return text;
    return nullptr;
}
WCHAR* wcspbrk(WCHAR* text, const WCHAR* set) {
    return const_cast<WCHAR*>(wcspbrk(static_cast<const WCHAR*>(text), set));
}

size_t wcsspn(const WCHAR* text, const WCHAR* set) {
    size_t n = 0;
    while (text[n] && inSet(text[n], set)) ++n;
    return n;
}

size_t wcscspn(const WCHAR* text, const WCHAR* set) {
    size_t n = 0;
    while (text[n] && !inSet(text[n], set)) ++n;
    return n;
}

namespace {
thread_local WCHAR* tokenPosition = nullptr;
}

void resetTokenPosition() { tokenPosition = nullptr; }

WCHAR* wcstok(WCHAR* text, const WCHAR* delimiters) {
    WCHAR* p = text ? text : tokenPosition;
    if (!p) return nullptr;
    while (*p && inSet(*p, delimiters)) ++p;
    if (!*p) {
        tokenPosition = p;
        return nullptr;
    }
    WCHAR* token = p;
    while (*p && !inSet(*p, delimiters)) ++p;
    if (*p) *p++ = 0;
    tokenPosition = p;
    return token;
}

// --- Characters ---

WCHAR towlower(WCHAR c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? WCHAR(c + 0x20) : c;
    if (c < 0x100) return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? WCHAR(c + 0x20) : c;
    if (c <= 0x17F) {
        if (c == 0x130) return u'i';
        if (c == 0x178) return 0xFF;
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // Pairs with the capital on the even unit, except in two runs where it is the odd one.
        bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddCapital) return (c & 1) ? WCHAR(c + 1) : c;
        return (c & 1) ? c : WCHAR(c + 1);
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return WCHAR(c + 0x20);
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return WCHAR(c + 0x25);
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return WCHAR(c + 0x3F);
    if (c >= 0x410 && c <= 0x42F) return WCHAR(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return WCHAR(c + 0x50);
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) return (c & 1) ? c : WCHAR(c + 1);
    if (c >= 0xFF21 && c <= 0xFF3A) return WCHAR(c + 0x20);
    return c;
}

WCHAR towupper(WCHAR c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? WCHAR(c - 0x20) : c;
    if (c < 0x100) {
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return WCHAR(c - 0x20);
        if (c == 0xFF) return 0x178;
        return c;
    }
    if (c <= 0x17F) {
        if (c == 0x131) return u'I';
        if (c == 0x17F) return u'S';
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
        bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddCapital) return (c & 1) ? c : WCHAR(c - 1);
        return (c & 1) ? WCHAR(c - 1) : c;
    }
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? WCHAR(0x3A3) : WCHAR(c - 0x20);
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return WCHAR(c - 0x25);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return WCHAR(c - 0x3F);
    if (c >= 0x430 && c <= 0x44F) return WCHAR(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return WCHAR(c - 0x50);
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) return (c & 1) ? WCHAR(c - 1) : c;
    if (c >= 0xFF41 && c <= 0xFF5A) return WCHAR(c - 0x20);
    return c;
}

int iswspace(WCHAR c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
int iswdigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
int iswxdigit(WCHAR c) { return iswdigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
int iswupper(WCHAR c) { return towlower(c) != c; }
int iswlower(WCHAR c) { return towupper(c) != c || c == 0xDF; }
int iswalpha(WCHAR c) {
    if (iswupper(c) || iswlower(c)) return 1;
    // Letters without case: CJK ideographs, kana, Hangul.
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF);
}
int iswalnum(WCHAR c) { return iswalpha(c) || iswdigit(c); }

WCHAR* _wcslwr(WCHAR* text) {
    for (WCHAR* p = text; *p; ++p) *p = towlower(*p);
    return text;
}

WCHAR* _wcsupr(WCHAR* text) {
    for (WCHAR* p = text; *p; ++p) *p = towupper(*p);
    return text;
}

// --- Numbers ---

int platform::digitValue(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

namespace {

// The shared parser of wcstol and wcstoul. magnitude saturates at 2^32 - 1 + 1 so that both
// callers can tell an overflow.
struct ParsedInteger {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false;
    const WCHAR* end = nullptr;  // null: nothing read
};

ParsedInteger parseInteger(const WCHAR* text, int base) {
    ParsedInteger result;
    if (!text || base < 0 || base == 1 || base > 36) return result;
    const WCHAR* p = text;
    while (iswspace(*p)) ++p;
    if (*p == u'+' || *p == u'-') result.negative = (*p++ == u'-');
    const WCHAR* zeroEnd = nullptr;  // after a lone "0" of a "0x" prefix with no hex digit behind it
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        zeroEnd = p + 1;
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = (p[0] == u'0') ? 8 : 10;
    }
    const WCHAR* digits = p;
    while (platform::digitValue(*p) < base) {
        result.magnitude = result.magnitude * unsigned(base) + unsigned(platform::digitValue(*p));
        if (result.magnitude > 0xFFFFFFFFull) {
            result.overflow = true;
            result.magnitude = 0x100000000ull;
        }
        ++p;
    }
    if (p == digits) {
        result.end = zeroEnd;  // "0x" alone reads as the number 0
        result.magnitude = 0;
        result.negative = false;
        return result;
    }
    result.end = p;
    return result;
}

}  // namespace

long wcstol(const WCHAR* text, WCHAR** end, int base) {
    ParsedInteger parsed = parseInteger(text, base);
    if (end) *end = const_cast<WCHAR*>(parsed.end ? parsed.end : text);
    if (!parsed.end) return 0;
    const uint64_t limit = parsed.negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (parsed.overflow || parsed.magnitude > limit) {
        errno = ERANGE;
        return parsed.negative ? long(INT32_MIN) : long(INT32_MAX);
    }
    return parsed.negative ? -long(parsed.magnitude) : long(parsed.magnitude);
}

unsigned long wcstoul(const WCHAR* text, WCHAR** end, int base) {
    ParsedInteger parsed = parseInteger(text, base);
    if (end) *end = const_cast<WCHAR*>(parsed.end ? parsed.end : text);
    if (!parsed.end) return 0;
    if (parsed.overflow) {
        errno = ERANGE;
        return 0xFFFFFFFFul;
    }
    uint32_t value = uint32_t(parsed.magnitude);
    return parsed.negative ? (unsigned long)uint32_t(0u - value) : (unsigned long)value;
}

double wcstod(const WCHAR* text, WCHAR** end) {
    // Numbers are ASCII: narrow the leading run that can belong to one and let the host parse it.
    const WCHAR* p = text;
    while (iswspace(*p)) ++p;
    std::string narrow;
    for (const WCHAR* q = p; *q && *q < 0x80 && narrow.size() < 400; ++q) {
        char c = char(*q);
        if (!(std::isalnum((unsigned char)c) || c == '+' || c == '-' || c == '.')) break;
        narrow += c;
    }
    char* narrowEnd = nullptr;
    double value = std::strtod(narrow.c_str(), &narrowEnd);
    size_t used = size_t(narrowEnd - narrow.c_str());
    if (end) *end = const_cast<WCHAR*>(used ? p + used : text);
    return used ? value : 0.0;
}

long _wtol(const WCHAR* text) { return text ? wcstol(text, nullptr, 10) : 0; }
int _wtoi(const WCHAR* text) { return int(_wtol(text)); }
double _wtof(const WCHAR* text) { return text ? wcstod(text, nullptr) : 0.0; }

namespace {
WCHAR* unsignedToText(uint32_t value, bool negative, WCHAR* buffer, int radix) {
    if (!buffer) return nullptr;
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    WCHAR digits[40];
    int n = 0;
    do {
        unsigned d = value % unsigned(radix);
        digits[n++] = WCHAR(d < 10 ? u'0' + d : u'a' + d - 10);
        value /= unsigned(radix);
    } while (value);
    WCHAR* p = buffer;
    if (negative) *p++ = u'-';
    while (n) *p++ = digits[--n];
    *p = 0;
    return buffer;
}
}  // namespace

// Only base 10 shows a sign; other bases show the 32-bit pattern, as the phone does.
WCHAR* _itow(int value, WCHAR* buffer, int radix) {
    bool negative = radix == 10 && value < 0;
    uint32_t magnitude = negative ? 0u - uint32_t(value) : uint32_t(value);
    return unsignedToText(magnitude, negative, buffer, radix);
}
WCHAR* _ltow(long value, WCHAR* buffer, int radix) { return _itow(int(int32_t(value)), buffer, radix); }
WCHAR* _ultow(unsigned long value, WCHAR* buffer, int radix) {
    return unsignedToText(uint32_t(value), false, buffer, radix);
}

namespace platform {

int compareNoCase(std::u16string_view a, std::u16string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int x = towlower(a[i]), y = towlower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && towlower(a[i]) != towlower(b[i])) return false;
    return true;
}

std::u16string lowerCase(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = towlower(c);
    return out;
}

}  // namespace platform
