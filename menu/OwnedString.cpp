#include "menu/OwnedString.h"

#include <cstring>

OwnedString& OwnedString::operator=(const OwnedString& other) {
    if (this != &other) assign(other.text_);
    return *this;
}

OwnedString& OwnedString::operator=(OwnedString&& other) noexcept {
    if (this != &other) {
        clear();
        text_ = other.text_;
        other.text_ = nullptr;
    }
    return *this;
}

void OwnedString::assign(const WCHAR* text) {
    size_t length = 0;
    if (text)
        while (text[length]) ++length;
    assign(text, length);
}

void OwnedString::assign(const WCHAR* text, size_t length) {
    // Only up to a zero: the stored text ends at its first zero.
    size_t kept = 0;
    if (text)
        while (kept < length && text[kept]) ++kept;
    // Copied before the old buffer goes, so a text may be assigned a part of itself.
    WCHAR* copy = nullptr;
    if (kept > 0) {
        copy = new WCHAR[kept + 1];
        std::memcpy(copy, text, kept * sizeof(WCHAR));
        copy[kept] = 0;
    }
    delete[] text_;
    text_ = copy;
}

void OwnedString::clear() {
    delete[] text_;
    text_ = nullptr;
}

size_t OwnedString::length() const {
    size_t length = 0;
    if (text_)
        while (text_[length]) ++length;
    return length;
}

WCHAR* OwnedString::reserve(size_t length) {
    clear();
    if (length == 0) return nullptr;
    text_ = new WCHAR[length + 1];
    text_[length] = 0;
    return text_;
}
