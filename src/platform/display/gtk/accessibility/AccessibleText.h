// A control's text as a screen reader counts it: in characters, where the
// window system counts bytes of UTF-8. Text that is not UTF-8 (a file name
// in Latin-1) is read with its bad bytes replaced, one character each.
#pragma once

#include <atk/atk.h>

#include <string>
#include <vector>

namespace display::gtk {

class AccessibleText {
public:
    AccessibleText() = default;
    AccessibleText(const std::string& bytes, int selectionStart, int selectionEnd);

    int Length() const { return static_cast<int>(m_starts.size()); }
    int Caret() const { return m_caret; }
    bool HasSelection() const { return m_selectionStart != m_selectionEnd; }
    void Selection(int* start, int* end) const;
    // Characters [start, end), end -1 for the rest; a new string for ATK.
    gchar* Slice(int start, int end) const;
    gunichar CharacterAt(int offset) const;
    // The character, word, line or sentence at `offset`, as ATK asks for it;
    // a control's text is one line.
    gchar* StringAt(int offset, AtkTextGranularity granularity, int* start, int* end) const;
    // Where a character starts in the window system's bytes.
    int ByteOffset(int character) const;
    // The same as characters.
    int CharacterOffset(int byte) const;

private:
    std::string m_text;               // valid UTF-8
    std::vector<int> m_starts;        // byte offset of each character in m_text
    std::vector<int> m_sourceStarts;  // the same in the window system's bytes
    int m_sourceLength = 0;
    int m_caret = 0;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};

}  // namespace display::gtk
