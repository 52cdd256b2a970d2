#include "sim/menutext/MenuBinary.h"

#include "menu/MenuFile.h"
#include "menu/MenuItem.h"

namespace sim {

namespace {

uint32_t wordAt(std::string_view bytes, size_t at) {
    auto byte = [&](size_t i) { return uint32_t(uint8_t(bytes[at + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

void appendEndMarker(std::string* bytes) { bytes->append(4, '\0'); }

}  // namespace

// The loader's steps: a length word, 0 ends a level (the last one the file), a length the record
// buffer cannot take or a short read stops everything; a folder's record opens a level.
MenuFileContent decodeMenuFile(std::string_view bytes) {
    MenuFileContent out;
    size_t at = 0;
    int open = 0;  // levels below the top still open
    auto stopHere = [&](std::string why) {
        out.stoppedAt = at;
        out.stop = std::move(why);
    };
    for (;;) {
        if (bytes.size() - at < 4) {
            stopHere(at == bytes.size() ? "the file ends before its last end marker" : "the file ends inside a length word");
            break;
        }
        uint32_t length = wordAt(bytes, at);
        if (length == 0) {
            at += 4;
            if (open == 0) {
                out.whole = at == bytes.size();
                if (!out.whole) stopHere("bytes follow the last end marker");
                break;
            }
            --open;
            continue;
        }
        if (length < SmallestRecord || length > LargestReadRecord) {
            stopHere("a record length of " + std::to_string(length) + ", which the phone cannot read");
            break;
        }
        if (bytes.size() - at < length) {
            stopHere("the file ends inside a record");
            break;
        }
        MenuItem item(reinterpret_cast<const BYTE*>(bytes.data() + at + 4), length - 4);
        at += length;
        out.entries.push_back({open, uint32_t(item.kind), std::u16string(item.caption.c_str(), item.caption.length()),
                               std::u16string(item.target.c_str(), item.target.length()),
                               std::u16string(item.arguments.c_str(), item.arguments.length())});
        if (item.kind == Folder) ++open;
    }
    return out;
}

bool encodeMenuFile(const MenuEntries& entries, std::string* bytes, size_t* unfit) {
    bytes->clear();
    size_t open = 0;  // folders whose children are being written: depths 0 to open - 1
    BYTE record[RecordLimit];
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        size_t length = 0;
        // An entry closes the folders at its depth and below; it must then sit right under the
        // innermost one still open. A text with a zero would be cut short by the record.
        bool nests = entry.depth >= 0 && size_t(entry.depth) <= open;
        bool zero = entry.caption.find(u'\0') != std::u16string::npos ||
                    entry.target.find(u'\0') != std::u16string::npos ||
                    entry.arguments.find(u'\0') != std::u16string::npos;
        if (nests && !zero) {
            MenuItem item(entry.caption.c_str(), entry.target.c_str(), entry.arguments.c_str(), MenuItemKind(entry.kind));
            length = item.writeRecord(record, sizeof record);
        }
        if (length == 0) {
            if (unfit) *unfit = i;
            return false;
        }
        for (; open > size_t(entry.depth); --open) appendEndMarker(bytes);
        bytes->append(reinterpret_cast<const char*>(record), length);
        if (entry.kind == Folder) ++open;
    }
    for (; open > 0; --open) appendEndMarker(bytes);
    appendEndMarker(bytes);
    return true;
}

}  // namespace sim
