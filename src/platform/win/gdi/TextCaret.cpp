// Carets and hit-testing in one line of text, for the edit control: from
// the same layout as the line is drawn with, so that in right-to-left and
// mixed text the caret sits where the characters are.
#include <glib.h>

#include <algorithm>
#include <cstring>

#include "platform/win/gdi/ShapedLine.h"
#include "platform/win/gdi/TextRenderer.h"

using namespace win;
using namespace win::gdi;

namespace {

std::size_t TextLength(LPCSTR text, int length) {
    return length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
}

// The byte offset where character `index` starts, as the text decodes.
std::size_t ByteOffsetOf(LPCSTR text, std::size_t length, std::size_t index) {
    if (g_utf8_validate(text, static_cast<gssize>(length), nullptr)) {
        const std::size_t count = static_cast<std::size_t>(g_utf8_strlen(text, static_cast<gssize>(length)));
        return static_cast<std::size_t>(g_utf8_offset_to_pointer(text, static_cast<glong>(std::min(index, count))) -
                                        text);
    }
    for (std::size_t byte = 0; byte < length; ++byte)
        if (DecodeUtf8(text, byte).size() >= index) return byte;
    return length;
}

}  // namespace

int GetTextCaretX(HDC handle, LPCSTR text, int length, int index) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !text || index <= 0) return 0;
    const std::size_t size = TextLength(text, length);
    const std::u32string line = DecodeUtf8(text, size);
    const std::size_t character = DecodeUtf8(text, std::min(size, static_cast<std::size_t>(index))).size();
    return ShapeLine(FaceOfDC(*dc), line)->CaretX(character);
}

int GetTextIndexAtX(HDC handle, LPCSTR text, int length, int x) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !text) return 0;
    const std::size_t size = TextLength(text, length);
    const std::u32string line = DecodeUtf8(text, size);
    const std::size_t character = ShapeLine(FaceOfDC(*dc), line)->IndexAtX(x);
    return static_cast<int>(ByteOffsetOf(text, size, character));
}
