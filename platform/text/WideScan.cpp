// swscanf: reads fields out of a wide text by a format.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/Utf.h"
#include "platform/text/WideText.h"

namespace {

enum class Size { Default, Char, Short, Long, LongLong, Wide, LongDouble };

void storeSigned(Size size, va_list& args, int64_t value) {
    switch (size) {
        case Size::Char: *va_arg(args, signed char*) = static_cast<signed char>(value); break;
        case Size::Short: *va_arg(args, short*) = static_cast<short>(value); break;
        case Size::Long: *va_arg(args, long*) = static_cast<long>(static_cast<int32_t>(value)); break;
        case Size::LongLong: *va_arg(args, long long*) = static_cast<long long>(value); break;
        default: *va_arg(args, int*) = static_cast<int>(value); break;
    }
}

void storeUnsigned(Size size, va_list& args, uint64_t value) {
    switch (size) {
        case Size::Char: *va_arg(args, unsigned char*) = static_cast<unsigned char>(value); break;
        case Size::Short: *va_arg(args, unsigned short*) = static_cast<unsigned short>(value); break;
        case Size::Long: *va_arg(args, unsigned long*) = static_cast<unsigned long>(static_cast<uint32_t>(value)); break;
        case Size::LongLong: *va_arg(args, unsigned long long*) = static_cast<unsigned long long>(value); break;
        default: *va_arg(args, unsigned*) = static_cast<unsigned>(value); break;
    }
}

// A scanset %[...]: returns the position after its closing bracket, or null when it has none.
const WCHAR* parseSet(const WCHAR* p, std::u16string& members, bool& negated) {
    negated = false;
    if (*p == u'^') negated = true, ++p;
    if (*p == u']') members += *p++;
    while (*p && *p != u']') {
        if (p[1] == u'-' && p[2] && p[2] != u']' && p[2] >= p[0]) {
            for (char32_t c = p[0]; c <= p[2]; ++c) members += char16_t(c);
            p += 3;
        } else {
            members += *p++;
        }
    }
    return *p == u']' ? p + 1 : nullptr;
}

int scan(const WCHAR* input, const WCHAR* format, va_list& args) {
    if (!input || !format) return -1;
    const WCHAR* in = input;
    int stored = 0;
    bool converted = false;  // any conversion tried with input present
    auto inputFailure = [&]() { return converted || stored ? stored : -1; };

    for (const WCHAR* f = format; *f; ++f) {
        if (iswspace(*f)) {
            while (iswspace(*in)) ++in;
            continue;
        }
        if (*f != u'%') {
            if (!*in) return inputFailure();
            if (*in != *f) return stored;
            ++in;
            continue;
        }
        ++f;
        bool skip = false;
        if (*f == u'*') skip = true, ++f;
        int width = 0;
        while (*f >= u'0' && *f <= u'9') {
            width = width * 10 + (*f++ - u'0');
            if (width > 1000000) width = 1000000;
        }
        Size size = Size::Default;
        if (f[0] == u'h' && f[1] == u'h') size = Size::Char, f += 2;
        else if (f[0] == u'h') size = Size::Short, ++f;
        else if (f[0] == u'l' && f[1] == u'l') size = Size::LongLong, f += 2;
        else if (f[0] == u'l') size = Size::Long, ++f;
        else if (f[0] == u'w') size = Size::Wide, ++f;
        else if (f[0] == u'L') size = Size::LongDouble, ++f;
        else if (f[0] == u'I' && f[1] == u'6' && f[2] == u'4') size = Size::LongLong, f += 3;

        WCHAR conversion = *f;
        if (!conversion) return stored;
        if (conversion == u'n') {
            if (!skip) storeSigned(size, args, int64_t(in - input));
            continue;
        }
        if (conversion != u'c' && conversion != u'C' && conversion != u'[')
            while (iswspace(*in)) ++in;
        if (conversion == u'%') {
            if (!*in) return inputFailure();
            if (*in != u'%') return stored;
            ++in;
            continue;
        }
        if (!*in) return inputFailure();
        converted = true;
        size_t limit = width > 0 ? size_t(width) : SIZE_MAX;

        switch (conversion) {
            case u'd':
            case u'i':
            case u'u':
            case u'o':
            case u'x':
            case u'X': {
                int base = conversion == u'o' ? 8 : (conversion == u'x' || conversion == u'X') ? 16 : 10;
                const WCHAR* p = in;
                size_t used = 0;
                bool negative = false;
                if ((*p == u'+' || *p == u'-') && used < limit) negative = (*p == u'-'), ++p, ++used;
                if (conversion == u'i') {
                    if (*p == u'0' && used + 1 < limit && (p[1] == u'x' || p[1] == u'X')) base = 16;
                    else if (*p == u'0') base = 8;
                    else base = 10;
                }
                if (base == 16 && *p == u'0' && used + 2 < limit && (p[1] == u'x' || p[1] == u'X') &&
                    platform::digitValue(p[2]) < 16)
                    p += 2, used += 2;
                uint64_t value = 0;
                const WCHAR* digits = p;
                while (used < limit && platform::digitValue(*p) < base) {
                    value = value * unsigned(base) + unsigned(platform::digitValue(*p));
                    ++p, ++used;
                }
                if (p == digits) return stored;
                in = p;
                if (!skip) {
                    uint64_t v = negative ? 0 - value : value;
                    if (conversion == u'd' || conversion == u'i') storeSigned(size, args, int64_t(v));
                    else storeUnsigned(size, args, v);
                    ++stored;
                }
                break;
            }
            case u'e':
            case u'E':
            case u'f':
            case u'g':
            case u'G':
            case u'a': {
                std::string narrow;
                for (const WCHAR* p = in; *p && *p < 0x80 && narrow.size() < limit && narrow.size() < 400; ++p) {
                    char c = char(*p);
                    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E' ||
                          c == 'x' || c == 'X' || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                          c == 'i' || c == 'n' || c == 't' || c == 'y' || c == 'I' || c == 'N' || c == 'T' ||
                          c == 'Y'))
                        break;
                    narrow += c;
                }
                char* end = nullptr;
                double value = std::strtod(narrow.c_str(), &end);
                size_t used = size_t(end - narrow.c_str());
                if (!used) return stored;
                in += used;
                if (!skip) {
                    if (size == Size::Long) *va_arg(args, double*) = value;
                    else if (size == Size::LongDouble) *va_arg(args, long double*) = value;
                    else *va_arg(args, float*) = float(value);
                    ++stored;
                }
                break;
            }
            case u's':
            case u'S':
            case u'[': {
                std::u16string members;
                bool negated = false;
                if (conversion == u'[') {
                    const WCHAR* after = parseSet(f + 1, members, negated);
                    if (!after) return stored;
                    f = after - 1;
                }
                const WCHAR* p = in;
                size_t used = 0;
                while (*p && used < limit) {
                    bool take = conversion == u'['
                                    ? (members.find(*p) != std::u16string::npos) != negated
                                    : !iswspace(*p);
                    if (!take) break;
                    ++p, ++used;
                }
                if (p == in) return stored;
                bool narrow = (conversion == u'S' && size != Size::Long && size != Size::Wide) || size == Size::Short;
                if (!skip) {
                    if (narrow) {
                        std::string bytes = platform::toUtf8(std::u16string_view(in, size_t(p - in)));
                        char* target = va_arg(args, char*);
                        for (char c : bytes) *target++ = c;
                        *target = 0;
                    } else {
                        WCHAR* target = va_arg(args, WCHAR*);
                        for (const WCHAR* q = in; q < p; ++q) *target++ = *q;
                        *target = 0;
                    }
                    ++stored;
                }
                in = p;
                break;
            }
            case u'c':
            case u'C': {
                size_t count = width > 0 ? size_t(width) : 1;
                size_t available = 0;
                while (available < count && in[available]) ++available;
                if (available < count) return inputFailure();
                bool narrow = (conversion == u'C' && size != Size::Long && size != Size::Wide) || size == Size::Short;
                if (!skip) {
                    if (narrow) {
                        char* target = va_arg(args, char*);
                        for (size_t i = 0; i < count; ++i) target[i] = char(in[i]);
                    } else {
                        WCHAR* target = va_arg(args, WCHAR*);
                        for (size_t i = 0; i < count; ++i) target[i] = in[i];
                    }
                    ++stored;
                }
                in += count;
                break;
            }
            default:
                return stored;
        }
    }
    return stored;
}

}  // namespace

int vswscanf(const WCHAR* input, const WCHAR* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = scan(input, format, copy);
    va_end(copy);
    return n;
}

int swscanf(const WCHAR* input, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vswscanf(input, format, args);
    va_end(args);
    return n;
}
