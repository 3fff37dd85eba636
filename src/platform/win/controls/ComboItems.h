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
    int count() const { return static_cast<int>(m_items.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const ComboItem& at(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    ComboItem& at(int index) { return m_items[static_cast<std::size_t>(index)]; }

    // Appends, or with `sorted` inserts after the items that do not sort
    // after it (case-insensitively). Returns the new item's index.
    int add(std::string text, bool sorted);
    // Inserts before `index`; -1 appends. Returns the index, or -1 when out of range.
    int insert(int index, std::string text);
    bool remove(int index);
    void clear() { m_items.clear(); }

    // Search after `start` (-1: from the first), wrapping, case-insensitive.
    int findExact(int start, std::string_view text) const;
    int findPrefix(int start, std::string_view prefix) const;

private:
    template <class Match>
    int findFrom(int start, Match match) const;

    std::vector<ComboItem> m_items;
};

// Case-insensitive comparison for ASCII letters; other bytes compare as they are.
int CompareNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace win::controls
