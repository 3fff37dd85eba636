#include "platform/system/CodePages.h"

#include <string>

namespace {

bool KnownCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_UTF8; }

// Decodes one UTF-8 sequence at text[i], advancing i; bad bytes give U+FFFD.
char32_t DecodeUtf8(const unsigned char* text, int length, int& i)
{
    const unsigned char lead = text[i++];
    if (lead < 0x80)
        return lead;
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
        return 0xFFFD;
    }
    if (i + extra > length)
        return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        if ((text[i + k] & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (text[i + k] & 0x3F);
    }
    i += extra;
    const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    return code;
}

void AppendUtf8(std::string& out, char32_t code)
{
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

int MultiByteToWideChar(UINT codePage, DWORD, const char* source, int sourceLength, char16_t* destination,
                        int destinationSize)
{
    if (!KnownCodePage(codePage) || source == nullptr || destinationSize < 0)
        return 0;
    if (sourceLength < 0)
        sourceLength = static_cast<int>(std::char_traits<char>::length(source)) + 1;
    std::u16string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    for (int i = 0; i < sourceLength;) {
        const char32_t code = DecodeUtf8(bytes, sourceLength, i);
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    const int needed = static_cast<int>(out.size());
    if (destinationSize == 0)
        return needed;
    if (destination == nullptr || needed > destinationSize)
        return 0;
    out.copy(destination, out.size());
    return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD, const char16_t* source, int sourceLength, char* destination,
                        int destinationSize, const char*, BOOL* usedDefault)
{
    if (usedDefault != nullptr)
        *usedDefault = FALSE;
    if (!KnownCodePage(codePage) || source == nullptr || destinationSize < 0)
        return 0;
    if (sourceLength < 0)
        sourceLength = static_cast<int>(std::char_traits<char16_t>::length(source)) + 1;
    std::string out;
    for (int i = 0; i < sourceLength; ++i) {
        char32_t code = source[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < sourceLength && source[i + 1] >= 0xDC00 &&
            source[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (source[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    const int needed = static_cast<int>(out.size());
    if (destinationSize == 0)
        return needed;
    if (destination == nullptr || needed > destinationSize)
        return 0;
    out.copy(destination, out.size());
    return needed;
}
