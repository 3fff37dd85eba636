#include <cstring>

#include "platform/win/resources/ResourceRegistry.h"

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// The layer has no system strings, so a null instance reads the program's.
int LoadStringA(HINSTANCE /*instance*/, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const char* text = id <= 0xFFFF ? win::resources::detail::FindString(static_cast<int>(id)) : nullptr;
    if (text == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    size_t length = std::strlen(text);
    size_t room = static_cast<size_t>(size) - 1;
    if (length > room) {
        // Truncated text stays valid UTF-8: a character is kept whole or not
        // at all.
        length = room;
        while (length > 0 && IsUtf8Continuation(text[length])) {
            --length;
        }
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
