#include "platform/win/resources/ResourceRegistry.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "platform/win/resources/SharedIconCache.h"
#include "platform/win/resources/ResourceHooks.h"
#include "platform/win/window/WindowHooks.h"

namespace win::resources {
namespace detail {
namespace {

struct Registry {
    std::map<int, const DialogTemplate*> dialogs;
    std::map<int, BitmapResource> bitmaps;
    std::map<int, IconResource> icons;
    std::map<int, IconResource> cursors;
    std::map<int, const char*> strings;
    std::map<int, const MenuTemplate*> menus;
};

// A function-local static is built on first use, so registering from another file's static
// initialiser works in any order.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The result points into the map. It survives the adding of other ids, as map nodes do not move,
// but dangles once its own id is erased.
template <typename Map>
auto FindIn(const Map& map, int id) -> const typename Map::mapped_type* {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

// For tables whose values are pointers already: an id registered with null looks the same as a
// missing one.
template <typename T>
T FindPointer(const std::map<int, T>& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

// As on Windows, the module's first icon is the program's: the one with the
// lowest id.
HICON ProgramIcon() {
    const auto& icons = TheRegistry().icons;
    if (icons.empty()) return nullptr;
    return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(icons.begin()->first));
}

}  // namespace

int ResourceIdFromName(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return LOWORD(reinterpret_cast<std::uintptr_t>(name));
    }
    // Requiring a digit keeps out the spaces and signs that strtol would accept: "#-5" gives -1,
    // while "#0102" gives 102.
    if (name[0] != '#' || name[1] < '0' || name[1] > '9') {
        return -1;
    }
    char* end = nullptr;
    long id = std::strtol(name + 1, &end, 10);
    // "#12ab" stops at the 'a' and "#70000" is above the 16-bit range, so both give -1. A number
    // too long for a long is clamped to its maximum and fails here too.
    if (*end != '\0' || id > 0xFFFF) {
        return -1;
    }
    return static_cast<int>(id);
}

const DialogTemplate* FindDialog(int id) { return FindPointer(TheRegistry().dialogs, id); }
const BitmapResource* FindBitmap(int id) { return FindIn(TheRegistry().bitmaps, id); }
const IconResource* FindIcon(int id) { return FindIn(TheRegistry().icons, id); }
const IconResource* FindCursor(int id) { return FindIn(TheRegistry().cursors, id); }
const char* FindString(int id) { return FindPointer(TheRegistry().strings, id); }
const MenuTemplate* FindMenu(int id) { return FindPointer(TheRegistry().menus, id); }

}  // namespace detail

void RegisterDialog(int id, const DialogTemplate* tmpl) { detail::TheRegistry().dialogs[id] = tmpl; }

void RegisterBitmap(int id, int width, int height, const DWORD* rgb) {
    if (width <= 0 || height <= 0 || rgb == nullptr) {
        return;
    }
    detail::TheRegistry().bitmaps[id] = {width, height, rgb};
}

void UnregisterBitmap(int id) { detail::TheRegistry().bitmaps.erase(id); }

void RegisterIcon(int id, std::vector<IconImage> images) {
    if (images.empty()) {
        return;
    }
    // Handles already given out for the old pictures would show stale ones.
    detail::ForgetSharedIcons(detail::SharedKind::ProgramIcon, id);
    detail::TheRegistry().icons[id] = {std::move(images), false, 0, 0};
}

void RegisterCursor(int id, IconImage image, int hotX, int hotY) {
    detail::ForgetSharedIcons(detail::SharedKind::ProgramCursor, id);
    detail::TheRegistry().cursors[id] = {{image}, true, hotX, hotY};
}

// Null text removes the entry instead of storing a null.
void RegisterString(int id, const char* text) {
    if (text == nullptr) {
        detail::TheRegistry().strings.erase(id);
        return;
    }
    detail::TheRegistry().strings[id] = text;
}

void RegisterMenu(int id, const MenuTemplate* tmpl) { detail::TheRegistry().menus[id] = tmpl; }

void InstallResourceHooks() {
    // Every top-level shows the program's first icon, once it has one.
    win::core::Hooks().programIcon = detail::ProgramIcon;
    // The window core shows a system cursor by its theme name.
    win::core::Hooks().cursorThemeName = SystemCursorThemeName;
}

}  // namespace win::resources
