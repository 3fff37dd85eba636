// Case-insensitive comparison of names (extensions, class names, key names,
// mnemonics) in ASCII only, whatever the locale: under a Turkish locale the
// C library lowers 'I' to a dotless i, which would make ".MID" a stranger
// to ".mid".
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr int AsciiLower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

// Negative, zero or positive as `a` sorts before, with or after `b`, bytes
// compared as unsigned once ASCII letters are lowered.
constexpr int AsciiCompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

constexpr bool AsciiEqualNoCase(std::string_view a, std::string_view b) { return AsciiCompareNoCase(a, b) == 0; }
