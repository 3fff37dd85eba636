#include "platform/system/Utf16.h"

namespace sys {

namespace {

// A byte that is not part of UTF-8 (a file name in Latin-1, say) travels
// through UTF-16 as a lone low surrogate of its own, U+DC80 to U+DCFF, and
// comes back as the same byte: names are kept as bytes end to end, and two
// distinct names never meet in U+FFFD.
constexpr char32_t kEscapedByteBase = 0xDC00;

char32_t EscapedByte(unsigned char byte) { return kEscapedByteBase + byte; }

bool IsEscapedByte(char32_t code) { return code >= kEscapedByteBase + 0x80 && code <= kEscapedByteBase + 0xFF; }

// Decodes one UTF-8 sequence at text[i], advancing i; a byte that starts no
// valid sequence is escaped alone, and decoding goes on at the next byte.
char32_t DecodeUtf8(const unsigned char* text, int length, int& i) {
    const int start = i;
    const unsigned char lead = text[i++];
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return EscapedByte(lead);
    }
    if (i + extra > length) return EscapedByte(lead);
    for (int k = 0; k < extra; ++k) {
        if ((text[i + k] & 0xC0) != 0x80) return EscapedByte(lead);
        code = (code << 6) | (text[i + k] & 0x3F);
    }
    const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        i = start + 1;
        return EscapedByte(lead);
    }
    i += extra;
    return code;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < length;) {
        const char32_t code = DecodeUtf8(bytes, length, i);
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsEscapedByte(code)) {
            out += static_cast<char>(code - kEscapedByteBase);
            continue;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::string Utf16ToUtf8(const char16_t* text) {
    return text != nullptr ? Utf16ToUtf8(std::u16string_view(text)) : std::string();
}

}  // namespace sys
