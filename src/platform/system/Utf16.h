// UTF-8 (the program's text) to and from UTF-16 (the text of the COM calls).
// Bytes that are not UTF-8, and lone surrogates, become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace sys {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// A NUL-terminated UTF-16 string; null gives "".
std::string Utf16ToUtf8(const char16_t* text);

}  // namespace sys
