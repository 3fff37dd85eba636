// The items of a drop-down list: text and a value for each, kept in order
// (sorted when the style asks), with the searches the messages need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace win::controls {

struct ComboItem {
    std::string text;
    DWORD_PTR data = 0;
};

class ComboItems {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ComboItem& At(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    ComboItem& At(int index) { return m_items[static_cast<std::size_t>(index)]; }

    // Appends, or with `sorted` inserts after the items that do not sort
    // after it (case-insensitively). Returns the new item's index.
    int Add(std::string text, bool sorted);
    // Inserts before `index`; -1 appends. Returns the index, or -1 when out of range.
    int Insert(int index, std::string text);
    bool Remove(int index);
    void Clear() { m_items.clear(); }

    // Search after `start` (-1: from the first), wrapping, case-insensitive.
    int FindExact(int start, std::string_view text) const;
    int FindPrefix(int start, std::string_view prefix) const;

private:
    template <class Match>
    int FindFrom(int start, Match match) const;

    std::vector<ComboItem> m_items;
};

// Case-insensitive comparison for ASCII letters; other bytes compare as they are.
int CompareNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace win::controls
