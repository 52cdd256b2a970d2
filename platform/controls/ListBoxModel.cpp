/*
 * Keeps the entries in one vector and finds them by text without regard to case; adding in sorted
 * order relies on the entries already being in order.
 */
#include "platform/controls/ListBoxModel.h"

#include "platform/text/WideText.h"

namespace platform {

int ListBoxModel::insert(int index, std::u16string text) {
    if (index == -1) index = count();
    if (index < 0 || index > count()) return -1;
    entries_.insert(entries_.begin() + index, Entry{std::move(text), 0});
    return index;
}

int ListBoxModel::add(std::u16string text, bool sorted) {
    if (!sorted) return insert(-1, std::move(text));
    // Equal texts are passed over as well, so a new "B" among "a", "b", "c" goes in at 2, after
    // the "b".
    int index = 0;
    while (index < count() && _wcsicmp(at(index).text.c_str(), text.c_str()) <= 0) ++index;
    return insert(index, std::move(text));
}

bool ListBoxModel::remove(int index) {
    if (!valid(index)) return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

int ListBoxModel::find(int start, const std::u16string& text, bool exact) const {
    int n = count();
    if (n == 0) return -1;
    // A start outside the list searches the whole list from the first entry.
    if (!valid(start)) start = n - 1;
    for (int step = 1; step <= n; ++step) {
        // Starts one past `start` and wraps: with 4 entries and start 2 the visits are 3, 0, 1, 2.
        int index = (start + step) % n;
        const std::u16string& candidate = at(index).text;
        bool match = exact ? _wcsicmp(candidate.c_str(), text.c_str()) == 0
                           : candidate.size() >= text.size() &&
                                 _wcsnicmp(candidate.c_str(), text.c_str(), text.size()) == 0;
        if (match) return index;
    }
    return -1;
}

}  // namespace platform
