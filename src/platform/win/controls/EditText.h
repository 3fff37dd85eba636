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
    const std::string& text() const { return m_text; }
    std::size_t length() const { return m_text.size(); }
    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    std::size_t selectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t selectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool hasSelection() const { return m_anchor != m_caret; }
    std::string selectedText() const;

    // Replaces everything; the caret goes to the start.
    void setText(std::string text);
    // Positions are clamped to the text and moved back to a character start.
    void select(std::size_t anchor, std::size_t caret);
    void moveCaret(std::size_t position, bool extendSelection);
    void selectAll() { select(0, m_text.size()); }

    // Replaces the selection with as much of `insert` as fits in `limit`
    // bytes (cut at a character boundary); the caret ends after it. Returns
    // whether the text changed; *truncated tells that some of it did not fit.
    bool replaceSelection(std::string_view insert, std::size_t limit, bool* truncated = nullptr);

    std::size_t snapToCharacter(std::size_t position) const;
    std::size_t nextCharacter(std::size_t position) const;
    std::size_t previousCharacter(std::size_t position) const;
    // The start of the next word (after the run the position is in and the
    // blanks after it), and of the word before the position.
    std::size_t nextWordStart(std::size_t position) const;
    std::size_t previousWordStart(std::size_t position) const;
    // The run of word characters, blanks or punctuation around a position.
    std::pair<std::size_t, std::size_t> wordAround(std::size_t position) const;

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
