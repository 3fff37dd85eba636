#include "platform/win/resources/ResourceRegistry.h"

// As Windows does, every call makes a new bitmap that the caller deletes.
// The layer has no system bitmaps, so a null instance reads the program's.
HBITMAP LoadBitmapA(HINSTANCE /*instance*/, LPCSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    const auto* bitmap = win::resources::detail::FindBitmap(win::resources::detail::ResourceIdFromName(name));
    if (bitmap == nullptr) {
        return nullptr;
    }
    return CreateBitmap32(bitmap->width, bitmap->height, bitmap->rgb);
}
