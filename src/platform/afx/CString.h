// The framework's string: UTF-8 bytes, indexed and measured in bytes, as the
// ANSI build of the program expects of its strings.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/base/WinTypes.h"

class CString {
public:
    CString() = default;
    // A null pointer is the empty string; a resource id disguised as a
    // pointer (MAKEINTRESOURCE) loads that string, as the framework does.
    CString(const char* text);
    CString(const char* text, int length);
    CString(const std::string& text) : m_text(text) {}

    operator LPCSTR() const { return m_text.c_str(); }
    LPCSTR GetString() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    CString& operator=(const char* text);
    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    int Compare(const char* text) const;

    // printf-style, any length.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormatV(const char* format, va_list args);

    // Out-of-range counts and positions are clamped, as the framework does.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Positions are byte offsets; -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;

    CString& MakeUpper();  // ASCII letters only; other bytes are kept
    CString& Trim();
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* chars);
    CString& TrimRight();
    CString& TrimRight(const char* chars);
    // Returns the number of replacements.
    int Replace(const char* oldText, const char* newText);

    // A writable buffer of at least minLength bytes plus a terminating zero;
    // ReleaseBuffer ends the string at newLength (-1: at the first zero).
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // From the module's string table; false (and empty) when it has none.
    BOOL LoadString(UINT id);

private:
    std::string m_text;
};

bool operator==(const CString& a, const char* b);
bool operator<(const CString& a, const CString& b);
CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
