#include "menu/MenuItem.h"

#include <cstring>

namespace {

uint32_t readWord(const BYTE* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void writeWord(BYTE* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = BYTE(value >> (8 * i));
}

// The UTF-16 characters of a record, read little-endian one byte pair at a time.
class RecordText {
public:
    RecordText(const BYTE* bytes, size_t size) : bytes_(bytes), count_(size / 2) {}
    size_t count() const { return count_; }
    WCHAR at(size_t i) const { return WCHAR(bytes_[2 * i] | bytes_[2 * i + 1] << 8); }
    // Characters from `start` up to a zero or the end; `end` receives where that was.
    std::u16string take(size_t start, size_t* end) const {
        std::u16string text;
        size_t i = start;
        for (; i < count_ && at(i) != 0; ++i) text.push_back(at(i));
        *end = i;
        return text;
    }

private:
    const BYTE* bytes_;
    size_t count_;
};

MenuItemKind kindOfRecord(const BYTE* record, size_t size) {
    return size >= 4 ? MenuItemKind(readWord(record)) : Shortcut;
}

void putText(BYTE*& out, const OwnedString& text) {
    const WCHAR* c = text.c_str();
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
    : kind(kindValue), caption(captionText), target(targetText), arguments(argumentsText) {}

MenuItem::MenuItem(const BYTE* record, size_t size) : kind(kindOfRecord(record, size)) {
    if (size < 4) return;
    RecordText text(record + 4, size - 4);
    size_t end = 0;
    std::u16string first = text.take(0, &end);
    caption.assign(first.data(), first.size());
    std::u16string second = end < text.count() ? text.take(end + 1, &end) : std::u16string();
    // The first percent sign parts the target from the arguments; the caption is never split.
    size_t percent = second.find(u'%');
    if (percent == std::u16string::npos) {
        target.assign(second.data(), second.size());
    } else {
        target.assign(second.data(), percent);
        arguments.assign(second.data() + percent + 1, second.size() - percent - 1);
    }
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
