// One directory of the phone read into two sorted lists of names: its folders, and those of its
// files whose extension passes a filter. Made, read and dropped within one operation.
#pragma once

#include <string>
#include <vector>

#include "platform/windows.h"

class FileList {
public:
    // `directory` ends with a backslash. `extensions` (without the dot) is borrowed for the
    // life of the list; an entry beginning with an asterisk lets every file through. With
    // `foldersOnly` no file is listed. A directory that cannot be searched gives empty lists.
    FileList(const WCHAR* directory, const WCHAR* const* extensions, int extensionCount, bool foldersOnly);
    virtual ~FileList();
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    int folderCount() const { return folders.count(); }
    int fileCount() const { return files.count(); }
    // Null for an index at or beyond the count.
    const WCHAR* folderAt(int index) const { return folders.at(index); }
    const WCHAR* fileAt(int index) const { return files.at(index); }

    // Whether a file name passes the filter.
    bool matches(const WCHAR* name) const;

    // A growable list of owned names: it starts with room for `initial` names and grows by
    // `step` whenever it is full, up to the largest signed 32-bit count.
    class Names {
    public:
        Names(int initial, int step);
        int count() const { return int(names_.size()); }
        int room() const { return int(names_.capacity()); }
        const WCHAR* at(int index) const;
        bool add(const WCHAR* name);
        // Ascending by UTF-16 code units; a name before every longer one it begins.
        void sort();

    private:
        std::vector<std::u16string> names_;
        int step_;
    };

private:
    Names folders{32, 8};
    Names files{64, 8};
    const WCHAR* const* extensions;
    int extensionCount;
};
