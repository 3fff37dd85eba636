/*
 * Converts text between UTF-8 and UTF-16 behind two Windows-style calls. Each checks its
 * arguments, settles the source length and converts the whole text into a temporary string;
 * CopyOut then either reports the size or copies, so a destination that is too small gets nothing
 * rather than a part.
 */
#include "platform/system/CodePages.h"

#include <string>

#include "platform/system/Utf16.h"

namespace {

bool KnownCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_UTF8; }

// As Windows does: size 0 asks for the size; a destination too small fails.
template <typename Text>
int CopyOut(const Text& converted, typename Text::value_type* destination, int destinationSize) {
    const int needed = static_cast<int>(converted.size());
    if (destinationSize == 0) return needed;
    if (destination == nullptr || needed > destinationSize) return 0;
    converted.copy(destination, converted.size());
    return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* source, int sourceLength, char16_t* destination,
                        int destinationSize) {
    if (!KnownCodePage(codePage) || source == nullptr || destinationSize < 0) return 0;
    // Any negative length means terminated text. The + 1 takes the terminator into the conversion,
    // so "abc" gives 4 units and the destination ends terminated; an explicit length adds no
    // terminator.
    if (sourceLength < 0) sourceLength = static_cast<int>(std::char_traits<char>::length(source)) + 1;
    return CopyOut(sys::Utf8ToUtf16(std::string_view(source, static_cast<std::size_t>(sourceLength))), destination,
                   destinationSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, const char16_t* source, int sourceLength, char* destination,
                        int destinationSize, const char*, BOOL* usedDefault) {
    // Set before the checks, so the caller's flag is defined on failure too.
    if (usedDefault != nullptr) *usedDefault = FALSE;
    if (!KnownCodePage(codePage) || source == nullptr || destinationSize < 0) return 0;
    if (sourceLength < 0) sourceLength = static_cast<int>(std::char_traits<char16_t>::length(source)) + 1;
    return CopyOut(sys::Utf16ToUtf8(std::u16string_view(source, static_cast<std::size_t>(sourceLength))), destination,
                   destinationSize);
}
