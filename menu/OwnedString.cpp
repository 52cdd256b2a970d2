#include "menu/OwnedString.h"

#include <cstring>

OwnedString& OwnedString::operator=(const OwnedString& other) {
    if (this != &other) assign(other.text_, other.length_);
    return *this;
}

OwnedString& OwnedString::operator=(OwnedString&& other) noexcept {
    if (this != &other) {
        clear();
        text_ = other.text_;
        length_ = other.length_;
        other.text_ = nullptr;
        other.length_ = 0;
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
    // Copied before the old buffer goes, so a text may be assigned a part of itself.
    WCHAR* copy = nullptr;
    if (text && length > 0) {
        copy = new WCHAR[length + 1];
        std::memcpy(copy, text, length * sizeof(WCHAR));
        copy[length] = 0;
    } else {
        length = 0;
    }
    delete[] text_;
    text_ = copy;
    length_ = length;
}

void OwnedString::clear() {
    delete[] text_;
    text_ = nullptr;
    length_ = 0;
}

WCHAR* OwnedString::reserve(size_t length) {
    clear();
    if (length == 0) return nullptr;
    text_ = new WCHAR[length + 1];
    text_[length] = 0;
    length_ = length;
    return text_;
}
