// The program module's resources as registered at start-up, keyed by id
// within each type (an icon and a dialog may share an id, as on Windows).
#pragma once

#include <vector>

#include "platform/win/Resources.h"

namespace win::resources::detail {

struct BitmapResource {
    int width = 0;
    int height = 0;
    const DWORD* rgb = nullptr;
};

// An icon or a cursor: a cursor has exactly one image and a hot spot.
struct IconResource {
    std::vector<IconImage> images;
    bool isCursor = false;
    int hotX = 0;
    int hotY = 0;
};

// The id a resource name stands for: MAKEINTRESOURCE(id) or "#id"; -1 for a
// name that is neither (the program registers by number only).
int ResourceIdFromName(LPCSTR name);

const DialogTemplate* FindDialog(int id);
const BitmapResource* FindBitmap(int id);
const IconResource* FindIcon(int id);
const IconResource* FindCursor(int id);
const char* FindString(int id);
const MenuTemplate* FindMenu(int id);

}  // namespace win::resources::detail
