// Class and interface identifiers: 128-bit values written as text in the
// registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and parsed at compile
// time, so a mistyped id is a build error rather than a lookup that fails.
#pragma once

#include <cstdint>
#include <string>

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i]) return false;
        return true;
    }
    friend constexpr bool operator<(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
        return false;
    }
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

namespace com {

namespace detail {
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace detail

// Parses "{8-4-4-4-12}" (braces optional). Returns false on anything else;
// in a constant expression use MakeGuid, which refuses to compile bad text.
constexpr bool ParseGuid(const char* text, GUID& out) {
    const char* p = text;
    bool braced = *p == '{';
    if (braced) ++p;
    std::uint8_t bytes[16] = {};
    int nibbles = 0;
    for (int group = 0; group < 5; ++group) {
        constexpr int kGroupNibbles[5] = {8, 4, 4, 4, 12};
        for (int i = 0; i < kGroupNibbles[group]; ++i, ++p) {
            int d = detail::HexDigit(*p);
            if (d < 0) return false;
            bytes[nibbles / 2] = static_cast<std::uint8_t>(bytes[nibbles / 2] * 16 + d);
            ++nibbles;
        }
        if (group < 4) {
            if (*p != '-') return false;
            ++p;
        }
    }
    if (braced) {
        if (*p != '}') return false;
        ++p;
    }
    if (*p != '\0') return false;
    out.Data1 =
        (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
    out.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    out.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) out.Data4[i] = bytes[8 + i];
    return true;
}

consteval GUID MakeGuid(const char* text) {
    GUID g;
    if (!ParseGuid(text, g)) throw "malformed GUID text";  // a compile error in a consteval call
    return g;
}

// The registry form with braces and upper-case digits.
std::string GuidToString(const GUID& g);

}  // namespace com
