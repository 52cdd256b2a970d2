#include "shell/NoteText.h"

namespace shell {

namespace {

constexpr char16_t replacement = 0xFFFD;

void appendCodePoint(std::u16string& out, uint32_t code) {
    if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(char16_t(0xD800 + (code >> 10)));
        out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(char16_t(code));
    }
}

std::u16string fromUtf8(const uint8_t* bytes, size_t size) {
    std::u16string out;
    out.reserve(size);
    size_t at = 0;
    while (at < size) {
        uint8_t lead = bytes[at];
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || at + length > size) {
            out.push_back(lead < 0x80 ? char16_t(lead) : replacement);
            ++at;
            continue;
        }
        uint32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = true;
        for (size_t i = 1; i < length; ++i) {
            if ((bytes[at + i] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (bytes[at + i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(replacement);
            ++at;
            continue;
        }
        appendCodePoint(out, code);
        at += length;
    }
    return out;
}

std::u16string fromUtf16(const uint8_t* bytes, size_t size) {
    std::u16string out;
    out.reserve(size / 2);
    for (size_t at = 0; at + 1 < size; at += 2) out.push_back(char16_t(bytes[at] | (bytes[at + 1] << 8)));
    if (size % 2) out.push_back(replacement);  // a last odd byte
    return out;
}

// "\n" and a lone "\r" become "\r\n".
std::u16string withLineEnds(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\r') {
            out += u"\r\n";
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else if (c != 0) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::u16string NoteText::decode(const uint8_t* bytes, size_t size) {
    if (!bytes) return u"";
    if (size > maximumBytes) size = maximumBytes;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return withLineEnds(fromUtf16(bytes + 2, size - 2));
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return withLineEnds(fromUtf8(bytes + 3, size - 3));
    return withLineEnds(fromUtf8(bytes, size));
}

}  // namespace shell
