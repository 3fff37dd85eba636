// LoadIconA, LoadCursorA and LoadImageA for icons and cursors: a null
// instance names the system's pictures, any other the program's module.
#include "platform/win/resources/SharedIconCache.h"
#include "platform/win/resources/SystemCursors.h"
#include "platform/win/resources/SystemIcons.h"

using win::resources::detail::IconResource;
using win::resources::detail::SharedKind;

namespace {

HICON LoadSharedIcon(HINSTANCE instance, LPCSTR name, int cx, int cy) {
    if (name == nullptr) {
        return nullptr;
    }
    int id = win::resources::detail::ResourceIdFromName(name);
    const IconResource* resource =
        instance == nullptr ? win::resources::detail::FindSystemIcon(id) : win::resources::detail::FindIcon(id);
    if (resource == nullptr) {
        return nullptr;
    }
    SharedKind kind = instance == nullptr ? SharedKind::SystemIcon : SharedKind::ProgramIcon;
    return win::resources::detail::SharedIcon(kind, id, cx, cy, *resource);
}

HCURSOR LoadSharedCursor(HINSTANCE instance, LPCSTR name, int cx, int cy) {
    if (name == nullptr) {
        return nullptr;
    }
    int id = win::resources::detail::ResourceIdFromName(name);
    const IconResource* resource = nullptr;
    if (instance == nullptr) {
        const auto* system = win::resources::detail::FindSystemCursor(id);
        resource = system != nullptr ? &system->resource : nullptr;
    } else {
        resource = win::resources::detail::FindCursor(id);
    }
    if (resource == nullptr) {
        return nullptr;
    }
    SharedKind kind = instance == nullptr ? SharedKind::SystemCursor : SharedKind::ProgramCursor;
    return win::resources::detail::SharedIcon(kind, id, cx, cy, *resource);
}

}  // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name) { return LoadSharedIcon(instance, name, 0, 0); }

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { return LoadSharedCursor(instance, name, 0, 0); }

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    // Every icon and cursor handed out by id is shared, with LR_SHARED or
    // without: nobody has to destroy it, and destroying it does no harm.
    if ((flags & LR_DEFAULTSIZE) != 0) {
        cx = cy = 0;
    }
    switch (type) {
    case IMAGE_BITMAP:
        return LoadBitmapA(instance, name);
    case IMAGE_ICON:
        return LoadSharedIcon(instance, name, cx, cy);
    case IMAGE_CURSOR:
        return LoadSharedCursor(instance, name, cx, cy);
    default:
        return nullptr;
    }
}

namespace win::resources {

const char* SystemCursorThemeName(HCURSOR cursor) {
    detail::SharedKind kind;
    int id = 0;
    if (!detail::DescribeSharedIcon(cursor, &kind, &id) || kind != detail::SharedKind::SystemCursor) {
        return nullptr;
    }
    const detail::SystemCursor* system = detail::FindSystemCursor(id);
    return system != nullptr ? system->themeName : nullptr;
}

bool IsSharedIcon(HICON icon) {
    detail::SharedKind kind;
    int id = 0;
    return detail::DescribeSharedIcon(icon, &kind, &id);
}

}  // namespace win::resources
