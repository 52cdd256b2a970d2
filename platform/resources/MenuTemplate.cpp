#include "platform/resources/MenuTemplate.h"

#include "platform/resources/ByteReader.h"

namespace platform {

namespace {

constexpr WORD kPopup = 0x0010;         // MF_POPUP
constexpr WORD kEnd = 0x0080;           // MF_END: the last item at its level
constexpr WORD kExtendedPopup = 0x0001;  // the extended form's "has a sub-menu" bit
constexpr int kMaxDepth = 32;

// An empty menu is just its header: the data ends where its first item would start.
bool emptyMenu(const ByteReader& reader, const std::vector<MenuItemTemplate>& items, int depth) {
    return depth == 0 && items.empty() && reader.ok() && reader.remaining() == 0;
}

// Reads one level of items up to the one marked last.
bool readStandard(ByteReader& reader, std::vector<MenuItemTemplate>& items, int depth) {
    if (depth > kMaxDepth) return false;
    while (true) {
        if (emptyMenu(reader, items, depth)) return true;
        MenuItemTemplate item;
        WORD flags = reader.word();
        item.popup = (flags & kPopup) != 0;
        item.flags = static_cast<WORD>(flags & ~kEnd);
        if (!item.popup) item.id = reader.word();
        item.text = reader.text();
        if (!reader.ok()) return false;
        if (item.popup && !readStandard(reader, item.items, depth + 1)) return false;
        items.push_back(std::move(item));
        if (flags & kEnd) return true;
    }
}

bool readExtended(ByteReader& reader, std::vector<MenuItemTemplate>& items, int depth) {
    if (depth > kMaxDepth) return false;
    while (true) {
        if (emptyMenu(reader, items, depth)) return true;
        MenuItemTemplate item;
        item.type = reader.dword();
        item.state = reader.dword();
        item.id = reader.dword();
        WORD info = reader.word();
        item.text = reader.text();
        if (!reader.ok()) return false;
        item.popup = (info & kExtendedPopup) != 0;
        bool last = (info & kEnd) != 0;
        if (item.popup) {
            reader.alignToDword();
            reader.dword();  // help context id
            if (!reader.ok() || !readExtended(reader, item.items, depth + 1)) return false;
        }
        items.push_back(std::move(item));
        if (last) return true;
        reader.alignToDword();
    }
}

}  // namespace

std::optional<MenuTemplate> parseMenuTemplate(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    MenuTemplate menu;
    WORD version = reader.word();
    WORD offset = reader.word();
    if (!reader.ok() || version > 1) return std::nullopt;
    menu.extended = version == 1;
    // The offset counts from the end of the offset field to the first item.
    reader.skip(offset);
    if (!reader.ok()) return std::nullopt;
    bool ok = menu.extended ? readExtended(reader, menu.items, 0) : readStandard(reader, menu.items, 0);
    if (!ok) return std::nullopt;
    return menu;
}

}  // namespace platform
