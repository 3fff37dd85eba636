#include "platform/win/controls/ComboItems.h"
#include "platform/base/AsciiCase.h"

#include <algorithm>

namespace win::controls {

int CompareNoCase(std::string_view a, std::string_view b) { return AsciiCompareNoCase(a, b); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

int ComboItems::Add(std::string text, bool sorted) {
    auto where = m_items.end();
    if (sorted)
        where = std::upper_bound(
            m_items.begin(), m_items.end(), text,
            [](const std::string& value, const ComboItem& item) { return CompareNoCase(value, item.text) < 0; });
    where = m_items.insert(where, ComboItem{std::move(text), 0});
    return static_cast<int>(where - m_items.begin());
}

int ComboItems::Insert(int index, std::string text) {
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return -1;
    m_items.insert(m_items.begin() + index, ComboItem{std::move(text), 0});
    return index;
}

bool ComboItems::Remove(int index) {
    if (!Valid(index)) return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

template <class Match>
int ComboItems::FindFrom(int start, Match match) const {
    const int n = Count();
    if (n == 0) return -1;
    // The item at start is tried last, so a lone match is found again. With 4 items and start 2
    // the order is 3, 0, 1, 2; an invalid start gives 0, 1, 2, 3.
    const int first = Valid(start) ? start + 1 : 0;
    for (int step = 0; step < n; ++step) {
        const int index = (first + step) % n;
        if (match(m_items[static_cast<std::size_t>(index)].text)) return index;
    }
    return -1;
}

int ComboItems::FindExact(int start, std::string_view text) const {
    return FindFrom(start, [text](const std::string& item) { return CompareNoCase(item, text) == 0; });
}

int ComboItems::FindPrefix(int start, std::string_view prefix) const {
    return FindFrom(start, [prefix](const std::string& item) { return StartsWithNoCase(item, prefix); });
}

}  // namespace win::controls
