#include "menu/FileList.h"

#include <algorithm>
#include <climits>

namespace {

// The part after the last dot; empty for a name without one.
const WCHAR* extensionOf(const WCHAR* name) {
    const WCHAR* dot = wcsrchr(name, u'.');
    return dot ? dot + 1 : u"";
}

}  // namespace

FileList::Names::Names(int initial, int step) : step_(step) { names_.reserve(size_t(initial)); }

const WCHAR* FileList::Names::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return names_[size_t(index)].c_str();
}

bool FileList::Names::add(const WCHAR* name) {
    if (names_.size() == names_.capacity()) {
        if (names_.capacity() > size_t(INT_MAX - step_)) return false;
        names_.reserve(names_.capacity() + size_t(step_));
    }
    names_.emplace_back(name);
    return true;
}

void FileList::Names::sort() {
    // std::u16string compares char16_t values one by one: code units, with a prefix first,
    // whatever order the search gave.
    std::sort(names_.begin(), names_.end());
}

FileList::FileList(const WCHAR* directory, const WCHAR* const* extensionList, int count, bool foldersOnly)
    : extensions(extensionList), extensionCount(count) {
    std::u16string pattern = std::u16string(directory ? directory : u"") + u"*.*";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        found.cFileName[MAX_PATH - 1] = u'\0';
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders.add(found.cFileName);
        else if (!foldersOnly && matches(found.cFileName))
            files.add(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    folders.sort();
    files.sort();
}

FileList::~FileList() = default;

bool FileList::matches(const WCHAR* name) const {
    const WCHAR* extension = extensionOf(name);
    for (int i = 0; i < extensionCount; ++i) {
        const WCHAR* entry = extensions[i];
        if (!entry) continue;
        if (entry[0] == u'*' || _wcsicmp(extension, entry) == 0) return true;
    }
    return false;
}
