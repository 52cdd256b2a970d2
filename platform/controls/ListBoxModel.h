// A list box's entries: texts with item data, in order, and the searches the list box messages
// make over them. Indexes are ints as the messages carry them; -1 is "none".
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

class ListBoxModel {
public:
    struct Entry {
        std::u16string text;
        LPARAM data = 0;
    };

    int count() const { return int(entries_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const Entry& at(int index) const { return entries_[size_t(index)]; }
    Entry& at(int index) { return entries_[size_t(index)]; }

    // Where the entry went: at `index` (-1 for the end; past the end fails with -1), or in
    // case-insensitive order after its equals when `sorted`.
    int insert(int index, std::u16string text);
    int add(std::u16string text, bool sorted);
    bool remove(int index);
    void clear() { entries_.clear(); }

    // The first entry after `start` (-1: from the first) whose text is `text` (exact) or begins
    // with it (prefix), without regard to case, wrapping round to `start` itself; -1 if none.
    int find(int start, const std::u16string& text, bool exact) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace platform
