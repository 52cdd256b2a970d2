#include "sim/menutext/MenuTextEscapes.h"

#include <cstdio>

namespace sim {

bool mustEscape(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF ||
           (c >= 0xD800 && c <= 0xDFFF);
}

namespace {

bool isSpace(char16_t c) {
    return c == u' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool needsQuotes(std::u16string_view text) {
    if (text.empty()) return true;
    for (char16_t c : text)
        if (c == u'"' || isSpace(c)) return true;
    return false;
}

std::string codePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
    return name;
}

std::string escapeText(std::u16string_view text, TextPlace place) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        switch (c) {
            case u'^': out += "^^"; continue;
            case u'\t': out += "^t"; continue;
            case u'\n': out += "^n"; continue;
            case u'\r': out += "^r"; continue;
            case u'"':
                out += place == TextPlace::Quoted ? "^\"" : "\"";
                continue;
            case u' ':
                out += place == TextPlace::Arguments && (i == 0 || i + 1 == text.size()) ? "^s" : " ";
                continue;
            default: break;
        }
        if (mustEscape(c)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "^u%04X", unsigned(c));
            out += escape;
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string fieldText(std::u16string_view text) {
    if (!needsQuotes(text)) return escapeText(text, TextPlace::Bare);
    return "\"" + escapeText(text, TextPlace::Quoted) + "\"";
}

size_t decodeUtf8(std::string_view text, size_t at, char32_t* c) {
    auto byte = [&](size_t i) { return uint8_t(text[at + i]); };
    uint8_t first = byte(0);
    if (first < 0x80) {
        *c = first;
        return 1;
    }
    size_t length;
    char32_t value;
    char32_t least;
    if ((first & 0xE0) == 0xC0) {
        length = 2, value = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, value = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, value = first & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = value << 6 | (byte(i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *c = value;
    return length;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        out += char16_t(0xD800 + ((c - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

}  // namespace sim
