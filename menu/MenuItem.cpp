#include "menu/MenuItem.h"

#include <bit>
#include <cstring>

namespace {

uint32_t readWord(const BYTE* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void writeWord(BYTE* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = BYTE(value >> (8 * i));
}

// Characters of a record from `start` up to a zero or the end of `count` characters, read
// little-endian one byte pair at a time straight into `out`; returns where the text ended.
size_t takeText(const BYTE* bytes, size_t count, size_t start, OwnedString& out) {
    size_t end = start;
    while (end < count && (bytes[2 * end] | bytes[2 * end + 1]) != 0) ++end;
    WCHAR* text = out.reserve(end - start);
    for (size_t i = start; i < end; ++i) *text++ = WCHAR(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return end;
}

MenuItemKind kindOfRecord(const BYTE* record, size_t size) {
    return size >= 4 ? MenuItemKind(readWord(record)) : Shortcut;
}

void putText(BYTE*& out, const OwnedString& text) {
    const WCHAR* c = text.c_str();
    if constexpr (std::endian::native == std::endian::little) {
        // The file's byte order is the machine's: the characters go as they are.
        std::memcpy(out, c, text.length() * sizeof(WCHAR));
        out += text.length() * sizeof(WCHAR);
        return;
    }
    for (size_t i = 0; i < text.length(); ++i) {
        *out++ = BYTE(c[i]);
        *out++ = BYTE(c[i] >> 8);
    }
}

void putZero(BYTE*& out) {
    *out++ = 0;
    *out++ = 0;
}

}  // namespace

MenuItem::MenuItem(const WCHAR* captionText, const WCHAR* targetText, const WCHAR* argumentsText, MenuItemKind kindValue)
    : caption(captionText), target(targetText), arguments(argumentsText), kind(kindValue) {}

MenuItem::MenuItem(const BYTE* record, size_t size) : kind(kindOfRecord(record, size)) {
    if (size < 4) return;
    const BYTE* bytes = record + 4;
    const size_t count = (size - 4) / 2;
    size_t end = takeText(bytes, count, 0, caption);
    if (end >= count) return;
    const size_t start = end + 1;
    // The first percent sign parts the target from the arguments; the caption is never split.
    size_t percent = start;
    while (percent < count && (bytes[2 * percent] | bytes[2 * percent + 1]) != 0 &&
           !(bytes[2 * percent] == u'%' && bytes[2 * percent + 1] == 0))
        ++percent;
    bool parted = percent < count && bytes[2 * percent] == u'%' && bytes[2 * percent + 1] == 0;
    if (!parted) {
        takeText(bytes, count, start, target);
        return;
    }
    WCHAR* text = target.reserve(percent - start);
    for (size_t i = start; i < percent; ++i) *text++ = WCHAR(bytes[2 * i] | bytes[2 * i + 1] << 8);
    takeText(bytes, count, percent + 1, arguments);
}

MenuItem::~MenuItem() {
    destroyPopup();
}

UINT MenuItem::menuFlags() const {
    switch (kind) {
        case Folder: return MF_POPUP;
        case Separator: return MF_SEPARATOR;
        default: return MF_STRING;
    }
}

void MenuItem::destroyPopup() {
    if (kind != Folder || !popup) return;
    DestroyMenu(popup);  // with the sub-menus still attached to it
    popup = nullptr;
}

size_t MenuItem::recordLength() const {
    return 14 + 2 * (caption.length() + target.length() + arguments.length());
}

size_t MenuItem::writeRecord(BYTE* buffer, size_t capacity) const {
    size_t length = recordLength();
    if (!buffer || capacity < length) return 0;
    BYTE* out = buffer;
    writeWord(out, uint32_t(length));
    writeWord(out + 4, uint32_t(kind));
    out += 8;
    putText(out, caption);
    putZero(out);
    putText(out, target);
    if (!arguments.empty()) {
        *out++ = u'%';
        *out++ = 0;
        putText(out, arguments);
        putZero(out);
    } else {
        putZero(out);
        putZero(out);  // counted in the length, written as zero
    }
    return length;
}
