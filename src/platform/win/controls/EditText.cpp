/*
 * Edits a single line of UTF-8 held in one string, with an anchor and a caret as byte offsets into
 * it. Callers set the selection with Select or MoveCaret, and ReplaceSelection then inserts,
 * overwrites or deletes at that range. The selection setters pass positions through
 * SnapToCharacter, which keeps both offsets inside the text and on character starts. Word steps
 * group bytes by ClassOf, and the two free functions at the end prepare typed code points and
 * pasted text for insertion.
 */
#include "platform/win/controls/EditText.h"

#include <algorithm>

namespace win::controls {

namespace {

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

enum class CharClass { Blank, Word, Punctuation };

// Bytes from 0x80 up count as word characters, so the lead and continuation bytes of one character
// share a class and a run cannot end between them.
CharClass ClassOf(unsigned char byte) {
    if (byte == ' ' || byte == '\t') return CharClass::Blank;
    if (byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        byte == '_')
        return CharClass::Word;
    return CharClass::Punctuation;
}

}  // namespace

std::string EditText::SelectedText() const {
    return m_text.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void EditText::SetText(std::string text) {
    m_text = std::move(text);
    m_anchor = 0;
    m_caret = 0;
}

void EditText::Select(std::size_t anchor, std::size_t caret) {
    m_anchor = SnapToCharacter(anchor);
    m_caret = SnapToCharacter(caret);
}

void EditText::MoveCaret(std::size_t position, bool extendSelection) {
    m_caret = SnapToCharacter(position);
    if (!extendSelection) m_anchor = m_caret;
}

bool EditText::ReplaceSelection(std::string_view insert, std::size_t limit, bool* truncated) {
    const std::size_t start = SelectionStart();
    const std::size_t end = SelectionEnd();
    const std::size_t kept = m_text.size() - (end - start);
    // The text may already exceed the limit, since SetText does not check it; the comparison
    // avoids an unsigned wrap. With 10 bytes, 3 of them selected, and a limit of 8, 7 are kept and
    // 1 more fits.
    const std::size_t room = kept < limit ? limit - kept : 0;
    // The cut moves back while the first byte left out is a continuation byte. A two-byte
    // character with room for 1 is therefore dropped whole.
    std::size_t take = std::min(insert.size(), room);
    while (take > 0 && take < insert.size() && IsContinuationByte(static_cast<unsigned char>(insert[take]))) --take;
    if (truncated) *truncated = take < insert.size();
    // With a selection, taking nothing still counts as a change: the selected text is deleted.
    if (take == 0 && start == end) return false;
    m_text.replace(start, end - start, insert.substr(0, take));
    m_anchor = m_caret = start + take;
    return true;
}

std::size_t EditText::SnapToCharacter(std::size_t position) const {
    position = std::min(position, m_text.size());
    // The end of the text is a valid position and has no byte to inspect, hence the size test.
    while (position > 0 && position < m_text.size() && IsContinuationByte(static_cast<unsigned char>(m_text[position])))
        --position;
    return position;
}

std::size_t EditText::NextCharacter(std::size_t position) const {
    if (position >= m_text.size()) return m_text.size();
    ++position;
    while (position < m_text.size() && IsContinuationByte(static_cast<unsigned char>(m_text[position]))) ++position;
    return position;
}

std::size_t EditText::PreviousCharacter(std::size_t position) const {
    if (position == 0) return 0;
    // Steps back one byte, then to the start of the character holding it: from 3 in a one-byte
    // plus a two-byte character, 2 becomes 1.
    return SnapToCharacter(std::min(position, m_text.size()) - 1);
}

std::size_t EditText::NextWordStart(std::size_t position) const {
    const std::size_t size = m_text.size();
    position = SnapToCharacter(position);
    if (position >= size) return size;
    // In "ab, cd", position 0 leads to the comma at 2, and position 2 skips the comma and the
    // blank to reach 4. Starting on a blank skips only blanks.
    const CharClass first = ClassOf(static_cast<unsigned char>(m_text[position]));
    if (first != CharClass::Blank) {
        while (position < size && ClassOf(static_cast<unsigned char>(m_text[position])) == first) ++position;
    }
    while (position < size && ClassOf(static_cast<unsigned char>(m_text[position])) == CharClass::Blank) ++position;
    return SnapToCharacter(position);
}

std::size_t EditText::PreviousWordStart(std::size_t position) const {
    position = SnapToCharacter(position);
    while (position > 0 && ClassOf(static_cast<unsigned char>(m_text[position - 1])) == CharClass::Blank) --position;
    if (position == 0) return 0;
    // The blanks before the position are already passed, so this is the class of the word or
    // punctuation to cross. In "ab  cd", position 4 goes back to 2 and then to 0.
    const CharClass run = ClassOf(static_cast<unsigned char>(m_text[position - 1]));
    while (position > 0 && ClassOf(static_cast<unsigned char>(m_text[position - 1])) == run) --position;
    return SnapToCharacter(position);
}

std::pair<std::size_t, std::size_t> EditText::WordAround(std::size_t position) const {
    position = SnapToCharacter(position);
    if (m_text.empty()) return {0, 0};
    // The end has no byte to classify, so the last character decides the run.
    if (position == m_text.size()) position = PreviousCharacter(position);
    const CharClass run = ClassOf(static_cast<unsigned char>(m_text[position]));
    std::size_t start = position;
    while (start > 0 && ClassOf(static_cast<unsigned char>(m_text[start - 1])) == run) --start;
    std::size_t end = position;
    while (end < m_text.size() && ClassOf(static_cast<unsigned char>(m_text[end])) == run) ++end;
    return {SnapToCharacter(start), SnapToCharacter(end)};
}

// The lead byte holds the top bits and each following byte six more: 0xE9 becomes 0xC3 0xA9.
std::string EncodeUtf8(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) return {};
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string FirstLineForSingleLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Text that begins with a line break therefore yields an empty string.
        if (byte == '\r' || byte == '\n') break;
        if (byte == '\t')
            out += ' ';
        else if (byte >= 0x20 && byte != 0x7F)
            out += c;
    }
    return out;
}

}  // namespace win::controls
