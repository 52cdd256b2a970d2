// A heap-owned UTF-16 text with its length in characters. Assigning a text frees the old buffer
// and stores a copy; assigning no text leaves it empty (no buffer, length 0). The text read from
// it is never null: an empty one reads as "".
#pragma once

#include <cstddef>

#include "platform/base/Types.h"

class OwnedString {
public:
    OwnedString() = default;
    explicit OwnedString(const WCHAR* text) { assign(text); }
    OwnedString(const WCHAR* text, size_t length) { assign(text, length); }
    OwnedString(const OwnedString& other) { assign(other.text_, other.length_); }
    OwnedString(OwnedString&& other) noexcept : text_(other.text_), length_(other.length_) {
        other.text_ = nullptr;
        other.length_ = 0;
    }
    OwnedString& operator=(const OwnedString& other);
    OwnedString& operator=(OwnedString&& other) noexcept;
    ~OwnedString() { clear(); }

    // A missing text gives the empty text.
    void assign(const WCHAR* text);
    // The first `length` characters of `text` (which need not be terminated).
    void assign(const WCHAR* text, size_t length);
    void clear();
    // Room for a text of `length` characters (terminated, its characters to be filled in by the
    // caller), in place of the old text; null, leaving the text empty, for a length of 0.
    WCHAR* reserve(size_t length);

    const WCHAR* c_str() const { return text_ ? text_ : u""; }
    size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }

private:
    WCHAR* text_ = nullptr;
    size_t length_ = 0;
};
