#include "platform/resources/DialogTemplate.h"

#include <algorithm>

#include "platform/resources/ByteReader.h"

namespace platform {

namespace {

constexpr DWORD kSetFont = 0x40;  // DS_SETFONT; the shell font style includes it
constexpr WORD kExtendedSignature = 0xFFFF;

bool readItem(ByteReader& reader, bool extended, DialogItemTemplate& item) {
    reader.alignToDword();
    if (extended) {
        reader.dword();  // help context id
        item.exStyle = reader.dword();
        item.style = reader.dword();
    } else {
        item.style = reader.dword();
        item.exStyle = reader.dword();
    }
    item.x = reader.signedWord();
    item.y = reader.signedWord();
    item.cx = reader.signedWord();
    item.cy = reader.signedWord();
    item.id = extended ? reader.dword() : reader.word();
    reader.textOrOrdinal(item.className, item.classAtom);
    if (!reader.ok()) return false;
    // A control must have a class.
    if (item.className.empty() && item.classAtom == 0) return false;
    if (item.classAtom) item.className = predefinedClassName(item.classAtom);
    reader.textOrOrdinal(item.title, item.titleOrdinal);
    WORD extra = reader.word();
    if (!reader.ok() || extra > reader.remaining()) return false;
    item.creationData.assign(reader.here(), reader.here() + extra);
    reader.skip(extra);
    return reader.ok();
}

}  // namespace

std::u16string predefinedClassName(WORD atom) {
    switch (atom) {
    case 0x80: return u"Button";
    case 0x81: return u"Edit";
    case 0x82: return u"Static";
    case 0x83: return u"ListBox";
    case 0x84: return u"ScrollBar";
    case 0x85: return u"ComboBox";
    default: return {};
    }
}

std::optional<DialogTemplate> parseDialogTemplate(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    DialogTemplate dialog;
    WORD version = reader.word();
    WORD signature = reader.word();
    if (!reader.ok()) return std::nullopt;
    bool extended = signature == kExtendedSignature;
    WORD count = 0;
    if (extended) {
        if (version != 1) return std::nullopt;
        reader.dword();  // help context id
        dialog.exStyle = reader.dword();
        dialog.style = reader.dword();
    } else {
        dialog.style = static_cast<DWORD>(version) | (static_cast<DWORD>(signature) << 16);
        dialog.exStyle = reader.dword();
    }
    count = reader.word();
    dialog.x = reader.signedWord();
    dialog.y = reader.signedWord();
    dialog.cx = reader.signedWord();
    dialog.cy = reader.signedWord();
    reader.textOrOrdinal(dialog.menuName, dialog.menuOrdinal);
    reader.textOrOrdinal(dialog.className, dialog.classAtom);
    if (!reader.ok()) return std::nullopt;
    // The title is always a text; an empty one is a single terminator.
    dialog.title = reader.text();
    if (dialog.style & kSetFont) {
        dialog.hasFont = true;
        dialog.pointSize = reader.word();
        if (extended) {
            dialog.weight = reader.word();
            dialog.italic = reader.byte() != 0;
            reader.byte();  // character set
        }
        dialog.faceName = reader.text();
    }
    if (!reader.ok()) return std::nullopt;
    // Each item takes at least 18 bytes, which bounds what a damaged count can ask for.
    dialog.items.reserve(std::min<size_t>(count, reader.remaining() / 18));
    for (WORD i = 0; i < count; ++i) {
        DialogItemTemplate item;
        if (!readItem(reader, extended, item)) return std::nullopt;
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

}  // namespace platform
