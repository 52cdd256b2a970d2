// A bounded little-endian reader over resource bytes. Every read checks the remaining length
// first and a failed read leaves the reader failed, so a parser can read a whole record and
// test once; nothing is ever read outside [data, data + size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Types.h"

namespace platform {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    bool ok() const { return ok_; }
    size_t offset() const { return offset_; }
    size_t remaining() const { return ok_ ? size_ - offset_ : 0; }
    const uint8_t* here() const { return data_ + offset_; }

    BYTE byte() {
        if (!need(1)) return 0;
        return data_[offset_++];
    }
    WORD word() {
        if (!need(2)) return 0;
        WORD value = static_cast<WORD>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return value;
    }
    DWORD dword() {
        if (!need(4)) return 0;
        DWORD value = static_cast<DWORD>(data_[offset_]) | (static_cast<DWORD>(data_[offset_ + 1]) << 8) |
                      (static_cast<DWORD>(data_[offset_ + 2]) << 16) | (static_cast<DWORD>(data_[offset_ + 3]) << 24);
        offset_ += 4;
        return value;
    }
    short signedWord() { return static_cast<short>(word()); }

    void skip(size_t count) {
        if (need(count)) offset_ += count;
    }

    // Moves to the next multiple of four counted from the start; fails when that lies past the
    // end. Records align before they start, so padding after the last one may be missing.
    void alignToDword() {
        size_t aligned = (offset_ + 3) & ~static_cast<size_t>(3);
        if (!ok_) return;
        if (aligned > size_) {
            ok_ = false;
            return;
        }
        offset_ = aligned;
    }

    // A zero-terminated UTF-16 text; fails when the terminator is missing.
    std::u16string text() {
        std::u16string result;
        while (ok_) {
            WORD unit = word();
            if (!ok_ || unit == 0) break;
            result.push_back(static_cast<char16_t>(unit));
        }
        return result;
    }

    // The templates' "text or number" field: 0x0000 is nothing, 0xFFFF is followed by a
    // number, anything else starts a zero-terminated text.
    void textOrOrdinal(std::u16string& text, WORD& ordinal) {
        text.clear();
        ordinal = 0;
        if (!need(2)) return;
        WORD first = static_cast<WORD>(data_[offset_] | (data_[offset_ + 1] << 8));
        if (first == 0x0000) {
            offset_ += 2;
        } else if (first == 0xFFFF) {
            offset_ += 2;
            ordinal = word();
        } else {
            text = this->text();
        }
    }

private:
    bool need(size_t count) {
        if (!ok_ || count > size_ - offset_) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace platform
