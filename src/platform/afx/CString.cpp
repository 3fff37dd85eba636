/*
 * Implements a byte string with int lengths and positions over a std::string. Out-of-range counts
 * are clamped, failed searches give -1, and null text mostly counts as empty. Formatting funnels
 * into AppendFormatV, which measures before it writes. GetBuffer and GetBufferSetLength expose the
 * storage for direct writing, after which ReleaseBuffer sets the true length. Resource strings
 * come in through LoadString, which the pointer constructor also uses.
 */
#include "platform/afx/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/system/DebugLog.h"
#include "platform/win/Resources.h"

namespace {

const char* kWhitespace = " \t\r\n\v\f";

int clampCount(int count, int length) { return std::clamp(count, 0, length); }

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

CString::CString(const char* text) {
    if (text == nullptr) return;
    // A pointer value that fits in 16 bits is a resource id from MAKEINTRESOURCE, not an address,
    // and must not be read as text. If the string is not found, the object stays empty.
    if (IS_INTRESOURCE(text)) {
        LoadString(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(text)));
        return;
    }
    m_text = text;
}

CString::CString(const char* text, int length) {
    if (text != nullptr && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

// Goes through the constructor, so null empties the string and a resource id loads its text. The
// temporary is complete before the old text is replaced, so text may point into this string.
CString& CString::operator=(const char* text) {
    *this = CString(text);
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text != nullptr) m_text += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

int CString::Compare(const char* text) const { return std::strcmp(m_text.c_str(), text ? text : ""); }

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
    // The old text is gone before the arguments are read, so they must not point into this string.
    m_text.clear();
    AppendFormatV(format, args);
}

void CString::AppendFormatV(const char* format, va_list args) {
    if (format == nullptr) return;
    va_list measure;
    // Measuring uses up a va_list, so it works on a copy and leaves args intact for the second
    // pass.
    va_copy(measure, args);
    int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) {
        sys::DebugLogF("afx", "CString::Format: bad format \"%s\"", format);
        return;
    }
    size_t oldSize = m_text.size();
    m_text.resize(oldSize + static_cast<size_t>(needed));
    // The new text is written after the old. With 3 old characters and 4 needed, the string is
    // resized to 7 and 5 bytes are written from offset 3; the fifth is the terminator, which lands
    // on the string's own.
    std::vsnprintf(m_text.data() + oldSize, static_cast<size_t>(needed) + 1, format, args);
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, static_cast<size_t>(clampCount(count, GetLength()))));
}

CString CString::Right(int count) const {
    int n = clampCount(count, GetLength());
    // For a length of 5, Right(2) starts at 3; a count above 5 gives the whole string.
    return CString(m_text.substr(static_cast<size_t>(GetLength() - n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    first = clampCount(first, GetLength());
    // The count is limited to what remains after first. On a length of 5, Mid(3, 10) gives 2
    // characters and Mid(9, 1) gives none. Clamping first beforehand also keeps substr from
    // throwing.
    count = clampCount(count, GetLength() - first);
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
    // Unlike the search for a character, start may equal the length here, where an empty sub still
    // matches.
    if (sub == nullptr || start < 0 || start > GetLength()) return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeUpper() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), asciiUpper);
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }

CString& CString::TrimLeft(char ch) {
    const char set[2] = {ch, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimLeft(const char* chars) {
    if (chars == nullptr) return *this;
    size_t first = m_text.find_first_not_of(chars);
    // When no character lies outside the set, the whole text is erased.
    m_text.erase(0, first == std::string::npos ? m_text.size() : first);
    return *this;
}

CString& CString::TrimRight(const char* chars) {
    if (chars == nullptr) return *this;
    size_t last = m_text.find_last_not_of(chars);
    // Cuts just after the last character to keep, or at 0 when there is none.
    m_text.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty search text would match at every position without moving forward, so it is refused.
    if (oldText == nullptr || *oldText == '\0') return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    int count = 0;
    std::string result;
    size_t pos = 0;
    // The search goes on in the old text behind each match, so inserted text is not searched
    // again: replacing "aa" by "a" in "aaa" gives "aa" and a count of 1.
    for (size_t at; (at = m_text.find(from, pos)) != std::string::npos; pos = at + from.size()) {
        result.append(m_text, pos, at - pos);
        result += to;
        ++count;
    }
    if (count == 0) return 0;
    result.append(m_text, pos, std::string::npos);
    m_text = std::move(result);
    return count;
}

char* CString::GetBuffer(int minLength) {
    // std::string keeps a zero after its last byte, so the caller may write
    // minLength bytes and a terminator.
    if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

char* CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length means the caller did not count: the text ends at the first zero byte.
    if (newLength < 0) newLength = static_cast<int>(std::strlen(m_text.c_str()));
    // This can shorten the string but not lengthen it.
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

BOOL CString::LoadString(UINT id) {
    m_text.clear();
    std::vector<char> buffer(256);
    for (;;) {
        int copied = LoadStringA(AfxGetResourceHandle(), id, buffer.data(), static_cast<int>(buffer.size()));
        // An empty resource string also ends here, so FALSE does not tell it from a missing one;
        // the text is empty in both cases.
        if (copied <= 0) {
            sys::DebugLogF("afx", "CString::LoadString: no string %u", id);
            return FALSE;
        }
        // A full buffer may mean a longer string: try again with more room.
        if (copied < static_cast<int>(buffer.size()) - 1) {
            m_text.assign(buffer.data(), static_cast<size_t>(copied));
            return TRUE;
        }
        // With 256 bytes, a result of 255 may have been cut, so the next pass offers 512.
        buffer.resize(buffer.size() * 2);
    }
}

// Compare works on C strings, so equality looks no further than the first zero byte.
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator<(const CString& a, const CString& b) { return a.Str() < b.Str(); }

CString operator+(const CString& a, const CString& b) { return CString(a.Str() + b.Str()); }
CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
