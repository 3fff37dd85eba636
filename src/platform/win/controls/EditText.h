// The text and selection of a single-line edit, apart from any window: a
// UTF-8 buffer whose positions are byte offsets that never fall inside a
// multi-byte character, an anchor and a caret (the selection's moving end),
// and the character and word steps the keys use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace win::controls {

class EditText {
public:
    const std::string& Text() const { return m_text; }
    std::size_t Length() const { return m_text.size(); }
    std::size_t Caret() const { return m_caret; }
    std::size_t Anchor() const { return m_anchor; }
    std::size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::string SelectedText() const;

    // Replaces everything; the caret goes to the start.
    void SetText(std::string text);
    // Positions are clamped to the text and moved back to a character start.
    void Select(std::size_t anchor, std::size_t caret);
    void MoveCaret(std::size_t position, bool extendSelection);
    void SelectAll() { Select(0, m_text.size()); }

    // Replaces the selection with as much of `insert` as fits in `limit`
    // bytes (cut at a character boundary); the caret ends after it. Returns
    // whether the text changed; *truncated tells that some of it did not fit.
    bool ReplaceSelection(std::string_view insert, std::size_t limit, bool* truncated = nullptr);

    std::size_t SnapToCharacter(std::size_t position) const;
    std::size_t NextCharacter(std::size_t position) const;
    std::size_t PreviousCharacter(std::size_t position) const;
    // The start of the next word (after the run the position is in and the
    // blanks after it), and of the word before the position.
    std::size_t NextWordStart(std::size_t position) const;
    std::size_t PreviousWordStart(std::size_t position) const;
    // The run of word characters, blanks or punctuation around a position.
    std::pair<std::size_t, std::size_t> WordAround(std::size_t position) const;

private:
    std::string m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
};

// UTF-8 for one code point; empty for surrogates and values beyond Unicode.
std::string EncodeUtf8(unsigned codePoint);
// What a single line can hold from pasted text: the first line, without
// control characters (tabs become blanks).
std::string FirstLineForSingleLine(std::string_view text);

}  // namespace win::controls
