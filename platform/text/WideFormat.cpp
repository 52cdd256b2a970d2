// swprintf and its relatives: one formatter, several ways of delivering its text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/text/Utf.h"
#include "platform/text/WideText.h"

namespace platform {

namespace {

struct Directive {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int width = 0;
    int precision = -1;  // -1: none given
    enum class Size { Default, Char, Short, Long, LongLong, Wide, SizeT, LongDouble } size = Size::Default;
};

void pad(std::u16string& out, size_t count, char16_t c) { out.append(count, c); }

void emitField(std::u16string& out, const Directive& directive, std::u16string_view body) {
    size_t width = directive.width > 0 ? size_t(directive.width) : 0;
    size_t fill = body.size() < width ? width - body.size() : 0;
    if (directive.left) {
        out += body;
        pad(out, fill, u' ');
    } else {
        // The phone pads strings and characters with zeros too when asked to.
        pad(out, fill, directive.zero ? u'0' : u' ');
        out += body;
    }
}

void emitString(std::u16string& out, const Directive& directive, std::u16string_view text) {
    if (directive.precision >= 0 && text.size() > size_t(directive.precision)) text = text.substr(0, size_t(directive.precision));
    emitField(out, directive, text);
}

void emitInteger(std::u16string& out, const Directive& directive, uint64_t magnitude, bool negative, bool isSigned, int base,
                 bool upper) {
    const char* digitsOf = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string digits;
    if (!(directive.precision == 0 && magnitude == 0)) {
        uint64_t v = magnitude;
        do {
            digits.insert(digits.begin(), char16_t(digitsOf[v % unsigned(base)]));
            v /= unsigned(base);
        } while (v);
    }
    if (directive.precision > 0 && digits.size() < size_t(directive.precision))
        digits.insert(0, size_t(directive.precision) - digits.size(), u'0');
    std::u16string prefix;
    if (isSigned) {
        if (negative) prefix = u"-";
        else if (directive.plus) prefix = u"+";
        else if (directive.space) prefix = u" ";
    }
    if (directive.alternate) {
        if (base == 16 && magnitude != 0) prefix += upper ? u"0X" : u"0x";
        if (base == 8 && (digits.empty() || digits[0] != u'0')) digits.insert(digits.begin(), u'0');
    }
    size_t length = prefix.size() + digits.size();
    size_t width = directive.width > 0 ? size_t(directive.width) : 0;
    size_t fill = length < width ? width - length : 0;
    if (directive.left) {
        out += prefix;
        out += digits;
        pad(out, fill, u' ');
    } else if (directive.zero && directive.precision < 0) {
        out += prefix;
        pad(out, fill, u'0');
        out += digits;
    } else {
        pad(out, fill, u' ');
        out += prefix;
        out += digits;
    }
}

void emitFloat(std::u16string& out, const Directive& directive, char conversion, long double value, bool isLong) {
    std::string narrowFormat = "%";
    if (directive.left) narrowFormat += '-';
    if (directive.plus) narrowFormat += '+';
    if (directive.space) narrowFormat += ' ';
    if (directive.alternate) narrowFormat += '#';
    if (directive.zero) narrowFormat += '0';
    if (directive.width > 0) narrowFormat += std::to_string(directive.width);
    if (directive.precision >= 0) narrowFormat += "." + std::to_string(directive.precision);
    if (isLong) narrowFormat += 'L';
    narrowFormat += conversion;
    int n = isLong ? std::snprintf(nullptr, 0, narrowFormat.c_str(), value)
                   : std::snprintf(nullptr, 0, narrowFormat.c_str(), double(value));
    if (n <= 0) return;
    std::string text(size_t(n) + 1, '\0');
    if (isLong) std::snprintf(text.data(), text.size(), narrowFormat.c_str(), value);
    else std::snprintf(text.data(), text.size(), narrowFormat.c_str(), double(value));
    text.resize(size_t(n));
    for (char c : text) out += char16_t((unsigned char)c);
}

// Reads an integer argument of the given size. A long is the phone's 32 bits: the low half of
// whatever was passed.
int64_t signedArgument(Directive::Size size, va_list& args) {
    switch (size) {
        case Directive::Size::Char: return int64_t(static_cast<signed char>(va_arg(args, int)));
        case Directive::Size::Short: return int64_t(static_cast<short>(va_arg(args, int)));
        case Directive::Size::Long: return int64_t(static_cast<int32_t>(va_arg(args, long)));
        case Directive::Size::LongLong: return int64_t(va_arg(args, long long));
        case Directive::Size::SizeT: return int64_t(va_arg(args, ptrdiff_t));
        default: return int64_t(va_arg(args, int));
    }
}

uint64_t unsignedArgument(Directive::Size size, va_list& args) {
    switch (size) {
        case Directive::Size::Char: return uint64_t(static_cast<unsigned char>(va_arg(args, unsigned)));
        case Directive::Size::Short: return uint64_t(static_cast<unsigned short>(va_arg(args, unsigned)));
        case Directive::Size::Long: return uint64_t(static_cast<uint32_t>(va_arg(args, unsigned long)));
        case Directive::Size::LongLong: return uint64_t(va_arg(args, unsigned long long));
        case Directive::Size::SizeT: return uint64_t(va_arg(args, size_t));
        default: return uint64_t(va_arg(args, unsigned));
    }
}

void formatInto(std::u16string& out, const WCHAR* format, va_list& args) {
    if (!format) return;
    for (const WCHAR* p = format; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        const WCHAR* start = p++;
        Directive directive;
        for (;; ++p) {
            if (*p == u'-') directive.left = true;
            else if (*p == u'+') directive.plus = true;
            else if (*p == u' ') directive.space = true;
            else if (*p == u'#') directive.alternate = true;
            else if (*p == u'0') directive.zero = true;
            else break;
        }
        if (*p == u'*') {
            int w = va_arg(args, int);
            if (w < 0) {
                directive.left = true;
                w = w == INT32_MIN ? INT32_MAX : -w;
            }
            directive.width = w;
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') {
                directive.width = directive.width * 10 + (*p++ - u'0');
                if (directive.width > 100000) directive.width = 100000;
            }
        }
        if (*p == u'.') {
            ++p;
            directive.precision = 0;
            if (*p == u'*') {
                int prec = va_arg(args, int);
                directive.precision = prec < 0 ? -1 : prec;
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') {
                    directive.precision = directive.precision * 10 + (*p++ - u'0');
                    if (directive.precision > 100000) directive.precision = 100000;
                }
            }
        }
        if (directive.width > 100000) directive.width = 100000;
        if (directive.precision > 100000) directive.precision = 100000;
        if (p[0] == u'h' && p[1] == u'h') directive.size = Directive::Size::Char, p += 2;
        else if (p[0] == u'h') directive.size = Directive::Size::Short, ++p;
        else if (p[0] == u'l' && p[1] == u'l') directive.size = Directive::Size::LongLong, p += 2;
        else if (p[0] == u'l') directive.size = Directive::Size::Long, ++p;
        else if (p[0] == u'w') directive.size = Directive::Size::Wide, ++p;
        else if (p[0] == u'L') directive.size = Directive::Size::LongDouble, ++p;
        else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') directive.size = Directive::Size::LongLong, p += 3;
        else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') directive.size = Directive::Size::Default, p += 3;
        else if (p[0] == u'I' || p[0] == u'z' || p[0] == u't' || p[0] == u'j') directive.size = Directive::Size::SizeT, ++p;

        bool wideWord = directive.size == Directive::Size::Long || directive.size == Directive::Size::Wide;
        switch (*p) {
            case u'd':
            case u'i': {
                int64_t v = signedArgument(directive.size, args);
                uint64_t magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
                emitInteger(out, directive, magnitude, v < 0, true, 10, false);
                break;
            }
            case u'u': emitInteger(out, directive, unsignedArgument(directive.size, args), false, false, 10, false); break;
            case u'o': emitInteger(out, directive, unsignedArgument(directive.size, args), false, false, 8, false); break;
            case u'x': emitInteger(out, directive, unsignedArgument(directive.size, args), false, false, 16, false); break;
            case u'X': emitInteger(out, directive, unsignedArgument(directive.size, args), false, false, 16, true); break;
            case u'p': {
                Directive pointer;
                pointer.width = directive.width;
                pointer.left = directive.left;
                pointer.precision = int(2 * sizeof(void*));
                emitInteger(out, pointer, uint64_t(uintptr_t(va_arg(args, void*))), false, false, 16, true);
                break;
            }
            case u'c':
            case u'C': {
                int v = va_arg(args, int);
                bool narrow = (*p == u'C' && !wideWord) || directive.size == Directive::Size::Short;
                char16_t c = narrow ? char16_t((unsigned char)v) : char16_t(v);
                Directive field = directive;
                field.precision = -1;
                emitField(out, field, std::u16string_view(&c, 1));
                break;
            }
            case u's':
            case u'S': {
                bool narrow = (*p == u'S' && !wideWord) || directive.size == Directive::Size::Short;
                if (narrow) {
                    const char* s = va_arg(args, const char*);
                    if (!s) {
                        emitString(out, directive, u"(null)");
                    } else {
                        // Read no further than the precision allows: the text need not be terminated.
                        size_t n = 0;
                        while (s[n] && (directive.precision < 0 || n < size_t(directive.precision))) ++n;
                        emitString(out, directive, fromUtf8(std::string_view(s, n)));
                    }
                } else {
                    const WCHAR* s = va_arg(args, const WCHAR*);
                    if (!s) {
                        emitString(out, directive, u"(null)");
                    } else {
                        size_t n = 0;
                        while (s[n] && (directive.precision < 0 || n < size_t(directive.precision))) ++n;
                        emitString(out, directive, std::u16string_view(s, n));
                    }
                }
                break;
            }
            case u'e':
            case u'E':
            case u'f':
            case u'F':
            case u'g':
            case u'G':
            case u'a':
            case u'A': {
                if (directive.size == Directive::Size::LongDouble)
                    emitFloat(out, directive, char(*p), va_arg(args, long double), true);
                else
                    emitFloat(out, directive, char(*p), va_arg(args, double), false);
                break;
            }
            case u'n':
                // The phone's runtime refuses %n; the argument is taken and nothing is stored.
                (void)va_arg(args, void*);
                break;
            case u'%': out += u'%'; break;
            case 0:
                // A lone % at the end: print what was there and stop.
                out.append(start, p);
                return;
            default:
                // An unknown conversion prints itself.
                out += *p;
                break;
        }
    }
}

}  // namespace

std::u16string formatWideList(const WCHAR* format, va_list args) {
    std::u16string out;
    va_list copy;
    va_copy(copy, args);
    formatInto(out, format, copy);
    va_end(copy);
    return out;
}

}  // namespace platform

namespace {
int deliver(WCHAR* buffer, size_t count, const std::u16string& text) {
    if (!buffer) return -1;
    if (text.size() < count) {
        std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
        buffer[text.size()] = 0;
        return int(text.size());
    }
    std::memcpy(buffer, text.data(), count * sizeof(WCHAR));
    return text.size() == count ? int(count) : -1;
}

constexpr size_t kWindowFormatLimit = 1024;
}  // namespace

int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args) {
    if (!buffer || !format) return -1;
    std::u16string text = platform::formatWideList(format, args);
    std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
    buffer[text.size()] = 0;
    return int(text.size());
}

int swprintf(WCHAR* buffer, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vswprintf(buffer, format, args);
    va_end(args);
    return n;
}

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    if (!format) return -1;
    return deliver(buffer, count, platform::formatWideList(format, args));
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

int wvsprintfW(WCHAR* buffer, const WCHAR* format, va_list args) {
    if (!buffer || !format) return -1;
    std::u16string text = platform::formatWideList(format, args);
    if (text.size() >= kWindowFormatLimit) text.resize(kWindowFormatLimit - 1);
    std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
    buffer[text.size()] = 0;
    return int(text.size());
}

int wsprintfW(WCHAR* buffer, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintfW(buffer, format, args);
    va_end(args);
    return n;
}
