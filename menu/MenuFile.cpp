// The menu files: reading, writing and the default menus (operations of MenuTree).
#include "menu/MenuFile.h"

#include <algorithm>
#include <vector>

#include "menu/FileExists.h"
#include "menu/MenuImages.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"
#include "menu/ProgramFolder.h"
#include "resources/resource.h"

namespace {

constexpr int TextTableSize = 512;  // string-table texts
const BYTE EndMarker[4] = {0, 0, 0, 0};
constexpr int MostKeptCopies = 100;  // default.menu.damaged, .damaged2 ... .damaged100

// A file read through a buffer: a menu loads in a few large reads, not two per record.
class BufferedFile {
public:
    explicit BufferedFile(HANDLE file) : file_(file), buffer_(BufferSize) {}

    // Exactly `size` bytes; false at a failed read or the end of the file.
    bool read(void* out, DWORD size) {
        BYTE* at = static_cast<BYTE*>(out);
        while (size > 0) {
            if (next_ == end_ && !fill()) return false;
            DWORD take = std::min<DWORD>(size, end_ - next_);
            std::copy(buffer_.begin() + next_, buffer_.begin() + next_ + take, at);
            next_ += take;
            at += take;
            size -= take;
        }
        return true;
    }
    // True when the file ends here: a read succeeds with nothing more. False after a failed read.
    bool atEnd() {
        if (next_ < end_ || fill()) return false;
        return ended_;
    }

private:
    static constexpr DWORD BufferSize = 64 * 1024;

    bool fill() {
        if (failed_ || ended_) return false;
        DWORD got = 0;
        if (!ReadFile(file_, buffer_.data(), BufferSize, &got, nullptr) || got > BufferSize) {
            failed_ = true;
            return false;
        }
        if (got == 0) {
            ended_ = true;
            return false;
        }
        next_ = 0;
        end_ = got;
        return true;
    }

    HANDLE file_;
    std::vector<BYTE> buffer_;
    DWORD next_ = 0;
    DWORD end_ = 0;
    bool failed_ = false;
    bool ended_ = false;
};

std::u16string loadString(UINT id) {
    WCHAR text[TextTableSize] = {};
    int length = LoadStringW(GetModuleHandleW(nullptr), id, text, TextTableSize);
    return std::u16string(text, length > 0 ? size_t(length) : 0);
}

HANDLE openForReading(const WCHAR* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The last component of a device path: what the user knows the file by.
std::u16string nameOf(const std::u16string& path) {
    size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string folderOf(const std::u16string& path) {
    size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// A string-table text with up to two %s filled in.
std::u16string formatted(UINT id, const std::u16string& first, const std::u16string& second = {}) {
    std::u16string format = loadString(id);
    std::u16string out;
    int filled = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's' && filled < 2) {
            out += filled++ == 0 ? first : second;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Why a file call failed, in words; the reasons are one bar-separated text in the string table.
std::u16string reasonFor(DWORD error) {
    WCHAR list[TextTableSize] = {};
    int length = LoadStringW(GetModuleHandleW(nullptr), IDS_FILE_ERROR_REASONS, list, TextTableSize);
    std::vector<std::u16string> reasons(1);
    for (int i = 0; i < length; ++i) {
        if (list[i] == u'|') reasons.emplace_back();
        else reasons.back() += list[i];
    }
    size_t index;
    switch (error) {
        case ERROR_DISK_FULL: index = 0; break;
        case ERROR_ACCESS_DENIED: index = 1; break;
        case ERROR_SHARING_VIOLATION: index = 2; break;
        case ERROR_TOO_MANY_OPEN_FILES: index = 3; break;
        default: index = 4; break;
    }
    if (index >= reasons.size()) return std::u16string();
    WCHAR number[16];
    swprintf(number, u"%u", unsigned(error));
    std::u16string reason = reasons[index];
    size_t at = reason.find(u"%d");
    if (at != std::u16string::npos) reason.replace(at, 2, number);
    return reason;
}

// The whole file, or false with the last error.
bool readWholeFile(const std::u16string& path, std::string& bytes) {
    HANDLE file = openForReading(path.c_str());
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes.clear();
    char buffer[4096];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return ok;
}

}  // namespace

std::u16string fileErrorReason(DWORD error) { return reasonFor(error); }

std::u16string formatText(UINT id, const std::u16string& first, const std::u16string& second) {
    return formatted(id, first, second);
}

const WCHAR* menuFileName(int key) {
    switch (key) {
        case Right: return u"default.menu";
        case Left: return u"left.menu";
        default: return nullptr;
    }
}

std::u16string menuFilePath(int key) {
    const WCHAR* name = menuFileName(key);
    return name ? programFolder() + name : std::u16string();
}

std::u16string replacementPath(const WCHAR* path) {
    return std::u16string(path ? path : u"") + u".new";
}

bool MenuTree::loadMenus(int firstKey) {
    SendMessageW(treeView, WM_SETREDRAW, FALSE, 0);
    int order[2] = {Right, Left};
    if (firstKey != Right) std::swap(order[0], order[1]);
    for (int key : order) {
        roots[key] = loadMenuFile(menuFilePath(key).c_str(), key);
        noteFile(key, menuFilePath(key));
    }
    for (int key : order)
        if (roots[key]) SendMessageW(treeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(roots[key]));
    SendMessageW(treeView, WM_SETREDRAW, TRUE, 0);
    LRESULT selected = SendMessageW(treeView, TVM_GETNEXTITEM, TVGN_CARET, 0);
    SendMessageW(treeView, TVM_SELECTITEM, TVGN_CARET, selected);
    rebuildPopup(*this, Right);
    rebuildPopup(*this, Left);
    return roots[Right] || roots[Left];
}

HTREEITEM MenuTree::loadMenuFile(const WCHAR* path, int key) {
    const bool known = key == Right || key == Left;
    if (known) unkept_[key].clear();
    std::u16string menuPath = path ? path : u"";
    HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Only a file that is not there makes the default menu; any other failure (too many
        // open files, a bad card) leaves the file as it is for the next start.
        bool missing = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) &&
                       GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES;
        if (!missing) return unreadMenu(menuPath, menuPath, key);
        // A save that was cut off after the old file went leaves the complete new one beside
        // it: it is the menu. If it cannot be moved into place, both stay as they are.
        std::u16string replacement = replacementPath(path);
        if (fileExists(replacement.c_str())) {
            if (!MoveFileW(replacement.c_str(), path)) return unreadMenu(menuPath, replacement, key);
            file = openForReading(path);
            if (file == INVALID_HANDLE_VALUE) return unreadMenu(menuPath, menuPath, key);
        } else {
            HTREEITEM root = createDefaultMenu(true, key);
            if (!writeMenuFile(path, root)) tellSaveFailed(menuPath, GetLastError());
            return root;
        }
    }
    HTREEITEM root = readLevel(file, TVI_ROOT);
    bool whole = readWhole_;
    CloseHandle(file);
    if (whole) removeLeftovers(menuPath);
    else if (root && known) unkept_[key] = menuPath;  // kept aside before the first save over it
    return root;
}

HTREEITEM MenuTree::unreadMenu(const std::u16string& path, const std::u16string& original, int key) {
    if (key == Right || key == Left) unkept_[key] = original;
    tell(formatted(IDS_MENU_OPEN_FAILED, nameOf(path)));
    return createDefaultMenu(false, key);
}

// Once the menu file has read whole, what an interrupted save left beside it goes: a stale
// replacement and the temporaries of the durable save.
void MenuTree::removeLeftovers(const std::u16string& path) {
    std::u16string replacement = replacementPath(path.c_str());
    if (fileExists(replacement.c_str())) DeleteFileW(replacement.c_str());
    std::u16string pattern = path + u".tmp-*";
    std::vector<std::u16string> found;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(folderOf(path) + data.cFileName);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    for (const std::u16string& leftover : found) DeleteFileW(leftover.c_str());
}

void MenuTree::tell(const std::u16string& text) {
    if (teller) teller(text);
    else notices.push_back(text);
}

void MenuTree::tellSaveFailed(const std::u16string& path, DWORD error) {
    tell(formatted(IDS_MENU_SAVE_FAILED, nameOf(path), reasonFor(error)));
}

// The file as it was is copied to a name no other copy has (default.menu.damaged, then
// .damaged2 ...), so what the loader could not read is never saved over.
bool MenuTree::keepOriginal(const std::u16string& menuPath, const std::u16string& original, std::u16string& kept) {
    std::string bytes;
    if (!readWholeFile(original, bytes)) return false;
    for (int n = 1; n <= MostKeptCopies; ++n) {
        WCHAR number[16] = {};
        if (n > 1) swprintf(number, u"%d", n);
        kept = menuPath + u".damaged" + number;
        if (GetFileAttributesW(kept.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
        return ReplaceFileContentsW(kept.c_str(), bytes.data(), DWORD(bytes.size())) != FALSE;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

// Folders are read with a stack of the levels still open rather than by recursion, so no depth
// of folders can exhaust the stack. A length word that cannot be a record (1 to 7, or more than
// the record buffer takes), a failed read or the end of the file stops the whole load; what was
// inserted up to then stays.
HTREEITEM MenuTree::readLevel(HANDLE handle, HTREEITEM parent) {
    if (!parent) parent = TVI_ROOT;
    BufferedFile file(handle);
    const bool topLevel = parent == TVI_ROOT;
    HTREEITEM result = nullptr;
    std::vector<HTREEITEM> open;  // the levels to return to when the current one ends
    HTREEITEM current = parent;
    BYTE record[RecordBufferSize];
    readWhole_ = false;
    for (;;) {
        BYTE word[4];
        if (!file.read(word, 4)) break;
        uint32_t length = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24;
        if (length == 0) {
            if (open.empty()) {
                // The last end marker: whole, when nothing follows it.
                readWhole_ = file.atEnd();
                break;
            }
            current = open.back();
            open.pop_back();
            continue;
        }
        if (length < SmallestRecord || length > LargestReadRecord) break;
        DWORD size = DWORD(length - 4);
        if (!file.read(record, size)) break;

        auto made = std::make_unique<MenuItem>(record, size);
        MenuItem* item = made.get();
        bool atTop = topLevel && current == TVI_ROOT;
        HTREEITEM node = insertNode(current, atTop ? topPlace_ : TVI_LAST, item->caption.c_str(),
                                    loadedNodeImage(atTop, item->kind), std::move(made));
        if (!node) break;
        if (atTop) {
            result = node;
            if (topPlace_ != TVI_LAST) topPlace_ = node;  // the next top-level node goes after it
        }
        if (item->kind == Folder) {
            open.push_back(current);
            current = node;
        }
    }
    return result;
}

bool MenuTree::saveMenu(int key) {
    if (key != Right && key != Left) return false;
    std::u16string path = menuFilePath(key);
    if (!unkept_[key].empty()) {
        std::u16string kept;
        if (!keepOriginal(path, unkept_[key], kept)) {
            tellSaveFailed(path, GetLastError());
            return false;
        }
        tell(formatted(IDS_MENU_KEPT, nameOf(unkept_[key]), nameOf(kept)));
        unkept_[key].clear();
    }
    if (!writeMenuFile(path.c_str(), roots[key])) {
        tellSaveFailed(path, GetLastError());
        return false;
    }
    noteFile(key, path);  // our own save is no change by another program
    return true;
}

// The whole file is put together first and then replaces the old one durably, so a failure in
// the middle (a full disk, a power cut) leaves the menu that was there.
bool MenuTree::writeMenuFile(const WCHAR* path, HTREEITEM rootNode) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string bytes;
    // Room for entries of typical length up front, so a large menu is not copied again and again
    // as the file grows.
    constexpr size_t TypicalRecord = 96;
    LRESULT nodes = SendMessageW(treeView, TVM_GETCOUNT, 0, 0);
    if (nodes > 0) bytes.reserve(size_t(nodes) * TypicalRecord + sizeof EndMarker);
    writeNode(bytes, rootNode);
    bytes.append(reinterpret_cast<const char*>(EndMarker), sizeof EndMarker);
    return ReplaceFileContentsW(path, bytes.data(), DWORD(bytes.size())) != FALSE;
}

// A node's record, then for a folder its children's and an end marker; a walk over the subtree
// that never leaves it, parents before children. An entry whose record would be longer than
// RecordLimit is left out, and a folder with it its whole subtree, so that the file keeps its
// nesting.
void MenuTree::writeNode(std::string& file, HTREEITEM node) {
    auto writeBytes = [](std::string& out, const void* bytes, size_t size) {
        out.append(static_cast<const char*>(bytes), size);
    };
    if (!node) return;
    BYTE record[RecordLimit];
    HTREEITEM at = node;
    for (;;) {
        MenuItem* item = itemOf(at);
        size_t length = item ? item->writeRecord(record, sizeof record) : 0;
        bool folder = length > 0 && item->kind == Folder;
        if (length > 0) writeBytes(file, record, length);
        if (folder) {
            if (HTREEITEM child = next(at, TVGN_CHILD)) {
                at = child;
                continue;
            }
            writeBytes(file, EndMarker, sizeof EndMarker);
        }
        // Up to the next sibling, ending each folder left on the way.
        for (;;) {
            if (at == node) return;
            if (HTREEITEM sibling = next(at, TVGN_NEXT)) {
                at = sibling;
                break;
            }
            at = next(at, TVGN_PARENT);
            writeBytes(file, EndMarker, sizeof EndMarker);
        }
    }
}

HTREEITEM MenuTree::createDefaultMenu(bool full, int key) {
    std::u16string caption = loadString(key == Right ? IDS_TITLE : IDS_LEFT_TITLE);
    HTREEITEM rootNode = insertItem(TVI_ROOT, caption.c_str(), nullptr, nullptr, Folder, RootImage);
    if (!full || !rootNode) return rootNode;

    std::u16string editor = loadString(IDS_EDITOR_ENTRY);
    insertItem(rootNode, editor.c_str(), programPath().c_str(), nullptr, Shortcut, -1);
    if (key == Left) return rootNode;

    WCHAR folder[MAX_PATH] = {};
    if (SHGetSpecialFolderPath(ownerWindow, folder, CSIDL_STARTMENU, FALSE)) {
        std::u16string contacts = std::u16string(folder) + u"\\Contacts.lnk";
        if (fileExists(contacts.c_str())) {
            std::u16string name = loadString(IDS_CONTACTS);
            insertItem(rootNode, name.c_str(), contacts.c_str(), nullptr, Shortcut, -1);
        }
    }
    return rootNode;
}
