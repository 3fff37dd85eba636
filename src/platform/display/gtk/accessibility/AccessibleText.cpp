/*
 * Turns a byte string into valid UTF-8 with two parallel tables that hold, for each character,
 * where it starts in the cleaned text and where in the source bytes. The constructor does the
 * decoding, and the methods are lookups in its result. Slices use the first table; offsets
 * exchanged with the window system use the second.
 */
#include "platform/display/gtk/accessibility/AccessibleText.h"

#include <algorithm>

namespace display::gtk {

AccessibleText::AccessibleText(const std::string& bytes, int selectionStart, int selectionEnd) {
    m_sourceLength = static_cast<int>(bytes.size());
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* next = nullptr;
        m_sourceStarts.push_back(static_cast<int>(p - bytes.data()));
        m_starts.push_back(static_cast<int>(m_text.size()));
        // Checks at most 6 bytes, so the cost per character stays constant. The window may cut a
        // later character short, so a failure with next > p still means that the one at `p` is
        // good.
        if (g_utf8_validate(p, std::min<gssize>(end - p, 6), &next) || next > p) {
            const char* after = g_utf8_find_next_char(p, end);
            if (!after) after = end;
            m_text.append(p, after);
            p = after;
        } else {
            m_text.append("\xEF\xBF\xBD");  // U+FFFD for a byte that starts no character
            ++p;
        }
    }
    // Needs the finished tables. The ends may come reversed: in plain ASCII, 5 and 2 select 2 to 5
    // with the caret at 2.
    const int start = CharacterOffset(std::min(selectionStart, selectionEnd));
    const int stop = CharacterOffset(std::max(selectionStart, selectionEnd));
    m_selectionStart = start;
    m_selectionEnd = stop;
    m_caret = CharacterOffset(selectionEnd);
}

int AccessibleText::CharacterOffset(int byte) const {
    // Counts the starts at or before `byte`. With "aéb" (starts 0, 1, 3), byte 3 gives character
    // 2, and so does byte 2, inside the é.
    auto it = std::upper_bound(m_sourceStarts.begin(), m_sourceStarts.end(), byte);
    const int before = static_cast<int>(it - m_sourceStarts.begin());
    // A byte inside a character counts as the character after it.
    if (before > 0 && m_sourceStarts[static_cast<std::size_t>(before - 1)] == byte) return before - 1;
    return byte <= 0 ? 0 : before;
}

int AccessibleText::ByteOffset(int character) const {
    if (character <= 0) return 0;
    if (character >= Length()) return m_sourceLength;
    return m_sourceStarts[static_cast<std::size_t>(character)];
}

void AccessibleText::Selection(int* start, int* end) const {
    *start = m_selectionStart;
    *end = m_selectionEnd;
}

gchar* AccessibleText::Slice(int start, int end) const {
    const int length = Length();
    if (end < 0 || end > length) end = length;
    // Clamped after `end`, so a start beyond it gives an empty string.
    start = std::clamp(start, 0, end);
    const auto at = [this](int character) {
        return character >= Length() ? static_cast<int>(m_text.size()) : m_starts[static_cast<std::size_t>(character)];
    };
    return g_strndup(m_text.data() + at(start), static_cast<gsize>(at(end) - at(start)));
}

gunichar AccessibleText::CharacterAt(int offset) const {
    if (offset < 0 || offset >= Length()) return 0;
    return g_utf8_get_char(m_text.data() + m_starts[static_cast<std::size_t>(offset)]);
}

gchar* AccessibleText::StringAt(int offset, AtkTextGranularity granularity, int* start, int* end) const {
    const int length = Length();
    offset = std::clamp(offset, 0, length);
    int from = 0;
    int to = length;
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        from = offset;
        to = std::min(offset + 1, length);
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        const auto space = [this](int i) { return g_unichar_isspace(CharacterAt(i)); };
        // In "one two", offset 5 gives 4 to 7, and offset 3, the space, gives 0 to 3.
        from = offset;
        while (from > 0 && !space(from - 1)) --from;
        to = offset;
        while (to < length && !space(to)) ++to;
    }
    *start = from;
    *end = to;
    return Slice(from, to);
}

}  // namespace display::gtk
